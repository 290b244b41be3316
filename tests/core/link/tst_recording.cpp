/*
 * Checks the recording format from both sides: entries are written and read back, broken texts are
 * read up to the first bad line, and a recording is played through a link controller. A recording
 * is a header line followed by one line per entry, with time, direction and the escaped line
 * separated by tabs. The recorder takes lines from the link's signals or from add() and masks
 * passwords before they reach the file. Reading keeps the good entries before a problem, and
 * replay plays those before it reports the problem.
 */
#include "core/link/linkcontroller.h"
#include "core/link/recorder.h"
#include "core/link/recording.h"
#include "core/link/replaytransport.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace bms;
using recording::Direction;

namespace {

// The 89 milliseconds show that the written time is padded to three digits, as .089Z.
const QDateTime t0 = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 89), Qt::UTC);

recording::Recording readText(const QByteArray &text)
{
    // QBuffer works on an array it can change, so it gets a copy that lives until read() has
    // returned.
    QByteArray copy = text;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return recording::read(buffer);
}

const QByteArray header = "#bms-tool-recording\tversion=1.0.0\ttransport=network\n";

} // namespace

class TestRecording : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entriesReadBackAsWritten_data();
    void entriesReadBackAsWritten();
    void recorderWritesEveryLineMaskedAndFlushed();
    void malformedRecordingNamesFirstBadLine_data();
    void malformedRecordingNamesFirstBadLine();
    void replayPlaysReceivedLinesInTimeAndStopsAtBadEntry();
};

void TestRecording::entriesReadBackAsWritten_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("relay line ending in CR") << QByteArray("T,05F5E100,S2,\r") << QByteArray("T,05F5E100,S2,\\r");
    QTest::newRow("serial line ending in CR LF")
        << QByteArray("T,05F5E100,7,09A10001,00,00,\r\n") << QByteArray("T,05F5E100,7,09A10001,00,00,\\r\\n");
    // The input ends in a real backslash and the letter r. Doubling the backslash keeps that pair
    // apart from the escape for CR, so both read back as they were.
    QTest::newRow("tab and backslash") << QByteArray("a\tb\\c\\r") << QByteArray("a\\tb\\\\c\\\\r");
    QTest::newRow("empty line") << QByteArray() << QByteArray();
    QTest::newRow("GBK bytes pass as they are") << QByteArray("\xb5\xe7\xb3\xd8") << QByteArray("\xb5\xe7\xb3\xd8");
}

void TestRecording::entriesReadBackAsWritten()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, written);
    const recording::Entry entry{t0, Direction::Rx, line};
    const QByteArray text = recording::entryLine(entry);
    QCOMPARE(text, "2026-03-04T05:06:07.089Z\tRX\t" + written);

    // entryLine adds no line end. The second entry is left without one, so the last line of a
    // recording must be read even when it is not terminated.
    const recording::Recording back = readText(header + text + "\n" + recording::entryLine({t0, Direction::Tx, line}));
    QVERIFY2(back.isWhole(), qPrintable(back.problemText()));
    QCOMPARE(back.header.value(QStringLiteral("transport")), QStringLiteral("network"));
    QCOMPARE(back.entries.size(), 2);
    QCOMPARE(back.entries[0].line, line);
    QCOMPARE(back.entries[0].time, t0);
    QCOMPARE(back.entries[1].direction, Direction::Tx);
}

