/*
 * Tests the cell panel at two levels: once against a running bms-sim, and otherwise with hand-made
 * gateway lines fed into a peer link. Most tests open the link, feed a BIC count report and tick
 * the reading box through startCellReading(), then feed frames and compare the panel's captions
 * and colours. The report must come before the tick, because the box is locked until the BIC count
 * is known. Each test builds its own ToolFixture, so no selection or stored frame passes from one
 * test to another.
 */
#include "app/tool.h"
#include "core/protocol/gatewaylines.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/binders/statustick.h"
#include "ui/names/biccalibration.h"
#include "ui/windows/secondarywindow.h"

#include <QTest>

using namespace bms;

// The cell panel: bms-sim's cells of two BICs, the decoding of each frame kind
// fed as wire lines, the frames that must change nothing, stepping and the resets.
namespace {

const QString cellReading = QStringLiteral("读取单体信息选择框");
const QString previousBic = QStringLiteral("上一个BIC按钮");
const QString nextBic = QStringLiteral("下一个BIC按钮");
const QString plannedBic = QStringLiteral("计划读取的BIC编号标签");
const QString liveBic = QStringLiteral("实时返回的BIC编号标签");
const QString boardTemperature = QStringLiteral("实时返回的BIC电路温度标签");
const QString balanceLamp = QStringLiteral("均衡详情指示灯");
const QString statusTimer = QStringLiteral("系统状态刷新定时器");

// Expected colours, written out here so that a change of colour in the panel makes a test fail.
const QColor cellValueBackground(128, 255, 0);
const QColor sensorValueBackground(255, 205, 155);
const QColor cellNumberIdle(128, 224, 0);
const QColor sensorNumberIdle(216, 216, 0);
const QColor cyan(0, 255, 255);
const QColor silver(192, 192, 192);
const QColor red(255, 0, 0);
const QColor black(0, 0, 0);

QString voltageLabel(int cell)
{
    return QStringLiteral("单体%1电压标签").arg(cell);
}
QString balanceLabel(int cell)
{
    return QStringLiteral("单体%1平衡标签").arg(cell);
}
QString temperatureLabel(int sensor)
{
    return QStringLiteral("温度%1标签").arg(sensor);
}

// Joins the parts without checking them, which lets the tests build lines with short words or
// wrong IDs as easily as good ones.
QByteArray replyLine(const QByteArray &id, const QByteArray &w1, const QByteArray &w2)
{
    return "T,05F5E100,7," + id + "," + w1 + "," + w2 + ",\r";
}

// "k,w1,w2" as the frame of kind k for BIC 1.
QByteArray bic1Frame(const QByteArray &compact)
{
    // For example "1,0C080000,19FFFFFF" becomes ID 09A11101 with the words 0C080000 and 19FFFFFF.
    // The digit before the last two is the frame kind and the last two are the BIC index.
    const QList<QByteArray> parts = compact.split(',');
    return replyLine("09A11" + parts.value(0) + "01", parts.value(1), parts.value(2));
}

// On an open link the BMC reports its BICs, then the user ticks the box.
void startCellReading(ToolFixture &f, int installedBics)
{
    // Four installed BICs give the first word 04FFFFFF. A failed QVERIFY leaves only this helper,
    // not the calling test, and the box is then not clicked. The click toggles, so the box must be
    // unticked on entry.
    QVERIFY(f.feed(replyLine("09A10101", gateway::hexByte(installedBics) + "FFFFFF", "FFFFFFFF")));
    f.click(cellReading);
}

// Every text of the panel that a frame may change.
QStringList panelTexts(ToolFixture &f)
{
    // Captions only: a change of colour does not show in this list.
    QStringList texts{f.controls().caption(plannedBic), f.controls().caption(liveBic),
                      f.controls().caption(boardTemperature)};
    for (int i = 1; i <= 16; ++i)
        texts << f.controls().caption(voltageLabel(i)) << f.controls().caption(balanceLabel(i));
    for (int i = 1; i <= 8; ++i)
        texts << f.controls().caption(temperatureLabel(i));
    return texts;
}

// Shows whether a frame was taken in even when it left every text as it was, which comparing
// panelTexts() alone would miss.
bool anyFrameFlagRaised(const ToolState &s)
{
    return s.bicInfoReceived
           || std::any_of(s.cellGroupReceived.begin(), s.cellGroupReceived.end(), [](bool b) { return b; });
}

} // namespace

