#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

namespace bms {

// Runs `work` once for any number of requests, and no more than once a period: a
// request made when the period since the last run is over runs on the next turn of
// the event loop, together with every request made until then; one made sooner runs
// when the period is over (with a period of 0, every run comes on a next turn). The
// windows paint and the log areas show at most once a display frame through it, and
// the captions held over a block of received lines reach their labels through it
// should an event loop turn inside the block.
class SignalCompressor : public QObject
{
public:
    SignalCompressor(int periodMs, std::function<void()> work, QObject *parent = nullptr);

    // `work` is wanted: it runs once for all the requests made until it does.
    void request();
    // For an owner that does the work itself when it may: whether the period since
    // the last run is over, in which case the run counts from now (a request waiting
    // is dropped); otherwise `work` runs when the period is over.
    bool mayRunNow();

private:
    // The time left of the period since the last run; 0 when it is over.
    int periodLeft() const;
    void run();

    const int m_periodMs;
    std::function<void()> m_work;
    QElapsedTimer m_sinceRun;
    QTimer m_periodEnd;
    bool m_requested = false;
};

} // namespace bms
