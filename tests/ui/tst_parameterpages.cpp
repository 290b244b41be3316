/*
 * Checks the built parameter pages: which controls exist, of what kind, in what order and place,
 * and in what state they start. One ToolFixture, made in initTestCase(), serves the whole run, so
 * a test that changes a control has to put it back for those that follow. Seven of the ten tests
 * come in pairs, where a _data() function fills a table and the test runs once per row and fetches
 * the columns by name. Controls are found by object name and looked at as Qt widgets or through
 * the Controls layer. No link is opened.
 */
#include "app/tool.h"
#include "core/params/parameterrecords.h"
#include "support/layoutplaces.h"
#include "support/toolfixture.h"
#include "ui/controls/controls.h"
#include "ui/layout/mainwindow.h"
#include "ui/layout/mainwindowlayout.h"
#include "ui/widgets/lamp.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace bms;

namespace {

// Chinese, so that the captions the language switch writes are the form texts.
const QByteArray chineseSettings = ",8000,,100000000,1,0,0,0,";

// The control names are Chinese string literals, so the bytes have to be read as UTF-8; a Latin-1
// conversion would give names that match no control.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// One parameter row as the request catalogue names its parts; empty: the row has none.
void parameterRow(const char *code, const char *label, const char *display, const char *read, const char *input,
                  const char *save)
{
    // The values go in by position and must keep the order of the addColumn() calls in
    // parameterRowStandsInOrder_data(). The label's name doubles as the row's name in the test
    // output, since the code is empty or repeated in many rows.
    QTest::newRow(label) << text(code) << text(label) << text(display) << text(read) << text(input) << text(save);
}

} // namespace

using namespace layoutplaces;

class TestParameterPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test, and cleanupTestCase() once after the last; neither runs
    // between the rows of a table.
    void initTestCase();
    void cleanupTestCase();

    void parameterRowStandsInOrder_data();
    void parameterRowStandsInOrder();
    void controlExistsOnceWithItsKind_data();
    void controlExistsOnceWithItsKind();
    void comboStartsOnItsFirstItem_data();
    void comboStartsOnItsFirstItem();
    void editBoxTakesItsKindOfInput_data();
    void editBoxTakesItsKindOfInput();
    void unitsStandBesideTheirValues_data();
    void unitsStandBesideTheirValues();
    void placesGivenByTheLayout_data();
    void placesGivenByTheLayout();
    void controlsStayApartInsideTheirParent_data();
    void controlsStayApartInsideTheirParent();
    void startStates();
    void noTwoObjectsShareAName();
    void parameterRecordsDescribeTheirRows();

private:
    QWidget *window() const { return &m_fixture->mainWindow(); }
    // Gives the first widget of that name anywhere below the main window, or null. It finds
    // neither objects that are not widgets, such as the QTimer, nor a second widget of the same
    // name, so the tests that care about those use findChildren().
    QWidget *find(const QString &name) const { return window()->findChild<QWidget *>(name); }

    // Shared by the tests and their data rows; its window is not rebuilt in between.
    std::unique_ptr<ToolFixture> m_fixture;
};

void TestParameterPages::initTestCase()
{
    m_fixture = std::make_unique<ToolFixture>(ToolConfig::defaults(), chineseSettings);
    // Qt settles the geometry of a tab page when the page is shown. The tests read positions on
    // pages that are not in front, so each page has to be laid out before the first of them runs.
    layOutEveryPage(window()->findChild<QTabWidget *>(QStringLiteral("总选择夹")));
}

void TestParameterPages::cleanupTestCase()
{
    // Takes the window down while the application object of the test run still exists, as widgets
    // require.
    m_fixture.reset();
}