class TestCellDetail : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cellsOfTwoBicsShowAfterStepping();
    void framesShowInThePanel_data();
    void framesShowInThePanel();
    void arrivedGroupsFlashForOneTick();
    void framesThatChangeNothing_data();
    void framesThatChangeNothing();
    void steppingStaysWithinTheInstalledBics_data();
    void steppingStaysWithinTheInstalledBics();
    void uncheckingAndStartStopClearTheView();
    void switchToCellViewStartsReadingOnlyWhenUnlocked();

private:
    void verifySimulatedBic(ToolFixture &f, int bic);
};

// bms-sim's deterministic BIC i: cell j = 3300 + 10 i + j mV, balancing on every
// fourth cell, sensor s = 20 + i + s, board 25 + i.
void TestCellDetail::verifySimulatedBic(ToolFixture &f, int bic)
{
    // A failed comparison returns from this function only, so callers have to check
    // currentTestFailed() before they go on.
    Controls &c = f.controls();
    QCOMPARE(c.caption(liveBic), QString::number(bic));
    QCOMPARE(c.caption(boardTemperature), QString::number(25 + bic));
    for (int j = 1; j <= 16; ++j) {
        // BIC 1, cell 1 gives 3311 mV and the text "3.311V". The part after the point is padded to
        // three digits, so 3005 mV would be "3.005V" and not "3.5V".
        const int mv = 3300 + 10 * bic + j;
        QCOMPARE(c.caption(voltageLabel(j)),
                 QStringLiteral("%1.%2V").arg(mv / 1000).arg(mv % 1000, 3, 10, QLatin1Char('0')));
        const bool balancing = j % 4 == 0;
        QCOMPARE(c.caption(balanceLabel(j)), balancing ? QStringLiteral("ON") : QStringLiteral("OFF"));
        QCOMPARE(c.textColour(balanceLabel(j)), balancing ? red : black);
    }
    for (int s = 1; s <= 8; ++s)
        QCOMPARE(c.caption(temperatureLabel(s)), QString::number(20 + bic + s));
}

void TestCellDetail::cellsOfTwoBicsShowAfterStepping()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    ToolFixture f;
    Controls &c = f.controls();
    f.useNetwork(sim.port(), 1);
    f.click(QStringLiteral("通信按钮"));
    // The box unlocks only after the connection is up and the BIC count has arrived, so this one
    // wait covers both.
    QTRY_VERIFY_WITH_TIMEOUT(c.isEnabled(cellReading), 15000);
    // Knowing the count is not enough for stepping: the button stays off until the reading box is
    // ticked.
    QVERIFY(!c.isEnabled(nextBic));

    f.click(cellReading);
    QCOMPARE(c.caption(plannedBic), QStringLiteral("1"));
    QVERIFY(c.isEnabled(nextBic));
    QVERIFY(sim.waitForReceived("T,05F5E100,6,09A01001,FFFFFFFF,FFFFFFFF,"));
    // Frame 7 comes last in the answer: once its values show, the whole answer has.
    QTRY_COMPARE_WITH_TIMEOUT(c.caption(temperatureLabel(8)), QStringLiteral("29"), 15000);
    verifySimulatedBic(f, 1);
    if (QTest::currentTestFailed())
        return;

    f.click(nextBic);
    QCOMPARE(c.caption(plannedBic), QStringLiteral("2"));
    QVERIFY(sim.waitForReceived("T,05F5E100,6,09A01002,FFFFFFFF,FFFFFFFF,"));
    // Sensor 8 of BIC 2 is 20 + 2 + 8 = 30, while BIC 1 left 29 there, so old text cannot end this
    // wait early.
    QTRY_COMPARE_WITH_TIMEOUT(c.caption(temperatureLabel(8)), QStringLiteral("30"), 15000);
    verifySimulatedBic(f, 2);
}

