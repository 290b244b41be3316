#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace bms {

// How long no line has arrived while the link is open, in whole seconds from 5 on.
// The timer fires at the earliest moment the shown count could change and looks at
// the clock again. A received line costs a clock reading, and a timer restart at most
// once a second: while lines keep coming the timer never fires, so a link answering
// its polls wakes the tool for nothing else.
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
    // When the timer fires, on the watch's clock; -1 while it is not running.
    qint64 checkDueMs() const { return m_timer.isActive() ? m_dueMs : -1; }
    // Looks at the clock and tells when the shown count changed.
    void update();

Q_SIGNALS:
    // 0: the notice goes.
    void silenceChanged(int seconds);

private:
    static constexpr qint64 rearmAfterMs = 1000;

    void show(int seconds);
    void arm();

    Clock m_clock;
    QTimer m_timer;
    bool m_open = false;
    qint64 m_lastLineMs = 0;
    qint64 m_armedMs = 0;
    qint64 m_dueMs = 0;
    int m_shown = 0;
};

} // namespace bms
