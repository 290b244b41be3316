// The secondary windows open at their own places where those lie on the screen, and
// are moved (and shrunk when larger) into the screen's available area where they do
// not. Run by CTest on a desktop-sized screen and on a 1280x720 one.
#include "app/tool.h"
#include "support/toolfixture.h"
#include "ui/debugwindow.h"
#include "ui/errorprompt.h"
#include "ui/layout/mainwindow.h"
#include "ui/screenfit.h"
#include "ui/secondarywindow.h"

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
    void debugWindowBelowTheMainWindowOrOnTheScreen();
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

// Its place is right below the main window, which goes to the top of the screen.
void TestWindowPlacement::debugWindowBelowTheMainWindowOrOnTheScreen()
{
    ToolFixture f;
    MainWindow &main = f.tool().mainWindow();
    main.move(40, 200);
    f.openDebugWindow();
    DebugWindow *window = f.tool().debugLog().window();
    QVERIFY(window);
    const QRect main_ = main.frameGeometry();
    const QRect specified(QPoint(main_.left(), main_.bottom() + 1), window->frameGeometry().size());
    const QRect frame = window->frameGeometry();
    QCOMPARE(frame, fittedInto(specified, available()));
    QVERIFY(available().contains(frame));
    if (available().contains(specified))
        QCOMPARE(frame.topLeft(), specified.topLeft());
    else
        QVERIFY(frame.top() < specified.top());
}

void TestWindowPlacement::centredWindowsOnTheScreen()
{
    ToolFixture f;
    MainWindow &main = f.tool().mainWindow();
    // Near the bottom right corner, so that a centred window would reach past it
    // on the small screen.
    main.move(available().right() - 700, available().bottom() - 300);
    const QRect frame = main.frameGeometry();
    const auto centred = [&](QSize size) {
        return QRect(
            QPoint(frame.x() + (main.width() - size.width()) / 2, frame.y() + (main.height() - size.height()) / 2),
            size);
    };

    SecondaryWindow *factory = f.tool().openFactoryCalibrationWindow();
    QCOMPARE(factory->frameGeometry(), fittedInto(centred(factory->frameGeometry().size()), available()));
    QVERIFY(available().contains(factory->frameGeometry()));

    f.tool().errorPromptHost().open();
    QWidget *prompt = f.tool().errorPrompt();
    QVERIFY(prompt);
    QVERIFY(available().contains(prompt->frameGeometry()));
}

QTEST_MAIN(TestWindowPlacement)
#include "tst_windowplacement.moc"