void TestRecording::recorderWritesEveryLineMaskedAndFlushed()
{
    QTemporaryDir dir;
    // Neither folder exists yet, so start() has to make the whole path.
    const QString path = dir.filePath(QStringLiteral("deep/folder/rec.txt"));
    LinkController link;
    Recorder recorder(link);
    QDateTime now = t0;
    recorder.setClock([&] { return now; });
    QString failure;
    // The tab inside the value would split the header field if it were not escaped. It has to come
    // back as a tab.
    recording::Header settings{{QStringLiteral("host"), QStringLiteral("relay\tone")}};
    QVERIFY2(recorder.start(path, recording::headerLine(QStringLiteral("1.0.0"), settings), &failure),
             qPrintable(failure));

    // A login line sent with the link closed still counts as sent (and is logged).
    link.sendLine("T,05F5E100,C,0A313233,34353637,38393030,\r\n", LinkController::Outgoing::RemoteMarked);
    now = now.addMSecs(250);
    recorder.add(Direction::Rx, "T,05F5E100,D,1,\r");
    // This line does not pass through the link, so the recorder itself has to mask it.
    recorder.add(Direction::Tx, "T,05F5E100,E,0A313233,34353637,38393030,\r\n");

    // Flushed per entry: the file holds everything while the recorder still has it open.
    const recording::Recording back = recording::readFile(path);
    QVERIFY2(back.isWhole(), qPrintable(back.problemText()));
    QCOMPARE(back.header.value(QStringLiteral("version")), QStringLiteral("1.0.0"));
    QCOMPARE(back.header.value(QStringLiteral("host")), QStringLiteral("relay\tone"));
    QCOMPARE(back.entries.size(), 3);
    QCOMPARE(back.entries[0].line, QByteArray("T,05F5E100,SC,********,********,********,\r\n"));
    QCOMPARE(back.entries[1].time, t0.addMSecs(250));
    QCOMPARE(back.entries[2].line, QByteArray("T,05F5E100,E,********,********,********,\r\n"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The raw bytes are searched as well as the parsed entries. 3132 is part of the password
    // digits in both password lines given above.
    QVERIFY(!file.readAll().contains("3132"));

    recorder.stop();
    link.sendLine("after stop\r\n", LinkController::Outgoing::Unchanged);
    // Still three entries: after stop() the recorder no longer takes what the link sends.
    QCOMPARE(recording::readFile(path).entries.size(), 3);
}

void TestRecording::malformedRecordingNamesFirstBadLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("badLine");
    QTest::addColumn<int>("entriesBefore");
    const QByteArray good = "2026-03-04T05:06:07.089Z\tRX\tT,05F5E100,S2,\\r\n";
    QTest::newRow("empty file") << QByteArray() << 1 << 0;
    QTest::newRow("no header") << good << 1 << 0;
    QTest::newRow("header field without =") << QByteArray("#bms-tool-recording\tversion\n") << 1 << 0;
    // Reading ends at the first bad line: the good entry after it is not taken, so only one entry
    // counts although two are valid.
    QTest::newRow("time without milliseconds") << header + good + "2026-03-04T05:06:07Z\tRX\tx\n" + good << 3 << 1;
    QTest::newRow("time not a time") << header + "yesterday\tRX\tx\n" << 2 << 0;
    QTest::newRow("direction neither TX nor RX") << header + good + good + "2026-03-04T05:06:07.089Z\tXX\tx\n"
                                                 << 4 << 2;
    QTest::newRow("one field only") << header + "2026-03-04T05:06:07.089Z\n" << 2 << 0;
    QTest::newRow("blank line") << header + good + "\n" + good << 3 << 1;
    QTest::newRow("unknown escape") << header + "2026-03-04T05:06:07.089Z\tRX\tT,\\x41\n" << 2 << 0;
    QTest::newRow("backslash at the end") << header + "2026-03-04T05:06:07.089Z\tRX\tT,\\\n" << 2 << 0;
    // The text field alone is as long as a whole line may be, so the time and direction before it
    // push the line over the limit.
    QTest::newRow("overlong line")
        << header + good + "2026-03-04T05:06:07.089Z\tRX\t" + QByteArray(recording::maxFileLineBytes, 'A') + "\n"
        << 3 << 1;
    // The size is given because the junk begins with a zero byte, where a plain C string would
    // end.
    QTest::newRow("binary junk") << header + QByteArray("\x00\x01\xff\t\t\t", 6) + "\n" << 2 << 0;
}

void TestRecording::malformedRecordingNamesFirstBadLine()
{
    QFETCH(QByteArray, text);
    QFETCH(int, badLine);
    QFETCH(int, entriesBefore);
    const recording::Recording back = readText(text);
    QVERIFY(!back.isWhole());
    QCOMPARE(back.problemLine, badLine);
    // A problem does not throw away what was read before it: those entries stay usable.
    QCOMPARE(back.entries.size(), entriesBefore);
    QVERIFY2(back.problemText().startsWith(QStringLiteral("line %1: ").arg(badLine)), qPrintable(back.problemText()));
}

void TestRecording::replayPlaysReceivedLinesInTimeAndStopsAtBadEntry()
{
    const recording::Recording rec = readText(header
                                              + "2026-03-04T05:06:07.000Z\tTX\tT,05F5E100,5,\\r\\n\n"
                                                "2026-03-04T05:06:07.100Z\tRX\tfirst\\r\n"
                                                "2026-03-04T05:06:09.000Z\tRX\tsecond\\r\n"
                                                "2026-03-04T05:06:09.000Z\tRX\tbroken\\q\n");
    QCOMPARE(rec.entries.size(), 3);

    LinkController link;
    QSignalSpy received(&link, &LinkController::lineReceived);
    // Both spies are set before the replay opens, so no early signal is missed.
    QSignalSpy ended(&link.replay(), &ReplayTransport::ended);
    // Ten times faster: the second line 200 ms after the start, not 2 s.
    link.openReplay(rec, 10);
    QVERIFY(link.isOpen() && link.isReplaying());
    link.sendLine("T,05F5E100,5,\r\n", LinkController::Outgoing::Unchanged);
    // The first line is due 10 ms after the start, as its 100 ms are divided by the speed of 10.
    QVERIFY(received.wait(1000));
    QCOMPARE(received.first().first().toByteArray(), QByteArray("first\r"));
    QVERIFY(ended.wait(1000));
    // Only RX entries are played as received lines: neither the recorded TX entry nor the line
    // sent above adds to the two.
    QCOMPARE(received.size(), 2);
    QCOMPARE(ended.first().first().toString().left(8), QStringLiteral("line 5: "));
    QCOMPARE(link.rxCount(), quint64(2));
    // The link stays open on the last values until Stop.
    QVERIFY(link.isOpen());
    link.close();
    QVERIFY(!link.isOpen());
}

QTEST_GUILESS_MAIN(TestRecording)
#include "tst_recording.moc"
