/*
 * Runs the main window of the tool against one live bms-sim process and takes its test rows from
 * the request catalogue itself, so a new Read, Save or Guarded row is tested without a new
 * function. Save and Guarded rows also need an entry in the tables here, keyed by button name, and
 * fail without one. Each test clicks a button, waits for its label to change, then uses the
 * matching Read row to check what was stored. The simulator, link and setting mode are set up once
 * for the whole run, so rows are not isolated from each other.
 */
#include "app/tool.h"
#include "core/params/requestcatalogue.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/binders/connectioncolumn.h"

#include <QHash>
#include <QTest>

#include <memory>

using namespace bms;

using namespace params;

namespace {

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The labels field packs several control names into one string parted by '|'. Empty parts are
// dropped, so a stray separator gives no nameless label.
QStringList labelsOf(const RequestRow &row)
{
    return text(row.labels).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

// The result points into the range that mainWindowRequests() returns, so that range must outlive
// the call. With two rows for one button the first wins, and an unknown button gives nullptr.
const RequestRow *rowOf(const QString &button)
{
    for (const RequestRow &row : mainWindowRequests()) {
        if (text(row.button) == button)
            return &row;
    }
    return nullptr;
}

// The Read row that shows what `save` writes: the one whose labels hold its label.
const RequestRow *readRowFor(const RequestRow &save)
{
    for (const RequestRow &row : mainWindowRequests()) {
        // The save's labels string is compared whole with each single label of the Read row. A
        // save row therefore has to name exactly one label: "A|B" would match nothing.
        if (row.action == Action::Read && labelsOf(row).contains(text(save.labels)))
            return &row;
    }
    return nullptr;
}

// A value for each save row, other than what bms-sim starts with, and the text its
// Read shows afterwards. A combo box value is the index of its item.
struct SavedValue {
    const char *input;
    const char *shown;
};

// The two texts differ where the panel formats the value: "150" typed as a capacity reads back as
// "150.000", and item index 4 of the battery type reads back as "05".
const QHash<QString, SavedValue> &savedValues()
{
    static const QHash<QString, SavedValue> values = {
        {text("保存最高极限电压按钮"), {"3700", "3700"}},
        {text("保存最低极限电压按钮"), {"2600", "2600"}},
        {text("保存充电终止电压按钮"), {"3610", "3610"}},
        {text("保存恢复充电电压按钮"), {"3400", "3400"}},
        {text("保存降电流充电电压按钮"), {"3500", "3500"}},
        {text("保存降电流放电电压按钮"), {"2950", "2950"}},
        {text("保存恢复放电电压按钮"), {"3050", "3050"}},
        {text("保存放电终止电压按钮"), {"2850", "2850"}},
        {text("保存均衡开启压差按钮"), {"40", "40"}},
        {text("保存开始均衡电压按钮"), {"3350", "3350"}},
        {text("保存极限高温保护按钮"), {"-100", "-100"}},
        {text("保存极限低温保护按钮"), {"-25", "-25"}},
        {text("保存充电高温保护按钮"), {"50", "50"}},
        {text("保存降电流充电高温值按钮"), {"45", "45"}},
        {text("保存降电流充电低温值按钮"), {"5", "5"}},
        {text("保存充电低温保护按钮"), {"-1", "-1"}},
        {text("保存放电高温保护按钮"), {"120", "120"}},
        {text("保存降电流放电高温值按钮"), {"52", "52"}},
        {text("保存降电流放电低温值按钮"), {"-12", "-12"}},
        {text("保存放电低温保护按钮"), {"-22", "-22"}},
        {text("保存温度恢复回差按钮"), {"3", "3"}},
        {text("保存允许均衡温差按钮"), {"8", "8"}},
        {text("保存安装BIC数量按钮"), {"6", "6"}},
        {text("保存热敏电阻类型按钮"), {"2", "2"}},
        {text("保存BIC地址按钮"), {"7", "7"}},
        {text("保存BIC单体数量按钮"), {"12", "12"}},
        {text("保存BIC温感数量按钮"), {"6", "6"}},
        {text("保存额定容量按钮"), {"150", "150.000"}},
        {text("保存额定总电压按钮"), {"51.2", "51.2"}},
        {text("保存最高充电总电压按钮"), {"58.4", "58.4"}},
        {text("保存最大充电电流按钮"), {"80", "80.000"}},
        {text("保存最小充电电流按钮"), {"2.5", "2.500"}},
        {text("保存最低放电总电压按钮"), {"44.8", "44.8"}},
        {text("保存最大放电电流按钮"), {"120", "120.000"}},
        {text("保存最小放电电流按钮"), {"1.25", "1.250"}},
        {text("保存电池类型按钮"), {"4", "05"}},
        {text("保存自动开启放电按钮"), {"0", "NO"}},
        {text("保存放电唤醒信号按钮"), {"1", "Only Turn ON"}},
        {text("保存是否打开蜂鸣器按钮"), {"0", "NO"}},
        {text("保存是否安装PCC按钮"), {"0", "NO"}},
        {text("保存是否安装漏电检测模块按钮"), {"1", "YES"}},
        {text("保存是否安装烧结检测模块按钮"), {"1", "YES"}},
        {text("保存测量电流值来源按钮"), {"1", "独立的电流检测"}},
        {text("保存报告给充电机最高的SOC按钮"), {"90", "90"}},
        {text("保存充电插座温度保护值按钮"), {"85", "85"}},
        {text("保存充电插座温度预警值按钮"), {"75", "75"}},
        {text("保存充电插座温度传感器数量按钮"), {"1", "1"}},
    };
    return values;
}

// What the label of a guarded button shows once bms-sim has acknowledged it, and
// then what its record's Read shows ("" when the button has no record to read).
struct GuardedAnswer {
    const char *acknowledged;
    const char *readBack;
};

const QHash<QString, GuardedAnswer> &guardedAnswers()
{
    static const QHash<QString, GuardedAnswer> answers = {
        {text("重新尝试启动按钮"), {"BMS is received", ""}},
        {text("清时间小计1按钮"), {"Done", "0"}},
        {text("清时间小计2按钮"), {"Done", "0"}},
        {text("清充电电量小计1按钮"), {"Done", "0.000"}},
        {text("清充电电量小计2按钮"), {"Done", "0.000"}},
        {text("清放电电量小计1按钮"), {"Done", "0.000"}},
        {text("清放电电量小计2按钮"), {"Done", "0.000"}},
    };
    return answers;
}

// Milliseconds allowed for each wait. A wait ends as soon as its condition holds, so only a
// failing row takes the full time.
constexpr int answerBound = 10000;

} // namespace

// Every row of the request catalogue against bms-sim's parameter store, through the
// real buttons and the reply decoding: the setting-mode command is answered, reads
// show a value, saves are acknowledged and read back, clears zero their record.
// The rows whose buttons send nothing (the quick settings, the disabled BIC rows,
// the SOC save) have nothing to answer and take no part.
class TestCatalogueEndToEnd : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    // Qt Test runs the slots in the order declared here, so the reads see the store before the
    // saves and clears change it.
    void readShowsAValue_data();
    void readShowsAValue();
    void saveIsAcknowledgedAndReadBack_data();
    void saveIsAcknowledgedAndReadBack();
    void guardedButtonIsAcknowledged_data();
    void guardedButtonIsAcknowledged();

private:
    // Usable only between initTestCase() and cleanupTestCase(), as m_fixture is null outside them.
    Controls &controls() { return m_fixture->controls(); }
    static void rowsOf(Action action);