void TestParameterPages::parameterRowStandsInOrder_data()
{
    // The six columns are fetched by these names in parameterRowStandsInOrder(). An empty text
    // means that the part is absent, which the test reads as a rule for code (no tag may stand
    // there) and as a part to skip for the others.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("save");
    // 单体电压
    // clang-format off
    parameterRow("V1", "最高极限电压标记标签", "最高极限电压显示标签", "读最高极限电压按钮", "最高极限电压设定编辑框", "保存最高极限电压按钮");
    parameterRow("V2", "最低极限电压标记标签", "最低极限电压显示标签", "读最低极限电压按钮", "最低极限电压设定编辑框", "保存最低极限电压按钮");
    parameterRow("V3", "充电终止电压标记标签", "充电终止电压显示标签", "读充电终止电压按钮", "充电终止电压设定编辑框", "保存充电终止电压按钮");
    parameterRow("V4", "恢复充电电压标记标签", "恢复充电电压显示标签", "读恢复充电电压按钮", "恢复充电电压设定编辑框", "保存恢复充电电压按钮");
    parameterRow("V5", "降电流充电电压标记标签", "降电流充电电压显示标签", "读降电流充电电压按钮", "降电流充电电压设定编辑框", "保存降电流充电电压按钮");
    parameterRow("V6", "降电流放电电压标记标签", "降电流放电电压显示标签", "读降电流放电电压按钮", "降电流放电电压设定编辑框", "保存降电流放电电压按钮");
    parameterRow("V7", "恢复放电电压标记标签", "恢复放电电压显示标签", "读恢复放电电压按钮", "恢复放电电压设定编辑框", "保存恢复放电电压按钮");
    parameterRow("V8", "放电终止电压标记标签", "放电终止电压显示标签", "读放电终止电压按钮", "放电终止电压设定编辑框", "保存放电终止电压按钮");
    parameterRow("V9", "均衡开启压差标记标签", "均衡开启压差显示标签", "读均衡开启压差按钮", "均衡开启压差设定编辑框", "保存均衡开启压差按钮");
    parameterRow("V10", "开始均衡电压标记标签", "开始均衡电压显示标签", "读开始均衡电压按钮", "开始均衡电压设定编辑框", "保存开始均衡电压按钮");
    // 温度
    parameterRow("C1", "极限高温保护标记标签", "极限高温保护显示标签", "读极限高温保护按钮", "极限高温保护设定编辑框", "保存极限高温保护按钮");
    parameterRow("C2", "极限低温保护标记标签", "极限低温保护显示标签", "读极限低温保护按钮", "极限低温保护设定编辑框", "保存极限低温保护按钮");
    parameterRow("C3", "充电高温保护标记标签", "充电高温保护显示标签", "读充电高温保护按钮", "充电高温保护设定编辑框", "保存充电高温保护按钮");
    parameterRow("C4", "降电流充电高温值标记标签", "降电流充电高温值显示标签", "读降电流充电高温值按钮", "降电流充电高温值设定编辑框", "保存降电流充电高温值按钮");
    parameterRow("C5", "降电流充电低温值标记标签", "降电流充电低温值显示标签", "读降电流充电低温值按钮", "降电流充电低温值设定编辑框", "保存降电流充电低温值按钮");
    parameterRow("C6", "充电低温保护标记标签", "充电低温保护显示标签", "读充电低温保护按钮", "充电低温保护设定编辑框", "保存充电低温保护按钮");
    parameterRow("C7", "放电高温保护标记标签", "放电高温保护显示标签", "读放电高温保护按钮", "放电高温保护设定编辑框", "保存放电高温保护按钮");
    parameterRow("C8", "降电流放电高温值标记标签", "降电流放电高温值显示标签", "读降电流放电高温值按钮", "降电流放电高温值设定编辑框", "保存降电流放电高温值按钮");
    parameterRow("C9", "降电流放电低温值标记标签", "降电流放电低温值显示标签", "读降电流放电低温值按钮", "降电流放电低温值设定编辑框", "保存降电流放电低温值按钮");
    parameterRow("C10", "放电低温保护标记标签", "放电低温保护显示标签", "读放电低温保护按钮", "放电低温保护设定编辑框", "保存放电低温保护按钮");
    parameterRow("C11", "温度恢复回差标记标签", "温度恢复回差显示标签", "读温度恢复回差按钮", "温度恢复回差设定编辑框", "保存温度恢复回差按钮");
    parameterRow("C12", "允许均衡温差标记标签", "允许均衡温差显示标签", "读允许均衡温差按钮", "允许均衡温差设定编辑框", "保存允许均衡温差按钮");
    // BIC
    parameterRow("S1", "安装BIC数量标记标签", "参数标定界面安装BIC数量显示标签", "读安装BIC数量按钮", "安装BIC数量设定编辑框", "保存安装BIC数量按钮");
    // The tag is the character * itself, compared like any other code. Three rows carry it, which
    // is one reason why rows are named by their label.
    parameterRow("*", "BIC检测周期标记标签", "BIC检测周期显示标签", "读BIC检测周期按钮", "BIC检测周期设定编辑框", "保存BIC检测周期按钮");
    parameterRow("*", "BIC断线故障压差标记标签", "BIC断线故障压差显示标签", "读BIC断线故障压差按钮", "BIC断线故障压差设定编辑框", "保存BIC断线故障压差按钮");
    parameterRow("*", "BIC断线预警压差标记标签", "BIC断线预警压差显示标签", "读BIC断线预警压差按钮", "BIC断线预警压差设定编辑框", "保存BIC断线预警压差按钮");
    parameterRow("S5", "热敏电阻类型标记标签", "热敏电阻类型显示标签", "读热敏电阻类型按钮", "热敏电阻类型设定编辑框", "保存热敏电阻类型按钮");
    parameterRow("Q1", "BIC地址标记标签", "BIC地址显示标签", "读取BIC地址按钮", "BIC地址设定编辑框", "保存BIC地址按钮");
    parameterRow("Q2", "安装单体数量标记标签", "BIC安装单体数量显示标签", "读BIC单体数量按钮", "BIC安装单体数量设定编辑框", "保存BIC单体数量按钮");
    parameterRow("Q3", "温度传感器数量标记标签", "BIC温度传感器数量显示标签", "读BIC温感数量按钮", "BIC温度传感器数量设定编辑框", "保存BIC温感数量按钮");
    // 整组设置
    parameterRow("", "额定容量标记标签", "额定容量Ah显示标签", "读取额定容量按钮", "修改额定容量编辑框", "保存额定容量按钮");
    parameterRow("", "额定总电压标记标签", "额定总电压显示标签", "读取额定总电压按钮", "修改额定总电压编辑框", "保存额定总电压按钮");
    parameterRow("", "最高充电总电压标记标签", "最高充电总电压显示标签", "读取最高充电总电压按钮", "修改最高充电总电压编辑框", "保存最高充电总电压按钮");
    parameterRow("", "最大充电电流标记标签", "最大充电电流显示标签", "读取最大充电电流按钮", "修改最大充电电流编辑框", "保存最大充电电流按钮");
    parameterRow("", "最小充电电流标记标签", "最小充电电流显示标签", "读取最小充电电流按钮", "修改最小充电电流编辑框", "保存最小充电电流按钮");
    parameterRow("", "最低放电总电压标记标签", "最低放电总电压显示标签", "读最低放电总电压按钮", "修改最低放电总电压编辑框", "保存最低放电总电压按钮");
    parameterRow("", "最大放电电流标记标签", "最大放电电流显示标签", "读最大放电电流按钮", "修改最大放电电流编辑框", "保存最大放电电流按钮");
    parameterRow("", "最小放电电流标记标签", "最小放电电流显示标签", "读最小放电电流按钮", "修改最小放电电流编辑框", "保存最小放电电流按钮");
    // The one row with an input and a Save button but no Read button. Its edit box differs from
    // that of the rated capacity row only by the 1 at the end of the name.
    parameterRow("", "标定电量百分比标记标签", "标定电量百分比显示标签", "", "修改额定容量编辑框1", "保存标定电量百分比按钮");
    // 特性, 信号
    parameterRow("TY1", "电池类型标记标签", "电池类型显示标签", "读电池类型按钮", "电池类型选择组合框", "保存电池类型按钮");
    // The ending of the input's name matters from here on: a name ending in 组合框 is expected to be
    // a combo box, and one with another ending a line edit.
    parameterRow("F1", "自动开启放电标记标签", "自动开启放电显示标签", "读自动开启放电按钮", "自动开放电选择组合框", "保存自动开启放电按钮");
    parameterRow("F2", "放电唤醒信号标记标签", "放电唤醒信号显示标签", "读放电唤醒信号按钮", "放电唤醒信号选择组合框", "保存放电唤醒信号按钮");
    parameterRow("F3", "是否打开蜂鸣器标记标签", "是否打开蜂鸣器显示标签", "读是否打开蜂鸣器按钮", "是否打开蜂鸣器选择组合框", "保存是否打开蜂鸣器按钮");
    parameterRow("F4", "是否安装PCC标记标签", "是否安装PCC显示标签", "读是否安装PCC按钮", "是否安装PCC选择组合框", "保存是否安装PCC按钮");
    parameterRow("F5", "是否安装漏电检测模块标记标签", "是否安装漏电检测模块显示标签", "读是否安装漏电检测模块按钮", "是否安装漏电检测模块选择组合框", "保存是否安装漏电检测模块按钮");
    parameterRow("F6", "是否安装烧结检测模块标记标签", "是否安装烧结检测模块显示标签", "读是否安装烧结检测模块按钮", "是否安装烧结检测模块选择组合框", "保存是否安装烧结检测模块按钮");
    // GB/T 基础设置
    parameterRow("", "测量电流值来源标记标签", "测量电流值来源显示标签", "读测量电流值来源按钮", "测量电流值来源选择组合框", "保存测量电流值来源按钮");
    parameterRow("", "报告给充电机最高的SOC标记标签", "报告给充电机最高的SOC显示标签", "读报告给充电机最高的SOC按钮", "报告给充电机最高的SOC设定编辑框", "保存报告给充电机最高的SOC按钮");
    parameterRow("", "充电插座温度保护值标记标签", "充电插座温度保护值显示标签", "读充电插座温度保护值按钮", "充电插座温度保护值设定编辑框", "保存充电插座温度保护值按钮");
    parameterRow("", "充电插座温度预警值标记标签", "充电插座温度预警值显示标签", "读充电插座温度预警值按钮", "充电插座温度预警值设定编辑框", "保存充电插座温度预警值按钮");
    parameterRow("", "充电插座温度传感器数量标记标签", "充电插座温度传感器数量显示标签", "读充电插座温度传感器数量按钮", "充电插座温度传感器数量选择组合框", "保存充电插座温度传感器数量按钮");
    // GB/T 运行信息: read-only rows, and the pack's values without buttons.
    parameterRow("", "充电机最高输出电压标记标签", "充电机最高输出电压显示标签", "读充电机最高输出电压按钮", "", "");
    parameterRow("", "充电机最低输出电压标记标签", "充电机最低输出电压显示标签", "读充电机最低输出电压按钮", "", "");
    parameterRow("", "充电机最大输出电流标记标签", "充电机最大输出电流显示标签", "读充电机最大输出电流按钮", "", "");
    parameterRow("", "充电机最小输出电流标记标签", "充电机最小输出电流显示标签", "读充电机最小输出电流按钮", "", "");
    parameterRow("", "充电机报告当前输出电压标记标签", "充电机报告当前输出电压显示标签", "读充电机报告当前输出电压按钮", "", "");
    parameterRow("", "充电机报告当前输出电流标记标签", "充电机报告当前输出电流显示标签", "读充电机报告当前输出电流按钮", "", "");
    parameterRow("", "充电机报告当前暂停状态标记标签", "充电机报告当前暂停状态显示标签", "读充电机报告当前暂停状态按钮", "", "");
    parameterRow("", "充电机12V供电电压标记标签", "充电机12V供电电压显示标签", "读充电机12V供电电压按钮", "", "");
    parameterRow("", "直流充电口电流检测值标记标签", "直流充电口电流检测值显示标签", "读直流充电口电流检测值按钮", "", "");
    parameterRow("", "直流充电插座温度值标记标签", "直流充电插座温度值显示标签", "读直流充电插座温度值按钮", "", "");
    parameterRow("", "电池组当前电压标记标签", "直流充电界面BMS当前电压显示值标签", "", "", "");
    parameterRow("", "电池组当前电流标记标签", "直流充电界面BMS当前电流显示值标签", "", "", "");
    // clang-format on
    parameterRow("", "电池组当前功率标记标签", "直流充电界面电池组当前功率显示值标签", "", "", "");
}

