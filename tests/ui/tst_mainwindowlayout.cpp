/*
 * Holds the finished main window against tables of what it has to look like before any link is
 * opened: controls and their classes, page titles, places, captions, colours and the input that
 * edit boxes accept. One fixture with all pages built is made before the first test and shared by
 * all of them, so a test sees what earlier ones left behind. Most checks are pairs, a table keyed
 * by control name and a test that looks the control up and compares it.
 */
#include "app/tool.h"
#include "support/layoutplaces.h"
#include "support/toolfixture.h"
#include "ui/controls/controls.h"
#include "ui/layout/mainwindow.h"
#include "ui/widgets/lamp.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

#include <memory>

using namespace bms;

namespace {

// Chinese, so that the captions the language switch writes are the form texts.
const QByteArray chineseSettings = ",8000,,100000000,1,0,0,0,";

const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
const QColor silver(192, 192, 192);

} // namespace

using namespace layoutplaces;

// Qt Test calls initTestCase() before the first test and cleanupTestCase() after the last. The
// slots between them run in declaration order on the same window.
class TestMainWindowLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    // Has to stay the first test in this list, since later ones lay out the pages and may change
    // which one is in front.
    void everyTabControlStartsOnItsFirstPage();
    void controlExistsOnceWithItsKind_data();
    void controlExistsOnceWithItsKind();
    void pageTitlesInOrder_data();
    void pageTitlesInOrder();
    void placesGivenByTheLayout_data();
    void placesGivenByTheLayout();
    void cellPanelContentsAtTheirWindowPlaces_data();
    void cellPanelContentsAtTheirWindowPlaces();
    void controlsStayApartInsideTheirParent_data();
    void controlsStayApartInsideTheirParent();
    void startCaptions_data();
    void startCaptions();
    void startColours_data();
    void startColours();
    void cellNavigationStartsLocked();
    void aboutBoxIsReadOnlyWhiteOnGrey();
    void editBoxesTakeTheirKindOfInput_data();
    void editBoxesTakeTheirKindOfInput();

private:
    // Searches the widget tree at any depth without going through the control layer, and returns
    // null if there is no such widget, so the caller has to check.
    QWidget *find(const char *name) const
    {
        return m_fixture->mainWindow().findChild<QWidget *>(QString::fromUtf8(name));
    }

    // Empty until initTestCase() fills it. The tests use it without a null check and so cannot run
    // without that step.
    std::unique_ptr<ToolFixture> m_fixture;
};

void TestMainWindowLayout::initTestCase()
{
    // The settings line selects Chinese. Without it the window starts in English and the captions
    // expected below would not match.
    m_fixture = std::make_unique<ToolFixture>(ToolConfig::defaults(), chineseSettings);
    // The checks walk the window's widgets: every page built.
    m_fixture->controls().buildAll();
}

void TestMainWindowLayout::cleanupTestCase()
{
    m_fixture.reset();
}

void TestMainWindowLayout::everyTabControlStartsOnItsFirstPage()
{
    // Runs before any test brings other pages to the front.
    const auto tabs = m_fixture->mainWindow().findChildren<QTabWidget *>();
    // The three inner tab controls and the outer one make four. The lower limit also keeps the
    // loop from passing on an empty list.
    QVERIFY(tabs.size() >= 4);
    for (const QTabWidget *t : tabs)
        QVERIFY2(t->currentIndex() == 0, qPrintable(t->objectName()));
}

