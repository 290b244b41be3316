/*
 * Clicks request buttons in the real main window and compares what a simulator process received
 * with lines written out in the test data. A button's name leads through rowOf() to its catalogue
 * row, which tells the test which box to fill and which labels to watch. One tool and one
 * simulator serve all tests, so init() resets the BIC target, the language and the alert before
 * each case. A wire check brackets the click: syncWithSimulator() gives the count before it,
 * linesSince() the lines after it. Polling is held throughout, or its requests would mix with the
 * expected ones.
 */
#include "app/tool.h"
#include "core/params/calibrationcatalogue.h"
#include "core/params/requestcatalogue.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "support/wiresync.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/controls/language.h"
#include "ui/layout/mainwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <memory>

using namespace bms;

using namespace params;

namespace {

// The catalogue and the test data hold UTF-8 literals, while control names and captions are
// QString.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A request as bms-sim receives it from BMC number 100000000, without CR LF.
QByteArray wire(const char *requestId, const char *word1, const char *word2 = "FFFFFFFF")
{
    return QByteArray("T,05F5E100,6,") + requestId + ',' + word1 + ',' + word2 + ',';
}

// The main window's rows: its parameter, record and command rows and its
// measurement calibration rows.
QList<const RequestRow *> mainWindowRows()
{
    QList<const RequestRow *> rows;
    for (std::span<const RequestRow> table : {mainWindowRequests(), measurementCalibrationRequests()}) {
        // Taken by reference on purpose: the list keeps the address of the table's own row, and a
        // copy would be gone after each turn of the loop.
        for (const RequestRow &row : table)
            rows << &row;
    }
    return rows;
}

// Returns the first row with this button, or null. Most tests dereference the result at once, so a
// button named in their data must have a row.
const RequestRow *rowOf(const QString &button)
{
    for (const RequestRow *row : mainWindowRows()) {
        if (text(row->button) == button)
            return row;
    }
    return nullptr;
}

// A row names its labels in one string, separated by '|'. Empty parts are dropped, so a row
// without labels gives an empty list and not one empty name.
QStringList labelsOf(const RequestRow &row)
{
    return text(row.labels).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// Tells the kind of control by the ending of its name. The helpers rely on this to choose between
// selecting an index and typing text.
bool isCombo(const QString &name)
{
    return name.endsWith(QStringLiteral("组合框"));
}

// The texts are repeated here in full and compared with what the tool shows, so a change of
// wording has to be made in both places.
const QString englishWait = QStringLiteral(
    "Please wait. If there is no response after a few seconds, please check the communication line or other");
const QString chineseWait = QStringLiteral("请稍候，如果超过几秒没有响应，请检查通信线路等");
const QString englishWrongCode = QStringLiteral("Please enter the correct confirmation code");
const QString chineseWrongCode = QStringLiteral("请输入正确的确认码");

} // namespace

// The request buttons of the main window, clicked like a user does, against bms-sim
// in direct mode: what goes on the wire, what the labels show, what is refused.
class TestRequestActions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void everyRowNamesControlsOfItsKind_data();
    void everyRowNamesControlsOfItsKind();
    void everyRequestButtonHasARow();

    void readSendsItsRequestAndShowsWait_data();
    void readSendsItsRequestAndShowsWait();
    void saveSendsTheValueAndShowsWait_data();
    void saveSendsTheValueAndShowsWait();
    void refusedInputSendsNothing_data();
    void refusedInputSendsNothing();
    void guardedButtonSendsOnlyForTheExactCode_data();
    void guardedButtonSendsOnlyForTheExactCode();
    void settingModeCommandShowsTheWaitingText_data();
    void settingModeCommandShowsTheWaitingText();
    void buttonsWithoutRequestSendNothing();
    void dividerCheckBoxLocksAndRestoresTheResistors();

private:
    Controls &controls() { return m_fixture->controls(); }
    ToolState &state() { return m_fixture->tool().state(); }
    Alert &alert() { return m_fixture->tool().alert(); }
    void enter(const QString &source, const QString &input);
    void aimAtBic(bool ticked, const QString &address);
    void selectChinese(bool chinese);
    // Sends a line of its own and waits until bms-sim has it: everything the tool
    // sent before has then arrived too. Returns the count of lines received.
    int syncWithSimulator();
    // The lines bms-sim received after the first `count`, up to a new sync line.
    QByteArrayList linesSince(int count);

