/*
 * Feeds reply lines into a complete tool and checks what its window then shows: captions, colours,
 * the charge bar and the lamps. Each test builds its own ToolFixture, so no state passes from one
 * test or data row to the next. Where a frame is involved the link is opened first, reply() or
 * runInfoFrame() composes the line, feed() hands it over, and the result is read back through
 * Controls. Captions follow the line directly, while the lamps need a further step: a line only
 * sets flags, and flashTick() or runInfoLampStep(), called by hand here, turns them into colours.
 */
#include "support/toolfixture.h"
#include "ui/binders/indicators.h"
#include "ui/binders/runinfoview.h"
#include "ui/controls/language.h"

#include <QProgressBar>
#include <QTest>

using namespace bms;

namespace {

const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
const QColor red(255, 0, 0);
const QColor orange(255, 128, 0);
const QColor green(0, 255, 0);
const QColor yellow(255, 255, 0);
const QColor cyan(0, 255, 255);
const QColor silver(192, 192, 192);

// Bit order of the status frame's fault and warning bytes.
// clang-format off
const char *const faultLamps[] = {
    "BIC通信故障指示灯", "单体电压故障指示灯", "温度故障指示灯", "PCC故障指示灯",
    "绝缘故障指示灯", "触点故障指示灯", "参数故障指示灯", "其他故障指示灯",
};
// Entry n belongs to bit n in both tables. Flag digits "8040", for example, are fault byte 80 and
// warning byte 40, so they light the last fault lamp (bit 7) and the seventh warning lamp (bit 6).
const char *const warningLamps[] = {
    "BIC通信预警指示灯", "单体电压预警指示灯", "温度预警指示灯", "PCC预警指示灯",
    "绝缘预警指示灯", "触点预警指示灯", "参数预警指示灯", "其他预警指示灯",
};

const char *const freshnessLabels[] = {
    "直流充电界面电池组当前功率显示值标签", "直流充电界面BMS当前电压显示值标签",
    "直流充电界面BMS当前电流显示值标签", "参数标定界面实时总电压值标签",
    "参数标定界面实时电流值标签",
};
// clang-format on
const QString freshnessLeader = QStringLiteral("参数标定界面实时电流值标签");
const QString estimateLabel = QStringLiteral("充放电预计时间标签");
// Settings with which a fixture comes up in Chinese; frameTexts() checks that they do before it
// compares a text.
const QByteArray chineseSettings = ",8000,,100000000,1,0,0,0,";

// A type-7 line as the relay hands it over, terminator kept.
QByteArray reply(const QByteArray &id, const QByteArray &word1, const QByteArray &word2)
{
    // The parts are joined as given, without a check. A word has to be eight hex digits, most
    // significant byte first; any other length makes a line of the kind
    // malformedLinesLeaveLabelsUntouched() expects to be ignored.
    return "T,05F5E100,7," + id + ',' + word1 + ',' + word2 + ",\r";
}

// `n` is the character, not a number: '3' gives ID 09A10003. The two zero words are well formed,
// which is enough for the frame to count towards a complete set.
QByteArray runInfoFrame(char n)
{
    return reply(QByteArray("09A1000") + n, "00000000", "00000000");
}

// The tables hold plain char pointers, which QVERIFY2 can take directly as its message; looking up
// a control needs this QString.
QString name(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// An invalid QColor reads as black through rgb(), so without the validity check a control that has
// no colour would pass where black is expected. Alpha is left out of the comparison.
bool sameColour(const QColor &a, const QColor &b)
{
    return a.isValid() && a.rgb() == b.rgb();
}

// Every lamp lit exactly where its bit is set.
void verifyLamps(Controls &c, int faultBits, int warningBits)
{
    // QVERIFY2 returns from this helper only. The first wrong lamp is recorded as a failure and
    // ends the loop, but the calling test goes on to its next step.
    for (int n = 0; n < 8; ++n) {
        const QColor fault = c.fill(name(faultLamps[n]));
        const QColor warning = c.fill(name(warningLamps[n]));
        QVERIFY2(sameColour(fault, (faultBits >> n) & 1 ? red : white), faultLamps[n]);
        QVERIFY2(sameColour(warning, (warningBits >> n) & 1 ? orange : white), warningLamps[n]);
    }
}

} // namespace

// Qt Test pairs a slot with the one of the same name plus "_data" and runs it once for each row
// added there, so the two have to be renamed together, and the column names have to match the
// QFETCH names.
class TestRunInfo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void frameTexts_data();
    void frameTexts();
    void stateOfChargeBar_data();
    void stateOfChargeBar();
    void relayIndicator_data();
    void relayIndicator();
    void completionRule_data();
    void completionRule();
    void runInfoLampIsCyanForOneTick();
    void freshnessToggleFlipsFiveLabels_data();
    void freshnessToggleFlipsFiveLabels();
    void pagesOpenedLaterShowWhatArrived_data();
    void pagesOpenedLaterShowWhatArrived();
    void pageBuiltLaterLeavesThoseBuiltBefore();
    void malformedLinesLeaveLabelsUntouched_data();
    void malformedLinesLeaveLabelsUntouched();
    void resetKeepsOnlyTheLastingTexts();
    void repeatedFramesShowTheirValuesAgainAfterTheStars();
    void timeEstimateFollowsTheLanguageSwitch();

