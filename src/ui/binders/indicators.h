#pragma once

#include <QPointer>
#include <QWidget>

#include <span>

namespace bms {

class Controls;
class RunInfoModel;
struct ToolState;

// The eight fault and warning categories of the status frame, in bit order.
enum class FaultKind { BicComm, CellVoltage, CellTemperature, Pcc, Insulation, Contact, Parameter, Other };

struct FaultKindRow {
    int bit;
    FaultKind kind;
    const char *caption; // column caption, the same in both languages
    const char *captionLabel;
    const char *faultLamp;   // row "FAU"
    const char *warningLamp; // row "WAR"
};

std::span<const FaultKindRow> faultKinds();

// The lamps of the run page and the reminders that blink.
class Indicators
{
public:
    Indicators(Controls &controls, ToolState &state, const RunInfoModel &runInfo)
        : m_controls(controls), m_state(state), m_runInfo(runInfo)
    {
    }

    // Handler of the 500 ms warning flash timer: the settings reminder, the update
    // notice and the sixteen fault and warning lamps.
    void flashTick();

    // Whether a flash tick would change anything on screen: the reminder is shown,
    // the update notice flashes, a lamp is flagged or still lit.
    bool hasWork() const;
    // What `count` flash ticks do while nothing of the above is the case: the
    // reminder, off screen, keeps alternating, so that it shows the colour it would
    // have had when it comes back.
    void skipTicks(int count);

    // First step of the 100 ms status tick: the run-info lamp is cyan for one tick
    // after each complete set of the five run-information frames.
    void runInfoLampStep();

private:
    Controls &m_controls;
    ToolState &m_state;
    const RunInfoModel &m_runInfo;
    // A lamp was lit by the last flash tick, so the next one turns it white.
    bool m_anyLampLit = false;
    // hasWork() runs at every turn of the event loop: the reminder is looked up once.
    mutable QPointer<QWidget> m_reminder;
};

} // namespace bms