    SimProcess m_sim;
    // Built in initTestCase() once the simulator runs, and destroyed before it stops. The
    // accessors above dereference it unchecked and are valid only in between.
    std::unique_ptr<ToolFixture> m_fixture;
    // Shared by syncWithSimulator() and linesSince(), which have to work on the same sequence of
    // sync lines.
    WireSync m_wire;
};

void TestRequestActions::initTestCase()
{
    QVERIFY(m_sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    m_fixture = std::make_unique<ToolFixture>();
    // The checks walk the window's widgets: every page built.
    m_fixture->controls().buildAll();
    // The tests read the sent and received logs, which this window displays.
    m_fixture->openDebugWindow();
    // Needs the running simulator, which supplies the port.
    QVERIFY(m_fixture->startDirectLink(m_sim.port()));
    // Only the tests' own requests go out.
    m_fixture->holdPolling();
}

void TestRequestActions::cleanupTestCase()
{
    // The tool goes first, so its link is not cut from the other side while it is still in use.
    m_fixture.reset();
    m_sim.stop();
}

// Runs before every data row as well, so a refused case cannot leave its alert, target or language
// to the next one.
void TestRequestActions::init()
{
    aimAtBic(false, QString());
    selectChinese(false);
    alert().clear();
}

// Fills a row's input as its kind requires. A failed check in here ends only this helper: the
// calling test is marked as failed but runs on.
void TestRequestActions::enter(const QString &source, const QString &input)
{
    if (isCombo(source)) {
        // For a combo box the input is an index written as text: "2" selects the third item, "-1"
        // selects nothing.
        controls().setSelectedIndex(source, input.toInt());
        QCOMPARE(controls().selectedIndex(source), input.toInt());
        return;
    }
    m_fixture->type(source, input);
    // The box's input kind must have let the text through, or the case tests
    // something else.
    QCOMPARE(controls().text(source), input);
}

void TestRequestActions::aimAtBic(bool ticked, const QString &address)
{
    // Sets the check box and the address together, so that no half of an earlier target remains.
    controls().setChecked(text(bicTargetCheck), ticked);
    controls().setText(text(bicTargetEdit), address);
}

void TestRequestActions::selectChinese(bool chinese)
{
    controls().setChecked(chinese ? QStringLiteral("简体中文单选框") : QStringLiteral("英文单选框"), true);
    // Reads the language back, because the expected texts depend on it and a radio button that had
    // no effect would mislead the later checks.
    QCOMPARE(selectedLanguage(m_fixture->controls()) == Language::Chinese, chinese);
}

int TestRequestActions::syncWithSimulator()
{
    return m_wire.mark(*m_fixture, m_sim);
}

// Takes the count that syncWithSimulator() returned before the click. Since a further sync line
// has to arrive first, an empty result means that nothing was sent, not that it is still on its
// way.
QByteArrayList TestRequestActions::linesSince(int count)
{
    return m_wire.linesSince(*m_fixture, m_sim, count);
}

void TestRequestActions::everyRowNamesControlsOfItsKind_data()
{
    QTest::addColumn<QString>("button");
    // Two rows for one button have to be caught here: rowOf() would return the first and hide the
    // second.
    QSet<QString> seen;
    for (const RequestRow *row : mainWindowRows()) {
        const QString button = text(row->button);
        QVERIFY2(!seen.contains(button), qPrintable(button + QStringLiteral(" has two rows")));
        seen.insert(button);
        QTest::newRow(row->button) << button;
    }
}

void TestRequestActions::everyRowNamesControlsOfItsKind()
{
    QFETCH(QString, button);
    const RequestRow &row = *rowOf(button);
    QWidget &window = m_fixture->mainWindow();
    // Demands exactly one widget of that name, since a lookup by name would be ambiguous with two.
    // A failure leaves only the lambda, so the remaining controls of the row are still checked.
    const auto one = [&](const QString &name, const char *kind) {
        const auto found = window.findChildren<QWidget *>(name);
        QVERIFY2(found.size() == 1, qPrintable(name));
        QVERIFY2(found.first()->inherits(kind), qPrintable(name + QStringLiteral(" is no ") + kind));
    };

    one(button, "QPushButton");
    for (const QString &label : labelsOf(row))
        one(label, "QLabel");
    // A computed row can draw on several boxes, again separated by '|', and each may be of either
    // kind.
    if (row.action == Action::Computed) {
        for (const QString &source : text(row.source).split(QLatin1Char('|')))
            one(source, isCombo(source) ? "QComboBox" : "QLineEdit");
    }
    if (row.action == Action::Save) {
        const QString source = text(row.source);
        // The kind of check decides the kind of control: a selection needs a combo box, other
        // checks need a line edit.
        one(source, row.check == Check::Selection ? "QComboBox" : "QLineEdit");
        // Here the value sent is taken from the item's text, so the window's items must agree with
        // the catalogue in wording and order.
        if (row.word1.value == Encoding::ItemText) {
            auto *combo = window.findChild<QComboBox *>(source);
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            QCOMPARE(items.join(QLatin1Char('|')), text(row.items));
        }
    }
    if (row.action == Action::Guarded) {
        one(text(row.source), "QLineEdit");
        one(text(row.hint), "QLabel");
        // The user learns the code from this hint, so its caption has to contain the code that the
        // tool compares with.
        QVERIFY(controls().caption(text(row.hint)).contains(QLatin1String(confirmationCode)));
    }
    if (row.address == Address::BicTarget) {
        one(text(bicTargetCheck), "QCheckBox");
        one(text(bicTargetEdit), "QLineEdit");
    }
}

void TestRequestActions::everyRequestButtonHasARow()
{
    // Buttons on these pages that are not request rows, and why.
    const QSet<QString> elsewhere = {
        // Open the two calibration windows; send the raw command.
        text("打开出厂标定功能按钮"),
        text("BIC校准按钮"),
        text("调试指令发送按钮"),
    };
    QWidget &window = m_fixture->mainWindow();
    QStringList missing;
    for (const char *page : {"参数标定页", "数据查询页", "附加信息页", "控制页"}) {
        // The search goes through all nested widgets of the page. Buttons without an object name
        // are passed over, as they cannot be matched to a row.
        for (const QPushButton *button : window.findChild<QWidget *>(text(page))->findChildren<QPushButton *>()) {
            const QString name = button->objectName();
            if (!name.isEmpty() && !elsewhere.contains(name) && !rowOf(name))
                missing << name;
        }
    }
    // The names are collected first, so one failure lists every button without a row.
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char(' '))));
}

