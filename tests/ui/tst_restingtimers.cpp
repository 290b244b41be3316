#include "app/tool.h"
#include "support/toolfixture.h"
#include "ui/binders/indicators.h"
#include "ui/binders/restingtimer.h"
#include "ui/controls/controls.h"
#include "ui/layout/mainwindow.h"

#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace bms;

namespace {

const QString statusTimer = QStringLiteral("系统状态刷新定时器");
const QString flashTimer = QStringLiteral("警告标签闪烁控制定时器");
const QString txLabel = QStringLiteral("TX标签");
const QString txCount = QStringLiteral("发送计数标签");
const QString reminder = QStringLiteral("设置提示信息标签");
const QString mainTabs = QStringLiteral("总选择夹");
const QString faultLamp = QStringLiteral("BIC通信故障指示灯");

const QColor white(255, 255, 255);
const QColor red(255, 0, 0);
const QColor yellow(255, 255, 0);

constexpr int resting = RestingTimer::restingPeriodMs;
constexpr int shortPeriodMs = 20;

bool sameColour(const QColor &a, const QColor &b)
{
    return a.isValid() && b.isValid() && a.rgb() == b.rgb();
}

QByteArray statusReply(const QByteArray &flagDigits)
{
    return "T,05F5E100,7,09A10005," + flagDigits + "1928,F6403C0E,\r";
}

// A timer of its own, resting whenever `wanted` is false after a tick.
struct RestingFixture {
    QTimer timer;
    bool wanted = false;
    int ticks = 0;
    QList<int> missed;
    RestingTimer rest{timer, [this] { return wanted; }};

    RestingFixture()
    {
        rest.onWake([this](int count) { missed << count; });
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] {
            if (!rest.beat())
                return;
            ++ticks;
            if (!wanted)
                rest.rest();
        });
        timer.start(shortPeriodMs);
    }
};

} // namespace

// The status and flash timers stop while their ticks would change nothing and start
// again, on their old beat, when something is to be shown; what the ticks show stays
// what the tick-by-tick tests elsewhere assert.
class TestRestingTimers : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void restsAndWakesOnItsBeat();
    void leavesATimerItsOwnerTookBack_data();
    void leavesATimerItsOwnerTookBack();
    void statusTickWakesForASentLine();
    void flashTimerWakesForAFaultAndRestsAfterIt();
    void skippedFlashTicksKeepTheReminderInStep_data();
    void skippedFlashTicksKeepTheReminderInStep();
    void reminderShownWakesTheFlashTimer();
};

void TestRestingTimers::restsAndWakesOnItsBeat()
{
    RestingFixture f;
    QTRY_COMPARE(f.ticks, 1);
    QCOMPARE(f.timer.interval(), resting);
    QVERIFY(f.rest.isResting());

    // Asleep for several periods: no tick meanwhile, then the ones missed are counted.
    QTest::qWait(5 * shortPeriodMs);
    QCOMPARE(f.ticks, 1);
    f.wanted = true;
    QTRY_COMPARE(f.missed.size(), 1);
    QVERIFY2(f.missed.first() >= 4, qPrintable(QString::number(f.missed.first())));
    QVERIFY(f.timer.interval() <= shortPeriodMs);

    // The first tick after the wake restores the period.
    QTRY_VERIFY(f.ticks >= 2);
    QCOMPARE(f.timer.interval(), shortPeriodMs);
    QTRY_VERIFY(f.ticks >= 4);
    QVERIFY(!f.rest.isResting());
}

void TestRestingTimers::leavesATimerItsOwnerTookBack_data()
{
    QTest::addColumn<int>("period");
    QTest::newRow("stopped") << 0;
    QTest::newRow("another period") << 7 * shortPeriodMs;
}

void TestRestingTimers::leavesATimerItsOwnerTookBack()
{
    QFETCH(int, period);
    RestingFixture f;
    QTRY_VERIFY(f.rest.isResting());
    if (period == 0)
        f.timer.stop();
    else
        f.timer.start(period);
    f.wanted = true;
    QTest::qWait(2 * shortPeriodMs);
    QCOMPARE(f.timer.isActive(), period != 0);
    if (period != 0)
        QCOMPARE(f.timer.interval(), period);
    QVERIFY(f.missed.isEmpty());
    QVERIFY(!f.rest.isResting());
}

