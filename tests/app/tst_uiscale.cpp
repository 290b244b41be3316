// The layout's scale: the choice that fits the screen, and the tool config's key.
#include "app/tool.h"
#include "app/toolconfig.h"
#include "app/uiscale.h"
#include "support/toolfixture.h"

#include <QComboBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace bms;

class TestUiScale : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void largestFittingChoice_data();
    void largestFittingChoice();
    void configKeyTakesOnlyTheChoices_data();
    void configKeyTakesOnlyTheChoices();
    void choiceShowsWithTheAboutPageAndIsKept();
    void choiceShowsTheScaleRunning();
    // Qt Test calls this after every test function and data row, also after a failed one. The
    // variable belongs to the whole process, so a value left behind would change the scale that
    // later tests see.
    void cleanup() { qunsetenv("QT_SCALE_FACTOR"); }
};

void TestUiScale::largestFittingChoice_data()
{
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<int>("taken");
    const QSize needed = uiscale::mainWindowWithFrame; // 1040 x 608
    QTest::newRow("200 % on a 4K screen") << 200 << QSize(3840, 2100) << 200;
    // At 200 % the window needs 2080 x 1216, too much for 1600 x 1000; at 150 % it needs 1560 x
    // 912, which fits.
    QTest::newRow("200 % on 1600x1000 falls to 150 %") << 200 << QSize(1600, 1000) << 150;
    QTest::newRow("150 % on 1600x1000") << 150 << QSize(1600, 1000) << 150;
    QTest::newRow("never above the wanted") << 125 << QSize(3840, 2100) << 125;
    // The limit is inclusive: 2080 x 1216 is just enough for 200 %.
    QTest::newRow("exactly fitting") << 200 << needed * 2 << 200;
    // 2079 pixels of width where 2080 are needed; the height still fits, so one short dimension is
    // enough to drop to the next choice.
    QTest::newRow("one pixel short") << 200 << QSize(2 * needed.width() - 1, 2 * needed.height()) << 150;
    // Even 100 % needs 1040 x 608 here, so 100 is the floor and not a promise that the window
    // fits.
    QTest::newRow("too small for any: 100 %") << 200 << QSize(800, 600) << 100;
    QTest::newRow("100 % wanted") << 100 << QSize(3840, 2100) << 100;
}

void TestUiScale::largestFittingChoice()
{
    QFETCH(int, wanted);
    QFETCH(QSize, available);
    QFETCH(int, taken);
    QCOMPARE(uiscale::fittingScale(wanted, available, uiscale::mainWindowWithFrame), taken);
}

void TestUiScale::configKeyTakesOnlyTheChoices_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("scale");
    QTest::newRow("150") << QStringLiteral("150") << 150;
    QTest::newRow("200") << QStringLiteral("200") << 200;
    QTest::newRow("not a choice") << QStringLiteral("130") << 100;
    QTest::newRow("not a number") << QStringLiteral("big") << 100;
    // A null string, which the test function takes as "write no key at all".
    QTest::newRow("missing") << QString() << 100;
}

void TestUiScale::configKeyTakesOnlyTheChoices()
{
    QFETCH(QString, value);
    QFETCH(int, scale);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bms-tool.ini"));
    // The inner scope matters: QSettings writes its changes out when it is destroyed, so the file
    // is complete before load() reads it. With a null value no file is made.
    if (!value.isNull()) {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("ui/scale"), value);
    }
    QCOMPARE(ToolConfig::load(path).uiScale, scale);
}

// The about page's box fills the page; the choice stands below the tab control while
// that page is shown, starts at the config's scale and keeps a new one there.
void TestUiScale::choiceShowsWithTheAboutPageAndIsKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bms-tool.ini"));
    QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("ui/scale"), 150);
    // As the start leaves it when the screen takes 150 %.
    qputenv("QT_SCALE_FACTOR", "1.5");
    // Built after the variable is set, because the box shows the scale in effect and not just the
    // config's number.
    ToolFixture f(ToolConfig::load(path));
    const QString combo = QStringLiteral("界面缩放选择框");
    // Index 2 is 150 %; the entry after it is 200 %, which the Down key reaches below.
    QCOMPARE(f.controls().selectedIndex(combo), 2);
    QVERIFY(!f.controls().isVisible(combo));
    f.controls().setCurrentPage(QStringLiteral("总选择夹"), 3);
    QVERIFY(f.controls().isVisible(combo));
    QVERIFY(f.controls().isVisible(QStringLiteral("界面缩放说明标签")));

    auto *box = qobject_cast<QComboBox *>(f.controls().widget(combo));
    box->setFocus();
    // A real key press takes the path of a user's choice, and the new scale must be in the file
    // right after it, with no separate save.
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->currentText(), QStringLiteral("200 %"));
    QCOMPARE(QSettings(path, QSettings::IniFormat).value(QStringLiteral("ui/scale")).toInt(), 200);
    QCOMPARE(ToolConfig::load(path).uiScale, 200);

    f.controls().setCurrentPage(QStringLiteral("总选择夹"), 0);
    QVERIFY(!f.controls().isVisible(combo));
}

// `--scale 150` over a config of 100 %, or a config of 150 % on a screen too small
// for it: the box shows the scale the tool runs at.
void TestUiScale::choiceShowsTheScaleRunning()
{
    qputenv("QT_SCALE_FACTOR", "1.5");
    QCOMPARE(uiscale::inEffect(), 150);
    {
        ToolFixture f;
        auto *box = qobject_cast<QComboBox *>(f.controls().widget(QStringLiteral("界面缩放选择框")));
        QCOMPARE(box->currentText(), QStringLiteral("150 %"));
    }
    qunsetenv("QT_SCALE_FACTOR");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bms-tool.ini"));
    QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("ui/scale"), 200);
    // The config asks for 200 %, but with the variable unset the tool runs at 100 %, and that is
    // what the box has to show.
    ToolFixture f(ToolConfig::load(path));
    auto *box = qobject_cast<QComboBox *>(f.controls().widget(QStringLiteral("界面缩放选择框")));
    QCOMPARE(box->currentText(), QStringLiteral("100 %"));
}

QTEST_MAIN(TestUiScale)
#include "tst_uiscale.moc"