// In frame 1 the first word holds the cell count, the sensor count and 16 balance bits, and the
// second word starts with the board temperature: 0C080000,19FFFFFF is 12 cells, 8 sensors, none
// balancing, 25 degrees. Frames 2 to 5 hold four cell voltages each in mV, so 0CE4 is 3.300V.
// Frames 6 and 7 hold four sensors each. A cell within the count but without a frame shows 0.000V,
// and one beyond the count shows "*".
void TestCellDetail::framesShowInThePanel_data()
{
    QTest::addColumn<QByteArrayList>("frames"); // "k,w1,w2" for BIC 1
    QTest::addColumn<QStringList>("expected");  // "label=text"

    // clang-format off
    QTest::newRow("cell count 12 hides cells 13 to 16")
        << QByteArrayList{"1,0C080000,19FFFFFF", "2,0CE40CE5,0CE60CE7", "5,0D000D01,0D020D03"}
        << QStringList{"单体1电压标签=3.300V", "单体2电压标签=3.301V", "单体4电压标签=3.303V",
                       "单体5电压标签=0.000V", "单体12电压标签=0.000V", "单体13电压标签=*", "单体16电压标签=*",
                       "单体12平衡标签=OFF", "单体13平衡标签=*", "实时返回的BIC编号标签=1",
                       "实时返回的BIC电路温度标签=25"};
    // 0005 has bits 0 and 2 set, which are cells 1 and 3, as the lowest bit is cell 1. The
    // temperature is a signed byte, so FB is -5.
    QTest::newRow("balance bits 0005 with four cells")
        << QByteArrayList{"1,04000005,FBFFFFFF"}
        << QStringList{"单体1平衡标签=ON", "单体2平衡标签=OFF", "单体3平衡标签=ON", "单体4平衡标签=OFF",
                       "单体5平衡标签=*", "单体16平衡标签=*", "实时返回的BIC电路温度标签=-5"};
    // 2A is 42 cells and 0C is 12 sensors, more than the panel has places for. The last word of
    // frame 5, 0D03, is 3331 mV in cell 16, and frame 7 starts with 1E, 30 degrees in sensor 5.
    QTest::newRow("counts above 16 and 8 show every cell and sensor")
        << QByteArrayList{"1,2A0CFFFF,00FFFFFF", "5,0D000D01,0D020D03", "7,1EFF1FFF,20FF21FF"}
        << QStringList{"单体16电压标签=3.331V", "单体1电压标签=0.000V", "单体16平衡标签=ON", "温度1标签=0",
                       "温度5标签=30", "温度8标签=33", "实时返回的BIC电路温度标签=0"};
    // Each sensor takes four digits, of which the first two count: FB00 is -5 and 19AA is 25, with
    // AA ignored. 80 and 7F are the two ends of the range, -128 and 127.
    QTest::newRow("sensors are signed bytes in digits 1-2 and 5-6")
        << QByteArrayList{"1,00080000,00FFFFFF", "6,FB0019AA,807F7F00"}
        << QStringList{"温度1标签=-5", "温度2标签=25", "温度3标签=-128", "温度4标签=127", "温度5标签=0",
                       "单体1电压标签=*"};
    // Frame 6 also carries a value for sensor 4, and frame 7 for 5 to 8. The count of 3 must hide
    // them all.
    QTest::newRow("sensor count 3 hides sensors 4 to 8")
        << QByteArrayList{"1,00030000,00FFFFFF", "6,01FF02FF,03FF04FF", "7,05FF06FF,07FF08FF"}
        << QStringList{"温度3标签=3", "温度4标签=*", "温度8标签=*"};
    // The voltages come before any count is known, so they show "*". The summary then sets the
    // count to 2 and redraws the balance texts at once, but leaves the voltages for the next cell
    // frame.
    QTest::newRow("a summary does not redraw the voltages")
        << QByteArrayList{"2,0CE40CE5,0CE60CE7", "1,02000001,00FFFFFF"}
        << QStringList{"单体1电压标签=*", "单体1平衡标签=ON", "单体2平衡标签=OFF", "单体3平衡标签=*"};
    // Frame 3 is for cells 5 to 8, yet it redraws the whole voltage list. Cells 1 and 2 then show
    // the values kept from frame 2, and the cells above the count of 2 stay at "*".
    QTest::newRow("the next cell frame shows the new count")
        << QByteArrayList{"2,0CE40CE5,0CE60CE7", "1,02000001,00FFFFFF", "3,0D000D01,0D020D03"}
        << QStringList{"单体1电压标签=3.300V", "单体2电压标签=3.301V", "单体3电压标签=*", "单体5电压标签=*"};
    // clang-format on
}

void TestCellDetail::framesShowInThePanel()
{
    QFETCH(QByteArrayList, frames);
    QFETCH(QStringList, expected);

    ToolFixture f;
    QVERIFY(f.openPeerLink());
    startCellReading(f, 4);
    for (const QByteArray &frame : frames)
        QVERIFY(f.feed(bic1Frame(frame)));
    for (const QString &pair : expected) {
        const QString label = pair.section(QLatin1Char('='), 0, 0);
        // The label name is put in front of the text on both sides, so a failure message tells
        // which label was wrong.
        QCOMPARE(label + QLatin1Char('=') + f.controls().caption(label), pair);
    }
}

