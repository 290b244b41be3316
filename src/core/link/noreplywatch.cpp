/*
 * Measures the silence on an open link by comparing clock readings, with a single-shot timer that
 * is armed again after each check. Opening the link or receiving a line moves the reference time,
 * and update() works out the count from it. Changes of the count pass through one place, which
 * signals only a different value.
 */
#include "core/link/noreplywatch.h"

#include <QDeadlineTimer>

namespace bms {

NoReplyWatch::NoReplyWatch(QObject *parent) : NoReplyWatch([] { return QDeadlineTimer::current().deadline(); }, parent)
{
}

NoReplyWatch::NoReplyWatch(Clock clock, QObject *parent) : QObject(parent), m_clock(std::move(clock))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &NoReplyWatch::update);
}

void NoReplyWatch::linkOpened()
{
    m_open = true;
    m_lastLineMs = m_clock();
    show(0);
    arm();
}

void NoReplyWatch::linkClosed()
{
    m_open = false;
    m_timer.stop();
    show(0);
}

void NoReplyWatch::lineReceived()
{
    m_lastLineMs = m_clock();
    // Read before show(0) clears it: a shown notice means the timer runs on the short one-second
    // steps and must go back to the full wait.
    const bool wasShown = m_shown != 0;
    show(0);
    // Armed at least a second before this line: moved on before it fires for nothing.
    if (wasShown || m_lastLineMs - m_armedMs >= rearmAfterMs)
        arm();
}

qint64 NoReplyWatch::msUntilNextChange() const
{
    if (!m_open)
        return -1;
    const qint64 silent = m_clock() - m_lastLineMs;
    if (silent < noticeAfterMs)
        return noticeAfterMs - silent;
    // At 5300 ms of silence the count turns to 6 in 700 ms; at exactly 5000 the wait is a full
    // 1000.
    return 1000 - silent % 1000;
}

void NoReplyWatch::update()
{
    if (!m_open)
        return;
    const qint64 silent = m_clock() - m_lastLineMs;
    show(silent < noticeAfterMs ? 0 : int(silent / 1000));
    arm();
}

void NoReplyWatch::show(int seconds)
{
    if (seconds == m_shown)
        return;
    m_shown = seconds;
    Q_EMIT silenceChanged(seconds);
}

void NoReplyWatch::arm()
{
    const qint64 wait = msUntilNextChange();
    if (wait < 0)
        return;
    const int ms = int(qMin<qint64>(wait, noticeAfterMs));
    m_armedMs = m_clock();
    m_dueMs = m_armedMs + ms;
    m_timer.start(ms);
}

} // namespace bms
