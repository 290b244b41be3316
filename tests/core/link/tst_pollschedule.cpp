/*
 * Feeds each state of the link to the tick function and compares the lines it returns, in order,
 * and the wait before the next tick. The function gets the whole state as arguments, so no link,
 * clock or event loop is needed. A pending hello goes first, followed by exactly one question.
 */
#include "core/link/pollschedule.h"

#include <QTest>

using namespace bms;

// What a poll tick sends, and the period after it, for each state of the link.
class TestPollSchedule : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tickSendsWhatTheLinkNeeds_data();
    void tickSendsWhatTheLinkNeeds();
};

void TestPollSchedule::tickSendsWhatTheLinkNeeds_data()
{
    QTest::addColumn<bool>("hello");
    QTest::addColumn<bool>("bicsKnown");
    QTest::addColumn<bool>("loggedIn");
    QTest::addColumn<bool>("cells");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<int>("period");

    const QByteArray hello = "T,05F5E100,1,\r\n";
    const QByteArray bicCount = "T,05F5E100,6,09A00100,FFFFFFFF,FFFFFFFF,\r\n";
    const QByteArray poll = "T,05F5E100,5,\r\n";
    const QByteArray cellsOfBic3 = "T,05F5E100,6,09A01003,FFFFFFFF,FFFFFFFF,\r\n";
    QTest::newRow("remote link just opened")
        << true << false << false << false << QByteArrayList{hello, bicCount} << 1000;
    // The BIC count comes before cell reading: although cells are wanted, only the count is asked
    // for until it is known.
    QTest::newRow("BIC count not yet known") << false << false << true << true << QByteArrayList{bicCount} << 1000;
    QTest::newRow("known, not logged in") << false << true << false << false << QByteArrayList{poll} << 1000;
    // The slow period needs all three: count known, logged in and no cell reading. Changing one of
    // them gives 1000 again.
    QTest::newRow("known and logged in: slow") << false << true << true << false << QByteArrayList{poll} << 3000;
    QTest::newRow("reading cells stays fast") << false << true << true << true << QByteArrayList{cellsOfBic3} << 1000;
    QTest::newRow("hello still pending") << true << true << true << false << QByteArrayList{hello, poll} << 3000;
}

void TestPollSchedule::tickSendsWhatTheLinkNeeds()
{
    QFETCH(bool, hello);
    QFETCH(bool, bicsKnown);
    QFETCH(bool, loggedIn);
    QFETCH(bool, cells);
    QFETCH(QByteArrayList, lines);
    QFETCH(int, period);
    // The 3 is the BIC to read and is the same in all rows. It shows only in the cell question, as
    // the end of 09A01003.
    const pollschedule::Tick tick = pollschedule::tick({hello, bicsKnown, loggedIn, cells, 3}, "05F5E100");
    QCOMPARE(tick.lines, lines);
    QCOMPARE(tick.nextPeriodMs, period);
}

QTEST_APPLESS_MAIN(TestPollSchedule)
#include "tst_pollschedule.moc"
