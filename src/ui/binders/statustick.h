#pragma once

#include <array>

namespace bms {

class Alert;
class Controls;
class DebugLog;
class ErrorPrompt;
class Indicators;
struct ToolState;

// `系统状态刷新定时器`, every 100 ms for the program's life: turns the freshness flags
// into one-tick flashes, counts sent lines, shows a pending alert (ERR, a beep, the
// error prompt) and closes the prompt when it has aged. A tick that finds nothing
// raised repeats the one before it, which found nothing either, so it does nothing;
// the timer rests meanwhile (see RestingTimer) and keeps its beat.
class StatusTick
{
public:
    StatusTick(Controls &controls, ToolState &state, Alert &alert, Indicators &indicators, ErrorPrompt &prompt,
               DebugLog &log)
        : m_controls(controls), m_state(state), m_alert(alert), m_indicators(indicators), m_prompt(prompt), m_log(log)
    {
    }

    void statusRefreshTick();

    // Whether the next tick would do anything: something is raised, or the last
    // tick still had something to undo.
    bool hasWork() const { return !m_settled || !nothingRaised(); }

private:
    void flashTrafficLabels();
    void flashCellGroups();
    void flashBalanceLamp();
    void showPendingError();
    void ageErrorPrompt();
    void countSentLines();
    // Nothing raised: no freshness flag, sent line, alert or message, and no prompt
    // ageing. A tick in that state writes only the idle colours and captions.
    bool nothingRaised() const;

    Controls &m_controls;
    ToolState &m_state;
    Alert &m_alert;
    Indicators &m_indicators;
    ErrorPrompt &m_prompt;
    DebugLog &m_log;
    // The last tick found nothing raised, so the labels and lamps it owns are idle.
    bool m_settled = false;
    // Number label groups that may show anything but their idle colour; all of them
    // until the first tick has coloured them.
    std::array<bool, 6> m_groupShowsFlash{true, true, true, true, true, true};
};

} // namespace bms