void TestMainWindowLayout::controlExistsOnceWithItsKind_data()
{
    QTest::addColumn<QString>("name");
    // The class name as Qt's meta-object gives it, which includes the namespace: bms::Lamp, not
    // Lamp.
    QTest::addColumn<QByteArray>("kind");
    // The control's name serves as the row's tag as well, so a failure report names the control
    // directly.
    const auto row = [](const char *name, const char *kind) {
        QTest::newRow(name) << QString::fromUtf8(name) << QByteArray(kind);
    };
    // Tab controls and pages.
    row("运行信息选择夹", "QTabWidget");
    row("数据查询分页选择夹", "QTabWidget");
    row("参数标定选择夹", "QTabWidget");
    // Run Info.
    row("充放电预计时间标签", "QLabel");
    row("预计电量标记标签", "QLabel");
    row("电量标签", "QLabel");
    row("最低BIC温度标记标签", "QLabel");
    row("最低BIC温度显示标签", "QLabel");
    row("最大放电功率标签", "QLabel");
    row("运行信息指示灯", "bms::Lamp");
    row("电量进度条", "QProgressBar");
    row("外形框1", "bms::Lamp");
    row("标签82", "QLabel");
    // A label in spite of its name: it carries a caption, which startCaptions_data() expects to be
    // OFF, and has a text colour of its own.
    row("分压继电器指示灯", "QLabel");
    row("低压供电12V值标记标签", "QLabel");
    row("低压供电12V值显示标签", "QLabel");
    row("故障信息显示标签1", "QLabel");
    row("故障信息显示标签10", "QLabel");
    row("故障信息显示标签2", "QLabel");
    row("故障信息显示标签3", "QLabel");
    row("BIC通信故障指示灯", "bms::Lamp");
    row("触点预警指示灯", "bms::Lamp");
    row("其他预警指示灯", "bms::Lamp");
    // Append info.
    row("分组框3", "QGroupBox");
    row("最低温度点位置显示标签", "QLabel");
    row("读最高最低电压温度所在位置按钮", "QPushButton");
    row("读最高最低BIC温度位置按钮", "QPushButton");
    row("BMC主机版本标题", "QLabel");
    row("BMC主机版本显示", "QLabel");
    row("读BMC主机版本按钮", "QPushButton");
    row("分组框4", "QGroupBox");
    row("剩余电量标记标签", "QLabel");
    row("剩余电量显示标签", "QLabel");
    row("读剩余KWH按钮", "QPushButton");
    // Control.
    row("重新尝试启动确认码提示标签", "QLabel");
    row("重新尝试启动确认码编辑框", "QLineEdit");
    row("重新尝试启动回应显示标签", "QLabel");
    row("重新尝试启动按钮", "QPushButton");
    row("最小充电电流显示标签3", "QLabel");
    row("修改最大充电电流编辑框2", "QLineEdit");
    row("修改最小充电电流编辑框2", "QLineEdit");
    // Remote password.
    row("新密码标签", "QLabel");
    row("新密码编辑框", "QLineEdit");
    row("重复输入密码标签", "QLabel");
    row("重复输入密码编辑框", "QLineEdit");
    row("修改密码状态标签", "QLabel");
    row("修改密码按钮", "QPushButton");
    row("恢复默认密码提示标签", "QLabel");
    // Cell panel.
    row("分组框1", "QGroupBox");
    row("读取单体信息选择框", "QCheckBox");
    row("系统安装BIC数量标记标签2", "QLabel");
    row("监视界面的安装BIC数量显示标签", "QLabel");
    row("上一个BIC按钮", "QPushButton");
    row("下一个BIC按钮", "QPushButton");
    row("计划读取的BIC编号标签", "QLabel");
    row("实时返回的BIC编号标签", "QLabel");
    row("实时返回的BIC电路温度标签", "QLabel");
    row("温度值标记标签", "QLabel");
    row("电压编号标签16", "QLabel");
    row("单体16电压标签", "QLabel");
    row("单体1平衡标签", "QLabel");
    row("温度编号标签8", "QLabel");
    row("电量标签69", "QLabel");
    row("温度8标签", "QLabel");
    row("电量标签86", "QLabel");
    row("均衡详情指示灯", "bms::Lamp");
    // Data record.
    row("分组框5", "QGroupBox");
    row("分组框6", "QGroupBox");
    row("分组框11", "QGroupBox");
    row("本次运行时间标题", "QLabel");
    row("本次运行时间显示", "QLabel");
    row("读本次运行时间按钮", "QPushButton");
    row("清时间小计2确认码编辑框", "QLineEdit");
    row("清时间小计2按钮", "QPushButton");
    row("充电电量小计2标题", "QLabel");
    row("读充电电量小计1按钮", "QPushButton");
    row("清充电电量小计1确认码编辑框", "QLineEdit");
    row("总累计放电电量显示", "QLabel");
    row("读放电电量小计2按钮", "QPushButton");
    row("清放电电量小计2确认码编辑框", "QLineEdit");
    row("清放电电量小计2按钮", "QPushButton");
    // About.
    row("关于本软件说明信息编辑框", "QPlainTextEdit");
}

