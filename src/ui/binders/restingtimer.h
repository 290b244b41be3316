#pragma once

#include <QElapsedTimer>
#include <QObject>

#include <functional>

class QTimer;

namespace bms {

// Lets a periodic timer rest while its ticks would change nothing, so that an idle
// tool is not woken ten times a second for nothing. The handler calls beat() first
// on every tick and rest() after a tick that left nothing to undo; from then on, each
// time the event loop turns, `wanted` is asked whether a tick would have work again,
// and the timer starts on its old beat: the first tick comes when it would have come
// had the timer run all along. A timer stopped or set to another period by anybody
// else meanwhile is left alone.
class RestingTimer : public QObject
{
    Q_OBJECT
public:
    RestingTimer(QTimer &timer, std::function<bool()> wanted, QObject *parent = nullptr);

    // Called when the timer starts again with the number of its ticks that passed
    // while it rested, for a handler that keeps a count of them.
    void onWake(std::function<void(int missedTicks)> onWake) { m_onWake = std::move(onWake); }

    // Start of a tick: whether the handler is to run.
    bool beat();
    // After a tick that found nothing to do: stop until something is wanted.
    void rest();
    bool isResting() const { return m_resting; }

    // Wakes the timer now if something is wanted; the event loop calls it on every turn.
    void wakeIfWanted();
    // Also asks when `watched` is shown, before it is painted, for a handler whose
    // work depends on what is on screen.
    void wakeOnShow(QObject *watched);

    // Long enough never to wake the tool in earnest; the period also marks the rest.
    static constexpr int restingPeriodMs = 3600 * 1000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTimer &m_timer;
    std::function<bool()> m_wanted;
    std::function<void(int)> m_onWake;
    int m_period = 0;
    QElapsedTimer m_lastBeat;
    bool m_resting = false;
    // Started for the rest of a period after a rest; the next beat restores the period.
    bool m_waking = false;
    int m_wakeDelay = 0;
    bool m_canWake = false;
};

} // namespace bms
