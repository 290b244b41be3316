#pragma once

#include "core/monitor/runinfomodel.h"

#include <QObject>

namespace bms {

class Controls;

// The run pages bound to the run-information model: its values as the texts, colours
// and progress of the named labels. Nothing here decodes a frame.
class RunInfoView : public QObject
{
    Q_OBJECT
public:
    RunInfoView(Controls &controls, RunInfoModel &model);

    // Start/Stop puts the live values back to "*".
    void resetRunInfoDisplay();

private:
    void showAcceptance(const runinfo::Acceptance &acceptance, const QString &limitLabel, const QString &powerLabel);
    void showPackMeasurements();
    void toggleFreshness();
    void showChargeState();
    void showStatus();
    void showFirmwareVersion();
    void showExtremePositions();
    void showExtremeBoards();
    void showLiveValuesCleared();

    Controls &m_controls;
    RunInfoModel &m_model;
};

// The main contactor as the charge-state frame reports it: "ON" on green, "OFF" on black.
void showMainContactor(Controls &c, bool closed);

} // namespace bms
