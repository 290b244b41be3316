/*
 * Passes hand-written frames to a RunInfoModel, one take function per kind of frame, and checks
 * the decoded numbers, the change signals and what a clear leaves behind. The accessors are empty
 * until their frame has come, so a value that was not sent differs from a zero. Fault and warning
 * lamps are also held apart from the status frame, which lets them outlive it.
 */
#include "core/monitor/runinfomodel.h"

#include <QSignalSpy>
#include <QTest>

#include <cmath>

using namespace bms;

// The run-information model without a window: frames in, numbers and signals out.
class TestRunInfoModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void framesBecomeNumbers();
    void nothingBeforeTheFirstFrame();
    void startStopClearsTheLiveValuesOnly();
};

void TestRunInfoModel::framesBecomeNumbers()
{
    RunInfoModel model;
    QSignalSpy pack(&model, &RunInfoModel::packMeasurementsChanged);

    model.takeChargeAcceptance({"09A10001", "42480000", "43C9999A"}); // 50 A at 403.2 V
    QCOMPARE(model.chargeAcceptance()->currentLimit, 50.0);
    // Compared as float because 43C9999A is the single nearest to 403.2; widened to double it is
    // about 403.2000122 and would not equal the double 403.2.
    QCOMPARE(float(model.chargeAcceptance()->voltage), 403.2f);

    model.takePackMeasurements({"09A10003", "C4BB8000", "43C80000"}); // -1500 A, 400 V
    QCOMPARE(pack.size(), 1);
    QCOMPARE(model.packMeasurements()->current, -1500.0);
    QCOMPARE(model.packMeasurements()->voltage, 400.0);
    QCOMPARE(model.packMeasurements()->power(), -600000.0);

    // A float the BMC sends as infinity stays infinite: it is no reading, not a zero.
    model.takePackMeasurements({"09A10003", "7F800000", "43C80000"});
    QVERIFY(std::isinf(model.packMeasurements()->current));

    // 83E8 carries the contactor in its top bit and 03E8 = 1000 tenths of a percent below it. 0D05
    // = 3333 mV and 0CE4 = 3300 mV come out in volts; 1E and F6 are signed bytes, 30 and -10.
    model.takeChargeState({"09A10004", "83E80D05", "0CE41EF6"});
    const runinfo::ChargeState &cells = *model.chargeState();
    QVERIFY(cells.mainContactorClosed);
    QCOMPARE(cells.stateOfCharge, 100.0f);
    QCOMPARE(cells.maxCellVoltage, 3.333);
    QCOMPARE(cells.minCellVoltage, 3.3);
    QCOMPARE(cells.maxCellTemperature, 30);
    QCOMPARE(cells.minCellTemperature, -10);

    // Bit n of a lamp byte is entry n of the array, so 05 sets faults 0 and 2, and 01 sets warning
    // 0. In C03D the two top bits are the estimate's flags and the rest, 3D, is 61 minutes.
    model.takeStatus({"09A10005", "0501F628", "F6C03D0E"});
    const runinfo::Status &status = *model.status();
    QCOMPARE(status.faults, (std::array<bool, 8>{true, false, true, false, false, false, false, false}));
    QCOMPARE(status.warnings, (std::array<bool, 8>{true, false, false, false, false, false, false, false}));
    QCOMPARE(model.faults(), status.faults);
    QCOMPARE(status.bmcTemperature, -10);
    QCOMPARE(status.maxBoardTemperature, 40);
    QCOMPARE(status.minBoardTemperature, -10);
    QVERIFY(status.estimate.valid && status.estimate.charging);
    QCOMPARE(status.estimate.minutes, 61);
    QVERIFY(!status.supplyVolts()); // byte 0E: below 8 V
    QVERIFY(status.supplyBelowRange());

    // Four pairs of bytes, BIC then index: 03 05 is the highest cell voltage and the last pair, 04
    // 08, the lowest temperature.
    model.takeExtremePositions({"09A10043", "0305010C", "02070408"});
    QCOMPARE(model.extremePositions()->maxCellVoltage.bic, 3u);
    QCOMPARE(model.extremePositions()->maxCellVoltage.index, 5u);
    QCOMPARE(model.extremePositions()->minTemperature.index, 8u);
    model.takeExtremeBoards({"09A10045", "0401FFFF", "FFFFFFFF"});
    QCOMPARE(model.extremeBoards()->hottest, 4u);
    QCOMPARE(model.extremeBoards()->coldest, 1u);
    model.takeFirmwareVersion({"09A10013", "01312D00", "FFFFFFFF"});
    QCOMPARE(*model.firmwareVersion(), 20000000u);
}

void TestRunInfoModel::nothingBeforeTheFirstFrame()
{
    RunInfoModel model;
    QVERIFY(!model.chargeAcceptance());
    QVERIFY(!model.dischargeAcceptance());
    QVERIFY(!model.packMeasurements());
    QVERIFY(!model.chargeState());
    QVERIFY(!model.status());
    QVERIFY(!model.firmwareVersion());
    QVERIFY(!model.extremePositions());
    QVERIFY(!model.extremeBoards());
}

void TestRunInfoModel::startStopClearsTheLiveValuesOnly()
{
    RunInfoModel model;
    QSignalSpy cleared(&model, &RunInfoModel::liveValuesCleared);
    model.takePackMeasurements({"09A10003", "42C80000", "43C80000"});
    // All eight faults and all eight warnings are on, so the checks below can tell which ones a
    // clear removed.
    model.takeStatus({"09A10005", "FFFF0000", "00000000"});
    model.takeFirmwareVersion({"09A10013", "00000007", "FFFFFFFF"});

    model.clearLiveValues();
    model.clearFirstCategories();
    QCOMPARE(cleared.size(), 1);
    QVERIFY(!model.packMeasurements());
    QVERIFY(!model.status());
    // Answers to buttons stay; the lamps keep blinking for all but the first category.
    QCOMPARE(*model.firmwareVersion(), 7u);
    // Status is gone by now, yet faults() still answers: clearFirstCategories drops only entry 0
    // of the lamps it keeps.
    QVERIFY(!model.faults()[0] && model.faults()[1] && model.faults()[7]);
    QVERIFY(!model.warnings()[0] && model.warnings()[7]);
}

QTEST_GUILESS_MAIN(TestRunInfoModel)
#include "tst_runinfomodel.moc"
