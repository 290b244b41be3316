/*
 * Tests the debug window from the text rule up to the windows. The static appendEntry is called
 * directly for numbering, line endings and trimming, and then serves as the model for what a
 * ToolFixture's live log must hold. Entries go into the log's text at once, while the text edits
 * on screen catch up on a later event-loop turn, so log texts are compared directly and widget
 * contents with retrying checks. The remaining tests cover pausing, clearing, window placement and
 * closing. Each test that needs windows builds its own fixture, so no counters or open windows
 * carry over.
 */
#include "app/tool.h"
#include "core/protocol/gatewaylines.h"
#include "support/toolfixture.h"
#include "ui/layout/mainwindow.h"
#include "ui/names/biccalibration.h"
#include "ui/names/factorycalibration.h"
#include "ui/widgets/logarea.h"
#include "ui/windows/debugwindow.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

using namespace bms;

namespace {

const QString rxArea = QStringLiteral("接收数据编辑框");
const QString txArea = QStringLiteral("发送数据编辑框");
const QString pauseButton = QStringLiteral("通信协议暂停显示按钮");

int lineCount(const QString &area)
{
    // A closing CR LF leaves an empty last piece that is not a line: "a\r\nb\r\n" splits into
    // three pieces and counts as 2, and an empty area splits into one empty piece and counts as 0.
    QStringList pieces = area.split(QStringLiteral("\r\n"));
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    return int(pieces.size());
}

// The areas show the entries of one event-loop turn on the next turn, at most once a
// display frame (as timers go: coarser on some systems).
constexpr int showWaitMs = 20 * LogArea::showPeriodMs;

} // namespace

class TestDebugWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entryRules_data();
    void entryRules();
    void areaKeepsItsNewestSeventyLines();
    void turnsOfEntriesShowAsTheWholeText_data();
    void turnsOfEntriesShowAsTheWholeText();
    void closedWindowLeavesNoTrace();
    void pauseDropsEntriesAndClearKeepsCounters();
    void opensBelowTheMainWindowAndStretches();
    void calibrationWindowsOpenCentredOnce_data();
    void calibrationWindowsOpenCentredOnce();
    void closingTheMainWindowClosesTheOthers();
    void longLinesScrollSideways();
};

