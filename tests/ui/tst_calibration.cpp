/*
 * Drives the tool's calibration controls against a running simulator and checks both ends: the
 * exact line on the wire and the label the user sees. Table rows name a button, its inputs and a
 * label; one routine runs the accepted rows, another the refused ones. One tool and one simulator
 * serve the whole run, so ranges and zeros set by one row are still there for the next, and reads
 * of the defaults have to come before the writes. The poll is held once the link is open, because
 * the comparisons count lines between two markers.
 */
#include "app/tool.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "support/wiresync.h"
#include "ui/binders/connectioncolumn.h"

#include <QTest>

#include <memory>

using namespace bms;

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A request as bms-sim receives it from BMC number 100000000, without CR LF.
QByteArray wire(const char *requestId, const char *word1, const char *word2 = "FFFFFFFF")
{
    // The number in the second field is 100000000 in eight hex digits, 05F5E100. The trailing
    // comma belongs to the line; a word that a request does not use stays at FFFFFFFF.
    return QByteArray("T,05F5E100,6,") + requestId + ',' + word1 + ',' + word2 + ',';
}

// Control names and what to put in them: an index for a combo box, a text otherwise.
using Inputs = QList<QPair<QString, QString>>;

Inputs inputs(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    Inputs list;
    for (const auto &[control, value] : pairs)
        list.append({text(control), text(value)});
    return list;
}

bool isCombo(const QString &name)
{
    return name.endsWith(QStringLiteral("组合框"));
}

} // namespace

// Lets Inputs be a test data column. The alias keeps the comma inside QPair out of the macro,
// which would split its argument there.
Q_DECLARE_METATYPE(Inputs)

// The measurement calibration of the total current, the total voltage and the DC
// charging port, clicked like a user does against bms-sim in direct mode (its setting
// button held down): what goes on the wire, what the labels show, what is refused.
class TestCalibration : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void sendsItsRequestAndShowsTheAnswer_data();
    void sendsItsRequestAndShowsTheAnswer();
    void refusedInputSendsNothing_data();
    void refusedInputSendsNothing();
    void calibrationShowsInWhatTheBmcReports();

private:
    Controls &controls() { return m_fixture->controls(); }
    void enter(const Inputs &values);
    void click(const QString &button) { m_fixture->click(button); }
    int syncWithSimulator();
    QByteArrayList linesSince(int count);
    bool allAnswersHandled();

    SimProcess m_sim;
    std::unique_ptr<ToolFixture> m_fixture;
    WireSync m_wire;
};

