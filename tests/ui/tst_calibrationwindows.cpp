/*
 * Puts the two calibration windows through a live simulator: which buttons the marker text
 * reveals, what goes on the wire, how answers and refusals show, and how the BIC window mirrors
 * the main window's cell view. The simulator runs for the whole program and keeps what is written
 * to it, while the tool is rebuilt before each case, so labels and boxes start fresh but
 * calibrated values do not. Factory labels are looked up in the table that describes the buttons.
 * Requests in the BIC window depend on the BIC whose details arrived last, so those cases fetch
 * them first.
 */
#include "app/settingskeeper.h"
#include "app/tool.h"
#include "core/params/calibrationcatalogue.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "support/wiresync.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/layout/mainwindow.h"
#include "ui/names/biccalibration.h"
#include "ui/names/factorycalibration.h"
#include "ui/names/mainwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace bms;

using namespace params;

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList namesIn(const char *names)
{
    // A table row names several controls in one string, split at '|'. An empty string gives an
    // empty list, so a row without boxes of one sort needs no special case.
    return text(names).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QByteArray wire(const QByteArray &requestId, const char *word1, const char *word2 = "FFFFFFFF")
{
    return "T,05F5E100,6," + requestId + ',' + word1 + ',' + word2 + ',';
}

// The marker bms-sim is started with; the demo's marker file holds the same.
const QByteArray factoryMarker = "09A030";

const QString factoryWindow = QStringLiteral("出厂标定窗口");
const QString bicWindow = QStringLiteral("BIC校准窗口");
const QString openFactoryButton = QStringLiteral("打开出厂标定功能按钮");
const QString openBicButton = QStringLiteral("BIC校准按钮");
const QString referenceLabel = QStringLiteral("BIC基准电压显示标签");
const QString referenceBox = QStringLiteral("BIC基准电压设定编辑框");
const QString cellBox = QStringLiteral("BIC某节单体编号输入编辑框");
const QString voltageBox = QStringLiteral("BIC某节单体电压输入编辑框");
const QString liveBic = QStringLiteral("实时返回的BIC编号标签");
const QString plannedBic = QStringLiteral("计划读取的BIC编号标签");

QString inBicWindow(const QString &name)
{
    // Both windows hold controls of the same name. A bare name reaches the main window's; the
    // window name and a slash in front pick the BIC window's copy.
    return bicWindow + QLatin1Char('/') + name;
}

using Inputs = QList<QPair<QString, QString>>;

Inputs inputs(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    Inputs list;
    for (const auto &[control, value] : pairs)
        list.append({text(control), text(value)});
    return list;
}

// Gives null for a button outside the table. The callers read the label through the result without
// a check, so a data row may only name a button of factoryCalibrationRows().
const FactoryCalibrationRow *factoryRowOf(const QString &button)
{
    for (const FactoryCalibrationRow &row : factoryCalibrationRows()) {
        if (text(row.button) == button)
            return &row;
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Inputs)

// The factory calibration and BIC calibration windows against bms-sim in direct mode
// (setting button held down, factory marker 09A030): the marker file, the requests on
// the wire, their answers, the refusals, and the BIC window's link to the cell view.
class TestCalibrationWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void rowsNameControlsOfTheirKind();
    void factoryButtonsFollowTheMarkerFile_data();
    void factoryButtonsFollowTheMarkerFile();
    void factoryWindowStartsAfreshEachTime();
    void factoryRequestIsExactAndItsAnswerShows_data();
    void factoryRequestIsExactAndItsAnswerShows();
    void refusedFactoryInputShowsError_data();
    void refusedFactoryInputShowsError();
    void malformedMarkerSendsNothing_data();
    void malformedMarkerSendsNothing();
    void bmcNumberCalibrationRenamesTheBmc();

    void bicButtonsAreRefusedBeforeTheFirstDetail();
    void bicRequestIsExactAndItsAnswerShows_data();
    void bicRequestIsExactAndItsAnswerShows();
    void refusedBicInputSendsNothing_data();
    void refusedBicInputSendsNothing();
    void bicWindowFollowsTheCellView();

private:
    // A tool with the marker file, linked to bms-sim, polling held.
    void startTool(const QByteArray &marker);
    Controls &controls() { return m_fixture->controls(); }
    ToolState &state() { return m_fixture->tool().state(); }
    Alert &alert() { return m_fixture->tool().alert(); }
    void enter(const Inputs &values);
    // BIC `bic` as the one whose details arrived last, chosen with the window's ">".
    void receiveDetailsOfBic(int bic);
    int syncWithSimulator();
    QByteArrayList linesSince(int count);
    bool allAnswersHandled();

    SimProcess m_sim;
    std::unique_ptr<ToolFixture> m_fixture;
    WireSync m_wire;
};

void TestCalibrationWindows::initTestCase()
{
    // No marker file of the user's data folder is read.
    QStandardPaths::setTestModeEnabled(true);
    // One simulator serves the whole run, so a value written by one case is what a later one
    // reads. It gets the same marker as the tool's file, because the factory request IDs are built
    // from it.
    QVERIFY(m_sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--setting-mode-always"),
                         QStringLiteral("--factory-marker"), QString::fromLatin1(factoryMarker)}));
}