void TestCellDetail::arrivedGroupsFlashForOneTick()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    Controls &c = f.controls();
    // The test makes its two ticks by hand. A tick from the timer in between would use up the
    // flash before the checks.
    c.setTimerPeriod(statusTimer, 0);
    startCellReading(f, 4);
    QVERIFY(f.feed(bic1Frame("1,10080000,19FFFFFF")));
    QVERIFY(f.feed(bic1Frame("3,0D000D01,0D020D03")));
    QVERIFY(f.feed(bic1Frame("7,05FF06FF,07FF08FF")));

    f.tool().statusTick().statusRefreshTick();
    // Frame 3 marks the numbers of cells 5 to 8 and no others, frame 7 those of sensors 5 to 8,
    // and the summary lights the balance lamp.
    QCOMPARE(c.background(QStringLiteral("电压编号标签5")), cyan);
    QCOMPARE(c.background(QStringLiteral("电压编号标签8")), cyan);
    QCOMPARE(c.background(QStringLiteral("电压编号标签4")), cellNumberIdle);
    QCOMPARE(c.background(QStringLiteral("电压编号标签9")), cellNumberIdle);
    QCOMPARE(c.background(QStringLiteral("温度编号标签5")), cyan);
    QCOMPARE(c.background(QStringLiteral("温度编号标签1")), sensorNumberIdle);
    QCOMPARE(c.fill(balanceLamp), cyan);

    // No frame has come since the first tick, so this one must put the idle colours back.
    f.tool().statusTick().statusRefreshTick();
    QCOMPARE(c.background(QStringLiteral("电压编号标签5")), cellNumberIdle);
    QCOMPARE(c.background(QStringLiteral("温度编号标签5")), sensorNumberIdle);
    QCOMPARE(c.fill(balanceLamp), silver);
}

void TestCellDetail::framesThatChangeNothing_data()
{
    QTest::addColumn<int>("selectedBic");
    QTest::addColumn<bool>("reading");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("summary of BIC 2 while BIC 3 is selected")
        << 3 << true << replyLine("09A11102", "04000000", "00FFFFFF");
    // 0a and 0A are the same number, and BIC 10 is selected, so only the letter case can make this
    // frame be ignored.
    QTest::newRow("BIC index in lower case") << 10 << true << replyLine("09A1120a", "00000000", "00000000");
    QTest::newRow("cell reading off") << 1 << false << replyLine("09A11201", "00000000", "00000000");
    // Kinds 1 to 7 are in use, so 0, 8 and A lie just outside both ends.
    QTest::newRow("kind 8") << 1 << true << replyLine("09A11801", "00000000", "00000000");
    QTest::newRow("kind 0") << 1 << true << replyLine("09A11001", "00000000", "00000000");
    QTest::newRow("kind A") << 1 << true << replyLine("09A11A01", "00000000", "00000000");
    // Seven digits in place of eight; the row after it has the right length but a G at the end.
    QTest::newRow("short word") << 1 << true << replyLine("09A11201", "0000000", "00000000");
    QTest::newRow("non-hex word") << 1 << true << replyLine("09A11201", "0000000G", "00000000");
    QTest::newRow("second word missing") << 1 << true << QByteArray("T,05F5E100,7,09A11201,00000000,\r");
    QTest::newRow("reply ID too long") << 1 << true << replyLine("09A1120101", "00000000", "00000000");
    QTest::newRow("reply ID too short") << 1 << true << replyLine("09A1201", "00000000", "00000000");
}