void TestCalibration::initTestCase()
{
    // The simulator has to run before the tool can link to its port. The debug window starts the
    // logging that txLog() reads, and the poll is held last, once the link is up, so that its
    // lines do not mix with the requests under test.
    QVERIFY(m_sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--setting-mode-always")}));
    m_fixture = std::make_unique<ToolFixture>();
    m_fixture->openDebugWindow();
    QVERIFY(m_fixture->startDirectLink(m_sim.port()));
    m_fixture->holdPolling();
}

void TestCalibration::cleanupTestCase()
{
    m_fixture.reset();
    m_sim.stop();
}

void TestCalibration::init()
{
    // Runs before each data row. A refusal leaves its alert pending, which would fail a later
    // accepted row and let a later refused row pass on the old alert.
    m_fixture->tool().alert().clear();
}

void TestCalibration::enter(const Inputs &values)
{
    for (const auto &[control, value] : values) {
        if (isCombo(control))
            controls().setSelectedIndex(control, value.toInt());
        else
            controls().setText(control, value);
    }
}

int TestCalibration::syncWithSimulator()
{
    return m_wire.mark(*m_fixture, m_sim);
}

QByteArrayList TestCalibration::linesSince(int count)
{
    return m_wire.linesSince(*m_fixture, m_sim, count);
}

bool TestCalibration::allAnswersHandled()
{
    return WireSync::allAnswersHandled(*m_fixture);
}

void TestCalibration::sendsItsRequestAndShowsTheAnswer_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Inputs>("values");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown"); // after bms-sim's answer
    const auto row = [](const char *name, const char *button, const Inputs &values, const QByteArray &line,
                        const char *label, const char *shown) {
        QTest::newRow(name) << text(button) << values << line << text(label) << text(shown);
    };
    const char *current = "总电流量程显示标签";
    const char *zero = "电流传感器零位显示标签";
    const char *voltage = "总电压量程显示标签";
    const char *port = "直流充电口电流量程显示标签";
    const char *portZero = "直流充电口电流传感器零位显示标签";

    // Reads first, while bms-sim holds its defaults.
    row("read the current range", "读总电流量程按钮", {}, wire("09A0011C", "FFFFFFFF"), current, "0.009");
    row("read the current sensor zero", "读电流传感器零位按钮", {}, wire("09A00120", "FFFFFFFF"), zero, "32768");
    row("read the voltage range", "读总电压量程按钮", {}, wire("09A00118", "FFFFFFFF"), voltage, "0.006");
    row("read the DC port range", "直流充电口读电流量程按钮", {}, wire("09A0FA18", "FFFFFFFF"), port, "0.009");
    row("read the DC port current", "读直流充电口独立电流检测标定界面_实时电流值按钮", {}, wire("09A0FA32", "FFFFFFFF"),
        "独立的直流充电口电流检测标定界面_实时电流值显示标签", "10.0000");
    row("read the DC port sensor zero", "直流充电口读电流传感器零位按钮", {}, wire("09A0FA1C", "FFFFFFFF"), portZero,
        "32768");

    // Method 1: the range from the sensor and the model, or from the divider.
    row("current, 50 mV model, 6 A/mV", "总电流检测标定按钮",
        inputs({{"BMC型号选择组合框", "0"}, {"电流传感器参数输入编辑框", "6"}}),
        wire("09A0011E", "00FFFFFF", "3C160129"), current, "Done");
    // Word 2 is the range as an IEEE single: model mV times sensor A/mV over 32767. The row above
    // gives 50 x 6 / 32767 = 0.0091556, 3C160129; this one 40 x 6 / 32767 = 0.0073244, 3BF001DB.
    row("current, 40 mV model, 6 A/mV", "总电流检测标定按钮",
        inputs({{"BMC型号选择组合框", "1"}, {"电流传感器参数输入编辑框", "6"}}),
        wire("09A0011E", "00FFFFFF", "3BF001DB"), current, "Done");
    row("DC port, 25 mV model, 2.5 A/mV", "直流充电口电流检测标定按钮",
        inputs({{"直流充电口模块型号选择组合框", "2"}, {"直流充电口电流传感器参数输入编辑框", "2.5"}}),
        wire("09A0FA1A", "00FFFFFF", "3AFA020F"), port, "Done");
    // A zero range goes out as 00000000 and the label stays at Wait even after the answers are in,
    // which is how a refusal by the BMC shows.
    row("current, sensor 0 has no check of its own; the BMC refuses the range", "总电流检测标定按钮",
        inputs({{"BMC型号选择组合框", "0"}, {"电流传感器参数输入编辑框", "0"}}),
        wire("09A0011E", "00FFFFFF", "00000000"), current, "Wait");
    // The divider ratio is (extension + RA + RB) / RB, here 810 / 10 = 81, and the range 81 x 5 /
    // 65535 = 0.0061799, 3BCA80C2. With the extension at 100 the ratio is 91 and the range
    // 0.0069429.
    row("voltage, start values 0, 800, 10", "总电压检测标定按钮",
        inputs({{"扩展电阻编辑框", "0"}, {"内置电阻RA编辑框", "800"}, {"内置电阻RB编辑框", "10"}}),
        wire("09A0011A", "00FFFFFF", "3BCA80C2"), voltage, "Done");
    row("voltage, extension 100", "总电压检测标定按钮",
        inputs({{"扩展电阻编辑框", "100"}, {"内置电阻RA编辑框", "800"}, {"内置电阻RB编辑框", "10"}}),
        wire("09A0011A", "00FFFFFF", "3BE380EE"), voltage, "Done");
    // The input is below zero by less than 0.0000001 and is let through. It changes the sum of 810
    // far too little to alter the single, so the word equals that of extension 0.
    row("voltage, extension just below 0 within the margin", "总电压检测标定按钮",
        inputs({{"扩展电阻编辑框", "-0.00000005"}, {"内置电阻RA编辑框", "800"}, {"内置电阻RB编辑框", "10"}}),
        wire("09A0011A", "00FFFFFF", "3BCA80C2"), voltage, "Done");

    // Method 2: the eight multipliers, over the three groups.
    const char *currentStep = "总电流步进标定选择组合框";
    const char *voltageStep = "总电压步进标定选择组合框";
    const char *portStep = "直流充电口电流步进标定选择组合框";
    // Indexes 0 to 3 stand for steps of 0.01, 0.1, 1 and 10 %. Word 2 is the single of 1 plus or
    // minus the step, and word 1 starts with 01 where a new range has 00: 1.0001 is 3F800347, 0.9
    // is 3F666666.
    row("current + 0.01 %", "总电流检测步进微调加大按钮", inputs({{currentStep, "0"}}),
        wire("09A0011E", "01FFFFFF", "3F800347"), current, "Done");
    row("current - 0.01 %", "总电流检测步进微调减小按钮", inputs({{currentStep, "0"}}),
        wire("09A0011E", "01FFFFFF", "3F7FF972"), current, "Done");
    row("voltage + 0.1 %", "总电压检测步进微调加大按钮", inputs({{voltageStep, "1"}}),
        wire("09A0011A", "01FFFFFF", "3F8020C5"), voltage, "Done");
    row("voltage - 0.1 %", "总电压检测步进微调减小按钮", inputs({{voltageStep, "1"}}),
        wire("09A0011A", "01FFFFFF", "3F7FBE77"), voltage, "Done");
    row("DC port + 1 %", "直流充电口电流检测步进微调加大按钮", inputs({{portStep, "2"}}),
        wire("09A0FA1A", "01FFFFFF", "3F8147AE"), port, "Done");
    row("DC port - 1 %", "直流充电口电流检测步进微调减小按钮", inputs({{portStep, "2"}}),
        wire("09A0FA1A", "01FFFFFF", "3F7D70A4"), port, "Done");
    row("current + 10 %", "总电流检测步进微调加大按钮", inputs({{currentStep, "3"}}),
        wire("09A0011E", "01FFFFFF", "3F8CCCCD"), current, "Done");
    // Down is 0.9 and not 1 / 1.1, so a step up and a step down do not cancel: 1.1 x 0.9 = 0.99.
    row("voltage - 10 %", "总电压检测步进微调减小按钮", inputs({{voltageStep, "3"}}),
        wire("09A0011A", "01FFFFFF", "3F666666"), voltage, "Done");

    // The sensor zero, typed or taken by the BMC.
    row("zero 20000", "手动设置电流传感器零位按钮", inputs({{"电流传感器零位值编辑框", "20000"}}),
        wire("09A00122", "014E20FF"), zero, "Done");
    // Word 1 is 01, the zero in four hex digits, then FF: 40000 is 9C40. The accepted span runs
    // from 20000 to 40000 with both ends included.
    row("zero 40000", "手动设置电流传感器零位按钮", inputs({{"电流传感器零位值编辑框", "40000"}}),
        wire("09A00122", "019C40FF"), zero, "Done");
    row("zero 30000.7 sends its integer part", "手动设置电流传感器零位按钮",
        inputs({{"电流传感器零位值编辑框", "30000.7"}}), wire("09A00122", "017530FF"), zero, "Done");
    row("DC port zero 30000", "直流充电口手动设置电流传感器零位按钮",
        inputs({{"直流充电口电流传感器零位值编辑框", "30000"}}), wire("09A0FA1E", "017530FF"), portZero, "Done");
    row("automatic zero", "自动设置电流传感器零位按钮", {}, wire("09A00122", "00FFFFFF"), zero, "Done");
    row("DC port automatic zero", "直流充电口自动设置电流传感器零位按钮", {}, wire("09A0FA1E", "00FFFFFF"), portZero,
        "Done");
}