    // The tests from here on call flashTick() directly. One call is one step of the blinking, so
    // they need no waiting and the number of steps is exact.
    void lampsFlashTheirFlags_data();
    void lampsFlashTheirFlags();
    void clearedFlagTurnsLampWhiteAtNextTick();
    void lampsToggleOnTheirOwnFill();
    void settingsReminderAlternates();
    void updateNoticeFlashesOnlyWithNewVersion();
};

void TestRunInfo::frameTexts_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("expected");

    // In English unless the text depends on the language.
    const auto row = [](const char *rowName, const QByteArray &line, const char *control, const char *expected) {
        QTest::newRow(rowName) << line << name(control) << false << name(expected);
    };
    // Adds each estimate twice, once per language, from the same line. The language goes into the
    // row name so that a failure tells which of the two texts was wrong.
    const auto estimate = [](const char *rowName, const QByteArray &line, const char *chinese, const char *english) {
        QTest::newRow(QByteArray(rowName).append(", Chinese").constData())
            << line << estimateLabel << true << name(chinese);
        QTest::newRow(QByteArray(rowName).append(", English").constData())
            << line << estimateLabel << false << name(english);
    };

    // The first word is the current and the second the voltage, both as IEEE 754 single floats.
    // Power is their product: 100 A times 400 V is 40000 W, shown as 40.000kW. The same values
    // appear with different precision on different pages, hence a row for each label.
    const QByteArray pack = reply("09A10003", "42C80000", "43C80000"); // 100 A, 400 V
    row("pack total voltage", pack, "总电压标签", "400.0V");
    row("pack current", pack, "电流标签", "100.000A");
    row("pack power", pack, "功率标签", "40.000kW");
    row("pack calibration voltage", pack, "参数标定界面实时总电压值标签", "400.00000V");
    row("pack calibration current", pack, "参数标定界面实时电流值标签", "100.00000A");
    row("pack DC charging voltage", pack, "直流充电界面BMS当前电压显示值标签", "400.0V");
    row("pack DC charging current", pack, "直流充电界面BMS当前电流显示值标签", "100.000A");
    row("pack DC charging power", pack, "直流充电界面电池组当前功率显示值标签", "40.000kW");
    // At this size the current switches to kA and keeps its sign: -1500 A becomes -1.500kA, and
    // times 400 V gives -600.000kW.
    const QByteArray discharging = reply("09A10003", "C4BB8000", "43C80000"); // -1500 A
    row("pack negative current in kA", discharging, "电流标签", "-1.500kA");
    row("pack negative power", discharging, "功率标签", "-600.000kW");
    // A value that is not finite puts a star only on what depends on it. The current and the power
    // are lost, while the voltage from the same frame must still be shown.
    const QByteArray infiniteCurrent = reply("09A10003", "7F800000", "43C80000");
    row("pack infinite current", infiniteCurrent, "电流标签", "*");
    row("pack infinite current power", infiniteCurrent, "功率标签", "*");
    row("pack infinite current calibration", infiniteCurrent, "参数标定界面实时电流值标签", "*");
    row("pack voltage kept beside infinite current", infiniteCurrent, "总电压标签", "400.0V");
    const QByteArray nanVoltage = reply("09A10003", "42C80000", "7FC00000");
    row("pack NaN voltage", nanVoltage, "总电压标签", "*");
    row("pack NaN voltage calibration", nanVoltage, "参数标定界面实时总电压值标签", "*");
    row("pack NaN voltage DC charging", nanVoltage, "直流充电界面BMS当前电压显示值标签", "*");
    row("pack NaN voltage power", nanVoltage, "功率标签", "*");
    // Zero times infinity is NaN, not zero. The power has to be starred although the current by
    // itself is an ordinary 0.
    row("pack zero current times infinite voltage", reply("09A10003", "00000000", "7F800000"), "功率标签", "*");

    // The power caption carries the voltage as well as the product: 50 A times 403.2 V is 20160 W,
    // so it reads x403.2V=20.160kW.
    const QByteArray charge = reply("09A10001", "42480000", "43C9999A"); // 50 A, 403.2 V
    row("charge current limit", charge, "充电控制标签", "50.000A");
    row("charge power", charge, "最大充电功率标签", "x403.2V=20.160kW");
    const QByteArray discharge = reply("09A10002", "C4BB8000", "43C80000");
    row("discharge current limit", discharge, "放电控制标签", "-1.500kA");
    row("discharge power", discharge, "最大放电功率标签", "x400.0V=-600.000kW");
    row("discharge NaN current", reply("09A10002", "7FC00000", "43C80000"), "放电控制标签", "*");
    row("discharge NaN current power", reply("09A10002", "7FC00000", "43C80000"), "最大放电功率标签", "*");
    // FF800000 is negative infinity. The whole caption becomes a star, with no "x...V=" part left
    // in front of it.
    row("charge infinite voltage power", reply("09A10001", "42480000", "FF800000"), "最大充电功率标签", "*");

    // 83E8 holds the relay in bit 15 and the charge in its low ten bits: 3E8 is 1000 tenths of a
    // percent. 0D05 is 3333 mV and 0CE4 is 3300 mV. The last two bytes are signed temperatures, 1E
    // for 30 and F6 for -10.
    const QByteArray cells = reply("09A10004", "83E80D05", "0CE41EF6");
    row("charge state", cells, "电量标签", "100.0%");
    row("highest cell", cells, "最高单体电压标签", "3.333V");
    row("lowest cell", cells, "最低单体电压标签", "3.300V");
    row("hottest cell", cells, "最高单体温度标签", "30");
    row("coldest cell", cells, "最低单体温度标签", "-10");
    // All ten bits set are 1023 tenths. The caption shows 102.3% as received; it is not limited to
    // 100, unlike the bar in stateOfChargeBar().
    row("charge state 1023", reply("09A10004", "03FF0D05", "0CE41EF6"), "电量标签", "102.3%");
    // 7DCB has bits 10 to 14 set. Masked with 3FF it leaves 1CB, which is 459 tenths or 45.9%; a
    // mask that took in more than ten bits would show a far larger charge.
    row("charge state ignores bits 10-14", reply("09A10004", "7DCB0D05", "0CE41EF6"), "电量标签", "45.9%");
    // The four rows cover both ends of the signed byte and the values around zero. Here the
    // "hottest" byte is lower than the "coldest" one, and each is still shown as it came, without
    // being compared or swapped.
    row("cell temperature 00", reply("09A10004", "03E80D05", "0CE4007F"), "最高单体温度标签", "0");
    row("cell temperature 7F", reply("09A10004", "03E80D05", "0CE4007F"), "最低单体温度标签", "127");
    row("cell temperature 80", reply("09A10004", "03E80D05", "0CE480FF"), "最高单体温度标签", "-128");
    row("cell temperature FF", reply("09A10004", "03E80D05", "0CE480FF"), "最低单体温度标签", "-1");

    // The first word is the fault byte, the warning byte, the BMC temperature (19 is 25) and the
    // hottest board (28 is 40). The second is the coldest board (F6 is -10), sixteen bits of time
    // estimate (403C) and the 12 V byte (0E).
    const QByteArray status = reply("09A10005", "00001928", "F6403C0E");
    row("BMC temperature", status, "管理器主机温度标签", "25");
    row("hottest board", status, "最高BIC温度显示标签", "40");
    row("coldest board", status, "最低BIC温度显示标签", "-10");
    // The byte counts tenths of a volt with 0F at 8.0 V: 2F is 32 steps higher, so 11.2 V, and EB
    // is 220 steps higher, so 30.0 V. Anything below 0F or above EB is shown as a limit instead of
    // a number, and the rows sit on both sides of each edge.
    row("12 V byte 0E", status, "低压供电12V值显示标签", "<8V");
    row("12 V byte 0F", reply("09A10005", "00000000", "0000000F"), "低压供电12V值显示标签", "8.0V");
    row("12 V byte 2F", reply("09A10005", "00000000", "0000002F"), "低压供电12V值显示标签", "11.2V");
    row("12 V byte EB", reply("09A10005", "00000000", "000000EB"), "低压供电12V值显示标签", "30.0V");
    row("12 V byte EC", reply("09A10005", "00000000", "000000EC"), "低压供电12V值显示标签", ">30V");
    row("12 V byte 00", reply("09A10005", "00000000", "00000000"), "低压供电12V值显示标签", "<8V");
    row("12 V byte FF", reply("09A10005", "00000000", "000000FF"), "低压供电12V值显示标签", ">30V");

    // In the sixteen bits of the estimate, bit 15 means charging, bit 14 means valid, and the low
    // fourteen are minutes. 403C is thus valid, discharging, 60 minutes. Exactly 60 is still
    // written in minutes; hours begin at 61, as the next row shows with C03D.
    estimate("time discharging 60 minutes", status, "预计放电可持续时间60分钟", "Estimated discharge time: 60 minutes");
    estimate("time charging 61 minutes", reply("09A10005", "00000000", "00C03D00"), "预计充电需要时间1小时1分钟",
             "Estimated charging time: 1 hour 1 minute");
    estimate("time charging whole hours", reply("09A10005", "00000000", "00C07800"), "预计充电需要时间2小时0分钟",
             "Estimated charging time: 2 hours 0 minutes");
    estimate("time discharging 125 minutes", reply("09A10005", "00000000", "00407D00"), "预计放电可持续时间2小时5分钟",
             "Estimated discharge time: 2 hours 5 minutes");
    // 7FFF leaves 3FFF after the two flag bits, the largest possible estimate: 16383 minutes,
    // which is 273 times 60 plus 3.
    estimate("time longest estimate", reply("09A10005", "00000000", "007FFF00"), "预计放电可持续时间273小时3分钟",
             "Estimated discharge time: 273 hours 3 minutes");
    // English needs the singular for exactly one, while zero takes the plural in the next
    // estimate.
    estimate("time charging one minute", reply("09A10005", "00000000", "00C00100"), "预计充电需要时间1分钟",
             "Estimated charging time: 1 minute");
    estimate("time charging zero minutes", reply("09A10005", "00000000", "00C00000"), "预计充电需要时间0分钟",
             "Estimated charging time: 0 minutes");
    // BFFF has the charging bit and every minute bit set but bit 14 clear. The estimate must be
    // hidden whatever the other bits say.
    estimate("time not valid while charging", reply("09A10005", "00000000", "00BFFF00"), "****", "****");
    estimate("time not valid", reply("09A10005", "00000000", "00000000"), "****", "****");

    // Only the first word is the version, 65 hex being 101. The second is filled with ones here
    // and with zeros in the next row, so a decoder that mixed it in would fail one of them.
    row("firmware version", reply("09A10013", "00000065", "FFFFFFFF"), "BMC主机版本显示", "101");
    row("firmware version unsigned", reply("09A10013", "FFFFFFFF", "00000000"), "BMC主机版本显示", "4294967295");

    // Each pair of bytes is a board number and then a cell or sensor number: 030C is board 3, cell
    // 12, and 0410 is board 4, sensor 16. The order is highest cell, lowest cell, hottest sensor,
    // coldest sensor.
    const QByteArray positions = reply("09A10043", "030C0105", "02070410");
    row("highest cell position", positions, "最高单体电压位置显示标签", "BIC-3,Cell-12");
    row("lowest cell position", positions, "最低单体电压位置显示标签", "BIC-1,Cell-5");
    row("hottest sensor position", positions, "最高温度点位置显示标签", "BIC-2,Sensor-7");
    row("coldest sensor position", positions, "最低温度点位置显示标签", "BIC-4,Sensor-16");
    row("position bytes unsigned", reply("09A10043", "FF800000", "00000000"), "最高单体电压位置显示标签",
        "BIC-255,Cell-128");

    // The two board numbers are the first two bytes, 02 and 05. The remaining six are FF to show
    // that they have no effect on these labels.
    const QByteArray boards = reply("09A10045", "0205FFFF", "FFFFFFFF");
    row("hottest board number", boards, "最高温度的BIC电路板显示标签", "2#BIC");
    row("coldest board number", boards, "最低温度的BIC电路板显示标签", "5#BIC");
}