void TestRequestActions::readSendsItsRequestAndShowsWait_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("line");
    // The button's name doubles as the name of the case, so a second case for the same button
    // needs addressedRow() with a name of its own.
    const auto row = [](const char *button, const QByteArray &line, bool ticked = false, const char *address = "") {
        QTest::newRow(button) << text(button) << ticked << text(address) << line;
    };
    const auto addressedRow = [](const char *name, const char *button, const char *address, const QByteArray &line) {
        QTest::newRow(name) << text(button) << true << text(address) << line;
    };
    row("读最高极限电压按钮", wire("09A00174", "FFFFFFFF"));
    // Several readings share one request ID and are told apart by the first byte of word 1: 00
    // here and 07 in the next case, both on 09A00180.
    row("读充电终止电压按钮", wire("09A00180", "00FFFFFF"));
    row("读开始均衡电压按钮", wire("09A00180", "07FFFFFF"));
    row("读允许均衡温差按钮", wire("09A00190", "0BFFFFFF"));
    row("读安装BIC数量按钮", wire("09A00100", "FFFFFFFF"));
    row("读热敏电阻类型按钮", wire("09A00104", "FFFFFFFF"));
    row("读取BIC地址按钮", wire("09A02000", "FFFFFFFF"));
    // With the target box unticked the ID stays at its base, 09A02400. A ticked target is added to
    // it in hex: BIC 5 gives 09A02405, and BIC 10 turns 09A02800 into 09A0280A.
    row("读BIC单体数量按钮", wire("09A02400", "FFFFFFFF"));
    addressedRow("cell count of BIC 5", "读BIC单体数量按钮", "5", wire("09A02405", "FFFFFFFF"));
    addressedRow("sensor count of BIC 10", "读BIC温感数量按钮", "10", wire("09A0280A", "FFFFFFFF"));
    row("读取额定容量按钮", wire("09A00130", "00FFFFFF"));
    row("读最小放电电流按钮", wire("09A00130", "07FFFFFF"));
    row("读电池类型按钮", wire("09A0012C", "FFFFFFFF"));
    row("读是否打开蜂鸣器按钮", wire("09A00160", "05FFFFFF"));
    row("读是否安装PCC按钮", wire("09A00160", "02FFFFFF"));
    row("读报告给充电机最高的SOC按钮", wire("09A0FA10", "01FFFFFF"));
    row("读充电机最小输出电流按钮", wire("09A0FA20", "03FFFFFF"));
    row("读充电机报告当前暂停状态按钮", wire("09A0FA22", "FFFFFFFF"));
    // Pause and continue take no input, so they are tested like reads. They differ only in the
    // second byte, 00 or 01.
    row("控制充电机暂停充电按钮", wire("09A0FA24", "0100FFFF"));
    row("控制充电机继续充电按钮", wire("09A0FA24", "0101FFFF"));
    row("读直流充电口电流检测值按钮", wire("09A0FA32", "FFFFFFFF"));
    row("复位充电故障状态按钮", wire("09A0FA0E", "00FFFFFF"));
    row("读最高最低电压温度所在位置按钮", wire("09A00042", "FFFFFFFF"));
    row("读最高最低BIC温度位置按钮", wire("09A00044", "FFFFFFFF"));
    row("读剩余KWH按钮", wire("09A00020", "FFFFFFFF"));
    row("读BMS累计运行时间按钮", wire("09A00024", "FFFFFFFF"));
    row("读放电电量小计2按钮", wire("09A0003E", "FFFFFFFF"));
}