void TestCalibration::sendsItsRequestAndShowsTheAnswer()
{
    QFETCH(QString, button);
    QFETCH(Inputs, values);
    QFETCH(QByteArray, line);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    enter(values);
    // An earlier row may have left this label at Wait, as the one with sensor 0 does; the star
    // makes sure that Wait can only come from the click below.
    controls().setCaption(label, QStringLiteral("*"));
    const int before = syncWithSimulator();

    click(button);
    // Before any answer can be handled.
    QCOMPARE(controls().caption(label), QStringLiteral("Wait"));
    QVERIFY(!m_fixture->tool().alert().isPending());
    QCOMPARE(linesSince(before), QByteArrayList{line});
    // linesSince() shows that the request arrived, not that its answer came back; the label is
    // final only after this.
    QVERIFY(allAnswersHandled());
    QCOMPARE(controls().caption(label), shown);
}

void TestCalibration::refusedInputSendsNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Inputs>("values");
    QTest::addColumn<QString>("label");
    const auto row = [](const char *name, const char *button, const Inputs &values, const char *label) {
        QTest::newRow(name) << text(button) << values << text(label);
    };
    const char *current = "总电流量程显示标签";
    const char *voltage = "总电压量程显示标签";
    const char *port = "直流充电口电流量程显示标签";
    const auto divider = [](const char *extension, const char *ra, const char *rb) {
        return inputs({{"扩展电阻编辑框", extension}, {"内置电阻RA编辑框", ra}, {"内置电阻RB编辑框", rb}});
    };
    // 3e38 still fits a single, whose largest value is about 3.4e38, so the text itself is a
    // usable number. Divided by 0.0000002 it is 1.5e45, and the factor 5 / 65535 leaves about
    // 1.1e41, beyond the single.
    const QString beyondSingle = QStringLiteral("3") + QString(38, QLatin1Char('0'));

    row("current, no model selected", "总电流检测标定按钮",
        inputs({{"BMC型号选择组合框", "-1"}, {"电流传感器参数输入编辑框", "6"}}), current);
    row("current, sensor empty", "总电流检测标定按钮",
        inputs({{"BMC型号选择组合框", "0"}, {"电流传感器参数输入编辑框", ""}}), current);
    row("current, sensor .5", "总电流检测标定按钮",
        inputs({{"BMC型号选择组合框", "0"}, {"电流传感器参数输入编辑框", ".5"}}), current);
    row("DC port, no model selected", "直流充电口电流检测标定按钮",
        inputs({{"直流充电口模块型号选择组合框", "-1"}, {"直流充电口电流传感器参数输入编辑框", "6"}}), port);
    row("current step up, no step selected", "总电流检测步进微调加大按钮", inputs({{"总电流步进标定选择组合框", "-1"}}),
        current);
    row("voltage step down, no step selected", "总电压检测步进微调减小按钮",
        inputs({{"总电压步进标定选择组合框", "-1"}}), voltage);
    row("DC port step up, no step selected", "直流充电口电流检测步进微调加大按钮",
        inputs({{"直流充电口电流步进标定选择组合框", "-1"}}), port);
    row("voltage, RB 0", "总电压检测标定按钮", divider("0", "800", "0"), voltage);
    row("voltage, RB just below 0.0000001", "总电压检测标定按钮", divider("0", "800", "0.00000009"), voltage);
    row("voltage, RA -1", "总电压检测标定按钮", divider("0", "-1", "10"), voltage);
    row("voltage, extension -0.5", "总电压检测标定按钮", divider("-0.5", "800", "10"), voltage);
    row("voltage, RA empty", "总电压检测标定按钮", divider("0", "", "10"), voltage);
    row("voltage, RB .5", "总电压检测标定按钮", divider("0", "800", ".5"), voltage);
    row("voltage, a range beyond single precision", "总电压检测标定按钮",
        {{text("扩展电阻编辑框"), QStringLiteral("0")},
         {text("内置电阻RA编辑框"), beyondSingle},
         {text("内置电阻RB编辑框"), QStringLiteral("0.0000002")}},
        voltage);
    const char *zero = "电流传感器零位显示标签";
    row("zero 19999", "手动设置电流传感器零位按钮", inputs({{"电流传感器零位值编辑框", "19999"}}), zero);
    row("zero 19999.9", "手动设置电流传感器零位按钮", inputs({{"电流传感器零位值编辑框", "19999.9"}}), zero);
    // The limits are checked on the value as typed, before the fraction is dropped: 40000.1 is
    // refused although its integer part, 40000, is allowed.
    row("zero 40000.1", "手动设置电流传感器零位按钮", inputs({{"电流传感器零位值编辑框", "40000.1"}}), zero);
    row("zero empty", "手动设置电流传感器零位按钮", inputs({{"电流传感器零位值编辑框", ""}}), zero);
    row("DC port zero not a number", "直流充电口手动设置电流传感器零位按钮",
        inputs({{"直流充电口电流传感器零位值编辑框", "abc"}}), "直流充电口电流传感器零位显示标签");
    // Texts whose value is in range but whose integer part, the value sent, is not.
    row("zero 3e4", "手动设置电流传感器零位按钮", inputs({{"电流传感器零位值编辑框", "3e4"}}), zero);
    // The value is 25000, but its integer part reads as 2, because the digits end at the point.
    row("DC port zero 2.5e4", "直流充电口手动设置电流传感器零位按钮",
        inputs({{"直流充电口电流传感器零位值编辑框", "2.5e4"}}), "直流充电口电流传感器零位显示标签");
    row("zero 30000 followed by letters", "手动设置电流传感器零位按钮", inputs({{"电流传感器零位值编辑框", "30000x"}}),
        zero);
}