void TestCalibrationWindows::cleanupTestCase()
{
    m_fixture.reset();
    m_sim.stop();
}

void TestCalibrationWindows::init()
{
    // QTest calls this before each data row, so labels, boxes and alerts start fresh. Cases with
    // another marker call startTool() again themselves.
    startTool(factoryMarker);
}

void TestCalibrationWindows::startTool(const QByteArray &marker)
{
    // bms-sim serves one client: the new tool's link replaces the old one's.
    m_fixture.reset();
    // The old tool is gone by now; without the reset, the new one would be built while the old
    // still held the link.
    m_fixture = std::make_unique<ToolFixture>(ToolConfig::defaults(), QByteArray(), marker);
    // Starts the logging that the txLog() comparisons rest on; the poll is held once the link is
    // up, to keep its requests out of the line counts.
    m_fixture->openDebugWindow();
    QVERIFY(m_fixture->startDirectLink(m_sim.port()));
    m_fixture->holdPolling();
}

void TestCalibrationWindows::enter(const Inputs &values)
{
    // Set, not typed: some cases hold what the boxes' input kinds keep out.
    for (const auto &[control, value] : values)
        controls().setText(control, value);
}

// bms-sim reports its BICs, then the cells of the one stepped to, as the cell reading
// asks for them.
void TestCalibrationWindows::receiveDetailsOfBic(int bic)
{
    const QString cellReading = QStringLiteral("读取单体信息选择框");
    // With the poll held nothing asks for the BICs, so the request is sent by hand; the check box
    // becomes usable once the answer is in.
    m_fixture->sendRequest("09A00100", "FFFFFFFF", "FFFFFFFF");
    QTRY_VERIFY_WITH_TIMEOUT(controls().isEnabled(cellReading), 10000);
    // A click toggles the box, so it is clicked only when off.
    if (!controls().isChecked(cellReading))
        m_fixture->click(cellReading);
    // At most one of the two loops clicks. From BIC 1 to 3 this one steps twice, and the next
    // starts at 3 and does nothing. The clicks are counted from one reading of the position, so a
    // step that did not move could not keep the loop running.
    for (int i = m_fixture->tool().bicNavigation().selected(); i < bic; ++i)
        m_fixture->click(inBicWindow(QStringLiteral("下一个BIC按钮")));
    for (int i = m_fixture->tool().bicNavigation().selected(); i > bic; --i)
        m_fixture->click(inBicWindow(QStringLiteral("上一个BIC按钮")));
    // The last two hex digits of the ID are the BIC: 3 gives 09A01003, 10 gives 09A0100A.
    m_fixture->sendRequest("09A010" + QByteArray::number(bic, 16).toUpper().rightJustified(2, '0'), "FFFFFFFF",
                           "FFFFFFFF");
    // The live number is what the window's buttons act on, so callers may click them only after
    // this wait.
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(liveBic), QString::number(bic), 10000);
}

int TestCalibrationWindows::syncWithSimulator()
{
    return m_wire.mark(*m_fixture, m_sim);
}

QByteArrayList TestCalibrationWindows::linesSince(int count)
{
    return m_wire.linesSince(*m_fixture, m_sim, count);
}