// Follows one row from left to right. For V1 the x position has to grow from the label to the
// display, the Read button, the edit box and the Save button, while y and the parent stay those of
// the label.
void TestParameterPages::parameterRowStandsInOrder()
{
    QFETCH(QString, code);
    QFETCH(QString, label);
    QFETCH(QString, display);
    QFETCH(QString, read);
    QFETCH(QString, input);
    QFETCH(QString, save);
    Controls &c = m_fixture->controls();

    // Left to right: name label, display "*", Read, setting input, Save; one line, one
    // parent, one name each.
    auto *name = qobject_cast<QLabel *>(find(label));
    // Everything below is measured against this label, so its absence ends the test before the
    // pointer is used.
    QVERIFY2(name, qPrintable(label));
    QWidget *group = name->parentWidget();
    int x = name->x();
    for (const QString &part : {display, read, input, save}) {
        // A missing part leaves x as it was, so the next part is compared with the last one
        // present. In the read-only charger rows the check ends with the Read button.
        if (part.isEmpty())
            continue;
        // find() would be content with the first match, so the count is what shows that there is
        // no second control of that name.
        QCOMPARE(window()->findChildren<QWidget *>(part).size(), 1);
        QWidget *w = find(part);
        QVERIFY2(w->parentWidget() == group, qPrintable(part));
        // Strictly greater: two parts at the same x would lie on top of each other.
        QVERIFY2(w->x() > x, qPrintable(part + QStringLiteral(" stands left of its row's part before it")));
        QCOMPARE(w->y(), name->y());
        QCOMPARE(w->height(), 20);
        x = w->x();
    }
    QVERIFY(qobject_cast<QLabel *>(find(display)));
    QCOMPARE(c.caption(display), QStringLiteral("*"));
    // The alignment is a set of flags, so the horizontal one is picked out; the vertical one is
    // free.
    QVERIFY(qobject_cast<QLabel *>(find(display))->alignment() & Qt::AlignHCenter);
    if (!read.isEmpty()) {
        QVERIFY(find(read)->inherits("QPushButton"));
        // The Chinese caption is expected because the fixture was started with chineseSettings.
        QCOMPARE(c.caption(read), QStringLiteral("读取"));
    }
    if (!save.isEmpty()) {
        QVERIFY(find(save)->inherits("QPushButton"));
        QCOMPARE(c.caption(save), QStringLiteral("保存"));
    }
    if (!input.isEmpty()) {
        // The expected class follows from the name: 电池类型选择组合框 has to be a QComboBox, 最高极限电压设定编辑框 a
        // QLineEdit.
        const char *kind = input.endsWith(QStringLiteral("组合框")) ? "QComboBox" : "QLineEdit";
        QVERIFY2(find(input)->inherits(kind), qPrintable(input));
    }

    // The code tag opens the row.
    const auto labels = group->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    // The tag has no object name to look it up by, so it is recognised by its place: an unnamed
    // label that is a direct child of the same parent, on the same line and left of the name
    // label.
    const auto tag = std::find_if(labels.begin(), labels.end(), [&](const QLabel *l) {
        return l->y() == name->y() && l->x() < name->x() && l->objectName().isEmpty();
    });
    if (code.isEmpty()) {
        // A row without a code must not have a tag either. An unnamed label to the left of the
        // name would fail here, so such decoration cannot be added to these rows unnoticed.
        QVERIFY(tag == labels.end());
    } else {
        QVERIFY2(tag != labels.end(), qPrintable(code));
        QCOMPARE((*tag)->text(), code);
        QCOMPARE((*tag)->width(), 24);
    }
}