void TestCalibration::refusedInputSendsNothing()
{
    QFETCH(QString, button);
    QFETCH(Inputs, values);
    QFETCH(QString, label);
    enter(values);
    // Done is a text that a refusal has no reason to write, so finding it unchanged shows that the
    // label was left alone.
    controls().setCaption(label, QStringLiteral("Done"));
    const int before = syncWithSimulator();
    // Taken after the marker and compared before linesSince() sends the next one, so neither
    // marker can show up as a difference.
    const QString txBefore = m_fixture->txLog();

    click(button);
    QVERIFY(m_fixture->tool().alert().isPending());
    QCOMPARE(controls().caption(label), QStringLiteral("Done"));
    QCOMPARE(m_fixture->txLog(), txBefore);
    QCOMPARE(linesSince(before), QByteArrayList());
    // The inputs stay for correction.
    for (const auto &[control, value] : values) {
        if (!isCombo(control))
            QCOMPARE(controls().text(control), value);
    }
}

// A calibration is not only acknowledged: the BMC measures with it from then on.
void TestCalibration::calibrationShowsInWhatTheBmcReports()
{
    const QString range = QStringLiteral("总电流量程显示标签");
    const QString liveCurrent = QStringLiteral("参数标定界面实时电流值标签");
    // Starts from a known range, since the rows before this left multipliers applied. The step box
    // is set to 10 % here already, for the click further down.
    enter(inputs({{"BMC型号选择组合框", "0"}, {"电流传感器参数输入编辑框", "6"}, {"总电流步进标定选择组合框", "3"}}));
    click(QStringLiteral("总电流检测标定按钮"));
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(range), QStringLiteral("Done"), 10000);
    // With the poll held the live value does not renew itself, so the poll line is sent by hand.
    m_fixture->tool().session().sendLine("T,05F5E100,5,\r\n"); // the run-information poll
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(liveCurrent).left(7), QStringLiteral("100.000"), 10000);

    click(QStringLiteral("总电流检测步进微调加大按钮"));
    // Done from the first calibration cannot satisfy this: the click has put the label to Wait.
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(range), QStringLiteral("Done"), 10000);
    click(QStringLiteral("读总电流量程按钮"));
    // 0.0091556 x 1.1 = 0.0100711, shown with three decimals as 0.010.
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(range), QStringLiteral("0.010"), 10000);

    m_fixture->tool().session().sendLine("T,05F5E100,5,\r\n"); // the run-information poll
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(liveCurrent).left(7), QStringLiteral("110.000"), 10000);
    QVERIFY(!m_fixture->tool().alert().isPending());
}

QTEST_MAIN(TestCalibration)
#include "tst_calibration.moc"