void TestRequestActions::readSendsItsRequestAndShowsWait()
{
    QFETCH(QString, button);
    QFETCH(bool, ticked);
    QFETCH(QString, address);
    QFETCH(QByteArray, line);
    aimAtBic(ticked, address);
    const QStringList labels = labelsOf(*rowOf(button));
    // A known caption beforehand, so that "Wait" can only come from this click.
    for (const QString &label : labels)
        controls().setCaption(label, QStringLiteral("*"));
    const int before = syncWithSimulator();

    m_fixture->click(button);
    // Before any answer can be handled.
    for (const QString &label : labels)
        QCOMPARE(controls().caption(label), QStringLiteral("Wait"));
    QVERIFY(!alert().isPending());
    QVERIFY(m_fixture->txLog().contains(QString::fromLatin1(line)));
    // The whole list is compared, so a request sent twice or an extra line fails as well.
    QCOMPARE(linesSince(before), QByteArrayList{line});
}

void TestRequestActions::saveSendsTheValueAndShowsWait_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("line");
    const auto row = [](const char *name, const char *button, const char *input, const QByteArray &line,
                        bool ticked = false, const char *address = "") {
        QTest::newRow(name) << text(button) << text(input) << ticked << text(address) << line;
    };
    // 3650 is 0E42 in hex. It fills the first two bytes, and the unused rest of the word stays FF.
    row("V1 3650 in two bytes", "保存最高极限电压按钮", "3650", wire("09A00176", "0E42FFFF"));
    row("V2 2500", "保存最低极限电压按钮", "2500", wire("09A0017A", "09C4FFFF"));
    // The same 0E42 moves one byte to the right, because this ID carries a selector, here 00, in
    // front of the value.
    row("V3 3650 after its selector", "保存充电终止电压按钮", "3650", wire("09A00182", "000E42FF"));
    row("V10 at its lower bound 1", "保存开始均衡电压按钮", "1", wire("09A00182", "070001FF"));
    // One signed byte after the selector: -100 becomes 256 - 100 = 156, which is 9C. In the same
    // way -20 becomes EC.
    row("C1 -100 as two's complement", "保存极限高温保护按钮", "-100", wire("09A00192", "009CFFFF"));
    row("C2 -20", "保存极限低温保护按钮", "-20", wire("09A00192", "01ECFFFF"));
    row("C3 at the upper bound 120", "保存充电高温保护按钮", "120", wire("09A00192", "0278FFFF"));
    row("C11 at its lower bound 0", "保存温度恢复回差按钮", "0", wire("09A00192", "0A00FFFF"));
    row("S1 253", "保存安装BIC数量按钮", "253", wire("09A00102", "FDFFFFFF"));
    row("S5 0", "保存热敏电阻类型按钮", "0", wire("09A00106", "00FFFFFF"));
    row("Q1 1", "保存BIC地址按钮", "1", wire("09A02200", "01FFFFFF"));
    // The target goes into the ID and the value into the word: BIC 3 turns 09A02600 into 09A02603,
    // and 16 cells are 10 in hex.
    row("Q2 16 cells on BIC 3", "保存BIC单体数量按钮", "16", wire("09A02603", "10FFFFFF"), true, "3");
    row("Q3 no sensors on BIC 5", "保存BIC温感数量按钮", "0", wire("09A02A05", "00FFFFFF"), true, "5");
    // Decimal values travel in word 2 as single-precision floats, 100 as 42C80000, while word 1
    // carries only the selector.
    row("rated capacity 100", "保存额定容量按钮", "100", wire("09A00132", "00FFFFFF", "42C80000"));
    row("rated voltage 51.2", "保存额定总电压按钮", "51.2", wire("09A00132", "01FFFFFF", "424CCCCD"));
    row("smallest discharge current 0.0000002", "保存最小放电电流按钮", "0.0000002",
        wire("09A00132", "07FFFFFF", "3456BF95"));
    // The index is not what is sent: index 2 sends 03 and index 8 sends FF, both taken from the
    // item's text.
    row("battery type 03 by its item text", "保存电池类型按钮", "2", wire("09A0012E", "03FFFFFF"));
    row("battery type FF", "保存电池类型按钮", "8", wire("09A0012E", "FFFFFFFF"));
    // For these YES/NO rows the byte after the selector is the choice itself, 00 for NO and 01 for
    // YES.
    row("F1 NO", "保存自动开启放电按钮", "0", wire("09A00162", "0000FFFF"));
    row("F3 YES on selector 05", "保存是否打开蜂鸣器按钮", "1", wire("09A00162", "0501FFFF"));
    row("F6 YES on selector 04", "保存是否安装烧结检测模块按钮", "1", wire("09A00162", "0401FFFF"));
    row("current source BMC", "保存测量电流值来源按钮", "2", wire("09A0FA12", "0002FFFF"));
    row("highest SOC 100", "保存报告给充电机最高的SOC按钮", "100", wire("09A0FA12", "0164FFFF"));
    row("socket protection 95", "保存充电插座温度保护值按钮", "95", wire("09A0FA12", "025FFFFF"));
    row("socket warning 0", "保存充电插座温度预警值按钮", "0", wire("09A0FA12", "0300FFFF"));
    row("two socket sensors", "保存充电插座温度传感器数量按钮", "2", wire("09A0FA12", "0402FFFF"));
}

