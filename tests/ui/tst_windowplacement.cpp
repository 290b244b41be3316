// The secondary windows open at their own places where those lie on the screen, and
// are moved (and shrunk when larger) into the screen's available area where they do
// not. Run by CTest on a desktop-sized screen and on a 1280x720 one.
#include "app/tool.h"
#include "support/toolfixture.h"
#include "ui/binders/statustick.h"
#include "ui/layout/mainwindow.h"
#include "ui/names/errorprompt.h"
#include "ui/names/factorycalibration.h"
#include "ui/windows/debugwindow.h"
#include "ui/windows/errorprompt.h"
#include "ui/windows/screenfit.h"
#include "ui/windows/secondarywindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

using namespace bms;

namespace {

QRect available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

} // namespace

class TestWindowPlacement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fitting_data();
    void fitting();
    void placesNearTheMainWindow_data();
    void placesNearTheMainWindow();
    void debugWindowBelowTheMainWindowOrClearOfTheConnectionColumn();
    void centredWindowsOnTheScreen();
};

void TestWindowPlacement::fitting_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("fitted");
    const QRect area(0, 0, 1280, 720);
    QTest::newRow("inside stays") << QRect(100, 100, 400, 300) << area << QRect(100, 100, 400, 300);
    QTest::newRow("touching the edges stays") << QRect(0, 0, 1280, 720) << area << QRect(0, 0, 1280, 720);
    QTest::newRow("below moves up") << QRect(0, 590, 1024, 500) << area << QRect(0, 220, 1024, 500);
    QTest::newRow("right and below") << QRect(1100, 600, 461, 328) << area << QRect(819, 392, 461, 328);
    QTest::newRow("left and above") << QRect(-50, -20, 380, 200) << area << QRect(0, 0, 380, 200);
    QTest::newRow("taller is shrunk") << QRect(10, 560, 1024, 1000) << area << QRect(10, 0, 1024, 720);
    QTest::newRow("area beside a panel")
        << QRect(0, 0, 400, 300) << QRect(60, 30, 1220, 690) << QRect(60, 30, 400, 300);
    QTest::newRow("no area leaves it") << QRect(5000, 5000, 10, 10) << QRect() << QRect(5000, 5000, 10, 10);
}

void TestWindowPlacement::fitting()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, area);
    QFETCH(QRect, fitted);
    QCOMPARE(fittedInto(frame, area), fitted);
}

void TestWindowPlacement::placesNearTheMainWindow_data()
{
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QRect>("placed");
    const QSize size(1024, 500);
    const QRect main(0, 0, 1024, 560);
    // The debug window is at least 620 x 240; the connection column ends at x 192.
    QTest::newRow("below where it fits") << main << QRect(0, 0, 1920, 1200) << QRect(0, 560, 1024, 500);
    QTest::newRow("below, shorter") << main << QRect(0, 0, 1920, 900) << QRect(0, 560, 1024, 340);
    QTest::newRow("beside on a wide low screen") << main << QRect(0, 0, 2560, 720) << QRect(1024, 0, 1024, 500);
    QTest::newRow("beside, narrower") << main << QRect(0, 0, 1700, 720) << QRect(1024, 0, 676, 500);
    QTest::newRow("left of it") << QRect(900, 0, 1024, 560) << QRect(0, 0, 1924, 720) << QRect(0, 0, 900, 500);
    // 1920 x 1080 at 150 %: nowhere free; over the tabs, as low as it can be.
    QTest::newRow("over the tabs at 150 %") << main << QRect(0, 0, 1280, 720) << QRect(192, 480, 1024, 240);
    QTest::newRow("over the tabs, narrower") << main << QRect(0, 0, 1100, 720) << QRect(192, 480, 908, 240);
    QTest::newRow("no room at all: on the screen") << main << QRect(0, 0, 800, 600) << QRect(0, 100, 800, 500);
}

void TestWindowPlacement::placesNearTheMainWindow()
{
    QFETCH(QRect, main);
    QFETCH(QRect, area);
    QFETCH(QRect, placed);
    QCOMPARE(placedNear(main, main.left(), QSize(1024, 500), QSize(620, 240), main.left() + 192, area), placed);
}

// Its place is right below the main window, which goes to the top of the screen; on a
// screen without room there, never over the connection column.
void TestWindowPlacement::debugWindowBelowTheMainWindowOrClearOfTheConnectionColumn()
{
    ToolFixture f;
    MainWindow &main = f.mainWindow();
    main.move(40, 200);
    f.openDebugWindow();
    DebugWindow *window = f.tool().debugLog().window();
    QVERIFY(window);
    const QRect main_ = main.frameGeometry();
    const QRect specified(QPoint(main_.left(), main_.bottom() + 1), window->frameGeometry().size());
    const QRect frame = window->frameGeometry();
    QVERIFY(available().contains(frame));
    if (available().contains(specified))
        QCOMPARE(frame.topLeft(), specified.topLeft());
    else
        QVERIFY(frame.top() < specified.top());
    QWidget *column = f.controls().widget(QStringLiteral("连接设置单选框"));
    const QRect columnOnScreen(column->mapToGlobal(QPoint(0, 0)), column->size());
    QVERIFY2(
        !frame.intersects(columnOnScreen),
        qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
    // Pressed again after it was moved away: back to the same place.
    window->move(frame.topLeft() + QPoint(0, -50));
    f.click(QStringLiteral("Debug按钮"));
    QCOMPARE(window->frameGeometry(), frame);
}

void TestWindowPlacement::centredWindowsOnTheScreen()
{
    ToolFixture f;
    MainWindow &main = f.mainWindow();
    // Near the bottom right corner, so that a centred window would reach past it
    // on the small screen.
    main.move(available().right() - 700, available().bottom() - 300);
    const QRect frame = main.frameGeometry();
    const auto centred = [&](QSize size) {
        return QRect(
            QPoint(frame.x() + (main.width() - size.width()) / 2, frame.y() + (main.height() - size.height()) / 2),
            size);
    };

    SecondaryWindow *factory = f.open(names::factorycalibration::window);
    QCOMPARE(factory->frameGeometry(), fittedInto(centred(factory->frameGeometry().size()), available()));
    QVERIFY(available().contains(factory->frameGeometry()));

    f.tool().alert().raise();
    f.tool().statusTick().statusRefreshTick();
    QWidget *prompt = f.window(names::errorprompt::window);
    QVERIFY(prompt);
    QVERIFY(available().contains(prompt->frameGeometry()));
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
