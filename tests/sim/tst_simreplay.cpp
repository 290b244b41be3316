// bms-sim --replay: a tool's recording read on the simulator's own terms and played
// at its times.

#include "replayplayer.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace bmssim;

namespace {

const QByteArray header = "#bms-tool-recording\tversion=1.0.0\ttransport=network\n";

// Writes in binary mode, so line ends reach the disk as given on every platform. The QFile closes
// on return, before the caller reads the path. The file goes when dir is destroyed, so dir has to
// outlive the reading.
QString written(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath(QStringLiteral("rec.txt"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(text);
    return path;
}

} // namespace

class SimReplayTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void receivedLinesAreReadWithTheirLineEnds();
    void badEntryEndsTheLines_data();
    void badEntryEndsTheLines();
    void notARecordingIsRefused();
    void linesArePlayedInOrderAtTheirTimes();
};

void SimReplayTest::receivedLinesAreReadWithTheirLineEnds()
{
    QTemporaryDir dir;
    RecordedReplies replies;
    QString error;
    // A doubled backslash here is one backslash in the file, so \\r\\n is escaped text and the
    // bare \n ends the entry. The first RX entry escapes only a CR and the second a CR and LF, yet
    // both must come out with one CR LF.
    QVERIFY(readRecordedReplies(written(dir, header
                                                 + "2026-03-04T05:06:07.000Z\tTX\tT,05F5E100,S1,\\r\\n\n"
                                                   "2026-03-04T05:06:07.250Z\tRX\tT,05F5E100,S2,\\r\n"
                                                   "2026-03-04T05:06:08.000Z\tRX\tT,05F5E100,7,a\\tb\\\\,\\r\\n\n"),
                                &replies, &error));
    QCOMPARE(replies.badLine, 0);
    QCOMPARE(replies.lines.size(), 2);
    // Offsets count from the first entry, although that is a TX entry and gives no line: 07.250 -
    // 07.000 is 250 ms, 08.000 - 07.000 is 1000 ms.
    QCOMPARE(replies.lines[0].offsetMs, 250);
    QCOMPARE(replies.lines[0].wire, QByteArray("T,05F5E100,S2,\r\n"));
    QCOMPARE(replies.lines[1].offsetMs, 1000);
    QCOMPARE(replies.lines[1].wire, QByteArray("T,05F5E100,7,a\tb\\,\r\n"));
}

void SimReplayTest::badEntryEndsTheLines_data()
{
    QTest::addColumn<QByteArray>("badEntry");
    QTest::newRow("no time") << QByteArray("soon\tRX\tT,\\r");
    QTest::newRow("two fields") << QByteArray("2026-03-04T05:06:07.000Z\tRX");
    QTest::newRow("other direction") << QByteArray("2026-03-04T05:06:07.000Z\tUP\tT,\\r");
    QTest::newRow("bad escape") << QByteArray("2026-03-04T05:06:07.000Z\tRX\tT,\\q");
}

void SimReplayTest::badEntryEndsTheLines()
{
    QFETCH(QByteArray, badEntry);
    QTemporaryDir dir;
    RecordedReplies replies;
    QString error;
    const QByteArray good = "2026-03-04T05:06:07.000Z\tRX\tT,05F5E100,S2,\\r\n";
    // A bad entry does not make the call fail. The lines before it are kept and the good entry
    // after it is not read, hence two lines and not three.
    QVERIFY(readRecordedReplies(written(dir, header + good + good + badEntry + "\n" + good), &replies, &error));
    QCOMPARE(replies.badLine, 4);
    QVERIFY(!replies.problem.isEmpty());
    QCOMPARE(replies.lines.size(), 2);
}

void SimReplayTest::notARecordingIsRefused()
{
    QTemporaryDir dir;
    RecordedReplies replies;
    QString error;
    QVERIFY(!readRecordedReplies(written(dir, "T,05F5E100,S2,\r\n"), &replies, &error));
    QVERIFY(error.contains(QStringLiteral("no recording")));
    QVERIFY(!readRecordedReplies(dir.filePath(QStringLiteral("missing.txt")), &replies, &error));
}

void SimReplayTest::linesArePlayedInOrderAtTheirTimes()
{
    auto replies = std::make_shared<RecordedReplies>();
    replies->lines = {{0, "a\r\n"}, {300, "b\r\n"}, {300, "c\r\n"}};
    QByteArrayList played;
    // Three times faster: the last two 100 ms after the first.
    ReplayPlayer player(replies, 3, [&](const QByteArray &wire) { played << wire; });
    // The spy must exist before start(), or an early done would be missed.
    QSignalSpy done(&player, &ReplayPlayer::done);
    player.start();
    // At this point only the line at offset 0 may have been played. The others are due at 300 / 3
    // = 100 ms, and had they come at once the size would have jumped past 1.
    QVERIFY(QTest::qWaitFor([&] { return played.size() == 1; }, 1000));
    QCOMPARE(played.first(), QByteArray("a\r\n"));
    QVERIFY(done.wait(2000));
    QCOMPARE(played, (QByteArrayList{"a\r\n", "b\r\n", "c\r\n"}));
}

QTEST_GUILESS_MAIN(SimReplayTest)
#include "tst_simreplay.moc"