void TestRequestActions::saveSendsTheValueAndShowsWait()
{
    QFETCH(QString, button);
    QFETCH(QString, input);
    QFETCH(bool, ticked);
    QFETCH(QString, address);
    QFETCH(QByteArray, line);
    const RequestRow &row = *rowOf(button);
    aimAtBic(ticked, address);
    enter(text(row.source), input);
    // The whole string is used as one name, so only save rows with a single label can be listed in
    // the data.
    const QString label = text(row.labels);
    controls().setCaption(label, QStringLiteral("*"));
    // The input is entered before the count is taken, so a line sent while typing would not be
    // counted as the button's.
    const int before = syncWithSimulator();

    m_fixture->click(button);
    QCOMPARE(controls().caption(label), QStringLiteral("Wait"));
    QVERIFY(!alert().isPending());
    QVERIFY(m_fixture->txLog().contains(QString::fromLatin1(line)));
    QCOMPARE(linesSince(before), QByteArrayList{line});
    // The input stays for the next save.
    if (!isCombo(text(row.source)))
        QCOMPARE(controls().text(text(row.source)), input);
}

void TestRequestActions::refusedInputSendsNothing_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("address");
    const auto row = [](const char *name, const char *button, const QString &input, bool ticked = false,
                        const char *address = "") {
        QTest::newRow(name) << text(button) << input << ticked << text(address);
    };
    // Forty nines are about 1e40, beyond the largest single-precision value of about 3.4e38.
    const QString fortyNines(40, QLatin1Char('9'));
    // One step beyond the limit: 120 is accepted in the save cases for the same kind of value, 121
    // is not.
    row("C1 121 above its range", "保存极限高温保护按钮", "121");
    row("C1 -101 below its range", "保存极限高温保护按钮", "-101");
    row("C1 empty", "保存极限高温保护按钮", "");
    row("C1 lone minus", "保存极限高温保护按钮", "-");
    row("C11 -1 below 0", "保存温度恢复回差按钮", "-1");
    row("V3 0 below 1", "保存充电终止电压按钮", "0");
    row("V3 2^31 does not fit 32 bits", "保存充电终止电压按钮", "2147483648");
    row("V3 4294967297 would wrap to 1", "保存充电终止电压按钮", "4294967297");
    row("V1 empty", "保存最高极限电压按钮", "");
    row("S1 254 above its range", "保存安装BIC数量按钮", "254");
    row("S1 0 below its range", "保存安装BIC数量按钮", "0");
    row("S5 -1 below 0", "保存热敏电阻类型按钮", "-1");
    row("Q1 0 is no address", "保存BIC地址按钮", "0");
    row("Q3 -1 is not unsigned", "保存BIC温感数量按钮", "-1");
    // Its low byte 2C would reach the BIC as 44 cells.
    row("Q2 300 cells do not fit the byte", "保存BIC单体数量按钮", "300");
    // The value 16 is valid in this case and the next, so only the target can be the reason for
    // the refusal.
    row("Q2 valid, target box empty", "保存BIC单体数量按钮", "16", true, "");
    row("Q2 valid, target 0", "保存BIC单体数量按钮", "16", true, "0");
    // A read has no input of its own; the empty text only fills the column.
    row("Q2 read, target box empty", "读BIC单体数量按钮", "", true, "");
    row("Q3 read, target 0", "读BIC温感数量按钮", "", true, "0");
    // 4294967301 is 2^32 + 5, so an address cut to 32 bits would wrongly reach BIC 5.
    row("Q3 read, target beyond 32 bits", "读BIC温感数量按钮", "", true, "4294967301");
    row("rated capacity 0", "保存额定容量按钮", "0");
    row("rated capacity -1", "保存额定容量按钮", "-1");
    row("rated capacity .5", "保存额定容量按钮", ".5");
    row("rated capacity 5.", "保存额定容量按钮", "5.");
    row("rated capacity empty", "保存额定容量按钮", "");
    // The counterpart of the saved 0.0000002: the limit lies between the two values.
    row("rated capacity just below 0.0000001", "保存额定容量按钮", "0.0000000999");
    row("rated voltage beyond single precision", "保存额定总电压按钮", fortyNines);
    row("battery type, nothing selected", "保存电池类型按钮", "-1");
    row("F1, nothing selected", "保存自动开启放电按钮", "-1");
    row("current source, nothing selected", "保存测量电流值来源按钮", "-1");
    row("highest SOC 101", "保存报告给充电机最高的SOC按钮", "101");
    row("socket protection 96", "保存充电插座温度保护值按钮", "96");
    row("socket warning -1", "保存充电插座温度预警值按钮", "-1");
}