// Looks the name up twice, in the widget tree and through the control layer, so that a control
// present in the window but unknown to the layer is noticed.
void TestMainWindowLayout::controlExistsOnceWithItsKind()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, kind);
    // The control layer addresses controls by name: a second control of the same
    // name would make one of them unreachable.
    const auto found = m_fixture->mainWindow().findChildren<QWidget *>(name);
    QCOMPARE(found.size(), 1);
    // inherits() also accepts a class derived from the one named. On failure the message gives the
    // actual class.
    QVERIFY2(found.first()->inherits(kind.constData()), found.first()->metaObject()->className());
    QVERIFY(m_fixture->controls().exists(name));
}

// Titles and page names are separate lists because the title is what the user reads, while the
// name is what the code looks up.
void TestMainWindowLayout::pageTitlesInOrder_data()
{
    QTest::addColumn<QString>("tabControl");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QStringList>("pageNames");
    const auto list = [](std::initializer_list<const char *> texts) {
        QStringList l;
        for (const char *t : texts)
            l << QString::fromUtf8(t);
        return l;
    };
    QTest::newRow("总选择夹") << QStringLiteral("总选择夹") << list({"运行监视", "数据查询", "参数标定", "关于本软件"})
                              << list({"运行监视页", "数据查询页", "参数标定页", "关于本软件页"});
    QTest::newRow("运行信息选择夹")
        << QStringLiteral("运行信息选择夹") << list({"运行信息", "附加信息", "控制", "远程密码"})
        << list({"运行信息页", "附加信息页", "控制页", "远程密码页"});
    QTest::newRow("数据查询分页选择夹")
        << QStringLiteral("数据查询分页选择夹") << list({"数据记录"}) << list({"数据记录页"});
    // Usually the page name is the title with 页 added. The last page differs: its title has a
    // slash, GB/T, and its name has none.
    QTest::newRow("参数标定选择夹")
        << QStringLiteral("参数标定选择夹")
        << list({"允许设定", "单体电压", "温度", "BIC", "功率表", "整组设置", "特性", "信号", "GB/T直流充电"})
        << list({"允许设定页", "单体电压页", "温度页", "BIC页", "功率表页", "整组设置页", "特性页", "信号页",
                 "GBT直流充电页"});
}

// Collects the shown titles and names over the tab control's own page count and compares whole
// lists, so a missing, extra or swapped page fails alike.
void TestMainWindowLayout::pageTitlesInOrder()
{
    QFETCH(QString, tabControl);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, pageNames);
    auto *tabs = m_fixture->mainWindow().findChild<QTabWidget *>(tabControl);
    QVERIFY(tabs);
    QStringList shownTitles, shownNames;
    for (int i = 0; i < tabs->count(); ++i) {
        // The control layer counts pages from 1 and QTabWidget from 0, so index 0 here is page 1
        // there.
        shownTitles << m_fixture->controls().pageTitle(tabControl, i + 1);
        shownNames << tabs->widget(i)->objectName();
    }
    QCOMPARE(shownTitles, titles);
    QCOMPARE(shownNames, pageNames);
}

// The rectangle is only a carrier for four numbers, some of which may be marked as not fixed. The
// y value has no such mark and is compared in every row.
void TestMainWindowLayout::placesGivenByTheLayout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // An x of -1, a width or height of 0: not fixed by the layout.
    const auto row = [](const char *name, int x, int y, int w, int h) {
        QTest::newRow(name) << QString::fromUtf8(name) << QRect(x, y, w, h);
    };
    row("运行信息选择夹", 3, 30, 477, 488);
    row("参数标定选择夹", 5, 30, 811, 456);
    row("关于本软件说明信息编辑框", 8, 38, 808, 472);
    row("充放电预计时间标签", 8, 33, 461, 24);
    // A height of 0: x 239, y 398 and width 48 are compared, the height is left open.
    row("最低BIC温度显示标签", 239, 398, 48, 0);
    row("最大放电功率标签", 341, 314, 128, 0);
    row("运行信息指示灯", 224, 62, 12, 360);
    row("电量进度条", 381, 80, 56, 96);
    row("外形框1", 399, 70, 20, 10);
    row("标签82", 357, 202, 0, 0);
    row("分压继电器指示灯", 381, 229, 56, 24);
    row("低压供电12V值显示标签", 368, 386, 0, 0);
    row("故障信息显示标签2", 8, 445, 0, 0);
    row("故障信息显示标签10", 333, 427, 0, 0);
    row("绝缘故障指示灯", 274, 447, 20, 12);
    row("其他预警指示灯", 432, 466, 20, 12);
    row("分组框3", 5, 32, 456, 328);
    row("读最高最低BIC温度位置按钮", 419, 162, 24, 24);
    row("BMC主机版本显示", 192, 264, 124, 0);
    row("分组框4", 13, 392, 392, 88);
    // An x of -1 together with a height of 0: just y 32 and width 43 are checked.
    row("重新尝试启动确认码编辑框", -1, 32, 43, 0);
    row("新密码编辑框", 189, 48, 144, 25);
    row("修改密码按钮", 189, 120, 96, 25);
    row("恢复默认密码提示标签", 21, 168, 360, 56);
    row("分组框5", 11, 36, 792, 120);
    row("分组框6", 11, 183, 792, 101);
    row("分组框11", 10, 312, 793, 100);
    row("清充电电量小计2确认码编辑框", 673, 66, 54, 0);
    row("清放电电量小计1按钮", 733, 44, 50, 0);
}