bool TestCalibrationWindows::allAnswersHandled()
{
    return WireSync::allAnswersHandled(*m_fixture);
}

void TestCalibrationWindows::rowsNameControlsOfTheirKind()
{
    QWidget *factory = m_fixture->openWith(openFactoryButton, names::factorycalibration::window);
    QWidget *bic = m_fixture->openWith(names::mainwindow::bicCalibrationButton, names::biccalibration::window);
    QStringList wrong;
    // A name has to occur exactly once in its window and be of the given class or one derived from
    // it. Misses are collected, so one run lists them all rather than stopping at the first.
    const auto one = [&](QWidget *window, const QString &name, const char *kind) {
        const auto found = window->findChildren<QWidget *>(name);
        if (found.size() != 1 || !found.first()->inherits(kind))
            wrong << name;
    };
    for (const FactoryCalibrationRow &row : factoryCalibrationRows()) {
        one(factory, text(row.button), "QPushButton");
        one(factory, text(row.label), "QLabel");
        for (const QString &box : namesIn(row.word1Boxes) + namesIn(row.word2Box))
            one(factory, box, "QLineEdit");
    }
    for (const RequestRow &row : bicCalibrationRequests()) {
        one(bic, text(row.button), "QPushButton");
        one(bic, text(row.labels), "QLabel");
        for (const QString &box : namesIn(row.source))
            one(bic, box, "QLineEdit");
    }
    for (const char *name : {"上一个BIC按钮", "下一个BIC按钮", "切换至BIC单体查看按钮"})
        one(bic, text(name), "QPushButton");
    for (const char *name : {"实时返回的BIC编号标签", "计划读取的BIC编号标签"})
        one(bic, text(name), "QLabel");
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char(' '))));
    // The calibrated BIC is the main window's, not the window's copy.
    QCOMPARE(controls().widget(text(calibratedBicLabel))->window(), static_cast<QWidget *>(&m_fixture->mainWindow()));
}

void TestCalibrationWindows::factoryButtonsFollowTheMarkerFile_data()
{
    QTest::addColumn<QByteArray>("marker");
    QTest::addColumn<bool>("visible");
    QTest::newRow("no marker file") << QByteArray() << false;
    QTest::newRow("the marker") << factoryMarker << true;
    // Any text shows them; its form is checked when a request is built.
    QTest::newRow("the marker with a line end") << QByteArray(factoryMarker + "\r\n") << true;
    QTest::newRow("a short marker") << QByteArray("09A0") << true;
}

void TestCalibrationWindows::factoryButtonsFollowTheMarkerFile()
{
    QFETCH(QByteArray, marker);
    QFETCH(bool, visible);
    startTool(marker);
    QCOMPARE(controls().isVisible(openFactoryButton), visible);
    QCOMPARE(controls().isVisible(openBicButton), visible);
    // The text is kept as it stands in the file, line end included, which is why a later check of
    // its form can refuse it.
    QCOMPARE(m_fixture->tool().settings().factoryMarkerText(), marker);
}

void TestCalibrationWindows::factoryWindowStartsAfreshEachTime()
{
    m_fixture->click(openFactoryButton);
    QVERIFY(controls().exists(factoryWindow));
    QCOMPARE(controls().caption(factoryWindow), QStringLiteral("Factory calibration"));
    QCOMPARE(controls().text(QStringLiteral("编号1至3位编辑框")), QStringLiteral("100"));
    // 123 and Wait are traces of use: they have to survive the second click and be gone after the
    // window was closed and opened again.
    controls().setText(QStringLiteral("编号1至3位编辑框"), QStringLiteral("123"));
    m_fixture->click(QStringLiteral("标定累计工作时间按钮"));
    QCOMPARE(controls().caption(QStringLiteral("标定累计工作时间回应显示标签")), QStringLiteral("Wait"));

    // A second click brings the same window forward.
    QWidget *window = controls().widget(factoryWindow);
    m_fixture->click(openFactoryButton);
    QCOMPARE(controls().widget(factoryWindow), window);
    QCOMPARE(controls().text(QStringLiteral("编号1至3位编辑框")), QStringLiteral("123"));

    window->close();
    // Closing can finish in the event loop, hence the retrying check before the next click.
    QTRY_VERIFY(!controls().exists(factoryWindow));
    m_fixture->click(openFactoryButton);
    QCOMPARE(controls().text(QStringLiteral("编号1至3位编辑框")), QStringLiteral("100"));
    QCOMPARE(controls().caption(QStringLiteral("标定累计工作时间回应显示标签")), QStringLiteral("*"));
}