void TestRunInfo::frameTexts()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, control);
    QFETCH(bool, chinese);
    QFETCH(QString, expected);
    ToolFixture f(ToolConfig::defaults(), chinese ? chineseSettings : QByteArray());
    QVERIFY(f.openPeerLink());
    // Confirms the language before any text is compared. Otherwise an estimate row could fail over
    // its wording and look like a decoding error.
    QCOMPARE(selectedLanguage(f.controls()) == Language::Chinese, chinese);
    QVERIFY2(f.controls().exists(control), qPrintable(control));
    QVERIFY(f.feed(line));
    QCOMPARE(f.controls().caption(control), expected);
}

void TestRunInfo::stateOfChargeBar_data()
{
    QTest::addColumn<QByteArray>("word1");
    QTest::addColumn<int>("position");
    QTest::newRow("full") << QByteArray("83E80D05") << 100;
    // 1CB is 459 tenths of a percent. The bar takes whole percents with the fraction dropped, so
    // 45 and not 46.
    QTest::newRow("fraction cut off") << QByteArray("01CB0D05") << 45;
    QTest::newRow("empty") << QByteArray("80000D05") << 0;
    QTest::newRow("above full") << QByteArray("03FF0D05") << 102;
}

void TestRunInfo::stateOfChargeBar()
{
    QFETCH(QByteArray, word1);
    QFETCH(int, position);
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    auto *bar = qobject_cast<QProgressBar *>(f.controls().widget(QStringLiteral("电量进度条")));
    QVERIFY(bar);
    // Moves the bar off its starting position so that the "empty" row proves something was set. It
    // also catches a missing limit: QProgressBar ignores a value beyond its maximum, so passing on
    // 102 unchanged would leave the bar at 50.
    bar->setValue(50);
    QVERIFY(f.feed(reply("09A10004", word1, "0CE41EF6")));
    // A position beyond the bar's end shows the bar full.
    QCOMPARE(bar->value(), qMin(position, bar->maximum()));
}