void TestMainWindowLayout::placesGivenByTheLayout()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    // Has to come before any place is read: Qt does not settle the geometry of a page that has
    // never been in front, so its controls could still report provisional places.
    layOutEveryPage(m_fixture->mainWindow().findChild<QTabWidget *>(QStringLiteral("总选择夹")));
    QWidget *w = m_fixture->controls().widget(name);
    QVERIFY(w);
    const QRect shown = layoutPlace(w);
    // Each open value is skipped on its own, so one row can fix a width and leave the height free.
    if (place.x() >= 0)
        QCOMPARE(shown.x(), place.x());
    QCOMPARE(shown.y(), place.y());
    if (place.width())
        QCOMPARE(shown.width(), place.width());
    if (place.height())
        QCOMPARE(shown.height(), place.height());
}

void TestMainWindowLayout::cellPanelContentsAtTheirWindowPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    // The panel stands at 482,25 in the main tab control (itself at 192,2), where the
    // tab bar hides its top line; its contents keep the window places all the same.
    const auto row = [](const char *name, int x, int y, int w, int h) {
        // Adds the tab control's and the panel's offsets to the place inside the panel. The first
        // row, 8,15, becomes x = 192 + 482 + 8 = 682 and y = 2 + 25 + 15 = 42 in the window.
        QTest::newRow(name) << QString::fromUtf8(name) << QRect(192 + 482 + x, 2 + 25 + y, w, h);
    };
    row("读取单体信息选择框", 8, 15, 116, 20);
    row("上一个BIC按钮", 108, 44, 16, 20);
    row("单体9电压标签", 67, 305, 65, 20);
    row("电压编号标签16", 22, 466, 30, 20);
    row("电量标签69", 227, 466, 30, 20);
    row("电量标签79", 274, 305, 35, 20);
    row("均衡详情指示灯", 144, 122, 10, 365);
}

// Works in window coordinates, unlike placesGivenByTheLayout(), and compares the full rectangle,
// since these rows leave no value open.
void TestMainWindowLayout::cellPanelContentsAtTheirWindowPlaces()
{
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QWidget *window = &m_fixture->mainWindow();
    layOutEveryPage(window->findChild<QTabWidget *>(QStringLiteral("总选择夹")));
    QWidget *w = m_fixture->controls().widget(name);
    QVERIFY(w);
    // mapTo() adds up the offsets of all parents between the control and the window, so the
    // nesting of panel and tab control does not matter.
    QCOMPARE(QRect(w->mapTo(window, QPoint(0, 0)), w->size()), place);
}

// Takes containers instead of single controls. Pages and the group boxes inside them have rows of
// their own, because a row looks at one level only.
void TestMainWindowLayout::controlsStayApartInsideTheirParent_data()
{
    QTest::addColumn<QString>("parent");
    for (const char *name : {"运行监视页", "运行信息页", "附加信息页", "分组框3", "分组框4", "控制页", "远程密码页",
                             "分组框1", "数据记录页", "分组框5", "分组框6", "分组框11", "关于本软件页"})
        QTest::newRow(name) << QString::fromUtf8(name);
}