void TestCalibrationWindows::factoryRequestIsExactAndItsAnswerShows_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Inputs>("values");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char *name, const char *button, const Inputs &values, const QByteArray &line,
                        const char *shown) { QTest::newRow(name) << text(button) << values << line << text(shown); };
    // The form starts at 100, 000, 000, which joins to 100000000 = 05F5E100, the number the BMC
    // already has. The ID is the marker plus two digits.
    row("BMC number, form texts", "标定BMC编号按钮", {}, wire("09A03000", "05F5E100"), "Done");
    row("working time 3600 s", "标定累计工作时间按钮", inputs({{"标定累计工作时间编辑框", "3600"}}),
        wire("09A03002", "00000E10"), "Done");
    // 2^32 - 1 is the largest value that fits the word; one more is among the refused inputs.
    row("working time, all 32 bits", "标定累计工作时间按钮", inputs({{"标定累计工作时间编辑框", "4294967295"}}),
        wire("09A03002", "FFFFFFFF"), "Done");
    // The whole part is a 32-bit integer, 300 = 12C; the other part is a single, 12.5 = 1.5625 x 8
    // = 41480000.
    row("charge energy 300 and 12.5", "标定累计充电电量按钮",
        inputs({{"标定累计充电电量整数编辑框", "300"}, {"标定累计充电电量浮点编辑框", "12.5"}}),
        wire("09A03004", "0000012C", "41480000"), "Done");
    row("discharge energy, form texts", "标定累计放电电量按钮", {}, wire("09A03006", "00000000", "00000000"), "Done");
    // The parts join to 99999999 = 05F5E0FF. The tool checks the digits of each part, not the size
    // of the number, so the line goes out and the label is left at Wait.
    row("BMC number of eight digits: sent, refused by the BMC", "标定BMC编号按钮",
        inputs({{"编号1至3位编辑框", "099"}, {"编号4至6位编辑框", "999"}, {"编号7至9位编辑框", "999"}}),
        wire("09A03000", "05F5E0FF"), "Wait");
}

void TestCalibrationWindows::factoryRequestIsExactAndItsAnswerShows()
{
    QFETCH(QString, button);
    QFETCH(Inputs, values);
    QFETCH(QByteArray, line);
    QFETCH(QString, shown);
    m_fixture->click(openFactoryButton);
    enter(values);
    const QString label = text(factoryRowOf(button)->label);
    const int before = syncWithSimulator();

    m_fixture->click(button);
    QCOMPARE(controls().caption(label), QStringLiteral("Wait"));
    QVERIFY(!alert().isPending());
    QCOMPARE(linesSince(before), QByteArrayList{line});
    QVERIFY(allAnswersHandled());
    QCOMPARE(controls().caption(label), shown);
}

void TestCalibrationWindows::refusedFactoryInputShowsError_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Inputs>("values");
    const auto row = [](const char *name, const char *button, const Inputs &values) {
        QTest::newRow(name) << text(button) << values;
    };
    // A part takes exactly three digits. Two or four would shift the digits of the joined number:
    // 100, 00, 000 would read as 10000000.
    row("BMC number part of two digits", "标定BMC编号按钮", inputs({{"编号4至6位编辑框", "00"}}));
    row("BMC number part of four digits", "标定BMC编号按钮", inputs({{"编号7至9位编辑框", "0000"}}));
    row("BMC number part empty", "标定BMC编号按钮", inputs({{"编号1至3位编辑框", ""}}));
    row("working time empty", "标定累计工作时间按钮", inputs({{"标定累计工作时间编辑框", ""}}));
    row("working time beyond 32 bits", "标定累计工作时间按钮", inputs({{"标定累计工作时间编辑框", "4294967296"}}));
    row("charge fraction empty", "标定累计充电电量按钮",
        inputs({{"标定累计充电电量整数编辑框", "5"}, {"标定累计充电电量浮点编辑框", ""}}));
    row("discharge whole kWh empty", "标定累计放电电量按钮", inputs({{"标定累计放电电量整数编辑框", ""}}));
    // 1 and 39 zeros is 1e39; a single ends at about 3.4e38.
    row("charge fraction beyond single precision", "标定累计充电电量按钮",
        {{text("标定累计充电电量浮点编辑框"), QStringLiteral("1") + QString(39, QLatin1Char('0'))}});
}