void TestRunInfo::relayIndicator_data()
{
    QTest::addColumn<QByteArray>("word1");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text");
    QTest::newRow("closed") << QByteArray("83E80D05") << "ON" << green << black;
    // Bit 15 alone decides. 8000 closes the relay with a charge of zero, and 7FFF in the next row
    // leaves it open with all the lower bits set.
    QTest::newRow("bit 15 alone") << QByteArray("80000000") << "ON" << green << black;
    QTest::newRow("just below 8000") << QByteArray("7FFF0D05") << "OFF" << black << white;
    QTest::newRow("open") << QByteArray("03E80D05") << "OFF" << black << white;
}

void TestRunInfo::relayIndicator()
{
    QFETCH(QByteArray, word1);
    QFETCH(QString, caption);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    const QString relay = QStringLiteral("分压继电器指示灯");
    // From the other state, so that a decoder that leaves the relay alone fails.
    showMainContactor(f.controls(), caption == QLatin1String("OFF"));
    QVERIFY(f.feed(reply("09A10004", word1, "0CE41EF6")));
    QCOMPARE(f.controls().caption(relay), caption);
    QVERIFY(sameColour(f.controls().background(relay), background));
    QVERIFY(sameColour(f.controls().textColour(relay), text));
}

void TestRunInfo::completionRule_data()
{
    QTest::addColumn<QByteArray>("frames");
    QTest::addColumn<bool>("complete");
    // The digits stand for frames 1 to 5 from left to right, '1' where a frame has been received
    // since the last complete set. Four frames "5555" therefore leave "00001".
    QTest::addColumn<QByteArray>("flagsLeft");
    QTest::newRow("four frames") << QByteArray("1234") << false << QByteArray("11110");
    QTest::newRow("a repeat does not count twice") << QByteArray("12341") << false << QByteArray("11110");
    QTest::newRow("the fifth completes after a repeat") << QByteArray("123415") << true << QByteArray("00000");
    QTest::newRow("any order") << QByteArray("53142") << true << QByteArray("00000");
    QTest::newRow("one frame many times") << QByteArray("5555") << false << QByteArray("00001");
    // The fifth frame completes the set and clears all five flags, then the extra frame 2 sets its
    // own again: "01000".
    QTest::newRow("the next set starts afresh") << QByteArray("123452") << true << QByteArray("01000");
}