void TestDebugWindow::entryRules_data()
{
    QTest::addColumn<QString>("area");
    QTest::addColumn<quint64>("counter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The star is the area's starting text, not a line of its own, so the first entry joins it
    // without a break.
    QTest::newRow("first entry follows the star") << "*" << quint64(0) << "T,05F5E100,6,09A00100,FFFFFFFF,FFFFFFFF,\r\n"
                                                  << "*0: T,05F5E100,6,09A00100,FFFFFFFF,FFFFFFFF,\r\n";
    // A lone CR does not count as a line ending: the full CR LF is added after it, giving
    // "\r\r\n".
    QTest::newRow("line without CR LF gets one") << "" << quint64(12) << "T,05F5E100,S2,\r"
                                                 << "12: T,05F5E100,S2,\r\r\n";
    QTest::newRow("note with CR LF gets no second") << "" << quint64(3) << "Password error!\r\n"
                                                    << "3: Password error!\r\n";
}

void TestDebugWindow::entryRules()
{
    QFETCH(QString, area);
    QFETCH(quint64, counter);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(DebugWindow::appendEntry(area, counter, text), expected);
}

void TestDebugWindow::areaKeepsItsNewestSeventyLines()
{
    QString area = QStringLiteral("*");
    for (int i = 1; i <= 69; ++i)
        area = DebugWindow::appendEntry(area, i, QStringLiteral("line %1").arg(i));
    QCOMPARE(lineCount(area), 69);
    QVERIFY(area.startsWith(QStringLiteral("*1: line 1\r\n")));
    area = DebugWindow::appendEntry(area, 70, QStringLiteral("line 70"));
    QCOMPARE(lineCount(area), 70);
    area = DebugWindow::appendEntry(area, 71, QStringLiteral("line 71"));
    QCOMPARE(lineCount(area), 70);
    QVERIFY(area.startsWith(QStringLiteral("2: line 2\r\n")));
    // An entry holding a line break counts as two lines.
    area = DebugWindow::appendEntry(area, 72, QStringLiteral("a\r\nb"));
    QCOMPARE(lineCount(area), 70);
    QVERIFY(area.endsWith(QStringLiteral("72: a\r\nb\r\n")));
}

void TestDebugWindow::turnsOfEntriesShowAsTheWholeText_data()
{
    QTest::addColumn<QList<int>>("turns"); // entries logged in each event-loop turn
    QTest::addColumn<QString>("text");     // the text of every entry, %1 its index
    QTest::addColumn<QByteArray>("bytes"); // if not empty: every entry a received line, %1 its index
    QTest::newRow("one per turn, past the limit")
        << QList<int>(90, 1) << QStringLiteral("T,05F5E100,7,%1,") << QByteArray();
    // Running totals are 3, 63 and 73, so the third turn crosses the limit partway through. The
    // turn of 75 is longer than the whole area, so none of the older lines survive it.
    QTest::newRow("batches filling and cutting")
        << QList<int>{3, 60, 10, 1, 75, 2} << QStringLiteral("T,05F5E100,7,%1,\r\n") << QByteArray();
    // 20 entries already fill 40 lines; the next 30 bring 60 more, so cutting has to count lines
    // and not entries.
    QTest::newRow("entries of two lines")
        << QList<int>{20, 30, 5} << QStringLiteral("note %1\r\nsecond line") << QByteArray();
    QTest::newRow("lone CR inside lines")
        << QList<int>{2, 40, 40} << QStringLiteral("T,05F5E100,S2,%1\r") << QByteArray();
    QTest::newRow("received lines ending in CR")
        << QList<int>{1, 75, 3, 140} << QString() << QByteArray("T,05F5E100,7,%1,\r");
    QTest::newRow("received lines ending in CR LF")
        << QList<int>{50, 71, 2} << QString() << QByteArray("T,05F5E100,7,%1,\r\n");
    QTest::newRow("received lines holding line breaks")
        << QList<int>{10, 80, 4} << QString() << QByteArray("T,%1\r\n,7,\n\r");
    // The last byte before the CR opens a two-byte GBK character that the CR cannot complete. The
    // expected text is decoded by the same fromGbk, so the row checks that logging raw bytes gives
    // the same text as decoding first.
    QTest::newRow("received GBK and a lead byte before CR")
        << QList<int>{30, 90} << QString() << QByteArray("T,\xb5\xe7\xb3\xd8%1,\xb0\r");
}

// However many entries a turn brings, the area's text is what appending them one by
// one gives, and the screen shows that text as a whole.
void TestDebugWindow::turnsOfEntriesShowAsTheWholeText()
{
    QFETCH(QList<int>, turns);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    ToolFixture f;
    f.openDebugWindow();
    auto *rx = qobject_cast<QPlainTextEdit *>(f.controls().widget(rxArea));
    QVERIFY(rx);
    QString expected = QStringLiteral("*");
    int index = 0;
    for (const int entries : turns) {
        for (int i = 0; i < entries; ++i, ++index) {
            if (bytes.isEmpty()) {
                f.tool().debugLog().logReceived(text.arg(index));
                // The number stays 0 for all entries: logging a received line must not advance the
                // receive counter by itself.
                expected = DebugWindow::appendEntry(expected, 0, text.arg(index));
            } else {
                const QByteArray line = QByteArray(bytes).replace("%1", QByteArray::number(index));
                f.tool().debugLog().logReceivedLine(line);
                expected = DebugWindow::appendEntry(expected, 0, gateway::fromGbk(line));
            }
        }
        // The log's text is compared without waiting, the widget's below with retries, because the
        // screen may lag behind the log but the text may not.
        QCOMPARE(f.rxLog(), expected);
        QPlainTextEdit whole;
        // A text edit separates lines by blocks, so CR LF becomes LF and the final one is dropped;
        // otherwise the reference would end in an extra empty block. Loading the result into a
        // second QPlainTextEdit lets Qt treat lone CRs in the reference by its own rules.
        QString shown = expected;
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (shown.endsWith(QLatin1Char('\n')))
            shown.chop(1);
        whole.setPlainText(shown);
        QTRY_COMPARE_WITH_TIMEOUT(rx->toPlainText(), whole.toPlainText(), showWaitMs);
        // toPlainText gives a newline for both a new block and a line separator inside a block, so
        // equal text alone would not prove equal line structure.
        QCOMPARE(rx->blockCount(), whole.blockCount());
    }
    // The view follows the newest entry.
    QCOMPARE(rx->verticalScrollBar()->value(), rx->verticalScrollBar()->maximum());

    // Clearing leaves an empty area, not the star, so the next entry starts directly with its
    // number.
    f.click(QStringLiteral("清除接收显示区按钮"));
    f.tool().debugLog().logReceived(QStringLiteral("after clear"));
    QTRY_COMPARE_WITH_TIMEOUT(rx->toPlainText(), QStringLiteral("0: after clear"), showWaitMs);
}

void TestDebugWindow::closedWindowLeavesNoTrace()
{
    ToolFixture f;
    QVERIFY(f.openPeerLink());
    // This request and the reply fed next pass while no window is open; opening one afterwards
    // must not bring them back.
    f.sendRequest("09A00100", "FFFFFFFF", "FFFFFFFF");
    QVERIFY(f.feed("T,05F5E100,S2,\r"));
    f.openDebugWindow();
    QCOMPARE(f.txLog(), QStringLiteral("*"));
    QCOMPARE(f.rxLog(), QStringLiteral("*"));

    f.sendRequest("09A00100", "FFFFFFFF", "FFFFFFFF");
    f.sendRequest("09A00012", "FFFFFFFF", "FFFFFFFF");
    // Lines sent within one status tick share their number.
    QCOMPARE(f.txLog(), QStringLiteral("*0: T,05F5E100,6,09A00100,FFFFFFFF,FFFFFFFF,\r\n"
                                       "0: T,05F5E100,6,09A00012,FFFFFFFF,FFFFFFFF,\r\n"));

    // Closing destroys the window; reopening starts from the layout's texts.
    f.tool().debugLog().window()->close();
    // The log may stay open for a moment after close() returns, so the test turns the event loop
    // until it is gone. Reopening earlier could find the old window with its old text.
    QTRY_VERIFY(!f.tool().debugLog().isOpen());
    f.openDebugWindow();
    QCOMPARE(f.txLog(), QStringLiteral("*"));
    QCOMPARE(f.controls().caption(pauseButton), QStringLiteral("Pause display"));
}

void TestDebugWindow::pauseDropsEntriesAndClearKeepsCounters()
{
    ToolFixture f;
    f.openDebugWindow();
    f.click(pauseButton);
    QCOMPARE(f.controls().caption(pauseButton), QStringLiteral("Continue display"));
    // A paused entry is discarded, not kept for later: after resuming, only the next one appears,
    // still behind the untouched star.
    f.tool().debugLog().logReceived(QStringLiteral("dropped while paused"));
    f.click(pauseButton);
    f.tool().debugLog().logReceived(QStringLiteral("shown"));
    QCOMPARE(f.rxLog(), QStringLiteral("*0: shown\r\n"));

    // A value other than 0 shows that clearing empties the areas but leaves the counter: the next
    // sent line is numbered 7.
    f.tool().state().txCount = 7;
    f.click(QStringLiteral("清除接收和发送显示区按钮"));
    QCOMPARE(f.rxLog(), QString());
    QCOMPARE(f.txLog(), QString());
    QCOMPARE(f.tool().state().txCount, quint64(7));
    f.tool().debugLog().logSent(QStringLiteral("T,1,"));
    f.click(QStringLiteral("清除接收显示区按钮"));
    QCOMPARE(f.txLog(), QStringLiteral("7: T,1,\r\n"));
    f.click(QStringLiteral("清除发送显示区按钮"));
    QCOMPARE(f.txLog(), QString());
}

void TestDebugWindow::opensBelowTheMainWindowAndStretches()
{
    ToolFixture f;
    MainWindow &main = f.mainWindow();
    main.move(120, 200);
    f.openDebugWindow();
    DebugWindow *window = f.tool().debugLog().window();
    QVERIFY(window);
    // Opening the debug window also moves the main window, from y 200 to the top of the screen, to
    // make room below. QRect::bottom() is the last row inside the frame, hence the + 1 for the
    // window that follows.
    QCOMPARE(main.frameGeometry().top(), 0);
    QCOMPARE(window->frameGeometry().top(), main.frameGeometry().bottom() + 1);
    QCOMPARE(window->frameGeometry().left(), main.frameGeometry().left());
    QCOMPARE(f.controls().widget(QStringLiteral("选择夹1"))->height(), 440);
    QCOMPARE(f.controls().widget(rxArea)->height(), 408);

    // Pressed again after the window was moved away: back below the main window,
    // its left kept.
    window->move(300, 10);
    f.openDebugWindow();
    QCOMPARE(window->frameGeometry().left(), 300);
    QCOMPARE(window->frameGeometry().top(), main.frameGeometry().bottom() + 1);

    f.click(QStringLiteral("窗口最高按钮"));
    // The tab area stays 60 pixels and the text area 92 pixels shorter than the window. The same
    // margins at a height of 500 give the 440 and 408 checked above.
    QCOMPARE(f.controls().widget(QStringLiteral("选择夹1"))->height(), window->height() - 60);
    QCOMPARE(f.controls().widget(txArea)->height(), window->height() - 92);
}

void TestDebugWindow::calibrationWindowsOpenCentredOnce_data()
{
    QTest::addColumn<bool>("factory");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QSize>("size");
    QTest::newRow("factory calibration") << true << QStringLiteral("Factory calibration") << QSize(461, 328);
    QTest::newRow("BIC calibration") << false << QStringLiteral("BIC calibration") << QSize(382, 240);
}

void TestDebugWindow::calibrationWindowsOpenCentredOnce()
{
    QFETCH(bool, factory);
    QFETCH(QString, title);
    QFETCH(QSize, size);
    ToolFixture f;
    MainWindow &main = f.mainWindow();
    // Centred over the main window as it stands when the window opens.
    main.move(200, 150);
    const QRect frame = main.frameGeometry();
    SecondaryWindow *w = factory ? f.open(names::factorycalibration::window) : f.open(names::biccalibration::window);
    QCOMPARE(w->windowTitle(), title);
    QCOMPARE(w->size(), size);
    // 1024 by 560 is the area centred on, offset from the main window's frame corner. The factory
    // window lands (1024 - 461) / 2 = 281 to the right, rounded down, and (560 - 328) / 2 = 116
    // below; the BIC window 321 and 160.
    QCOMPARE(w->frameGeometry().topLeft(),
             QPoint(frame.x() + (1024 - size.width()) / 2, frame.y() + (560 - size.height()) / 2));
    // Opening again must give back the same object, not a second window.
    QCOMPARE(factory ? f.open(names::factorycalibration::window) : f.open(names::biccalibration::window), w);
}

void TestDebugWindow::closingTheMainWindowClosesTheOthers()
{
    ToolFixture f;
    f.openDebugWindow();
    // A QPointer turns null when its object is destroyed, so the check at the end requires the
    // windows to be deleted, not just hidden.
    QPointer<SecondaryWindow> factory = f.open(names::factorycalibration::window);
    QPointer<SecondaryWindow> bic = f.open(names::biccalibration::window);
    f.mainWindow().close();
    QTRY_VERIFY(!factory && !bic && !f.tool().debugLog().isOpen());
}

// Lines do not wrap; a line longer than the area is read by scrolling sideways.
void TestDebugWindow::longLinesScrollSideways()
{
    ToolFixture f;
    f.openDebugWindow();
    f.tool().debugLog().logReceived(
        QStringLiteral("Could not open the serial port /dev/ttyUSB0: Permission denied; add your user "
                       "to the dialout group (sudo usermod -aG dialout $USER) and log in again\r\n"));
    for (const QString &name : {rxArea, txArea}) {
        auto *area = qobject_cast<QPlainTextEdit *>(f.controls().widget(name));
        QVERIFY(area);
        QCOMPARE(area->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(area->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }
    auto *rx = qobject_cast<QPlainTextEdit *>(f.controls().widget(rxArea));
    // The bar appears only after the entry has reached the widget on a later turn, so it is waited
    // for.
    QTRY_VERIFY(rx->horizontalScrollBar()->isVisible());
    QVERIFY(rx->horizontalScrollBar()->maximum() > 0);
    // The area must end inside its parent, or the scroll bar at its lower edge would be cut off.
    QVERIFY(rx->geometry().bottom() < rx->parentWidget()->height());
}

QTEST_MAIN(TestDebugWindow)
#include "tst_debugwindow.moc"
