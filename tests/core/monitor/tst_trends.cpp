// The trend rings and the run trends: bounded memory, samples in time order, gaps
// where the BMC sent nothing.
#include "core/monitor/trends.h"

#include <QTest>

#include <cmath>

using namespace bms;

// Drives TrendRing directly with made-up times, and RunTrends through a RunInfoModel that receives
// frames between samples. The caller passes the time in, so no clock is involved.
class TestTrends : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ringKeepsTheNewestWithinItsCapacity();
    void firstAtOrAfterFindsTheSpanStart_data();
    void firstAtOrAfterFindsTheSpanStart();
    void valuesNotSentAreGapsNotZeros();
    void dayOfSecondsFitsTheDefaultCapacity();
};

void TestTrends::ringKeepsTheNewestWithinItsCapacity()
{
    TrendRing ring(3);
    // Samples 0 to 6 go into three places, which leaves 4, 5 and 6; index 0 is the oldest one
    // kept.
    for (int i = 0; i < 7; ++i)
        ring.append({i, double(i)});
    QCOMPARE(ring.size(), 3);
    QCOMPARE(ring.at(0).value, 4.0);
    QCOMPARE(ring.newest().value, 6.0);
    ring.clear();
    QCOMPARE(ring.size(), 0);
    ring.append({9, 9});
    QCOMPARE(ring.at(0).atMs, 9);
}

void TestTrends::firstAtOrAfterFindsTheSpanStart_data()
{
    QTest::addColumn<qint64>("from");
    QTest::addColumn<qsizetype>("index");
    QTest::newRow("before all") << qint64(-5) << qsizetype(0);
    QTest::newRow("on the oldest") << qint64(3000) << qsizetype(0);
    QTest::newRow("between") << qint64(4500) << qsizetype(2);
    // With no sample late enough the result is the size, 4, one past the last valid index.
    QTest::newRow("after all") << qint64(99000) << qsizetype(4);
}

void TestTrends::firstAtOrAfterFindsTheSpanStart()
{
    QFETCH(qint64, from);
    QFETCH(qsizetype, index);
    // Wrapped: the oldest sample is not at the ring's start.
    TrendRing ring(4);
    // Six samples into four places drop 0 and 1000 and keep 3000 to 6000, so a start at 4500 finds
    // 5000 at index 2.
    for (qint64 t : {0, 1000, 3000, 4000, 5000, 6000})
        ring.append({t, 1});
    QCOMPARE(ring.at(0).atMs, 3000);
    QCOMPARE(ring.firstAtOrAfter(from), index);
}

void TestTrends::valuesNotSentAreGapsNotZeros()
{
    RunInfoModel model;
    RunTrends trends(model, 100);
    // Sampling before the first frame still adds an entry, with NaN as its value. NaN equals
    // nothing, itself included, so the checks use std::isnan.
    trends.sample(1000);
    QVERIFY(std::isnan(trends.series(Trend::Current).newest().value));
    model.takePackMeasurements({"09A10003", "C4BB8000", "43C80000"}); // -1500 A, 400 V
    trends.sample(2000);
    QCOMPARE(trends.series(Trend::Current).newest().value, -1500.0);
    // The power trend is in kW: -1500 A times 400 V is -600000 W, stored as -600.
    QCOMPARE(trends.series(Trend::Power).newest().value, -600.0);
    QVERIFY(std::isnan(trends.series(Trend::StateOfCharge).newest().value));
    // Infinity from the BMC: a gap, as the page's "*".
    model.takePackMeasurements({"09A10003", "7F800000", "43C80000"});
    trends.sample(3000);
    QVERIFY(std::isnan(trends.series(Trend::Current).newest().value));
    trends.markGap(4000);
    // A gap is put into all series, also those that never had a value.
    for (int t = 0; t < trendCount; ++t)
        QVERIFY(std::isnan(trends.series(Trend(t)).newest().value));
}

void TestTrends::dayOfSecondsFitsTheDefaultCapacity()
{
    QVERIFY(RunTrends::defaultCapacity >= 24 * 3600);
}

QTEST_GUILESS_MAIN(TestTrends)
#include "tst_trends.moc"