void TestRequestActions::refusedInputSendsNothing()
{
    QFETCH(QString, button);
    QFETCH(QString, input);
    QFETCH(bool, ticked);
    QFETCH(QString, address);
    const RequestRow &row = *rowOf(button);
    aimAtBic(ticked, address);
    // The data also holds read buttons, which have no box to fill.
    if (row.action == Action::Save)
        enter(text(row.source), input);
    const QString label = text(row.labels);
    // Stands for the result of an earlier request. A refusal must leave it in place and not
    // replace it with "Wait".
    controls().setCaption(label, QStringLiteral("Done"));
    const int before = syncWithSimulator();
    const QString txBefore = m_fixture->txLog();

    m_fixture->click(button);
    QVERIFY(alert().isPending());
    QCOMPARE(controls().caption(label), QStringLiteral("Done"));
    // Checked on both sides: the tool's own log shows no new line, and the simulator received
    // none.
    QCOMPARE(m_fixture->txLog(), txBefore);
    QCOMPARE(linesSince(before), QByteArrayList());
    // The input stays in its box for correction.
    if (row.action == Action::Save && !isCombo(text(row.source)))
        QCOMPARE(controls().text(text(row.source)), input);
}

void TestRequestActions::guardedButtonSendsOnlyForTheExactCode_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QByteArray>("line"); // empty: refused
    QTest::addColumn<QString>("message"); // what the debug window shows for a refusal
    const auto row = [](const char *name, const char *button, const char *code, const QByteArray &line,
                        const QString &message = QString(), bool chinese = false) {
        QTest::newRow(name) << text(button) << text(code) << chinese << line << message;
    };
    row("clear run time 1", "清时间小计1按钮", "795", wire("09A00028", "FFFFFFFF"));
    row("clear run time 2", "清时间小计2按钮", "795", wire("09A0002C", "FFFFFFFF"));
    row("clear charge 1", "清充电电量小计1按钮", "795", wire("09A00032", "FFFFFFFF"));
    row("clear discharge 2", "清放电电量小计2按钮", "795", wire("09A00040", "FFFFFFFF"));
    row("restart", "重新尝试启动按钮", "795", wire("09A0001E", "01FFFFFF"));
    // The code is compared as text and not as a number, so a blank, a leading zero or "795.0" is
    // refused although the value would be equal.
    row("clear with a trailing blank", "清时间小计2按钮", "795 ", {}, englishWrongCode);
    row("clear with a leading zero", "清充电电量小计1按钮", "0795", {}, englishWrongCode);
    row("clear with an empty box", "清充电电量小计2按钮", "", {}, englishWrongCode);
    row("clear with a wrong code, in Chinese", "清放电电量小计1按钮", "796", {}, chineseWrongCode, true);
    // This button refuses with the alert alone, so the message column stays empty and the test
    // expects an unchanged log.
    row("restart with a wrong code says nothing", "重新尝试启动按钮", "796", {});
    row("restart with 795.0 says nothing", "重新尝试启动按钮", "795.0", {});
}