void TestRestingTimers::statusTickWakesForASentLine()
{
    ToolFixture f;
    Controls &c = f.controls();
    QTRY_COMPARE(c.timerPeriod(statusTimer), resting);

    // A sent line: counted on the next tick, TX white on the one after, red again on
    // the one after that, as with a timer that never stopped.
    f.tool().state().txActivity = true;
    QTRY_COMPARE(c.caption(txCount), QStringLiteral("1"));
    QCOMPARE(c.timerPeriod(statusTimer), 100);
    QTRY_VERIFY(sameColour(c.background(txLabel), white));
    QTRY_VERIFY(sameColour(c.background(txLabel), red));
    QTRY_COMPARE(c.timerPeriod(statusTimer), resting);
    QCOMPARE(c.caption(txCount), QStringLiteral("1"));
}

void TestRestingTimers::flashTimerWakesForAFaultAndRestsAfterIt()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink(ToolFixture::Ticks::Running));
    Controls &c = f.controls();
    QTRY_COMPARE(c.timerPeriod(flashTimer), resting);

    QVERIFY(f.feed(statusReply("0100")));
    QTRY_VERIFY(sameColour(c.fill(faultLamp), red));
    QCOMPARE(c.timerPeriod(flashTimer), 500);
    QTRY_VERIFY(sameColour(c.fill(faultLamp), white));
    QTRY_VERIFY(sameColour(c.fill(faultLamp), red));

    // Cleared: white at the next tick, then nothing left to flash.
    QVERIFY(f.feed(statusReply("0000")));
    QTRY_VERIFY(sameColour(c.fill(faultLamp), white));
    QTRY_COMPARE(c.timerPeriod(flashTimer), resting);
    QVERIFY(sameColour(c.fill(faultLamp), white));
}

void TestRestingTimers::skippedFlashTicksKeepTheReminderInStep_data()
{
    QTest::addColumn<int>("ticks");
    for (int ticks : {1, 2, 3, 4})
        QTest::addRow("%d", ticks) << ticks;
}

void TestRestingTimers::skippedFlashTicksKeepTheReminderInStep()
{
    QFETCH(int, ticks);
    ToolFixture ticked;
    ToolFixture skipped;
    // One tick first, so that neither starts from the layout's colour.
    ticked.tool().indicators().flashTick();
    skipped.tool().indicators().flashTick();
    for (int i = 0; i < ticks; ++i)
        ticked.tool().indicators().flashTick();
    skipped.tool().indicators().skipTicks(ticks);

    const QColor shown = ticked.controls().background(reminder);
    QVERIFY(sameColour(shown, red) || sameColour(shown, yellow));
    QVERIFY(sameColour(skipped.controls().background(reminder), shown));
    QCOMPARE(skipped.tool().state().flashPhase, ticked.tool().state().flashPhase);
}

void TestRestingTimers::reminderShownWakesTheFlashTimer()
{
    ToolFixture f;
    Controls &c = f.controls();
    f.mainWindow().show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.mainWindow()));
    QTRY_COMPARE(c.timerPeriod(flashTimer), resting);

    // The parameter page carries the reminder, which alternates while it is shown.
    QWidget *label = c.widget(reminder);
    QVERIFY(label);
    auto *tabs = qobject_cast<QTabWidget *>(c.widget(mainTabs));
    QVERIFY(tabs);
    const int page = tabs->indexOf(c.widget(QStringLiteral("参数标定页")));
    QVERIFY(page > 0);
    c.setCurrentPage(mainTabs, page);
    QVERIFY(label->isVisible());
    QVERIFY(c.timerPeriod(flashTimer) != resting);
    const bool phase = f.tool().state().flashPhase;
    QTRY_VERIFY(f.tool().state().flashPhase != phase);
    QVERIFY(sameColour(c.background(reminder), phase ? yellow : red));
    QCOMPARE(c.timerPeriod(flashTimer), 500);

    c.setCurrentPage(mainTabs, 0);
    QTRY_COMPARE(c.timerPeriod(flashTimer), resting);
}

QTEST_MAIN(TestRestingTimers)
#include "tst_restingtimers.moc"