void TestCellDetail::framesThatChangeNothing()
{
    QFETCH(int, selectedBic);
    QFETCH(bool, reading);
    QFETCH(QByteArray, line);

    ToolFixture f;
    QVERIFY(f.openPeerLink());
    f.controls().setTimerPeriod(statusTimer, 0);
    // Sixteen BICs, so that the row that needs BIC 10 can step that far.
    startCellReading(f, 16);
    for (int i = 1; i < selectedBic; ++i)
        f.click(nextBic);
    QCOMPARE(f.tool().bicNavigation().selected(), selectedBic);
    const QByteArray hh = gateway::hexByte(selectedBic);
    // Valid frames first fill the panel with values other than zero. Most of the lines under test
    // carry zeros, so taking one in by mistake would show in the texts.
    QVERIFY(f.feed(replyLine("09A111" + hh, "10080001", "19FFFFFF")));
    QVERIFY(f.feed(replyLine("09A112" + hh, "0CE40CE5", "0CE60CE7")));
    QVERIFY(f.feed(replyLine("09A116" + hh, "01FF02FF", "03FF04FF")));
    // The second click unticks the box, which clears the panel, so the snapshot below is then the
    // cleared view.
    if (!reading)
        f.click(cellReading);
    ToolState &s = f.tool().state();
    // The frames above raised these flags. They are cleared by hand so that a raised flag can only
    // come from the line under test.
    s.bicInfoReceived = false;
    s.cellGroupReceived.fill(false);
    const QStringList before = panelTexts(f);

    // A true result means that the line was delivered, not that its frame was accepted.
    QVERIFY(f.feed(line));
    QCOMPARE(panelTexts(f), before);
    QVERIFY(!anyFrameFlagRaised(s));
}

void TestCellDetail::steppingStaysWithinTheInstalledBics_data()
{
    QTest::addColumn<int>("installedBics");
    QTest::addColumn<QString>("clicks");
    QTest::addColumn<int>("expected");

    QTest::newRow("> stops at the last installed BIC") << 3 << ">>>>" << 3;
    // From BIC 1 the clicks go 2, 1, 1, 1: stepping stops at the end and does not wrap round.
    QTest::newRow("< stops at 1") << 3 << "><<<" << 1;
    QTest::newRow("back and forth") << 4 << ">>><" << 3;
    // With a count of 0 the upper limit is below the lower one. Stepping up then lands on 0, and
    // stepping down from there on 1.
    QTest::newRow("no BIC installed: > gives 0") << 0 << ">" << 0;
    QTest::newRow("no BIC installed: < from 0 gives 1") << 0 << "><" << 1;
}

void TestCellDetail::steppingStaysWithinTheInstalledBics()
{
    QFETCH(int, installedBics);
    QFETCH(QString, clicks);
    QFETCH(int, expected);

    ToolFixture f;
    QVERIFY(f.openPeerLink());
    f.openDebugWindow();
    startCellReading(f, installedBics);
    for (QChar click : clicks)
        f.click(click == QLatin1Char('>') ? nextBic : previousBic);
    QCOMPARE(f.tool().bicNavigation().selected(), expected);
    QCOMPARE(f.controls().caption(plannedBic), QString::number(expected));

    // The next poll asks for the BIC stepped to.
    f.pollOnce();
    // A selection of 3 asks with ID 09A01003. The rows that end on 0 expect a request too, with
    // 09A01000.
    const QString request =
        QStringLiteral("T,05F5E100,6,09A010%1,FFFFFFFF,FFFFFFFF,").arg(QString::fromLatin1(gateway::hexByte(expected)));
    QVERIFY2(f.txLog().contains(request), qPrintable(f.txLog()));
}