void TestRunInfo::completionRule()
{
    QFETCH(QByteArray, frames);
    QFETCH(bool, complete);
    QFETCH(QByteArray, flagsLeft);
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    for (char n : frames) {
        QVERIFY(f.feed(runInfoFrame(n)));
        // A button reply between the frames neither counts nor clears.
        QVERIFY(f.feed(reply("09A10013", "00000065", "00000000")));
    }
    const ToolState &s = f.tool().state();
    // Completion is still true after the extra frame in "123452", because only runInfoLampStep()
    // takes it back and this test does not call it.
    QCOMPARE(s.runInfoComplete, complete);
    QByteArray flags;
    for (bool received : f.tool().dispatcher().runInfoReceived())
        flags += received ? '1' : '0';
    QCOMPARE(flags, flagsLeft);
}

void TestRunInfo::runInfoLampIsCyanForOneTick()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    const QString lamp = QStringLiteral("运行信息指示灯");
    QVERIFY(sameColour(f.controls().fill(lamp), silver));
    // Two full sets between two ticks still make a single cyan tick.
    for (char n : QByteArray("1234554321"))
        QVERIFY(f.feed(runInfoFrame(n)));

    // This step turns the lamp cyan and clears the completion flag at the same time. The flag is
    // not a counter, so the second set leaves nothing behind for the later steps, which must both
    // find silver.
    f.tool().indicators().runInfoLampStep();
    QVERIFY(sameColour(f.controls().fill(lamp), cyan));
    QVERIFY(!f.tool().state().runInfoComplete);
    f.tool().indicators().runInfoLampStep();
    QVERIFY(sameColour(f.controls().fill(lamp), silver));
    f.tool().indicators().runInfoLampStep();
    QVERIFY(sameColour(f.controls().fill(lamp), silver));
}

void TestRunInfo::freshnessToggleFlipsFiveLabels_data()
{
    QTest::addColumn<QColor>("start");
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("second");
    QTest::newRow("from silver") << silver << white << silver;
    QTest::newRow("from white") << white << silver << white;
    // Silver turns white and anything else turns silver, so a label that begins in an unexpected
    // colour falls into the alternation with the first frame.
    QTest::newRow("from any other colour") << red << silver << white;
}

void TestRunInfo::freshnessToggleFlipsFiveLabels()
{
    QFETCH(QColor, start);
    QFETCH(QColor, first);
    QFETCH(QColor, second);
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    Controls &c = f.controls();
    // Looked up, their pages are built.
    for (const char *label : freshnessLabels)
        QVERIFY2(c.widget(name(label)), label);
    // Only the current label decides; the other four start off in another colour.
    for (const char *label : freshnessLabels)
        c.setBackground(name(label), QColor(1, 2, 3));
    // Has to come after the loop, which also paints this label. The row that starts from silver is
    // the telling one: the leader turns all five white, whereas labels that each followed their
    // own colour would turn silver in the other four.
    c.setBackground(freshnessLeader, start);

    const QByteArray pack = reply("09A10003", "42C80000", "43C80000");
    QVERIFY(f.feed(pack));
    for (const char *label : freshnessLabels)
        QVERIFY2(sameColour(c.background(name(label)), first), label);
    // The values are the same as before, and the colour must change all the same. It marks that a
    // frame arrived, so skipping an unchanged caption must not skip the toggle.
    QVERIFY(f.feed(pack));
    for (const char *label : freshnessLabels)
        QVERIFY2(sameColour(c.background(name(label)), second), label);
}

void TestRunInfo::pagesOpenedLaterShowWhatArrived_data()
{
    QTest::addColumn<int>("frames");
    QTest::newRow("one frame: silver") << 1;
    QTest::newRow("two frames: white again") << 2;
    QTest::newRow("three frames") << 3;
}