void TestParameterPages::controlExistsOnceWithItsKind_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("kind");
    // One call per class, with one table row per name, so a failure names the single control and
    // not the whole group.
    const auto rows = [](const char *kind, std::initializer_list<const char *> names) {
        for (const char *name : names)
            QTest::newRow(name) << text(name) << QByteArray(kind);
    };
    // clang-format off
    rows("QGroupBox", {"方式1分组框", "方式2分组框", "分组框14", "快捷设定分组框", "单体电芯极限保护分组框",
                       "单体电芯运行参数设定分组框", "充放电温度保护设定分组框", "BIC连接设定分组框",
                       "热敏电阻类型设定分组框", "BIC从机设定分组框", "总电流检测标定分组框", "总电压检测标定分组框",
                       "分组框7", "分组框8", "分组框10", "分组框12", "分组框9", "控制设定分组框",
                       "开启放电控制信号设定分组框1", "分组框13", "总电流检测标定分组框1"});
    rows("QTabWidget", {"国标充电设置项目选择夹"});
    rows("QLabel", {"设置提示信息标签", "BMC响应设定模式命令的标签", "方法2提示", "标签53", "额定kWh显示标签",
                    "选择BMC型号标记", "传感器输出值标记", "总电流检测标定方式1标记标签", "总电流检测标定方式2标记标签",
                    "核对总电流量程标记标签", "扩展电阻标记", "总电压检测标定方式1标签", "总电压检测标定方式2标签",
                    "核对总电压量程标签", "参数标定界面实时电流值标签", "参数标定界面实时总电压值标签",
                    "总电流量程显示标签", "电流传感器零位显示标签", "总电压量程显示标签", "直流充电口电流量程显示标签",
                    "独立的直流充电口电流检测标定界面_实时电流值显示标签", "直流充电口电流传感器零位显示标签",
                    "复位充电故障状态显示标签"});
    rows("QPushButton",
         {"发送进入设定模式的按钮", "打开出厂标定功能按钮", "调试指令发送按钮", "磷酸铁锂按钮", "钛酸锂按钮", "三元按钮",
          "聚合物按钮", "超级电容按钮", "钠离子按钮", "BIC校准按钮", "总电流检测标定按钮", "总电流检测步进微调加大按钮",
          "总电流检测步进微调减小按钮", "读总电流量程按钮", "读电流传感器零位按钮", "自动设置电流传感器零位按钮",
          "手动设置电流传感器零位按钮", "总电压检测标定按钮", "总电压检测步进微调加大按钮", "总电压检测步进微调减小按钮",
          "读总电压量程按钮", "直流充电口电流检测标定按钮", "直流充电口电流检测步进微调加大按钮",
          "直流充电口电流检测步进微调减小按钮", "直流充电口读电流量程按钮",
          "读直流充电口独立电流检测标定界面_实时电流值按钮", "直流充电口读电流传感器零位按钮",
          "直流充电口自动设置电流传感器零位按钮", "直流充电口手动设置电流传感器零位按钮", "控制充电机暂停充电按钮",
          "控制充电机继续充电按钮", "复位充电故障状态按钮"});
    rows("QLineEdit", {"调试命令接收编辑框", "CANID编辑框", "前4字节编辑框", "后4字节编辑框", "指定BIC地址编辑框",
                       "电流传感器参数输入编辑框", "电流传感器零位值编辑框", "扩展电阻编辑框", "内置电阻RA编辑框",
                       "内置电阻RB编辑框", "直流充电口电流传感器参数输入编辑框", "直流充电口电流传感器零位值编辑框"});
    rows("QComboBox", {"BMC型号选择组合框", "总电流步进标定选择组合框", "总电压步进标定选择组合框",
                       "直流充电口模块型号选择组合框", "直流充电口电流步进标定选择组合框"});
    rows("QCheckBox", {"指定BIC地址选择框", "修改内置分压电阻选择框"});
    rows("QPlainTextEdit", {"编辑框2"});
    // Not a widget, yet addressed by name like one; it is the reason why the test searches for
    // QObject and not for QWidget.
    rows("QTimer", {"警告标签闪烁控制定时器"});
    // clang-format on
}

void TestParameterPages::controlExistsOnceWithItsKind()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, kind);
    const auto found = window()->findChildren<QObject *>(name);
    // Zero means that the control was not built, two or more that a name was given twice. Both
    // fail here, before first() is used.
    QCOMPARE(found.size(), 1);
    // inherits() accepts subclasses, so a control may be of a class derived from the one listed.
    // On failure the actual class name is printed.
    QVERIFY2(found.first()->inherits(kind.constData()), found.first()->metaObject()->className());
    // Being in the window is not enough: the control layer has to know the name as well, since the
    // rest of the tool goes through it.
    QVERIFY(m_fixture->controls().exists(name));
}

