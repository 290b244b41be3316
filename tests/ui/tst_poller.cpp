#include "app/tool.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/binders/poller.h"
#include "ui/binders/statustick.h"
#include "ui/layout/mainwindow.h"
#include "ui/names/errorprompt.h"
#include "ui/windows/debugwindow.h"
#include "ui/windows/errorprompt.h"

#include <QLabel>
#include <QTest>

using namespace bms;

namespace {

const QString startStop = QStringLiteral("通信按钮");
const QString pollTimer = QStringLiteral("通信控制定时器");

void flushDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One status tick and what the event loop does before the next: a window closed
// by the tick is gone.
void statusTick(ToolFixture &f)
{
    f.tool().statusTick().statusRefreshTick();
    flushDeferredDeletes();
}

} // namespace

// Polling is checked by the lines on the wire and the periods the tool sets, one
// tick at a time: the test drives the ticks itself, so nothing depends on how fast
// the machine is.
class TestPoller : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void remoteNetworkSequence();
    void directNetworkHasNoHello();
    void sentLinesCountOncePerTick();
    void errorShowsForFiveTicksWithOneBeep();
    void errorPromptClosesThirtyTicksAfterTheLastError();
    void errorPromptFromARefusedInputReopensAndRestarts();
    void errorPromptSaysWhatWentWrong();
};

void TestPoller::remoteNetworkSequence()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("relay")}));
    ToolFixture f;
    f.useNetwork(sim.port(), 0);
    f.click(startStop);
    QCOMPARE(f.controls().timerPeriod(pollTimer), 300);
    f.holdPolling();

    // First tick: the hello and the BIC count question.
    f.pollOnce();
    QVERIFY(sim.waitForReceivedCount(2));
    QCOMPARE(sim.received().mid(0, 2), (QByteArrayList{"T,05F5E100,S1,", "T,05F5E100,S6,09A00100,FFFFFFFF,FFFFFFFF,"}));
    QCOMPARE(f.controls().timerPeriod(pollTimer), 1000);

    // The relay answers S2 and asks for the password: the login follows.
    QVERIFY(sim.waitForReceived("T,05F5E100,SC,01303030,30303030,30303030,"));
    QTRY_VERIFY_WITH_TIMEOUT(f.tool().session().relaySession().loginConfirmed, 10000);
    QVERIFY(!f.tool().session().relaySession().helloPending);

    // Until the count is known the question repeats, without the hello.
    if (!f.tool().bicNavigation().isCountKnown()) {
        const int before = sim.received().size();
        f.pollOnce();
        QVERIFY(sim.waitForReceivedCount(before + 1));
        QCOMPARE(sim.received().at(before), QByteArray("T,05F5E100,S6,09A00100,FFFFFFFF,FFFFFFFF,"));
    }
    QTRY_VERIFY_WITH_TIMEOUT(f.tool().bicNavigation().isCountKnown(), 10000);
    QCOMPARE(f.controls().caption(QStringLiteral("监视界面的安装BIC数量显示标签")), QStringLiteral("4"));

    // Then the type-5 poll, every 3000 ms once logged in.
    const int before = sim.received().size();
    f.pollOnce();
    QVERIFY(sim.waitForReceivedCount(before + 1));
    QCOMPARE(sim.received().at(before), QByteArray("T,05F5E100,S5,"));
    QCOMPARE(f.controls().timerPeriod(pollTimer), 3000);
}

void TestPoller::directNetworkHasNoHello()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    ToolFixture f;
    f.useNetwork(sim.port(), 1);
    f.click(startStop);
    f.holdPolling();
    f.pollOnce();
    QVERIFY(sim.waitForReceivedCount(1));
    QCOMPARE(sim.received().first(), QByteArray("T,05F5E100,6,09A00100,FFFFFFFF,FFFFFFFF,"));
    QTRY_VERIFY_WITH_TIMEOUT(f.tool().bicNavigation().isCountKnown(), 10000);

    f.pollOnce();
    QVERIFY(sim.waitForReceived("T,05F5E100,5,"));
    // No login on a direct link: the poll stays at 1000 ms.
    QCOMPARE(f.controls().timerPeriod(pollTimer), 1000);
}

void TestPoller::sentLinesCountOncePerTick()
{
    ToolFixture f;
    for (int i = 0; i < 3; ++i)
        f.sendRequest("09A00100", "FFFFFFFF", "FFFFFFFF");
    f.tool().statusTick().statusRefreshTick();
    QCOMPARE(f.tool().state().txCount, quint64(1));
    QCOMPARE(f.controls().caption(QStringLiteral("发送计数标签")), QStringLiteral("1"));
    // The TX label turns white on the tick after the one that counted, for one tick.
    QCOMPARE(f.controls().background(QStringLiteral("TX标签")), QColor(255, 0, 0));
    f.tool().statusTick().statusRefreshTick();
    QCOMPARE(f.controls().background(QStringLiteral("TX标签")), QColor(255, 255, 255));
    f.tool().statusTick().statusRefreshTick();
    QCOMPARE(f.controls().background(QStringLiteral("TX标签")), QColor(255, 0, 0));
    QCOMPARE(f.tool().state().txCount, quint64(1));

    f.click(QStringLiteral("清零发送计数按钮"));
    QCOMPARE(f.controls().caption(QStringLiteral("发送计数标签")), QStringLiteral("0"));
}