// The calibration and DC charging pages are built when first opened. Frames that
// arrive before are not lost and do not build them: opened afterwards, they show what
// pages built from the start show.
void TestRunInfo::pagesOpenedLaterShowWhatArrived()
{
    QFETCH(int, frames);
    ToolFixture early;
    QVERIFY(early.openPeerLink());
    // Builds every page before the first frame, which makes this fixture the reference for the one
    // whose pages come later.
    early.controls().buildAll();
    ToolFixture late;
    QVERIFY(late.openPeerLink());
    Controls &c = late.controls();
    // Without this check the test could pass for the wrong reason, by comparing two fixtures that
    // were both built early.
    QVERIFY(!c.isBuilt(freshnessLeader));
    for (int i = 0; i < frames; ++i) {
        // Raises the float by one unit in the last place per frame, so each frame has a current of
        // its own. The third is about 100.000015 A, shown as 100.00002A, and a page filled from an
        // older frame would show a different caption.
        const QByteArray pack = reply("09A10003", QByteArray::number(0x42C80000 + i, 16).toUpper(), "43C80000");
        QVERIFY(early.feed(pack));
        QVERIFY(late.feed(pack));
    }
    for (const char *label : freshnessLabels)
        QVERIFY2(!c.isBuilt(name(label)), label);

    // Opened as the user opens them: page "参数标定", then its power meter page and
    // its DC charging page.
    for (ToolFixture *f : {&early, &late}) {
        f->controls().setCurrentPage(QStringLiteral("总选择夹"), 2);
        for (const int page : {4, 8}) {
            f->controls().setCurrentPage(QStringLiteral("参数标定选择夹"), page);
            // Lets events caused by opening this page run before the next one is opened and before
            // anything is compared.
            QCoreApplication::processEvents();
        }
    }
    for (const char *label : freshnessLabels) {
        QVERIFY2(c.isBuilt(name(label)), label);
        QCOMPARE(c.caption(name(label)), early.controls().caption(name(label)));
        QVERIFY2(sameColour(c.background(name(label)), early.controls().background(name(label))), label);
        QCOMPARE(c.widget(name(label))->isVisible(), early.controls().widget(name(label))->isVisible());
    }
    // The label starts white and every frame flips it, so an odd number leaves silver. This pins
    // the colour itself, where the loop above only shows that both fixtures agree.
    QVERIFY(sameColour(c.background(freshnessLeader), frames % 2 ? silver : white));
    // A page filled as it is shown shows its controls.
    QVERIFY(c.widget(QStringLiteral("分组框13"))->isVisible());
}

// An answer that arrived before its page was built shows when it is; a page built after
// that leaves it alone, whatever it shows by then (a Read click's "Wait").
void TestRunInfo::pageBuiltLaterLeavesThoseBuiltBefore()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    Controls &c = f.controls();
    const QString firmware = QStringLiteral("BMC主机版本显示");
    QVERIFY(f.feed(reply("09A10013", "00000065", "FFFFFFFF")));
    QVERIFY(f.feed(reply("09A10003", "42C80000", "43C80000")));
    QVERIFY(!c.isBuilt(firmware));
    // Asking for the widget builds its page. The version that arrived earlier must be in the label
    // from then on.
    QVERIFY(c.widget(firmware));
    QCOMPARE(c.caption(firmware), QStringLiteral("101"));

    c.setCaption(firmware, QStringLiteral("Wait"));
    // The first page was built without building this one. For the last check to mean anything,
    // reading the caption on the next line has to build it, and that must not write 101 over
    // "Wait".
    QVERIFY(!c.isBuilt(freshnessLeader));
    QCOMPARE(c.caption(freshnessLeader), QStringLiteral("100.00000A"));
    QCOMPARE(c.caption(firmware), QStringLiteral("Wait"));
}

void TestRunInfo::malformedLinesLeaveLabelsUntouched_data()
{
    QTest::addColumn<QByteArray>("line");
    // Each would show 400 A and 100 V if it were decoded.
    QTest::newRow("short word") << QByteArray("T,05F5E100,7,09A10003,43C8000,42C80000,\r");
    // One digit too many must reject the line as surely as one too few; cutting the word to eight
    // digits would still give 400 A.
    QTest::newRow("long word") << QByteArray("T,05F5E100,7,09A10003,43C800000,42C80000,\r");
    QTest::newRow("non-hex word") << QByteArray("T,05F5E100,7,09A10003,43C80000,42C8000G,\r");
    QTest::newRow("blank inside a word") << QByteArray("T,05F5E100,7,09A10003,43C8 000,42C80000,\r");
    QTest::newRow("short reply ID") << QByteArray("T,05F5E100,7,9A10003,43C80000,42C80000,\r");
    QTest::newRow("second word missing") << QByteArray("T,05F5E100,7,09A10003,43C80000\r");
    QTest::newRow("both words missing") << QByteArray("T,05F5E100,7,09A10003,\r");
    QTest::newRow("ID only, no terminator") << QByteArray("T,05F5E100,7,09A10003");
    // Differs from a valid reply only in its type, 6 in place of 7. A decoder that looked just at
    // the ID and the words would take it.
    QTest::newRow("request echo") << QByteArray("T,05F5E100,6,09A10003,43C80000,42C80000,\r");
    QTest::newRow("not a gateway line") << QByteArray("X,05F5E100,7,09A10003,43C80000,42C80000,\r");
    QTest::newRow("empty line") << QByteArray("");
    QTest::newRow("carriage return only") << QByteArray("\r");
    QTest::newRow("commas only") << QByteArray(",,,,,,\r");
}

