#pragma once

#include "core/link/recording.h"
#include "core/link/transport.h"

#include <QElapsedTimer>
#include <QTimer>

namespace bms {

// A recording in place of a link: its received lines arrive at their recorded times
// (measured from the recording's first entry), `speed` times faster, or one after
// the other without waiting at speed 0. What is written goes nowhere. A recording cut
// short by a bad entry plays up to it and then ends with the entry's problem.
class ReplayTransport : public Transport
{
    Q_OBJECT
public:
    explicit ReplayTransport(QObject *parent = nullptr);

    void open(const recording::Recording &recording, double speed);

    bool isOpen() const override { return m_open; }
    void write(const QByteArray &) override {}
    void close() override;
    // As the recorded link counted: the serial path first, the relay path after.
    bool countsLineBeforeHandling() const override { return m_serialCounting; }

    bool isPlaying() const { return m_timer.isActive(); }
    const recording::Recording &recording() const { return m_recording; }

Q_SIGNALS:
    // Every received line has been played; `problem` is the recording's bad entry
    // ("line 7: ...") where it stopped, empty when it played to its end.
    void ended(const QString &problem);

private:
    void playDue();
    void scheduleNext();
    qint64 dueMs(const recording::Entry &entry) const;

    recording::Recording m_recording;
    double m_speed = 1;
    qsizetype m_next = 0;
    bool m_open = false;
    bool m_serialCounting = false;
    QElapsedTimer m_clock;
    QTimer m_timer;
};

} // namespace bms