void TestPoller::errorShowsForFiveTicksWithOneBeep()
{
    ToolFixture f;
    const QString label = QStringLiteral("错误指示灯标签");
    f.tool().alert().raise();
    for (int tick = 1; tick <= 5; ++tick) {
        f.tool().statusTick().statusRefreshTick();
        QCOMPARE(f.controls().caption(label), QStringLiteral("ERR"));
        QCOMPARE(f.controls().background(label), QColor(255, 0, 0));
        if (tick == 2)
            f.tool().alert().raise(); // raised again while showing: extends nothing
    }
    QVERIFY(!f.tool().alert().isPending());
    f.tool().statusTick().statusRefreshTick();
    QCOMPARE(f.controls().caption(label), QString());
    QCOMPARE(f.controls().background(label), QColor(192, 192, 192));
}

void TestPoller::errorPromptClosesThirtyTicksAfterTheLastError()
{
    ToolFixture f;
    f.mainWindow().move(50, 50);
    f.tool().alert().raise();
    statusTick(f);
    QVERIFY(f.window(names::errorprompt::window));
    QCOMPARE(qobject_cast<ErrorPromptWindow *>(f.window(names::errorprompt::window))->pos(), QPoint(372, 230));
    QCOMPARE(qobject_cast<ErrorPromptWindow *>(f.window(names::errorprompt::window))->windowTitle(),
             QStringLiteral("An error has occurred"));
    // Five pending ticks, then it closes on the thirtieth tick after the last of them.
    for (int tick = 2; tick <= 34; ++tick) {
        statusTick(f);
        QVERIFY2(f.window(names::errorprompt::window), qPrintable(QString::number(tick)));
    }
    statusTick(f);
    QVERIFY(!f.window(names::errorprompt::window));
}

void TestPoller::errorPromptFromARefusedInputReopensAndRestarts()
{
    ToolFixture f;
    // Changing the password without a link is refused.
    f.click(QStringLiteral("修改密码按钮"));
    statusTick(f);
    QPointer<ErrorPromptWindow> prompt = qobject_cast<ErrorPromptWindow *>(f.window(names::errorprompt::window));
    QVERIFY(prompt);
    QCOMPARE(prompt->windowTitle(), QStringLiteral("An error has occurred"));

    // Closed by its button while the error is still pending: back on the next tick.
    f.click(QStringLiteral("关闭错误提示窗口的按钮"));
    flushDeferredDeletes();
    QVERIFY(!f.window(names::errorprompt::window));
    statusTick(f);
    prompt = qobject_cast<ErrorPromptWindow *>(f.window(names::errorprompt::window));
    QVERIFY(prompt);

    // Ticks 3 to 5 still see the error; ten ticks later a second one keeps the same
    // window and gives it thirty ticks from its own last pending tick.
    for (int tick = 3; tick <= 15; ++tick)
        statusTick(f);
    QVERIFY(!f.tool().alert().isPending());
    f.tool().alert().raise();
    for (int tick = 1; tick <= 34; ++tick) {
        statusTick(f);
        QVERIFY2(qobject_cast<ErrorPromptWindow *>(f.window(names::errorprompt::window)) == prompt,
                 qPrintable(QString::number(tick)));
    }
    statusTick(f);
    QVERIFY(!prompt);
}

// Below the usual causes, the prompt names this error's own message (logged whether
// or not the debug window is open); a message that came without an error, or an
// error that came without one, leaves the line empty.
void TestPoller::errorPromptSaysWhatWentWrong()
{
    ToolFixture f;
    const auto reasonLine = [&]() -> QLabel * {
        ErrorPromptWindow *prompt = qobject_cast<ErrorPromptWindow *>(f.window(names::errorprompt::window));
        return prompt ? prompt->findChild<QLabel *>(QStringLiteral("错误原因标签")) : nullptr;
    };
    f.click(QStringLiteral("修改密码按钮")); // refused: no link
    statusTick(f);
    QVERIFY(reasonLine());
    QVERIFY(reasonLine()->isVisible());
    QCOMPARE(reasonLine()->text(), QStringLiteral("BMS not connected!"));
    QCOMPARE(reasonLine()->geometry(), QRect(10, 132, 360, 16));
    QCOMPARE(qobject_cast<ErrorPromptWindow *>(f.window(names::errorprompt::window))
                 ->findChild<QLabel *>(QStringLiteral("错误提示内容标签"))
                 ->geometry(),
             QRect(10, 12, 360, 120));

    // A long message is cut to the line; the tooltip holds all of it.
    const QString longMessage = QStringLiteral("Could not open the serial port /dev/ttyUSB0: Permission denied; add "
                                               "your user to the dialout group and log in again");
    f.tool().debugLog().logReceived(longMessage + QStringLiteral("\r\n"));
    f.tool().alert().raise();
    statusTick(f);
    QVERIFY(reasonLine()->text().endsWith(QChar(0x2026)));
    QCOMPARE(reasonLine()->toolTip(), longMessage);

    // Let that error end; a message without an error is dropped, and the next error,
    // which has no message, shows none.
    for (int tick = 0; tick < 6; ++tick)
        statusTick(f);
    QVERIFY(!f.tool().alert().isPending());
    f.tool().debugLog().logReceived(QStringLiteral("A message that came without an error\r\n"));
    statusTick(f);
    f.tool().alert().raise();
    statusTick(f);
    QVERIFY(!reasonLine()->isVisible());
    QCOMPARE(reasonLine()->text(), QString());
}

QTEST_MAIN(TestPoller)
#include "tst_poller.moc"