void TestMainWindowLayout::controlsStayApartInsideTheirParent()
{
    QFETCH(QString, parent);
    layOutEveryPage(m_fixture->mainWindow().findChild<QTabWidget *>(QStringLiteral("总选择夹")));
    QWidget *container = m_fixture->controls().widget(parent);
    QVERIFY(container);
    // Direct children only: controls deeper down are placed relative to another parent and would
    // be compared in the wrong coordinates.
    const auto children = container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // A container without children would have nothing misplaced and pass without having tested
    // anything.
    QVERIFY(!children.isEmpty());
    // The result is the text for the failure report; an empty one means that no child is
    // misplaced.
    const QString misplaced = layoutplaces::firstMisplacedChild(container);
    QVERIFY2(misplaced.isEmpty(), qPrintable(misplaced));
}

// The expected texts are those of a window that has received no data, with Chinese chosen in the
// settings.
void TestMainWindowLayout::startCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    const auto row = [](const char *name, const char *caption) {
        QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(caption);
    };
    // Display labels show "*" until their first value.
    // clang-format off
    for (const char *name :
         {"电量标签", "功率标签", "电流标签", "总电压标签", "最高单体电压标签", "最低单体电压标签",
          "最高单体温度标签", "最低单体温度标签", "充电控制标签", "最大充电功率标签", "放电控制标签",
          "最大放电功率标签", "管理器主机温度标签", "最高BIC温度显示标签", "最低BIC温度显示标签",
          "低压供电12V值显示标签", "最高单体电压位置显示标签", "最低温度的BIC电路板显示标签",
          "BMC主机版本显示", "剩余电量显示标签", "重新尝试启动回应显示标签", "最小充电电流显示标签1",
          "最大充电电流显示标签2", "修改密码状态标签", "监视界面的安装BIC数量显示标签", "计划读取的BIC编号标签",
          "实时返回的BIC编号标签", "实时返回的BIC电路温度标签", "单体1电压标签", "单体16平衡标签",
          "温度8标签", "电量标签62", "电量标签86", "本次运行时间显示", "运行时间小计2显示",
          "总累计充电电量显示", "放电电量小计2显示"})
        // clang-format on
        row(name, "*");
    // The two counters are the exception among the display labels: they start from a real 0 and
    // not from the star.
    row("发送计数标签", "0");
    row("接收计数标签", "0");
    row("分压继电器指示灯", "OFF");
    row("电压编号标签1", "1");
    row("电压编号标签16", "16");
    row("温度编号标签8", "8");
    // These short fault captions are in Latin letters even with Chinese chosen.
    row("故障信息显示标签2", "FAU");
    row("故障信息显示标签3", "WAR");
    row("故障信息显示标签9", "INSUL");
    row("读最高最低电压温度所在位置按钮", "");
    // The caption follows the language, so this row and the two after it hold because of the
    // Chinese settings given in initTestCase().
    row("清时间小计1按钮", "清零");
    row("清放电电量小计1按钮", "清零");
    row("读总累计放电电量按钮", "读取");
}

void TestMainWindowLayout::startCaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    // Checked first, so that a missing control is reported as missing and not as a wrong caption.
    QVERIFY(m_fixture->controls().exists(name));
    QCOMPARE(m_fixture->controls().caption(name), caption);
}

void TestMainWindowLayout::startColours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("text"); // invalid: not fixed
    // Leaving out the third argument gives an invalid QColor, which the test takes as a text
    // colour that is not fixed.
    const auto row = [](const char *name, QColor background, QColor text = QColor()) {
        QTest::newRow(name) << QString::fromUtf8(name) << background << text;
    };
    for (const char *lamp : {"BIC通信故障指示灯", "参数故障指示灯", "其他故障指示灯", "BIC通信预警指示灯",
                             "绝缘预警指示灯", "其他预警指示灯"})
        row(lamp, white);
    row("运行信息指示灯", silver);
    row("均衡详情指示灯", silver);
    // The one row that fixes the text colour too: white on black, since the default dark text
    // could not be read there.
    row("分压继电器指示灯", black, white);
    row("电压编号标签1", QColor(128, 224, 0));
    row("电压编号标签16", QColor(128, 224, 0));
    row("温度编号标签1", QColor(216, 216, 0));
    row("温度编号标签8", QColor(216, 216, 0));
    row("单体1电压标签", QColor(128, 255, 0));
    row("单体16平衡标签", QColor(128, 255, 0));
    row("温度1标签", QColor(255, 205, 155));
    row("温度8标签", QColor(255, 205, 155));
}