void TestCalibrationWindows::refusedFactoryInputShowsError()
{
    QFETCH(QString, button);
    QFETCH(Inputs, values);
    m_fixture->click(openFactoryButton);
    enter(values);
    const QString label = text(factoryRowOf(button)->label);
    const int before = syncWithSimulator();
    const QString txBefore = m_fixture->txLog();

    m_fixture->click(button);
    // Here a refusal writes Error into the label, unlike in the BIC window, where the label keeps
    // its text.
    QCOMPARE(controls().caption(label), QStringLiteral("Error"));
    QVERIFY(alert().isPending());
    QCOMPARE(m_fixture->txLog(), txBefore);
    QCOMPARE(linesSince(before), QByteArrayList());
}

// The marker text goes into the request ID; anything but six hex digits would break
// the line or add to it, so no button sends.
void TestCalibrationWindows::malformedMarkerSendsNothing_data()
{
    // The ID is the marker plus two digits, so eight digits come out only with six here: 09A030
    // and 00 make 09A03000.
    QTest::addColumn<QByteArray>("marker");
    QTest::newRow("ending in LF") << QByteArray(factoryMarker + "\n");
    QTest::newRow("ending in CR LF") << QByteArray(factoryMarker + "\r\n");
    QTest::newRow("holding a comma") << QByteArray("09A0,0");
    QTest::newRow("holding a blank") << QByteArray("09A 30");
    QTest::newRow("four digits") << QByteArray("09A0");
    QTest::newRow("seven digits") << QByteArray("09A0300");
    QTest::newRow("no marker, window opened by the tool") << QByteArray();
}

void TestCalibrationWindows::malformedMarkerSendsNothing()
{
    QFETCH(QByteArray, marker);
    startTool(marker);
    m_fixture->openWith(openFactoryButton, names::factorycalibration::window);
    const int before = syncWithSimulator();
    const QString txBefore = m_fixture->txLog();

    for (const FactoryCalibrationRow &row : factoryCalibrationRows()) {
        // Cleared for each button, so that the alert seen is its own and not the one before.
        alert().clear();
        m_fixture->click(text(row.button));
        QCOMPARE(controls().caption(text(row.label)), QStringLiteral("Error"));
        QVERIFY(alert().isPending());
    }
    QCOMPARE(m_fixture->txLog(), txBefore);
    QCOMPARE(linesSince(before), QByteArrayList());
}

// The BMC answers as its new self; every line that follows carries the new number and
// the tool's BMC number box follows it.
void TestCalibrationWindows::bmcNumberCalibrationRenamesTheBmc()
{
    const QString bmcBox = QStringLiteral("BMC编号编辑框");
    const QString label = QStringLiteral("标定BMC编号回应显示标签");
    m_fixture->click(openFactoryButton);
    enter(inputs({{"编号1至3位编辑框", "123"}, {"编号4至6位编辑框", "456"}, {"编号7至9位编辑框", "789"}}));
    m_fixture->click(QStringLiteral("标定BMC编号按钮"));
    // The request still goes to the old number; 123456789 = 075BCD15 holds from the answer on.
    QVERIFY(m_sim.waitForReceived(wire("09A03000", "075BCD15")));
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(label), QStringLiteral("Done"), 10000);
    QCOMPARE(controls().text(bmcBox), QStringLiteral("123456789"));

    // And back, so that the other cases find the BMC they expect.
    enter(inputs({{"编号1至3位编辑框", "100"}, {"编号4至6位编辑框", "000"}, {"编号7至9位编辑框", "000"}}));
    m_fixture->click(QStringLiteral("标定BMC编号按钮"));
    // Written out because wire() has the first number built in, and this line has to be addressed
    // to 075BCD15.
    QVERIFY(m_sim.waitForReceived("T,075BCD15,6,09A03000,05F5E100,FFFFFFFF,"));
    // The box follows the answer, so its wait also covers the label checked after it.
    QTRY_COMPARE_WITH_TIMEOUT(controls().text(bmcBox), QStringLiteral("100000000"), 10000);
    QCOMPARE(controls().caption(label), QStringLiteral("Done"));
}