void TestParameterPages::comboStartsOnItsFirstItem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("items");
    // The items are written in one string and split at the bar, so an item text cannot contain
    // that character itself.
    const auto row = [](const char *name, const char *items) {
        QTest::newRow(name) << text(name) << text(items).split(QLatin1Char('|'));
    };
    row("电池类型选择组合框", "01|02|03|04|05|06|07|08|FF");
    row("自动开放电选择组合框", "NO|YES");
    row("放电唤醒信号选择组合框", "Turn ON/OFF|Only Turn ON");
    row("是否打开蜂鸣器选择组合框", "NO|YES");
    row("是否安装PCC选择组合框", "NO|YES");
    row("是否安装漏电检测模块选择组合框", "NO|YES");
    row("是否安装烧结检测模块选择组合框", "NO|YES");
    row("BMC型号选择组合框", "KVC-5520(50mV)|KVC-5520(40mV)|KVC-5520(25mV)");
    // The three step calibration boxes, for total current, total voltage and the DC charging port,
    // are expected to offer the same four steps.
    row("总电流步进标定选择组合框", "0.01%|0.1%|1%|10%");
    row("总电压步进标定选择组合框", "0.01%|0.1%|1%|10%");
    row("测量电流值来源选择组合框", "00-充电机测量值|01-独立的电流检测|02-BMC测量值");
    row("充电插座温度传感器数量选择组合框", "不使用温感|1个温感|2个温感");
    row("直流充电口模块型号选择组合框", "50mV|40mV|25mV");
    row("直流充电口电流步进标定选择组合框", "0.01%|0.1%|1%|10%");
}

void TestParameterPages::comboStartsOnItsFirstItem()
{
    QFETCH(QString, name);
    QFETCH(QStringList, items);
    auto *combo = qobject_cast<QComboBox *>(find(name));
    QVERIFY(combo);
    // The shown texts are gathered first and compared as a list, which checks their number and
    // order too. The order matters where code goes by the selected index.
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i)
        shown << combo->itemText(i);
    QCOMPARE(shown, items);
    // The index counts from 0, so this is the first item. The page numbers of pageTitle() in
    // startStates() count from 1.
    QCOMPARE(m_fixture->controls().selectedIndex(name), 0);
}

void TestParameterPages::editBoxTakesItsKindOfInput_data()
{
    QTest::addColumn<QString>("name");
    // What is left in the box after typing -12a.5-. Whole-number boxes drop the letter, the point
    // and the second minus and keep -125; decimal boxes keep the point and give -12.5; free text
    // boxes keep all seven characters.
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("centred");
    const auto rows = [](const char *kept, bool centred, std::initializer_list<const char *> names) {
        for (const char *name : names)
            QTest::newRow(name) << text(name) << text(kept) << centred;
    };
    // Typed: "-12a.5-".
    // clang-format off
    rows("-125", true,
         {"最高极限电压设定编辑框", "最低极限电压设定编辑框", "充电终止电压设定编辑框", "恢复充电电压设定编辑框",
          "降电流充电电压设定编辑框", "降电流放电电压设定编辑框", "恢复放电电压设定编辑框", "放电终止电压设定编辑框",
          "均衡开启压差设定编辑框", "开始均衡电压设定编辑框", "极限高温保护设定编辑框", "极限低温保护设定编辑框",
          "充电高温保护设定编辑框", "降电流充电高温值设定编辑框", "降电流充电低温值设定编辑框", "充电低温保护设定编辑框",
          "放电高温保护设定编辑框", "降电流放电高温值设定编辑框", "降电流放电低温值设定编辑框", "放电低温保护设定编辑框",
          "温度恢复回差设定编辑框", "允许均衡温差设定编辑框", "安装BIC数量设定编辑框", "BIC检测周期设定编辑框",
          "BIC断线故障压差设定编辑框", "BIC断线预警压差设定编辑框", "热敏电阻类型设定编辑框", "BIC地址设定编辑框",
          "BIC安装单体数量设定编辑框", "BIC温度传感器数量设定编辑框", "指定BIC地址编辑框",
          "报告给充电机最高的SOC设定编辑框", "充电插座温度保护值设定编辑框", "充电插座温度预警值设定编辑框",
          "电流传感器零位值编辑框", "直流充电口电流传感器零位值编辑框"});
    // The decimal boxes. The two current sensor parameter inputs are here, while the zero position
    // inputs of the same sensors are among the whole-number boxes above.
    rows("-12.5", true,
         {"修改额定容量编辑框", "修改额定总电压编辑框", "修改最高充电总电压编辑框", "修改最大充电电流编辑框",
          "修改最小充电电流编辑框", "修改最低放电总电压编辑框", "修改最大放电电流编辑框", "修改最小放电电流编辑框",
          "修改额定容量编辑框1", "电流传感器参数输入编辑框", "直流充电口电流传感器参数输入编辑框", "扩展电阻编辑框",
          "内置电阻RA编辑框", "内置电阻RB编辑框"});
    // These three take letters, since they hold the id and data words of a debug request, and they
    // are not centred.
    rows("-12a.5-", false, {"CANID编辑框", "前4字节编辑框", "后4字节编辑框"});
    // clang-format on
}

void TestParameterPages::editBoxTakesItsKindOfInput()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);
    QFETCH(bool, centred);
    auto *edit = qobject_cast<QLineEdit *>(find(name));
    QVERIFY(edit);
    // Checked before typing, because a read-only box would drop the keys and fail below with a
    // less telling message.
    QVERIFY(!edit->isReadOnly());
    QCOMPARE(bool(edit->alignment() & Qt::AlignHCenter), centred);
    // Boxes that start locked take the same input once opened.
    const bool enabled = edit->isEnabled();
    // Text and enabled state are kept and put back at the end. startStates() runs later on the
    // same window and expects 0, 800 and 10 in the divider boxes, with the built-in resistors
    // locked.
    const QString before = edit->text();
    // Qt gives no key input to a disabled widget, so a locked box would otherwise stay as it was.
    edit->setEnabled(true);
    m_fixture->type(name, QStringLiteral("-12a.5-"));
    // The whole text is compared, although some boxes start with a value, such as 800. The typing
    // therefore has to replace the content and not add to it.
    QCOMPARE(edit->text(), kept);
    edit->setText(before);
    edit->setEnabled(enabled);
}