// Colours are read through the control layer, but the widget itself is needed as well, to tell
// lamps from labels and to see whether the background is painted.
void TestMainWindowLayout::startColours()
{
    QFETCH(QString, name);
    QFETCH(QColor, background);
    QFETCH(QColor, text);
    QWidget *w = m_fixture->controls().widget(name);
    QVERIFY(w);
    QCOMPARE(m_fixture->controls().background(name), background);
    // A label's background shows only when it fills it.
    if (!qobject_cast<Lamp *>(w))
        QVERIFY(w->autoFillBackground());
    // An invalid colour comes from a row that gave none, so nothing is compared for it.
    if (text.isValid())
        QCOMPARE(m_fixture->controls().textColour(name), text);
}

// Holds on a window whose link was never started: both step buttons and the check box are locked,
// and the box is not ticked.
void TestMainWindowLayout::cellNavigationStartsLocked()
{
    Controls &c = m_fixture->controls();
    QVERIFY(!c.isEnabled(QStringLiteral("上一个BIC按钮")));
    QVERIFY(!c.isEnabled(QStringLiteral("下一个BIC按钮")));
    QVERIFY(!c.isEnabled(QStringLiteral("读取单体信息选择框")));
    QVERIFY(!c.isChecked(QStringLiteral("读取单体信息选择框")));
    // Only the navigation waits; the panel's neighbours are ready.
    QVERIFY(c.isEnabled(QStringLiteral("修改密码按钮")));
    // Qt reports a control as disabled when any of its parents is. These two, on other pages, show
    // that the lock above is not a lock on the whole window.
    QVERIFY(c.isEnabled(QStringLiteral("读本次运行时间按钮")));
}

void TestMainWindowLayout::aboutBoxIsReadOnlyWhiteOnGrey()
{
    // The cast gives null both for a missing control and for one of another class, so the single
    // check below covers the two cases.
    auto *about = qobject_cast<QPlainTextEdit *>(find("关于本软件说明信息编辑框"));
    QVERIFY(about);
    QVERIFY(about->isReadOnly());
    // A text edit paints its area with the Base colour and its letters with Text; the Window
    // colour would say nothing about what is seen.
    QCOMPARE(about->palette().color(QPalette::Base), QColor(90, 90, 90));
    QCOMPARE(about->palette().color(QPalette::Text), white);
}

// All rows get the same keys and differ in what has to be left of them, which shows whether a box
// filters its input.
void TestMainWindowLayout::editBoxesTakeTheirKindOfInput_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("masked");
    // The test types this same text, so the two literals have to stay equal. A decimal box takes
    // the leading minus, 1 and 2, refuses the a, takes the point and the 5 and refuses the second
    // minus, which leaves -12.5.
    const QString typed = QStringLiteral("-12a.5-");
    QTest::newRow("restart code, decimal") << QStringLiteral("重新尝试启动确认码编辑框") << "-12.5" << false;
    QTest::newRow("limit row, decimal") << QStringLiteral("修改最小充电电流编辑框3") << "-12.5" << false;
    QTest::newRow("clear code, free text") << QStringLiteral("清时间小计1确认码编辑框") << typed << false;
    // Masking changes only what is drawn. text() still returns what was typed, so the whole text
    // is expected back.
    QTest::newRow("new password, masked") << QStringLiteral("新密码编辑框") << typed << true;
    QTest::newRow("repeat password, masked") << QStringLiteral("重复输入密码编辑框") << typed << true;
}

void TestMainWindowLayout::editBoxesTakeTheirKindOfInput()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);
    QFETCH(bool, masked);
    auto *edit = qobject_cast<QLineEdit *>(m_fixture->controls().widget(name));
    QVERIFY(edit);
    QVERIFY(!edit->isReadOnly());
    // alignment() is a set of flags, so the test picks out the horizontal centring and ignores the
    // vertical part.
    QVERIFY(edit->alignment() & Qt::AlignHCenter);
    // Typed as key input and not set with setText(), because QLineEdit applies its validator to
    // typing but not to text set by the program.
    m_fixture->type(name, QStringLiteral("-12a.5-"));
    QCOMPARE(m_fixture->controls().text(name), kept);
    QCOMPARE(edit->echoMode() == QLineEdit::Password, masked);
    // The window is shared by all rows and tests, so the box is emptied again. Otherwise typing
    // would add to the text left here.
    m_fixture->controls().setText(name, QString());
}

QTEST_MAIN(TestMainWindowLayout)
#include "tst_mainwindowlayout.moc"
