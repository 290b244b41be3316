#pragma once

#include <QtGlobal>

#include <functional>

namespace bms {

// When to try a lost link again: every 2 s for the first tries, then backing off
// (4, 8, 16 s) to every 30 s, so that a gateway back after a short outage is found at
// once and one gone for the night is not hammered. The clock is given, in ms.
class ReconnectSchedule
{
public:
    using Clock = std::function<qint64()>;

    static constexpr qint64 firstIntervalMs = 2000;
    static constexpr qint64 longestIntervalMs = 30000;
    static constexpr int triesAtFirstInterval = 5;

    explicit ReconnectSchedule(Clock clock) : m_clock(std::move(clock)) {}

    // The link was lost now: the first try is due one first interval later.
    void begin();
    void end() { m_waiting = false; }
    bool isWaiting() const { return m_waiting; }

    // The tries made since begin().
    int tries() const { return m_tries; }
    bool isDue() const { return m_waiting && m_clock() >= m_dueAt; }
    qint64 msUntilDue() const { return m_waiting ? qMax<qint64>(0, m_dueAt - m_clock()) : -1; }

    // A try is being made now; the next is due after the interval for its number.
    void tryingNow();
    // The device came back: the next try is due at once.
    void dueNow() { m_dueAt = m_clock(); }

    // The wait before try `number` (1 = the first).
    static qint64 intervalBefore(int number);

private:
    Clock m_clock;
    bool m_waiting = false;
    int m_tries = 0;
    qint64 m_dueAt = 0;
};

} // namespace bms
