#include "core/link/replaytransport.h"

namespace bms {

namespace {

// At full speed a burst of lines goes out per event, so that the windows still
// repaint and the timers still tick while a long recording plays.
constexpr int linesPerEventAtFullSpeed = 64;

} // namespace

ReplayTransport::ReplayTransport(QObject *parent) : Transport(parent)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ReplayTransport::playDue);
}

void ReplayTransport::open(const recording::Recording &recording, double speed)
{
    close();
    m_recording = recording;
    m_speed = speed < 0 ? 1 : speed;
    m_next = 0;
    m_open = true;
    m_serialCounting = recording.header.value(QStringLiteral("transport")) == QLatin1String("serial");
    m_clock.start();
    // The first lines (or the end of an empty recording) come from the event loop, once
    // the link counts as open.
    m_timer.start(0);
}

void ReplayTransport::close()
{
    m_open = false;
    m_timer.stop();
}

qint64 ReplayTransport::dueMs(const recording::Entry &entry) const
{
    if (m_speed == 0 || m_recording.entries.isEmpty())
        return 0;
    const qint64 offset = m_recording.entries.first().time.msecsTo(entry.time);
    return offset <= 0 ? 0 : qint64(double(offset) / m_speed);
}

void ReplayTransport::scheduleNext()
{
    const QList<recording::Entry> &entries = m_recording.entries;
    while (m_next < entries.size() && entries[m_next].direction != recording::Direction::Rx)
        ++m_next;
    if (m_next >= entries.size()) {
        Q_EMIT ended(m_recording.isWhole() ? QString() : m_recording.problemText());
        return;
    }
    m_timer.start(int(qBound(qint64(0), dueMs(entries[m_next]) - m_clock.elapsed(), qint64(24) * 3600 * 1000)));
}

void ReplayTransport::playDue()
{
    const QList<recording::Entry> &entries = m_recording.entries;
    int played = 0;
    Q_EMIT blockStarted();
    while (m_open && m_next < entries.size() && played < linesPerEventAtFullSpeed) {
        const recording::Entry &entry = entries[m_next];
        if (entry.direction == recording::Direction::Rx) {
            if (dueMs(entry) > m_clock.elapsed())
                break;
            ++played;
            Q_EMIT lineReceived(entry.line);
        }
        ++m_next;
    }
    Q_EMIT blockEnded();
    if (m_open)
        scheduleNext();
}

} // namespace bms