void TestCellDetail::uncheckingAndStartStopClearTheView()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    Controls &c = f.controls();
    startCellReading(f, 4);
    // BIC 2 is selected first, so that the return to BIC 1 on clearing can be seen.
    f.click(nextBic);
    QVERIFY(f.feed(replyLine("09A11102", "10080001", "19FFFFFF")));
    QVERIFY(f.feed(replyLine("09A11202", "0CE40CE5", "0CE60CE7")));
    QVERIFY(f.feed(replyLine("09A11602", "01FF02FF", "03FF04FF")));
    QCOMPARE(c.caption(balanceLabel(1)), QStringLiteral("ON"));
    // Used for both ways of clearing. A failed comparison leaves only the lambda, hence the
    // currentTestFailed() checks after each call.
    const auto cleared = [&] {
        QCOMPARE(c.caption(plannedBic), QStringLiteral("*"));
        QCOMPARE(c.caption(liveBic), QStringLiteral("*"));
        QCOMPARE(c.caption(boardTemperature), QStringLiteral("*"));
        for (int i = 1; i <= 16; ++i) {
            QCOMPARE(c.caption(voltageLabel(i)), QStringLiteral("*"));
            QCOMPARE(c.background(voltageLabel(i)), cellValueBackground);
            QCOMPARE(c.caption(balanceLabel(i)), QStringLiteral("*"));
            QCOMPARE(c.textColour(balanceLabel(i)), black);
            QCOMPARE(c.background(balanceLabel(i)), cellValueBackground);
        }
        for (int i = 1; i <= 8; ++i) {
            QCOMPARE(c.caption(temperatureLabel(i)), QStringLiteral("*"));
            QCOMPARE(c.background(temperatureLabel(i)), sensorValueBackground);
        }
        QCOMPARE(f.tool().bicNavigation().selected(), 1);
        QVERIFY(!c.isEnabled(previousBic));
        QVERIFY(!c.isEnabled(nextBic));
    };

    // Unticking: cleared, and the box stays available.
    f.click(cellReading);
    cleared();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(c.isEnabled(cellReading));
    f.click(cellReading);
    QCOMPARE(c.caption(plannedBic), QStringLiteral("1"));
    QVERIFY(c.isEnabled(nextBic));

    // Start/Stop (here the Stop of the open link): cleared, and locked until the BMC
    // reports again.
    QVERIFY(f.feed(replyLine("09A11101", "10080001", "19FFFFFF")));
    QVERIFY(f.feed(replyLine("09A11201", "0CE40CE5", "0CE60CE7")));
    QCOMPARE(c.caption(liveBic), QStringLiteral("1"));
    // The same values as before the clearing show again, not the "*" of the clearing.
    QCOMPARE(c.caption(voltageLabel(1)), QStringLiteral("3.300V"));
    QCOMPARE(c.caption(voltageLabel(4)), QStringLiteral("3.303V"));
    QCOMPARE(c.caption(balanceLabel(1)), QStringLiteral("ON"));
    QCOMPARE(c.textColour(balanceLabel(1)), QColor(255, 0, 0));
    f.click(QStringLiteral("通信按钮"));
    cleared();
    if (QTest::currentTestFailed())
        return;
    // Unlike unticking, stopping the link also forgets the BIC count, and that locks the box.
    QVERIFY(!c.isEnabled(cellReading));
    QVERIFY(!c.isChecked(cellReading));
    QVERIFY(!f.tool().bicNavigation().isCountKnown());
}

void TestCellDetail::switchToCellViewStartsReadingOnlyWhenUnlocked()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    Controls &c = f.controls();
    const QString mainTabs = QStringLiteral("总选择夹");
    // The BIC calibration window's buttons switch to the cell view and step the BICs.
    SecondaryWindow *bicWindow = f.open(names::biccalibration::window);
    QVERIFY(bicWindow);
    // Names in the second window are qualified with it, which keeps them apart from controls of
    // the main window.
    const auto inBicWindow = [&](const QString &name) { return Controls::qualifiedName(bicWindow, name); };

    // Another page is set first, so that arriving at page 0 proves that the button switched it.
    c.setCurrentPage(mainTabs, 2);
    f.click(inBicWindow(names::biccalibration::cellViewButton));
    QCOMPARE(c.currentPage(mainTabs), 0);
    // With no BIC count reported yet, the button still changes the page but must not tick the
    // locked box.
    QVERIFY(!c.isChecked(cellReading));
    QVERIFY(!c.isEnabled(nextBic));

    QVERIFY(f.feed(replyLine("09A10101", "04FFFFFF", "FFFFFFFF")));
    c.setCurrentPage(mainTabs, 1);
    f.click(inBicWindow(names::biccalibration::cellViewButton));
    QCOMPARE(c.currentPage(mainTabs), 0);
    QVERIFY(c.isChecked(cellReading));
    // Both step buttons are enabled as soon as reading starts, even though BIC 1 has none below
    // it.
    QVERIFY(c.isEnabled(previousBic));
    QVERIFY(c.isEnabled(nextBic));
    QVERIFY(c.isChecked(cellReading) && c.currentPage(mainTabs) == 0); // what the poll reads cells on

    // What the BIC calibration window mirrors.
    f.click(inBicWindow(names::biccalibration::nextBicButton));
    // Only a frame for the selected BIC is shown, so this one for BIC 2 also proves that the other
    // window's button moved the shared selection.
    QVERIFY(f.feed(replyLine("09A11102", "10080000", "19FFFFFF")));
    // The calibration window may follow the main panel with a delay, so its labels are waited for,
    // while the main panel's own label is compared at once.
    QTRY_COMPARE(c.caption(inBicWindow(names::biccalibration::plannedBicLabel)), QStringLiteral("2"));
    QTRY_COMPARE(c.caption(inBicWindow(names::biccalibration::liveBicLabel)), QStringLiteral("2"));
    QCOMPARE(c.caption(liveBic), QStringLiteral("2"));
}

QTEST_MAIN(TestCellDetail)
#include "tst_celldetail.moc"