void TestRequestActions::guardedButtonSendsOnlyForTheExactCode()
{
    QFETCH(QString, button);
    QFETCH(QString, code);
    QFETCH(bool, chinese);
    QFETCH(QByteArray, line);
    QFETCH(QString, message);
    const RequestRow &row = *rowOf(button);
    // Selected before the click, because the refusal message appears in the language then in
    // force.
    selectChinese(chinese);
    const QString box = text(row.source);
    const QString label = text(row.labels);
    // Set, not typed: a box that takes decimals only would not take "795 ".
    controls().setText(box, code);
    controls().setCaption(label, QStringLiteral("*"));
    const int before = syncWithSimulator();
    // Taken directly before the click, so that only what the click itself adds is judged.
    const QString rxBefore = m_fixture->rxLog();

    m_fixture->click(button);
    if (!line.isEmpty()) {
        QVERIFY(!alert().isPending());
        // An accepted code is wiped, and an empty box is refused, so the code has to be entered
        // anew for every sending.
        QCOMPARE(controls().text(box), QString());
        QCOMPARE(controls().caption(label), QStringLiteral("Wait"));
        QCOMPARE(linesSince(before), QByteArrayList{line});
        return;
    }
    QVERIFY(alert().isPending());
    // After a refusal the wrong code stays in the box, and the label shows no sign of a request.
    QCOMPARE(controls().text(box), code);
    QCOMPARE(controls().caption(label), QStringLiteral("*"));
    if (message.isEmpty())
        QCOMPARE(m_fixture->rxLog(), rxBefore);
    else
        QVERIFY2(m_fixture->rxLog().endsWith(message + QStringLiteral("\r\n")), qPrintable(m_fixture->rxLog()));
    QCOMPARE(linesSince(before), QByteArrayList());
}

