#include "ui/binders/restingtimer.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QTimer>

namespace bms {

RestingTimer::RestingTimer(QTimer &timer, std::function<bool()> wanted, QObject *parent)
    : QObject(parent), m_timer(timer), m_wanted(std::move(wanted))
{
    // One of the two is sent on every turn of the loop, whether it is about to wait
    // for events or only takes the pending ones (as a test's qWait does).
    if (auto *dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &RestingTimer::wakeIfWanted);
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &RestingTimer::wakeIfWanted);
        m_canWake = true;
    }
}

bool RestingTimer::beat()
{
    if (m_resting) {
        // The long resting period ran out with still nothing wanted.
        m_timer.start(restingPeriodMs);
        return false;
    }
    if (m_waking) {
        m_waking = false;
        if (m_timer.interval() == m_wakeDelay)
            m_timer.start(m_period);
    }
    m_lastBeat.start();
    return true;
}

void RestingTimer::rest()
{
    // Without an event loop to ask, a rest would never end.
    if (!m_canWake || m_resting || m_waking || !m_timer.isActive() || m_timer.interval() >= restingPeriodMs)
        return;
    m_period = m_timer.interval();
    if (!m_lastBeat.isValid())
        m_lastBeat.start();
    m_resting = true;
    m_timer.start(restingPeriodMs);
}

void RestingTimer::wakeOnShow(QObject *watched)
{
    if (watched)
        watched->installEventFilter(this);
}

bool RestingTimer::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show)
        wakeIfWanted();
    return QObject::eventFilter(watched, event);
}

void RestingTimer::wakeIfWanted()
{
    if (!m_resting)
        return;
    if (!m_timer.isActive() || m_timer.interval() != restingPeriodMs) {
        // Stopped or restarted by its owner: no longer ours to wake.
        m_resting = false;
        return;
    }
    if (!m_wanted())
        return;
    m_resting = false;
    const qint64 elapsed = m_lastBeat.elapsed();
    const int missed = int(elapsed / m_period);
    m_waking = true;
    m_wakeDelay = int(m_period - elapsed % m_period);
    m_timer.start(m_wakeDelay);
    if (m_onWake)
        m_onWake(missed);
}

} // namespace bms
