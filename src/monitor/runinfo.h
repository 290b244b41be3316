#pragma once

#include "core/monitor/runinfomodel.h"
#include "core/monitor/runtext.h"

#include <QObject>

class Tool;

// The run pages bound to the run-information model: its values as the texts, colours
// and progress of the named labels. Nothing here decodes a frame.
class RunInfo : public QObject
{
    Q_OBJECT
public:
    RunInfo(Tool &tool, RunInfoModel &model);

    // Start/Stop puts the live values back to "*".
    void resetRunInfoDisplay();

private:
    void showAcceptance(const runinfo::Acceptance &acceptance, const char *limitLabel, const char *powerLabel);
    void showPackMeasurements();
    void toggleFreshness();
    void showChargeState();
    void showStatus();
    void showFirmwareVersion();
    void showExtremePositions();
    void showExtremeBoards();
    void showLiveValuesCleared();

    Tool &m_tool;
    RunInfoModel &m_model;
};