void TestParameterPages::unitsStandBesideTheirValues_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("count");
    const auto row = [](const char *parent, const char *unit, int count) {
        // The row name is put together from parent and unit, because one parent appears with
        // several units: 分组框7 is listed with Ah, V and kWh.
        QTest::addRow("%s %s", parent, unit) << text(parent) << text(unit) << count;
    };
    // Two here and eight in the next group make ten, as many as there are rows V1 to V10 in the
    // parameter row table. The twelve °C signs below match C1 to C12 in the same way.
    row("单体电芯极限保护分组框", "mV", 2);
    row("单体电芯运行参数设定分组框", "mV", 8);
    row("充放电温度保护设定分组框", "°C", 12);
    // A count of 0 is a check too: no mV sign may stand directly in this group, although two of
    // its rows hold voltage differences.
    row("BIC连接设定分组框", "mV", 0);
    row("总电流检测标定分组框", "A/mV", 1);
    row("总电流检测标定分组框", "A", 1);
    row("总电压检测标定分组框", "kΩ", 3);
    row("总电压检测标定分组框", "V", 1);
    row("分组框7", "Ah", 1);
    row("分组框7", "V", 1);
    row("分组框7", "kWh", 1);
    row("分组框8", "V", 1);
    row("分组框8", "A", 2);
    row("分组框10", "V", 1);
    row("分组框10", "A", 2);
    row("分组框12", "%", 1);
    row("基础设置页", "%", 1);
    row("基础设置页", "°C", 2);
    row("总电流检测标定分组框1", "A/mV", 1);
    row("总电流检测标定分组框1", "A", 1);
    row("国标运行信息页", "V", 4);
    row("国标运行信息页", "A", 4);
    row("国标运行信息页", "°C", 1);
}

void TestParameterPages::unitsStandBesideTheirValues()
{
    QFETCH(QString, parent);
    QFETCH(QString, unit);
    QFETCH(int, count);
    QWidget *container = find(parent);
    QVERIFY(container);
    // °C and kΩ are drawn signs, the other units plain labels.
    int shown = 0;
    // The comparison gives 0 or 1, which is added up. Only direct children count, so a unit inside
    // a nested group box belongs to that box and not to the page around it; the table lists such
    // boxes on their own.
    for (const UnitSign *sign : container->findChildren<UnitSign *>(Qt::FindDirectChildrenOnly))
        shown += sign->sign() == unit;
    for (const QLabel *label : container->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        shown += label->text() == unit;
    QCOMPARE(shown, count);
}

void TestParameterPages::placesGivenByTheLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // An x of -1, a width or height of 0: not fixed by the layout.
    const auto row = [](const char *name, int x, int y, int w, int h) {
        // The four numbers are stored as a QRect just to carry them. An x of -1 with a width of 0
        // is not a real rectangle, so the parts are compared one by one and the whole never is.
        QTest::newRow(name) << text(name) << QRect(x, y, w, h);
    };
    row("设置提示信息标签", 16, 495, 728, 24);
    row("方式1分组框", 11, 51, 776, 109);
    row("发送进入设定模式的按钮", 34, 22, 344, 30);
    row("打开出厂标定功能按钮", 392, 22, 107, 30);
    row("BMC响应设定模式命令的标签", 26, 65, 718, 36);
    row("方式2分组框", 11, 164, 776, 92);
    row("方法2提示", 40, 28, 672, 56);
    row("分组框14", 11, 264, 776, 64);
    row("调试命令接收编辑框", 40, 32, 224, 24);
    row("CANID编辑框", 336, 32, 80, 24);
    row("前4字节编辑框", 424, 32, 80, 24);
    row("后4字节编辑框", 512, 32, 80, 24);
    row("调试指令发送按钮", 608, 32, 72, 24);
    row("快捷设定分组框", 11, 336, 648, 105);
    row("单体电芯极限保护分组框", 11, 51, 584, 85);
    row("单体电芯运行参数设定分组框", 11, 161, 584, 247);
    row("充放电温度保护设定分组框", 11, 51, 696, 365);
    // Reads as: y is 24 and the height 20, while x and width are left to the layout.
    row("极限高温保护标记标签", -1, 24, 0, 20);
    row("极限低温保护设定编辑框", -1, 48, 0, 20);
    // The labels and boxes listed for this group are samples of its rows. C1 and C2 are 24 apart;
    // from C3 at 88 to C6 at 160 is 72, three steps of 24, which leaves room for C4 and C5. C7 at
    // 192 to C10 at 264 repeats the pattern.
    row("充电高温保护显示标签", -1, 88, 0, 20);
    row("充电低温保护标记标签", -1, 160, 0, 20);
    row("放电高温保护标记标签", -1, 192, 0, 20);
    row("放电低温保护标记标签", -1, 264, 0, 20);
    row("温度恢复回差标记标签", -1, 296, 0, 20);
    row("允许均衡温差标记标签", -1, 328, 0, 20);
    row("BIC连接设定分组框", 11, 51, 592, 133);
    row("热敏电阻类型设定分组框", 11, 199, 613, 60);
    row("BIC从机设定分组框", 11, 275, 784, 165);
    row("BIC地址标记标签", -1, 32, 0, 20);
    row("指定BIC地址选择框", 40, 78, 0, 0);
    row("指定BIC地址编辑框", 151, 78, 48, 20);
    row("安装单体数量标记标签", -1, 104, 0, 20);
    row("温度传感器数量标记标签", -1, 128, 0, 20);
    row("BIC校准按钮", 656, 117, 104, 31);
    row("总电流检测标定分组框", 8, 50, 707, 206);
    row("参数标定界面实时电流值标签", 11, 24, 144, 20);
    row("选择BMC型号标记", -1, 38, 0, 0);
    row("传感器输出值标记", -1, 38, 0, 0);
    row("BMC型号选择组合框", -1, 59, 0, 0);
    row("总电流检测标定按钮", -1, 59, 0, 0);
    row("总电流步进标定选择组合框", -1, 93, 0, 0);
    row("总电流检测步进微调减小按钮", -1, 93, 0, 0);
    row("读总电流量程按钮", -1, 127, 0, 0);
    row("手动设置电流传感器零位按钮", -1, 168, 0, 0);
    row("总电压检测标定分组框", 8, 273, 707, 167);
    row("参数标定界面实时总电压值标签", 11, 32, 144, 20);
    row("扩展电阻标记", -1, 44, 0, 0);
    row("内置电阻RB编辑框", -1, 65, 0, 0);
    row("总电压检测步进微调加大按钮", -1, 99, 0, 0);
    row("修改内置分压电阻选择框", -1, 133, 0, 0);
    row("分组框7", 8, 50, 667, 102);
    row("分组框8", 8, 160, 731, 104);
    row("分组框10", 8, 272, 731, 104);
    row("分组框12", 8, 384, 619, 56);
    row("分组框9", 8, 50, 619, 64);
    row("控制设定分组框", 16, 50, 715, 126);
    row("开启放电控制信号设定分组框1", 16, 208, 715, 192);
    row("分组框13", 8, 50, 795, 398);
    row("标签53", 8, 16, 735, 24);
    row("国标充电设置项目选择夹", 5, 46, 784, 346);
    row("测量电流值来源标记标签", 8, -1, 0, 0);
    row("总电流检测标定分组框1", 5, 197, 774, 144);
    row("充电机最高输出电压标记标签", 8, -1, 0, 0);
    // Only the width is fixed here, for this label and the next; both share the value 331.
    row("直流充电口电流检测值显示标签", -1, -1, 331, 0);
    row("直流充电插座温度值显示标签", -1, -1, 331, 0);
    row("编辑框2", 8, 40, 766, 296);
}

