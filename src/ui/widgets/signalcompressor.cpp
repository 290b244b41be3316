/*
 * Collapses bursts of requests into single runs of a callback. request() and mayRunNow() measure
 * against one clock, m_sinceRun, and m_requested marks a run still owed. Both the queued call and
 * the timer end in run().
 */
#include "ui/widgets/signalcompressor.h"

namespace bms {

SignalCompressor::SignalCompressor(int periodMs, std::function<void()> work, QObject *parent)
    : QObject(parent), m_periodMs(periodMs), m_work(std::move(work))
{
    m_periodEnd.setSingleShot(true);
    m_periodEnd.setTimerType(Qt::PreciseTimer);
    connect(&m_periodEnd, &QTimer::timeout, this, &SignalCompressor::run);
}

int SignalCompressor::periodLeft() const
{
    if (!m_sinceRun.isValid())
        return 0;
    const qint64 elapsed = m_sinceRun.elapsed();
    return elapsed < m_periodMs ? int(m_periodMs - elapsed) : 0;
}

void SignalCompressor::request()
{
    if (m_requested)
        return;
    m_requested = true;
    if (const int left = periodLeft(); left > 0)
        m_periodEnd.start(left);
    else
        QMetaObject::invokeMethod(this, &SignalCompressor::run, Qt::QueuedConnection);
}

bool SignalCompressor::mayRunNow()
{
    const int left = periodLeft();
    if (left == 0) {
        m_periodEnd.stop();
        m_requested = false;
        m_sinceRun.start();
        return true;
    }
    // With a 16 ms period and the last run 10 ms ago, the timer gets 6 ms. Later refusals must not
    // restart it, or steady calls would keep pushing the run back.
    if (!m_periodEnd.isActive()) {
        m_requested = true;
        m_periodEnd.start(left);
    }
    return false;
}

void SignalCompressor::run()
{
    // A queued run that mayRunNow() took over in the meantime has nothing left to do.
    if (!m_requested)
        return;
    m_requested = false;
    m_sinceRun.start();
    m_work();
}

} // namespace bms