    SimProcess m_sim;
    std::unique_ptr<ToolFixture> m_fixture;
};

// The order matters: the link needs the port of a running simulator, and the setting-mode button
// needs the link. If a check fails here, Qt Test runs none of the test rows.
void TestCatalogueEndToEnd::initTestCase()
{
    QVERIFY(m_sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    m_fixture = std::make_unique<ToolFixture>();
    QVERIFY(m_fixture->startDirectLink(m_sim.port()));
    m_fixture->holdPolling();

    // The saves need the setting mode, entered the way a user does.
    m_fixture->click(QStringLiteral("发送进入设定模式的按钮"));
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(QStringLiteral("BMC响应设定模式命令的标签")),
                              QStringLiteral("The setting mode has been entered"), answerBound);
}

void TestCatalogueEndToEnd::cleanupTestCase()
{
    // The tool goes first, so its link is closed before the simulator at the other end stops.
    m_fixture.reset();
    m_sim.stop();
}

// Fills the table of the calling _data function, so it may be called only from one. The button
// name serves both as the row's tag and as its value.
void TestCatalogueEndToEnd::rowsOf(Action action)
{
    QTest::addColumn<QString>("button");
    for (const RequestRow &row : mainWindowRequests()) {
        if (row.action == action)
            QTest::newRow(row.button) << text(row.button);
    }
}