void TestParameterPages::placesGivenByTheLayout()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QWidget *w = find(name);
    QVERIFY(w);
    // The place is taken from layoutPlace() and not straight from the widget, so the numbers in
    // the table are in the terms of that helper.
    const QRect shown = layoutPlace(w);
    // Position and size use different marks for a free value: 0 is a valid x or y, so there it
    // takes a negative number, while a control of width or height 0 would make no sense.
    if (place.x() >= 0)
        QCOMPARE(shown.x(), place.x());
    if (place.y() >= 0)
        QCOMPARE(shown.y(), place.y());
    if (place.width())
        QCOMPARE(shown.width(), place.width());
    if (place.height())
        QCOMPARE(shown.height(), place.height());
}

void TestParameterPages::controlsStayApartInsideTheirParent_data()
{
    // A new page or group box is covered by this check only once its name is added here, because
    // the test looks at direct children and does not go down into nested containers.
    QTest::addColumn<QString>("parent");
    // clang-format off
    for (const char *name :
         {"参数标定页", "允许设定页", "方式1分组框", "方式2分组框", "分组框14", "快捷设定分组框", "单体电压页",
          "单体电芯极限保护分组框", "单体电芯运行参数设定分组框", "温度页", "充放电温度保护设定分组框", "BIC页",
          "BIC连接设定分组框", "热敏电阻类型设定分组框", "BIC从机设定分组框", "功率表页", "总电流检测标定分组框",
          "总电压检测标定分组框", "整组设置页", "分组框7", "分组框8", "分组框10", "分组框12", "特性页", "分组框9",
          "信号页", "控制设定分组框", "开启放电控制信号设定分组框1", "GBT直流充电页", "分组框13", "基础设置页",
          "总电流检测标定分组框1", "国标运行信息页", "重要声明页"})
        // clang-format on
        QTest::newRow(name) << text(name);
}

void TestParameterPages::controlsStayApartInsideTheirParent()
{
    QFETCH(QString, parent);
    QWidget *container = find(parent);
    QVERIFY(container);
    const auto children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // An empty container would have no misplaced child and pass, so it is ruled out first.
    QVERIFY(!children.isEmpty());
    // The helper answers with a text about the first child it objects to, which becomes the
    // failure message; an empty text means that it found none.
    const QString misplaced = layoutplaces::firstMisplacedChild(container);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
}

