/*
 * Feeds byte blocks to a LineCutter and checks which lines come out, under both framings and
 * wherever the blocks happen to break. Relay lines end at CR LF and keep the CR; serial lines end
 * at LF and come out with exactly one CR LF. A line longer than LineCutter::maxLineBytes must be
 * reported as dropped once, and the line after it must still arrive. Every case but the flood runs
 * through cutChunks, which collects both callbacks in a Cut; the flood drives the cutter directly
 * to read pendingBytes between blocks.
 */
#include "core/protocol/linecutter.h"

#include <QTest>

using namespace bms;

namespace {

struct Cut {
    QByteArrayList lines;
    int dropped = 0;
};

// One cutter serves all chunks, so an unfinished tail joins the start of the next chunk. Nothing
// is flushed after the last one: text without a line end shows up neither in lines nor in dropped.
Cut cutChunks(LineCutter::Framing framing, const QByteArrayList &chunks)
{
    LineCutter cutter(framing);
    Cut cut;
    for (const QByteArray &chunk : chunks) {
        // The line comes as a view, which does not own its bytes, so it is copied to outlive the
        // callback.
        cutter.feed(
            chunk, [&](QByteArrayView line) { cut.lines << line.toByteArray(); }, [&] { ++cut.dropped; });
    }
    return cut;
}

} // namespace

// Qt Test pairs slots by name: it runs each _data slot first, then its partner once per row.
// Rename both together, or the rows are lost.
class TestLineCutter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void relayCases_data();
    void relayCases();
    void serialCases_data();
    void serialCases();
    void splitAnywhereGivesTheSameLines();
    void overlongLineIsDroppedWhateverTheBlocks_data();
    void overlongLineIsDroppedWhateverTheBlocks();
    void lineAtTheBoundPasses_data();
    void lineAtTheBoundPasses();
    void floodStaysBounded_data();
    void floodStaysBounded();
};

using Framing = LineCutter::Framing;

void TestLineCutter::relayCases_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::newRow("two lines in one block, in order")
        << QByteArrayList{"T,1,7,\r\nT,2,7,\r\n"} << QByteArrayList{"T,1,7,\r", "T,2,7,\r"};
    // The second break falls between CR and LF, so the cutter has to remember the CR from one feed
    // to the next.
    QTest::newRow("line split across blocks")
        << QByteArrayList{"T,05F5", "E100,S2,\r", "\n"} << QByteArrayList{"T,05F5E100,S2,\r"};
    QTest::newRow("CR LF alone is a line of its CR") << QByteArrayList{"\r\n"} << QByteArrayList{"\r"};
    QTest::newRow("LF without CR stays in the line") << QByteArrayList{"T,a\nb,\r\n"} << QByteArrayList{"T,a\nb,\r"};
    QTest::newRow("no line end yet") << QByteArrayList{"T,1,7,"} << QByteArrayList{};
    // The explicit length, 9 + 6 = 15 bytes, is needed because a plain literal would end at the
    // embedded zero and lose the second line.
    QTest::newRow("zero bytes are dropped, later lines kept")
        << QByteArrayList{QByteArray("T,1,\0x,\r\nT,2,\r\n", 15)} << QByteArrayList{"T,1,x,\r", "T,2,\r"};
}

void TestLineCutter::relayCases()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QByteArrayList, lines);
    const Cut cut = cutChunks(Framing::Relay, chunks);
    QCOMPARE(cut.lines, lines);
    QCOMPARE(cut.dropped, 0);
}

void TestLineCutter::serialCases_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<QByteArrayList>("lines");
    QTest::newRow("LF ends a line, CR LF appended") << QByteArrayList{"T,1,7,\n"} << QByteArrayList{"T,1,7,\r\n"};
    QTest::newRow("CR CR LF gives one CR LF") << QByteArrayList{"T,1,\r\r\n"} << QByteArrayList{"T,1,\r\n"};
    QTest::newRow("byte by byte") << QByteArrayList{"T", ",", "2", "\r", "\n"} << QByteArrayList{"T,2\r\n"};
    // The digit 1 is written as \x31 because \0 followed by a plain 1 would be read as a single
    // octal escape.
    QTest::newRow("zero byte adds nothing") << QByteArrayList{QByteArray("T,\0\x31\n", 5)} << QByteArrayList{"T,1\r\n"};
    QTest::newRow("empty line") << QByteArrayList{"\n"} << QByteArrayList{"\r\n"};
}

void TestLineCutter::serialCases()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QByteArrayList, lines);
    QCOMPARE(cutChunks(Framing::Serial, chunks).lines, lines);
}

void TestLineCutter::splitAnywhereGivesTheSameLines()
{
    const QByteArray stream = "T,05F5E100,7,09A10003,42C80000,43C80000,\r\n"
                              "T,05F5E100,S2,\r\nT,05F5E100,B,\r\n";
    const QByteArrayList whole = cutChunks(Framing::Relay, {stream}).lines;
    QCOMPARE(whole.size(), 3);
    // Tries all 72 inner split points of the 73-byte stream. At 41, for instance, the first block
    // ends in the CR of the first line and the second block starts with its LF.
    for (qsizetype at = 1; at < stream.size(); ++at) {
        const Cut cut = cutChunks(Framing::Relay, {stream.left(at), stream.mid(at)});
        QCOMPARE(cut.lines, whole);
    }
}