void TestCalibrationWindows::bicButtonsAreRefusedBeforeTheFirstDetail()
{
    m_fixture->click(openBicButton);
    QVERIFY(controls().exists(bicWindow));
    QCOMPARE(controls().caption(liveBic), QStringLiteral("*"));
    // Inputs that would pass, so a refusal can come only from the missing BIC.
    controls().setText(referenceBox, QStringLiteral("2500"));
    controls().setText(cellBox, QStringLiteral("1"));
    controls().setText(voltageBox, QStringLiteral("3300"));
    const int before = syncWithSimulator();

    for (const RequestRow &row : bicCalibrationRequests()) {
        alert().clear();
        m_fixture->click(text(row.button));
        QVERIFY2(alert().isPending(), row.button);
        QCOMPARE(controls().caption(referenceLabel), QStringLiteral("*"));
    }
    QCOMPARE(linesSince(before), QByteArrayList());
}

void TestCalibrationWindows::bicRequestIsExactAndItsAnswerShows_data()
{
    QTest::addColumn<int>("bic");
    QTest::addColumn<QString>("button");
    QTest::addColumn<Inputs>("values");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("shown");
    const auto row = [](const char *name, int bic, const char *button, const Inputs &values, const QByteArray &line,
                        const char *shown) {
        QTest::newRow(name) << bic << text(button) << values << line << text(shown);
    };
    // The ID ends in the BIC, 09A02C and 03. The REF rows for BIC 3 run in this order on one
    // simulator: read, change, refused change, change back.
    row("read REF of BIC 3", 3, "读BIC基准电压按钮", {}, wire("09A02C03", "FFFFFFFF"), "2500");
    // Word 1 is 00, the value in four hex digits, then FF: 2510 = 09CE.
    row("save REF 2510", 3, "保存BIC基准电压按钮", inputs({{"BIC基准电压设定编辑框", "2510"}}),
        wire("09A02E03", "0009CEFF"), "Done");
    // The tool sends 3000 = 0BB8 without an upper check of its own; the label stays at Wait since
    // the BIC does not accept it.
    row("REF 3000 is sent; the BIC refuses it", 3, "保存BIC基准电压按钮", inputs({{"BIC基准电压设定编辑框", "3000"}}),
        wire("09A02E03", "000BB8FF"), "Wait");
    row("REF 2500 back", 3, "保存BIC基准电压按钮", inputs({{"BIC基准电压设定编辑框", "2500"}}),
        wire("09A02E03", "0009C4FF"), "Done");
    // 01 marks a cell voltage, then come 3300 = 0CE4 and the cell counted from 0: cell 1 is 00,
    // cell 16 is 0F.
    row("cell 1 of BIC 3 at 3300 mV", 3, "校准BIC某节单体电压按钮",
        inputs({{"BIC某节单体编号输入编辑框", "1"}, {"BIC某节单体电压输入编辑框", "3300"}}),
        wire("09A02E03", "010CE400"), "Done");
    row("cell 16 goes out as 0F", 3, "校准BIC某节单体电压按钮",
        inputs({{"BIC某节单体编号输入编辑框", "16"}, {"BIC某节单体电压输入编辑框", "3300"}}),
        wire("09A02E03", "010CE40F"), "Done");
    row("read REF of BIC 2", 2, "读BIC基准电压按钮", {}, wire("09A02C02", "FFFFFFFF"), "2500");
}