// Looks at the window as the tool starts it, with no link. It runs after the typing test on the
// same fixture, so it also depends on that test having put its boxes back.
void TestParameterPages::startStates()
{
    Controls &c = m_fixture->controls();
    // Three stars here, against the single star of the value labels below: this label has its own
    // starting text.
    QCOMPARE(c.caption(QStringLiteral("BMC响应设定模式命令的标签")), QStringLiteral("***"));
    QCOMPARE(c.caption(QStringLiteral("设置提示信息标签")),
             QStringLiteral("保存设定后，请务必多次重新读取各个参数，仔细核对是否正确！"));
    for (const char *name : {"参数标定界面实时电流值标签", "参数标定界面实时总电压值标签", "总电流量程显示标签",
                             "电流传感器零位显示标签", "总电压量程显示标签", "额定kWh显示标签",
                             "直流充电口电流量程显示标签", "独立的直流充电口电流检测标定界面_实时电流值显示标签",
                             "直流充电口电流传感器零位显示标签", "复位充电故障状态显示标签"})
        QVERIFY2(c.caption(text(name)) == QStringLiteral("*"), name);

    // The answer box of the command debug group is read-only and starts with "*".
    auto *answer = qobject_cast<QLineEdit *>(find(QStringLiteral("调试命令接收编辑框")));
    QVERIFY(answer);
    // Read-only and not disabled; this box belongs to the answers, which is why it is missing from
    // the table of edit boxes that take input.
    QVERIFY(answer->isReadOnly());
    QCOMPARE(answer->text(), QStringLiteral("*"));

    // The divider starts at 0, 800 and 10 kΩ, the built-in resistors locked.
    QCOMPARE(c.text(QStringLiteral("扩展电阻编辑框")), QStringLiteral("0"));
    QCOMPARE(c.text(QStringLiteral("内置电阻RA编辑框")), QStringLiteral("800"));
    QCOMPARE(c.text(QStringLiteral("内置电阻RB编辑框")), QStringLiteral("10"));
    // The extension resistor can be edited from the start. The two built-in ones are in the list
    // of locked controls below, with the box for changing them unticked.
    QVERIFY(c.isEnabled(QStringLiteral("扩展电阻编辑框")));
    QVERIFY(!c.isChecked(QStringLiteral("修改内置分压电阻选择框")));
    QVERIFY(!c.isChecked(QStringLiteral("指定BIC地址选择框")));

    // Without a factory marker file the factory buttons stay hidden.
    QVERIFY(!c.isVisible(QStringLiteral("打开出厂标定功能按钮")));
    QVERIFY(!c.isVisible(QStringLiteral("BIC校准按钮")));

    // In the row of the BIC detection period only the Read and Save buttons are locked. Its edit
    // box is in the list of enabled controls further down, so locking the whole row would fail
    // there.
    for (const char *name :
         {"磷酸铁锂按钮", "钛酸锂按钮", "三元按钮", "聚合物按钮", "超级电容按钮", "钠离子按钮", "读BIC检测周期按钮",
          "保存BIC检测周期按钮", "读BIC断线故障压差按钮", "保存BIC断线故障压差按钮", "读BIC断线预警压差按钮",
          "保存BIC断线预警压差按钮", "内置电阻RA编辑框", "内置电阻RB编辑框"})
        QVERIFY2(!c.isEnabled(text(name)), name);
    // Their neighbours are ready.
    for (const char *name : {"发送进入设定模式的按钮", "读安装BIC数量按钮", "保存安装BIC数量按钮",
                             "BIC检测周期设定编辑框", "读BIC单体数量按钮", "保存BIC温感数量按钮", "调试指令发送按钮"})
        QVERIFY2(c.isEnabled(text(name)), name);

    // The GB/T page's own tab control, and its fixed notice.
    auto *tabs = window()->findChild<QTabWidget *>(QStringLiteral("国标充电设置项目选择夹"));
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 3);
    const QStringList titles = {QStringLiteral("基础设置"), QStringLiteral("运行信息"), QStringLiteral("重要声明")};
    const QStringList pages = {QStringLiteral("基础设置页"), QStringLiteral("国标运行信息页"),
                               QStringLiteral("重要声明页")};
    for (int i = 0; i < 3; ++i) {
        // The control layer counts pages from 1 and QTabWidget from 0, hence i + 1 here and i on
        // the next line.
        QCOMPARE(c.pageTitle(QStringLiteral("国标充电设置项目选择夹"), i + 1), titles[i]);
        QCOMPARE(tabs->widget(i)->objectName(), pages[i]);
    }
    auto *notice = qobject_cast<QPlainTextEdit *>(find(QStringLiteral("编辑框2")));
    QVERIFY(notice);
    QVERIFY(notice->isReadOnly());
    const QStringList lines = notice->toPlainText().split(QLatin1Char('\n'));
    // Six lines, although the numbering in the text goes from 1 on the first to 4 on the last, so
    // some lines carry no number of their own.
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines.first(), QStringLiteral("1、必须先设置其它的全部参数，然后再设置本页参数"));
    QVERIFY(lines.last().startsWith(QStringLiteral("4、请注意")));
    // The colours are read from the palette, so they have to be set there; a colour given by other
    // means, such as painting, would not show in this check.
    QCOMPARE(notice->palette().color(QPalette::Base), QColor(58, 58, 58));
    QCOMPARE(notice->palette().color(QPalette::Text), QColor(255, 255, 255));
}

void TestParameterPages::noTwoObjectsShareAName()
{
    // The control layer addresses controls by name: a second control of the same name
    // would make one of them unreachable. Qt's own helpers (qt_..., the scroll buttons
    // of a tab bar) are not controls.
    QHash<QString, int> seen;
    // Goes through objects of any class and depth, the timer included, and not just through
    // widgets.
    for (const QObject *o : window()->findChildren<QObject *>()) {
        const QString name = o->objectName();
        // The tab bar's scroll buttons are known by their parent, since their names do not start
        // with qt_.
        const bool qtOwn = name.startsWith(QLatin1String("qt_")) || (o->parent() && o->parent()->inherits("QTabBar"));
        if (!name.isEmpty() && !qtOwn)
            ++seen[name];
    }
    // The names are collected before the check, so one failure lists the doubled ones together
    // instead of stopping at the first.
    QStringList twice;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it)
        if (it.value() > 1)
            twice << it.key();
    // Past this point a counted name occurs exactly once, so the comparison with 1 in the loop
    // below fails only for a row that was not built, whose count is 0. Rows with an empty name are
    // passed over there.
    QVERIFY2(twice.isEmpty(), qPrintable(twice.join(QLatin1Char(' '))));

    // Every named row of the parameter pages was built.
    for (const ControlSpec &row : layout::parameterPageRows())
        if (*row.name)
            QVERIFY2(seen.value(text(row.name)) == 1, row.name);
}

// Each parameter's row stands on the page its record names, its parts on one line.
void TestParameterPages::parameterRecordsDescribeTheirRows()
{
    // Ties the records, which the parameter file works from, to the real pages: a control renamed
    // on one side only is found here.
    for (const params::ParameterRecord &record : params::parameterRecords()) {
        const QString id = QString::fromLatin1(record.id);
        auto *name = qobject_cast<QLabel *>(find(text(record.nameLabel)));
        QVERIFY2(name, record.id);
        QWidget *page = find(text(record.page));
        // Any depth will do, because the row may stand in a group box on the page and not on the
        // page itself.
        QVERIFY2(page && page->isAncestorOf(name), record.id);
        // No part is skipped here, unlike in parameterRowStandsInOrder(): a record has to name a
        // display, a Read button, an input and a Save button, all with the name label's parent and
        // y position.
        for (const char *part : {record.label, record.readButton, record.input, record.saveButton}) {
            QWidget *w = find(text(part));
            QVERIFY2(w && w->parentWidget() == name->parentWidget() && w->y() == name->y(), qPrintable(id));
        }
    }
}

QTEST_MAIN(TestParameterPages)
#include "tst_parameterpages.moc"
