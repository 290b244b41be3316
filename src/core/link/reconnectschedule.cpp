/*
 * Keeps the time of the next reconnect try, derived from the tries made so far.
 */
#include "core/link/reconnectschedule.h"

namespace bms {

qint64 ReconnectSchedule::intervalBefore(int number)
{
    if (number <= triesAtFirstInterval)
        return firstIntervalMs;
    // Try 6 has one doubling, 4000 ms; try 9 has four, 32000 cut to 30000. The cap of 5 keeps the
    // shift small however many tries are made.
    const int doublings = qMin(number - triesAtFirstInterval, 5);
    return qMin(firstIntervalMs << doublings, longestIntervalMs);
}

void ReconnectSchedule::begin()
{
    m_waiting = true;
    m_tries = 0;
    m_dueAt = m_clock() + intervalBefore(1);
}

void ReconnectSchedule::tryingNow()
{
    ++m_tries;
    m_dueAt = m_clock() + intervalBefore(m_tries + 1);
}

} // namespace bms