void TestRunInfo::malformedLinesLeaveLabelsUntouched()
{
    QFETCH(QByteArray, line);
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    Controls &c = f.controls();
    // Gives the labels known values first, 100 A and 400 V, the reverse of what the rows carry.
    // The power is 40.000kW either way, so it is the current and voltage captions that would
    // reveal a decoded line.
    QVERIFY(f.feed(reply("09A10003", "42C80000", "43C80000")));

    // clang-format off
    const QStringList labels = {
        QStringLiteral("总电压标签"), QStringLiteral("电流标签"), QStringLiteral("功率标签"),
        QStringLiteral("参数标定界面实时总电压值标签"), QStringLiteral("参数标定界面实时电流值标签"),
        QStringLiteral("直流充电界面BMS当前电压显示值标签"),
        QStringLiteral("直流充电界面BMS当前电流显示值标签"),
        QStringLiteral("直流充电界面电池组当前功率显示值标签"),
    };
    // clang-format on
    QStringList before;
    for (const QString &label : labels)
        before << c.caption(label);
    // A decoded pack frame would also flip this colour, even if its captions came out the same.
    const QColor freshness = c.background(freshnessLeader);
    const auto flags = f.tool().dispatcher().runInfoReceived();

    // feed() is expected to return true for these lines as well, so its result says nothing about
    // whether a line was decoded.
    QVERIFY(f.feed(line));

    QStringList after;
    for (const QString &label : labels)
        after << c.caption(label);
    QCOMPARE(after, before);
    QCOMPARE(c.background(freshnessLeader), freshness);
    QCOMPARE(f.tool().dispatcher().runInfoReceived(), flags);
}

void TestRunInfo::resetKeepsOnlyTheLastingTexts()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    Controls &c = f.controls();
    for (const QByteArray &line :
         {reply("09A10001", "42480000", "43C9999A"), reply("09A10003", "42C80000", "43C80000"),
          reply("09A10004", "83E80D05", "0CE41EF6"), reply("09A10005", "00001928", "F6403C0E")})
        QVERIFY(f.feed(line));

    f.click(QStringLiteral("通信按钮")); // Stop

    // These captions describe the present state of the pack and turn into stars when communication
    // stops.
    for (const char *label : {"电量标签", "电流标签", "功率标签", "总电压标签", "充电控制标签", "最高单体温度标签",
                              "管理器主机温度标签", "低压供电12V值显示标签"})
        QCOMPARE(c.caption(name(label)), QStringLiteral("*"));
    QCOMPARE(c.progress(QStringLiteral("电量进度条")), 0);
    // From here the texts that outlive the stop: the power limit, the time estimate and the
    // calibration current. The charge limit from the same frame as the power limit has been
    // starred above.
    QCOMPARE(c.caption(QStringLiteral("最大充电功率标签")), QStringLiteral("x403.2V=20.160kW"));
    QCOMPARE(c.caption(estimateLabel), QStringLiteral("Estimated discharge time: 60 minutes"));
    QCOMPARE(c.caption(QStringLiteral("参数标定界面实时电流值标签")), QStringLiteral("100.00000A"));
}

// An idle pack sends the same frames every second and the page skips what it shows
// already; the stars of Start/Stop are not what it showed.
void TestRunInfo::repeatedFramesShowTheirValuesAgainAfterTheStars()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    Controls &c = f.controls();
    const QByteArray lines[] = {reply("09A10001", "42480000", "43C9999A"), reply("09A10003", "42C80000", "43C80000"),
                                reply("09A10004", "83E80D05", "0CE41EF6"), reply("09A10005", "00001928", "F6403C0E")};
    const char *const labels[] = {"充电控制标签", "总电压标签", "电量标签", "管理器主机温度标签"};
    for (const QByteArray &line : lines)
        QVERIFY(f.feed(line));
    QStringList shown;
    for (const char *label : labels)
        shown << c.caption(name(label));

    // Clears the values without a click on the button. Whatever is remembered for skipping repeats
    // has to be forgotten here too, or the identical lines below would count as already shown and
    // the stars would stay.
    f.tool().runInfoModel().clearLiveValues();
    for (const char *label : labels)
        QCOMPARE(c.caption(name(label)), QStringLiteral("*"));
    QCOMPARE(c.progress(QStringLiteral("电量进度条")), 0);
    for (const QByteArray &line : lines)
        QVERIFY(f.feed(line));
    for (int i = 0; i < int(std::size(labels)); ++i)
        QCOMPARE(c.caption(name(labels[i])), shown[i]);
    // The bar goes through the same skipping as the captions, so it too must return from 0 to 100
    // with an unchanged frame.
    QCOMPARE(c.progress(QStringLiteral("电量进度条")), 100);
}

// The estimate on the page, or before the first the label's caption, is rewritten
// at the switch, also after Start/Stop has cleared the values it came with.
void TestRunInfo::timeEstimateFollowsTheLanguageSwitch()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    Controls &c = f.controls();
    // No estimate has arrived yet, so the switch has to translate the label's own caption rather
    // than a decoded time.
    QCOMPARE(c.caption(estimateLabel), QStringLiteral("Estimated time"));
    f.click(QStringLiteral("简体中文单选框"));
    QCOMPARE(c.caption(estimateLabel), QStringLiteral("预计时间"));

    // 407D is valid, discharging and 7D hex minutes: 125, or 2 hours 5 minutes. No further status
    // frame follows, so each later text must be made from this one.
    QVERIFY(f.feed(reply("09A10005", "00000000", "00407D00")));
    QCOMPARE(c.caption(estimateLabel), QStringLiteral("预计放电可持续时间2小时5分钟"));
    f.click(QStringLiteral("英文单选框"));
    QCOMPARE(c.caption(estimateLabel), QStringLiteral("Estimated discharge time: 2 hours 5 minutes"));

    // The estimate has to be kept as a value beyond the stop. If clearing the live values dropped
    // it, the switch below would have nothing to word again in Chinese.
    f.click(QStringLiteral("通信按钮")); // Stop
    f.click(QStringLiteral("简体中文单选框"));
    QCOMPARE(c.caption(estimateLabel), QStringLiteral("预计放电可持续时间2小时5分钟"));
}