void TestLineCutter::overlongLineIsDroppedWhateverTheBlocks_data()
{
    QTest::addColumn<int>("framing");
    QTest::addColumn<QByteArrayList>("chunks");
    const QByteArray hello5013 = "T,05F5E100,1," + QByteArray(5000, 'A') + "\r\n";
    // Row names count the content without CR LF: a 13-byte prefix plus 6001 bytes gives 6014.
    const QByteArray line6014 = "T,05F5E100,7," + QByteArray(6001, 'B') + "\r\n";
    const QByteArray line100k = "T,05F5E100,7," + QByteArray(100 * 1024, 'C') + "\r\n";
    const QByteArray next = "T,2,\r\n";
    const QByteArray oneOverWithLf = QByteArray(LineCutter::maxLineBytes, 'D') + "\n\r\n";
    for (const auto &entry : {std::pair{Framing::Relay, "relay"}, {Framing::Serial, "serial"}}) {
        // Named, not bound: a structured binding cannot be captured by every compiler yet.
        const Framing framing = entry.first;
        const char *name = entry.second;
        const auto row = [name](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name), QLatin1String(what))));
        };
        row("5013-byte hello in one block") << int(framing) << QByteArrayList{hello5013 + next};
        row("6014-byte line over two blocks")
            << int(framing) << QByteArrayList{line6014.left(3000), line6014.mid(3000) + next};
        // chopped(1) takes off only the LF, so the overlong state must survive until the next
        // block closes the line.
        row("6014-byte line, CR and LF in separate blocks")
            << int(framing) << QByteArrayList{line6014.chopped(1), "\n" + next};
        row("100 kB line in one block") << int(framing) << QByteArrayList{line100k + next};
        // The 102421 bytes make 103 blocks, the last of 421 bytes, as mid() stops at the end of
        // the data.
        row("100 kB line in 1000-byte blocks") << int(framing) << [&] {
            QByteArrayList blocks;
            const QByteArray all = line100k + next;
            for (qsizetype at = 0; at < all.size(); at += 1000)
                blocks << all.mid(at, 1000);
            return blocks;
        }();
        // Relay only: there the bare LF is content and takes the line to maxLineBytes + 1. Under
        // serial framing it would end a line of exactly maxLineBytes, which passes.
        if (framing == Framing::Relay)
            row("a bare LF makes the line one byte too long") << int(framing) << QByteArrayList{oneOverWithLf + next};
    }
}

void TestLineCutter::overlongLineIsDroppedWhateverTheBlocks()
{
    QFETCH(int, framing);
    QFETCH(QByteArrayList, chunks);
    const Cut cut = cutChunks(static_cast<Framing>(framing), chunks);
    QCOMPARE(cut.dropped, 1);
    QCOMPARE(cut.lines.size(), 1);
    // The prefix stops at the CR so that one check fits both framings, with or without a trailing
    // LF.
    QVERIFY(cut.lines.first().startsWith("T,2,\r"));
}

void TestLineCutter::lineAtTheBoundPasses_data()
{
    QTest::addColumn<int>("framing");
    QTest::newRow("relay") << int(Framing::Relay);
    QTest::newRow("serial") << int(Framing::Serial);
}

void TestLineCutter::lineAtTheBoundPasses()
{
    QFETCH(int, framing);
    // The bound counts content alone: maxLineBytes bytes followed by a CR must still pass, even
    // while the LF is yet to come.
    const QByteArray content(LineCutter::maxLineBytes, 'E');
    const Cut cut = cutChunks(static_cast<Framing>(framing), {content + "\r", "\n"});
    QCOMPARE(cut.dropped, 0);
    QCOMPARE(cut.lines.size(), 1);
    QVERIFY(cut.lines.first().startsWith(content + "\r"));
}

void TestLineCutter::floodStaysBounded_data()
{
    QTest::addColumn<int>("framing");
    QTest::newRow("relay") << int(Framing::Relay);
    QTest::newRow("serial") << int(Framing::Serial);
}

void TestLineCutter::floodStaysBounded()
{
    QFETCH(int, framing);
    LineCutter cutter(static_cast<Framing>(framing));
    QByteArrayList lines;
    int dropped = 0;
    const QByteArray flood(64 * 1024, 'A');
    for (int i = 0; i < 160; ++i) { // 10 MB without a line end
        cutter.feed(
            flood, [&](QByteArrayView l) { lines << l.toByteArray(); }, [&] { ++dropped; });
        // Checked after each 64 KiB block, so unlimited buffering fails on an early round and not
        // only at the end.
        QVERIFY(cutter.pendingBytes() <= LineCutter::maxLineBytes);
    }
    QVERIFY(lines.isEmpty());
    // The end of the overlong line (its CR split from its LF) drops it once; the next
    // line arrives whole.
    cutter.feed(
        "AAA\r", [&](QByteArrayView l) { lines << l.toByteArray(); }, [&] { ++dropped; });
    cutter.feed(
        "\nT,1,\r\n", [&](QByteArrayView l) { lines << l.toByteArray(); }, [&] { ++dropped; });
    // Counts drops over the flood and both closing feeds, so reporting one per block would fail
    // here.
    QCOMPARE(dropped, 1);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().startsWith("T,1,\r"));
}

QTEST_APPLESS_MAIN(TestLineCutter)
#include "tst_linecutter.moc"
