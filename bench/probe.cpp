/*
 * Measures the program it is linked into and prints one line of figures on stdout before quitting.
 * arm() picks the mode and only installs an event filter or timers, so nothing is measured until
 * the caller enters the event loop. In idle mode, readings taken when the settling time ends are
 * subtracted from later ones, and the hooks supply the counts that the system's accounting cannot
 * give. The runner in processbench.cpp picks the printed numbers out by the word before them.
 */
#include "probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace bms {

namespace probe {

namespace {

// Long enough for the tool's first poll (300 ms) and the first slow polls after it.
constexpr int settleMs = 2500;

// User and system time of the whole process, all threads together: 1 s 200000 us user and 0 s
// 50000 us system give 1250000.
qint64 cpuMicroseconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto us = [](const timeval &t) { return qint64(t.tv_sec) * 1000000 + t.tv_usec; };
    return us(usage.ru_utime) + us(usage.ru_stime);
}

// Times the program went to sleep and was woken: voluntary context switches, of all
// its threads.
qint64 wakeups()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

// The second field of statm counts resident pages: 2560 pages of 4096 bytes give 10240 KB. An
// unreadable file gives -1.
qint64 residentKilobytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return -1;
    return fields[1].toLongLong() * (sysconf(_SC_PAGESIZE) / 1024);
}

// Reports the first paint of the window once it has finished.
class FirstPaint : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // The filter sees the event before the window does, so the time is read from a zero
            // timer, when the event loop has control again and the paint has been handled.
            QTimer::singleShot(0, this, [] {
                std::printf("shown %lld\n", static_cast<long long>(monotonicNanoseconds()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

void armIdle(int seconds, const Hooks &hooks)
{
    QTimer::singleShot(0, qApp, [hooks] {
        if (hooks.settle)
            hooks.settle();
    });
    // Both timers count from arming, so a settle hook that takes long leaves less time for
    // settling.
    QTimer::singleShot(settleMs, qApp, [seconds, hooks] {
        const qint64 cpuBefore = cpuMicroseconds();
        const qint64 wakeupsBefore = wakeups();
        const qint64 rss = residentKilobytes();
        const quint64 linesBefore = hooks.receivedLines ? hooks.receivedLines() : 0;
        const quint64 samplesBefore = hooks.trendSamples ? hooks.trendSamples() : 0;
        // Captured by copy, since the outer callback has returned by the time this one runs.
        QTimer::singleShot(seconds * 1000, qApp, [=] {
            const quint64 lines = hooks.receivedLines ? hooks.receivedLines() - linesBefore : 0;
            const quint64 samples = hooks.trendSamples ? hooks.trendSamples() - samplesBefore : 0;
            std::printf("cpu_us %lld wakeups %lld rss_kb %lld lines %llu samples %llu\n",
                        static_cast<long long>(cpuMicroseconds() - cpuBefore),
                        static_cast<long long>(wakeups() - wakeupsBefore), static_cast<long long>(rss),
                        static_cast<unsigned long long>(lines), static_cast<unsigned long long>(samples));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    });
}

} // namespace

qint64 monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool arm(QWidget &window, const QStringList &arguments, const Hooks &hooks)
{
    const QString mode = arguments.value(0);
    if (mode == QLatin1String("startup")) {
        // The window owns the filter; a paint delivered before this point would go unreported.
        window.installEventFilter(new FirstPaint(&window));
        return true;
    }
    bool ok = false;
    const int seconds = arguments.value(1).toInt(&ok);
    if (mode == QLatin1String("idle") && ok && seconds > 0) {
        armIdle(seconds, hooks);
        return true;
    }
    std::fprintf(stderr, "usage: %s startup | idle SECONDS [more]\n", qPrintable(QCoreApplication::applicationName()));
    return false;
}

} // namespace probe

} // namespace bms