void TestRunInfo::lampsFlashTheirFlags_data()
{
    QTest::addColumn<QByteArray>("flagDigits");
    QTest::addColumn<int>("faultBits");
    QTest::addColumn<int>("warningBits");
    QTest::newRow("BIC fault, cell voltage warning") << QByteArray("0102") << 0x01 << 0x02;
    QTest::newRow("other fault, parameter warning") << QByteArray("8040") << 0x80 << 0x40;
    QTest::newRow("insulation fault, contact warning") << QByteArray("1020") << 0x10 << 0x20;
    QTest::newRow("all sixteen in step") << QByteArray("FFFF") << 0xFF << 0xFF;
    QTest::newRow("none") << QByteArray("0000") << 0 << 0;
}

void TestRunInfo::lampsFlashTheirFlags()
{
    QFETCH(QByteArray, flagDigits);
    QFETCH(int, faultBits);
    QFETCH(int, warningBits);
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    Controls &c = f.controls();
    // The four flag digits fill the upper half of the first word, two for faults and two for
    // warnings; 1928 completes it with the two temperatures.
    QVERIFY(f.feed(reply("09A10005", flagDigits + "1928", "F6403C0E")));

    f.tool().indicators().flashTick();
    verifyLamps(c, faultBits, warningBits);
    // A set flag makes the lamp blink rather than stay lit, so the second tick must show white in
    // every lamp although the flags have not changed.
    f.tool().indicators().flashTick();
    verifyLamps(c, 0, 0);
    f.tool().indicators().flashTick();
    verifyLamps(c, faultBits, warningBits);
}

void TestRunInfo::clearedFlagTurnsLampWhiteAtNextTick()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    QVERIFY(f.feed(reply("09A10005", "01021928", "F6403C0E")));
    f.tool().indicators().flashTick();
    verifyLamps(f.controls(), 0x01, 0x02);

    QVERIFY(f.feed(reply("09A10005", "00001928", "F6403C0E")));
    f.tool().indicators().flashTick();
    verifyLamps(f.controls(), 0, 0);
    // The second tick after the clearing is the important one. A lamp that went on toggling
    // without looking at its flag would turn red again here.
    f.tool().indicators().flashTick();
    verifyLamps(f.controls(), 0, 0);
}

void TestRunInfo::lampsToggleOnTheirOwnFill()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    QVERIFY(f.feed(reply("09A10005", "01001928", "F6403C0E")));
    f.tool().indicators().flashTick();
    verifyLamps(f.controls(), 0x01, 0);

    // A flag set a tick later lights at once, out of step with the lamp already blinking.
    QVERIFY(f.feed(reply("09A10005", "03001928", "F6403C0E")));
    // Each lamp goes by its own fill: the first is red and turns white, the second is white and
    // turns red, which leaves 02. The next tick swaps them to 01. With one phase for all lamps the
    // two would be lit together.
    f.tool().indicators().flashTick();
    verifyLamps(f.controls(), 0x02, 0);
    f.tool().indicators().flashTick();
    verifyLamps(f.controls(), 0x01, 0);
}

void TestRunInfo::settingsReminderAlternates()
{
    ToolFixture f;
    Controls &c = f.controls();
    const QString reminder = QStringLiteral("设置提示信息标签");
    QVERIFY2(c.exists(reminder), qPrintable(reminder));
    // The first tick gives red whatever colour the layout set, and the colours then alternate
    // strictly. No flag and no open link is needed for it.
    for (const QColor &expected : {red, yellow, red, yellow}) {
        f.tool().indicators().flashTick();
        QVERIFY(sameColour(c.background(reminder), expected));
    }
}

void TestRunInfo::updateNoticeFlashesOnlyWithNewVersion()
{
    ToolFixture f;
    Controls &c = f.controls();
    const QString notice = QStringLiteral("新版提示");
    QVERIFY2(c.exists(notice), qPrintable(notice));
    const QColor before = c.background(notice);
    // Two ticks cover both phases, so the notice is shown to stay unchanged in either. The even
    // number also matters below: the next tick is a red one again, which is why the expected
    // colours begin with cyan.
    f.tool().indicators().flashTick();
    f.tool().indicators().flashTick();
    QCOMPARE(c.background(notice), before);

    // In phase with the reminder: cyan on its red ticks, white on its yellow ones.
    f.tool().state().newVersionAvailable = true;
    for (const QColor &expected : {cyan, white, cyan}) {
        f.tool().indicators().flashTick();
        QVERIFY(sameColour(c.background(notice), expected));
    }
}

// The test class is declared in this .cpp, so the generated .moc has to be included after it;
// without that its meta-object would be missing at link time.
QTEST_MAIN(TestRunInfo)
#include "tst_runinfo.moc"
