/*
 * Feeds a CellDetailModel with frames as hex text and checks the numbers, the signals and what
 * clearing leaves behind. The frame's id tells its kind and the BIC, and the data words hold the
 * values. detail() is read through a reference taken once, which must show the later frames too.
 */
#include "core/monitor/celldetailmodel.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

using namespace bms;

// The cell-detail model without a window: the frames of one BIC as numbers.
class TestCellDetailModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void framesFillTheBic();
    void clearingKeepsTheCounts();
};

void TestCellDetailModel::framesFillTheBic()
{
    CellDetailModel model;
    QSignalSpy summary(&model, &CellDetailModel::summaryChanged);
    QSignalSpy cells(&model, &CellDetailModel::cellVoltagesChanged);
    QSignalSpy sensors(&model, &CellDetailModel::sensorTemperaturesChanged);

    model.takeFrame({"09A11103", "0E088005", "E2FFFFFF"}); // BIC 3: 14 cells, 8 sensors
    const BicDetail &d = model.detail();
    QCOMPARE(summary.size(), 1);
    QCOMPARE(*d.bic, 3u);
    QCOMPARE(d.cellCount, 14);
    QCOMPARE(d.sensorCount, 8);
    // The flags are the bits of 8005, the lowest for cell 1: bits 0, 2 and 15 are set, so cells 1,
    // 3 and 16. The board temperature E2 is a signed byte, 226 - 256 = -30.
    QVERIFY(d.isBalancing(1) && d.isBalancing(3) && d.isBalancing(16));
    QVERIFY(!d.isBalancing(2));
    QCOMPARE(*d.boardTemperature, -30);

    model.takeFrame({"09A11503", "0CE40CE5", "0CE60CE7"}); // cells 13-16
    QCOMPARE(cells.size(), 1);
    // The signal carries the group: group 4 is cells 13 to 16, at indexes 12 to 15.
    QCOMPARE(cells[0][0].toInt(), 4);
    QCOMPARE(d.cellMillivolts[12], quint16(3300));
    QCOMPARE(d.cellMillivolts[15], quint16(3303));

    model.takeFrame({"09A11703", "1EFF80FF", "FFFF7FFF"}); // sensors 5-8
    QCOMPARE(sensors.size(), 1);
    QCOMPARE(sensors[0][0].toInt(), 6);
    // Every second byte is a temperature: 1E, 80, FF and 7F as signed bytes give 30, -128, -1 and
    // 127.
    QCOMPARE(d.sensorTemperatures[4], 30);
    QCOMPARE(d.sensorTemperatures[5], -128);
    QCOMPARE(d.sensorTemperatures[6], -1);
    QCOMPARE(d.sensorTemperatures[7], 127);

    // A kind the panel does not know changes nothing.
    model.takeFrame({"09A11803", "00000000", "00000000"});
    QCOMPARE(summary.size() + cells.size() + sensors.size(), 3);
}

void TestCellDetailModel::clearingKeepsTheCounts()
{
    CellDetailModel model;
    QSignalSpy cleared(&model, &CellDetailModel::valuesCleared);
    model.takeFrame({"09A11101", "10080001", "1EFFFFFF"});
    model.takeFrame({"09A11201", "0CE40CE5", "0CE60CE7"});
    model.takeFrame({"09A11701", "1EFF80FF", "FFFF7FFF"});
    // Shows that there is something to clear; otherwise the check for zeros below could pass
    // without clearValues() doing anything.
    QVERIFY(model.detail().sensorTemperatures[4] != 0);
    model.clearValues();
    const BicDetail &d = model.detail();
    QCOMPARE(cleared.size(), 1);
    QVERIFY(!d.bic && !d.boardTemperature);
    QVERIFY(std::all_of(d.cellMillivolts.begin(), d.cellMillivolts.end(), [](int v) { return v == 0; }));
    QVERIFY(std::all_of(d.sensorTemperatures.begin(), d.sensorTemperatures.end(), [](int v) { return v == 0; }));
    // The counts stay until the next summary frame.
    QCOMPARE(d.cellCount, 16);
    QCOMPARE(d.sensorCount, 8);
    QVERIFY(d.isBalancing(1));
}

QTEST_GUILESS_MAIN(TestCellDetailModel)
#include "tst_celldetailmodel.moc"