void TestCatalogueEndToEnd::readShowsAValue_data()
{
    rowsOf(Action::Read);
}

void TestCatalogueEndToEnd::readShowsAValue()
{
    QFETCH(QString, button);
    const RequestRow *row = rowOf(button);
    m_fixture->click(button);
    // A row can fill several labels from one click. Each gets its own wait, and one left at "*" or
    // showing "Error" fails the row by name.
    for (const QString &label : labelsOf(*row)) {
        QTRY_VERIFY2_WITH_TIMEOUT(controls().caption(label) != QLatin1String("Wait"), qPrintable(label), answerBound);
        const QString shown = controls().caption(label);
        QVERIFY2(!shown.isEmpty() && shown != QLatin1String("*") && shown != QLatin1String("Error"),
                 qPrintable(label + QStringLiteral(": ") + shown));
    }
}

void TestCatalogueEndToEnd::saveIsAcknowledgedAndReadBack_data()
{
    rowsOf(Action::Save);
}

void TestCatalogueEndToEnd::saveIsAcknowledgedAndReadBack()
{
    QFETCH(QString, button);
    QVERIFY2(savedValues().contains(button), "no value to save for this row");
    const SavedValue value = savedValues().value(button);
    const RequestRow *save = rowOf(button);
    const RequestRow *read = readRowFor(*save);
    QVERIFY2(read, "no Read button shows this row's label");
    const QString source = text(save->source);
    const QString label = text(save->labels);

    // A Selection row takes the input as an item index, so "4" picks the fifth item; other rows
    // take it as typed text.
    if (save->check == Check::Selection)
        controls().setSelectedIndex(source, text(value.input).toInt());
    else
        m_fixture->type(source, text(value.input));
    m_fixture->click(button);
    // Checked without waiting: the click itself must set "Wait". This also proves that the "Done"
    // seen next answers this save and was not left by an earlier one.
    QCOMPARE(controls().caption(label), QStringLiteral("Wait"));
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(label), QStringLiteral("Done"), answerBound);

    m_fixture->click(text(read->button));
    // The label still holds "Done" from the save when Read is clicked, so the expected value can
    // only come from the new reply.
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(label), text(value.shown), answerBound);
}

void TestCatalogueEndToEnd::guardedButtonIsAcknowledged_data()
{
    rowsOf(Action::Guarded);
}

void TestCatalogueEndToEnd::guardedButtonIsAcknowledged()
{
    QFETCH(QString, button);
    QVERIFY2(guardedAnswers().contains(button), "no expected answer for this row");
    const GuardedAnswer answer = guardedAnswers().value(button);
    const RequestRow *guarded = rowOf(button);
    const QString label = text(guarded->labels);

    // The code has to be in the source field before the click, since the button is guarded by it.
    controls().setText(text(guarded->source), QLatin1String(confirmationCode));
    m_fixture->click(button);
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(label), text(answer.acknowledged), answerBound);
    // The restart button has no record behind it, so its test ends with the acknowledgement.
    if (!*answer.readBack)
        return;
    const RequestRow *read = readRowFor(*guarded);
    QVERIFY(read);
    m_fixture->click(text(read->button));
    QTRY_COMPARE_WITH_TIMEOUT(controls().caption(label), text(answer.readBack), answerBound);
}

QTEST_MAIN(TestCatalogueEndToEnd)
#include "tst_catalogue_e2e.moc"
