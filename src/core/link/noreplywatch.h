#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace bms {

// How long no line has arrived while the link is open, in whole seconds from 5 on.
// A received line costs a clock reading, not a timer restart: the timer fires at the
// earliest moment the shown count could change and looks at the clock again.
class NoReplyWatch : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 noticeAfterMs = 5000;
    // Milliseconds on a steady clock.
    using Clock = std::function<qint64()>;

    explicit NoReplyWatch(QObject *parent = nullptr);
    // Tests drive the clock and call update() themselves.
    explicit NoReplyWatch(Clock clock, QObject *parent = nullptr);

    void linkOpened();
    void linkClosed();
    void lineReceived();

    // Seconds without a line shown now; 0 while lines come or the link is closed.
    int silentSeconds() const { return m_shown; }
    // When update() should run again, in ms from now; -1 when nothing can change.
    qint64 msUntilNextChange() const;
    // Looks at the clock and tells when the shown count changed.
    void update();

Q_SIGNALS:
    // 0: the notice goes.
    void silenceChanged(int seconds);

private:
    void show(int seconds);
    void arm();

    Clock m_clock;
    QTimer m_timer;
    bool m_open = false;
    qint64 m_lastLineMs = 0;
    int m_shown = 0;
};

} // namespace bms