void TestRequestActions::settingModeCommandShowsTheWaitingText_data()
{
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("waiting");
    QTest::newRow("English") << false << englishWait;
    QTest::newRow("Chinese") << true << chineseWait;
}

// Unlike the rows that show "Wait", this command puts a whole sentence on its label, in the
// selected language.
void TestRequestActions::settingModeCommandShowsTheWaitingText()
{
    QFETCH(bool, chinese);
    QFETCH(QString, waiting);
    selectChinese(chinese);
    const QString label = QStringLiteral("BMC响应设定模式命令的标签");
    controls().setCaption(label, QStringLiteral("***"));
    const int before = syncWithSimulator();

    m_fixture->click(QStringLiteral("发送进入设定模式的按钮"));
    QCOMPARE(controls().caption(label), waiting);
    // Shares the ID 09A0001E with the restart button; the first byte separates them, 00 here and
    // 01 there.
    QCOMPARE(linesSince(before), QByteArrayList{wire("09A0001E", "00FFFFFF")});
}

void TestRequestActions::buttonsWithoutRequestSendNothing()
{
    const int before = syncWithSimulator();
    const QString txBefore = m_fixture->txLog();
    int clicked = 0;
    // All idle buttons are clicked in one go and judged together afterwards, so a failure does not
    // tell which one was at fault.
    for (const RequestRow &row : mainWindowRequests()) {
        if (row.action != Action::Nothing)
            continue;
        const QString button = text(row.button);
        // Most of them are disabled; the one that is not must still do nothing.
        if (controls().isEnabled(button)) {
            m_fixture->click(button);
            ++clicked;
        }
    }
    // Without this the test would pass even if every such button were disabled and nothing had
    // been clicked.
    QVERIFY(clicked > 0);
    QVERIFY(!alert().isPending());
    QCOMPARE(m_fixture->txLog(), txBefore);
    QCOMPARE(linesSince(before), QByteArrayList());
}

void TestRequestActions::dividerCheckBoxLocksAndRestoresTheResistors()
{
    const QString box = QStringLiteral("修改内置分压电阻选择框");
    const QString ra = QStringLiteral("内置电阻RA编辑框");
    const QString rb = QStringLiteral("内置电阻RB编辑框");
    // The shared window has to arrive here with the box unticked, which is also how this test
    // leaves it.
    QVERIFY(!controls().isEnabled(ra));

    m_fixture->click(box);
    QVERIFY(controls().isChecked(box));
    QVERIFY(controls().isEnabled(ra));
    QVERIFY(controls().isEnabled(rb));
    // Values other than the built-in 800 and 10, so that the restoring below can be seen.
    m_fixture->type(ra, QStringLiteral("750"));
    m_fixture->type(rb, QStringLiteral("12.5"));

    // Unticking does more than lock the boxes: it discards what was typed and puts 800 and 10
    // back.
    m_fixture->click(box);
    QVERIFY(!controls().isChecked(box));
    QVERIFY(!controls().isEnabled(ra));
    QVERIFY(!controls().isEnabled(rb));
    QCOMPARE(controls().text(ra), QStringLiteral("800"));
    QCOMPARE(controls().text(rb), QStringLiteral("10"));
}

QTEST_MAIN(TestRequestActions)
#include "tst_requestactions.moc"