void TestCalibrationWindows::bicRequestIsExactAndItsAnswerShows()
{
    QFETCH(int, bic);
    QFETCH(QString, button);
    QFETCH(Inputs, values);
    QFETCH(QByteArray, line);
    QFETCH(QString, shown);
    m_fixture->click(openBicButton);
    // The stepping buttons are in the window, so it has to be open first; the requests sent here
    // come before the mark and stay out of the count.
    receiveDetailsOfBic(bic);
    enter(values);
    const int before = syncWithSimulator();

    m_fixture->click(button);
    QCOMPARE(controls().caption(referenceLabel), QStringLiteral("Wait"));
    QVERIFY(!alert().isPending());
    QCOMPARE(linesSince(before), QByteArrayList{line});
    QVERIFY(allAnswersHandled());
    QCOMPARE(controls().caption(referenceLabel), shown);
}

void TestCalibrationWindows::refusedBicInputSendsNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Inputs>("values");
    const auto row = [](const char *name, const char *button, const Inputs &values) {
        QTest::newRow(name) << text(button) << values;
    };
    row("REF 0", "保存BIC基准电压按钮", inputs({{"BIC基准电压设定编辑框", "0"}}));
    row("REF empty", "保存BIC基准电压按钮", inputs({{"BIC基准电压设定编辑框", ""}}));
    row("cell 0", "校准BIC某节单体电压按钮",
        inputs({{"BIC某节单体编号输入编辑框", "0"}, {"BIC某节单体电压输入编辑框", "3300"}}));
    row("cell empty", "校准BIC某节单体电压按钮",
        inputs({{"BIC某节单体编号输入编辑框", ""}, {"BIC某节单体电压输入编辑框", "3300"}}));
    row("voltage 0", "校准BIC某节单体电压按钮",
        inputs({{"BIC某节单体编号输入编辑框", "1"}, {"BIC某节单体电压输入编辑框", "0"}}));
    row("voltage negative", "校准BIC某节单体电压按钮",
        inputs({{"BIC某节单体编号输入编辑框", "1"}, {"BIC某节单体电压输入编辑框", "-3300"}}));
}

void TestCalibrationWindows::refusedBicInputSendsNothing()
{
    QFETCH(QString, button);
    QFETCH(Inputs, values);
    m_fixture->click(openBicButton);
    // With the details of BIC 3 in, a missing BIC cannot be the reason for the refusal; what is
    // left is the input.
    receiveDetailsOfBic(3);
    enter(values);
    const int before = syncWithSimulator();

    m_fixture->click(button);
    QVERIFY(alert().isPending());
    QCOMPARE(controls().caption(referenceLabel), QStringLiteral("*"));
    QCOMPARE(linesSince(before), QByteArrayList());
}

// The window's numbers follow the cell view on its timer; its buttons step and switch
// the main window's cell view.
void TestCalibrationWindows::bicWindowFollowsTheCellView()
{
    m_fixture->click(openBicButton);
    QCOMPARE(controls().timerPeriod(QStringLiteral("与主窗口IC详情状态同步时钟")), 100);
    receiveDetailsOfBic(2);
    QCOMPARE(controls().caption(plannedBic), QStringLiteral("2"));
    // The main window's label changes when the details arrive, but the copy waits for a tick of
    // the 100 ms timer, hence the retry. Once the live number is there, the planned one has to be
    // there too.
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(inBicWindow(liveBic)), QStringLiteral("2"), 10000);
    QCOMPARE(controls().caption(inBicWindow(plannedBic)), QStringLiteral("2"));

    // Cell reading off and another page in front: the switch brings both back.
    m_fixture->click(QStringLiteral("读取单体信息选择框"));
    controls().setCurrentPage(QStringLiteral("总选择夹"), 2);
    // With cell reading off there is no live BIC, and the star reaches the copy by the timer as
    // well.
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(inBicWindow(liveBic)), QStringLiteral("*"), 10000);
    m_fixture->click(inBicWindow(QStringLiteral("切换至BIC单体查看按钮")));
    QCOMPARE(controls().currentPage(QStringLiteral("总选择夹")), 0);
    QVERIFY(controls().isChecked(QStringLiteral("读取单体信息选择框")));
    // Switching starts over at BIC 1 instead of going back to 2, and the window's copy has to show
    // it at once, without waiting for the timer.
    QCOMPARE(controls().caption(plannedBic), QStringLiteral("1"));
    QCOMPARE(controls().caption(inBicWindow(plannedBic)), QStringLiteral("1"));
}

QTEST_MAIN(TestCalibrationWindows)
#include "tst_calibrationwindows.moc"
