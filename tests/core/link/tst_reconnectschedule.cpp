/*
 * Drives the reconnect schedule with a clock that is a plain variable, so minutes of waiting pass
 * in no time. The schedule never tries anything itself: the caller asks isDue(), and reports each
 * try with tryingNow(), which sets the next due time.
 */
#include "core/link/reconnectschedule.h"

#include <QTest>

using namespace bms;

class TestReconnectSchedule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void triesEveryTwoSecondsThenBacksOffToThirty();
    void reappearingDeviceIsTriedAtOnceAndEndStopsWaiting();
};

// The times of the first ten tries after a loss at 0, as a test clock sees them.
void TestReconnectSchedule::triesEveryTwoSecondsThenBacksOffToThirty()
{
    qint64 now = 0;
    ReconnectSchedule schedule([&] { return now; });
    QVERIFY(!schedule.isDue());
    schedule.begin();
    QList<qint64> triedAt;
    while (triedAt.size() < 10) {
        // Steps of 100 ms divide all the intervals evenly, so each try falls exactly on its due
        // time.
        now += 100;
        if (schedule.isDue()) {
            schedule.tryingNow();
            triedAt << now;
        }
    }
    // The gaps are five times 2 s, then 4, 8 and 16 s, then 30 s twice: doubling again would give
    // 32, which is held at 30.
    const QList<qint64> expected{2000, 4000, 6000, 8000, 10000, 14000, 22000, 38000, 68000, 98000};
    QCOMPARE(triedAt, expected);
    QCOMPARE(schedule.tries(), 10);

    // A new loss starts from the short interval again.
    schedule.begin();
    QCOMPARE(schedule.tries(), 0);
    QCOMPARE(schedule.msUntilDue(), ReconnectSchedule::firstIntervalMs);
}

void TestReconnectSchedule::reappearingDeviceIsTriedAtOnceAndEndStopsWaiting()
{
    qint64 now = 1000;
    ReconnectSchedule schedule([&] { return now; });
    schedule.begin();
    for (int i = 0; i < 8; ++i) {
        // Tries are numbered from 1, so the wait before try i + 1 is asked for. After eight tries
        // the next wait is the long one, which dueNow() must cut short.
        now += ReconnectSchedule::intervalBefore(i + 1);
        QVERIFY(schedule.isDue());
        schedule.tryingNow();
    }
    QVERIFY(!schedule.isDue());
    schedule.dueNow();
    QVERIFY(schedule.isDue());
    schedule.end();
    QVERIFY(!schedule.isWaiting());
    QVERIFY(!schedule.isDue());
    now += 60000;
    QVERIFY(!schedule.isDue());
}

QTEST_GUILESS_MAIN(TestReconnectSchedule)
#include "tst_reconnectschedule.moc"
