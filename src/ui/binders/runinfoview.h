#pragma once

#include "core/language.h"
#include "core/monitor/runinfomodel.h"

#include <QObject>

#include <optional>

class QWidget;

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

    // The time estimate is a sentence in the chosen language. The page keeps the last
    // one across Start/Stop, so a language switch rewrites that one.
    void showTimeEstimate(Language language);

private:
    // The pack's terminals as the run page and the charging page show them.
    struct PackTexts {
        QString voltage;
        QString current;
        QString power;
    };
    static PackTexts packTextsOf(const runinfo::PackMeasurements &pack);

    // What the run page shows, as last written from the model: a frame that repeats it
    // (the values of an idle pack, a second apart) writes nothing again. Start/Stop's
    // stars forget it.
    struct Rendered {
        std::optional<runinfo::Acceptance> chargeAcceptance;
        std::optional<runinfo::Acceptance> dischargeAcceptance;
        std::optional<runinfo::PackMeasurements> pack;
        std::optional<runinfo::ChargeState> chargeState;
        std::optional<runinfo::Status> status;
    };
    // Whether `value` is already shown; if not, it is from now on.
    template<typename Value>
    static bool alreadyShown(std::optional<Value> &rendered, const Value &value);

    void showAcceptance(const runinfo::Acceptance &acceptance, std::optional<runinfo::Acceptance> &rendered,
                        const QString &limitLabel, const QString &powerLabel);
    void showPackMeasurements();
    void showPackOnPagesBuiltLater(const runinfo::PackMeasurements &pack, const PackTexts &texts);
    void toggleFreshness();
    void showFreshness();
    void showOnPageBuiltLater(const QWidget *page);
    void showChargeState();
    void showStatus();
    void showFirmwareVersion();
    void showExtremePositions();
    void showExtremeBoards();
    void showLiveValuesCleared();

    Controls &m_controls;
    RunInfoModel &m_model;
    Rendered m_rendered;
    std::optional<runinfo::TimeEstimate> m_shownEstimate;
    // What the pages built later show of the pack: Start/Stop stars the run page's
    // values only.
    std::optional<runinfo::PackMeasurements> m_shownPack;
    // Whether the freshness labels are silver, for while their pages are not built yet
    // (the receive path must not build them to read a colour back).
    bool m_freshnessSilver = false;
};

// The main contactor as the charge-state frame reports it: "ON" on green, "OFF" on black.
void showMainContactor(Controls &c, bool closed);

} // namespace bms
