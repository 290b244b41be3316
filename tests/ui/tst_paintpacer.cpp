// A window paints at most once per display frame however often its labels change,
// and the last change is on screen once the frame is over; the compressor behind it
// (and behind the log areas) runs its work once for many requests, once a period.
#include "support/toolfixture.h"
#include "ui/layout/mainwindow.h"
#include "ui/widgets/paintpacer.h"
#include "ui/widgets/signalcompressor.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <memory>

using namespace bms;

namespace {

// The texts a label had each time it was painted.
class PaintedTexts : public QObject
{
public:
    explicit PaintedTexts(QLabel *label) : QObject(label), m_label(label) { label->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_label && event->type() == QEvent::Paint)
            texts << m_label->text();
        return false;
    }

private:
    QLabel *m_label;
};

// A plain window with one label, paced as the tool's windows are.
struct PlainWindow {
    QWidget window;
    QLabel *label = new QLabel(QStringLiteral("-"), &window);

    PlainWindow()
    {
        window.resize(200, 80);
        label->setGeometry(10, 10, 150, 30);
        PaintPacer::pace(&window);
        window.show();
    }
};

} // namespace

class TestPaintPacer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void burstIsPaintedOncePerFrameAndEndsOnScreen_data();
    void burstIsPaintedOncePerFrameAndEndsOnScreen();
    void compressorRunsOnceForRequestsAndOnceAPeriod();
};

void TestPaintPacer::burstIsPaintedOncePerFrameAndEndsOnScreen_data()
{
    QTest::addColumn<bool>("toolWindow");
    QTest::newRow("plain window") << false;
    QTest::newRow("main window") << true;
}

// Each change is followed by a turn of the event loop, as on a link that delivers a
// block of lines at every turn; unpaced, the label would be painted at every turn.
void TestPaintPacer::burstIsPaintedOncePerFrameAndEndsOnScreen()
{
    QFETCH(bool, toolWindow);
    std::unique_ptr<PlainWindow> plain;
    std::unique_ptr<ToolFixture> tool;
    QWidget *window = nullptr;
    QLabel *label = nullptr;
    if (toolWindow) {
        tool = std::make_unique<ToolFixture>();
        window = &tool->mainWindow();
        label = window->findChild<QLabel *>(QStringLiteral("总电压标签"));
    } else {
        plain = std::make_unique<PlainWindow>();
        window = &plain->window;
        label = plain->label;
    }
    QVERIFY(label);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);

    PaintedTexts painted(label);
    const int changes = 200;
    QElapsedTimer burst;
    burst.start();
    for (int i = 1; i <= changes; ++i) {
        label->setText(QString::number(i));
        QCoreApplication::processEvents();
    }
    const qint64 elapsedMs = burst.elapsed();
    const qsizetype paintsInBurst = painted.texts.size();
    QVERIFY2(paintsInBurst <= elapsedMs / PaintPacer::frameMs + 2,
             qPrintable(QStringLiteral("%1 paints in %2 ms").arg(paintsInBurst).arg(elapsedMs)));

    QTRY_COMPARE(painted.texts.value(painted.texts.size() - 1), QString::number(changes));
}

void TestPaintPacer::compressorRunsOnceForRequestsAndOnceAPeriod()
{
    constexpr int period = 40;
    QList<qint64> runs;
    QElapsedTimer clock;
    clock.start();
    SignalCompressor compressor(period, [&] { runs << clock.elapsed(); });

    // Requests of one turn run together on the next turn, not at once.
    for (int i = 0; i < 3; ++i)
        compressor.request();
    QVERIFY(runs.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(runs.size(), 1);

    // Sooner than a period after that run: once, when the period is over.
    for (int i = 0; i < 3; ++i) {
        compressor.request();
        QCoreApplication::processEvents();
    }
    QCOMPARE(runs.size(), 1);
    QTRY_COMPARE(runs.size(), 2);
    QVERIFY2(runs[1] - runs[0] >= period - 1, qPrintable(QStringLiteral("%1 ms apart").arg(runs[1] - runs[0])));

    // An owner that does the work itself: not yet, so the work runs at the period's end;
    // after the period, it may, and nothing runs for it.
    QVERIFY(!compressor.mayRunNow());
    QTRY_COMPARE(runs.size(), 3);
    QTest::qWait(period + 5);
    QVERIFY(compressor.mayRunNow());
    compressor.request();
    QVERIFY(!compressor.mayRunNow());
    QTest::qWait(3 * period);
    QCOMPARE(runs.size(), 4);
}

QTEST_MAIN(TestPaintPacer)
#include "tst_paintpacer.moc"
