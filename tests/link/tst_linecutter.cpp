/*
 * Checks that a LineCutter yields the same lines however its input is divided into blocks, and
 * that input without a line end cannot make it buffer without limit. The table cases and the split
 * case use cutChunks to collect lines and drops from one cutter, while the flood case feeds its
 * own cutter and reads pendingBytes after each block. Relay framing ends a line at CR LF and hands
 * it over with its CR; serial framing ends it at LF and normalises the ending to CR LF.
 */
#include "link/linecutter.h"

#include <QTest>

namespace {

struct Cut {
    QByteArrayList lines;
    int dropped = 0;
};

// The cutter lives across the whole loop because it holds the partial line between feeds. A fresh
// one per chunk would break the split cases.
Cut cutChunks(LineCutter::Framing framing, const QByteArrayList &chunks)
{
    LineCutter cutter(framing);
    Cut cut;
    for (const QByteArray &chunk : chunks) {
        cutter.feed(
            chunk, [&](const QByteArray &line) { cut.lines << line; }, [&] { ++cut.dropped; });
    }
    return cut;
}

} // namespace

class TestLineCutter : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void relayCases_data();
    void relayCases();
    void serialCases_data();
    void serialCases();
    void splitAnywhereGivesTheSameLines();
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
    QTest::newRow("line split across blocks")
        << QByteArrayList{"T,05F5", "E100,S2,\r", "\n"} << QByteArrayList{"T,05F5E100,S2,\r"};
    QTest::newRow("CR LF alone is a line of its CR") << QByteArrayList{"\r\n"} << QByteArrayList{"\r"};
    QTest::newRow("LF without CR stays in the line")
        << QByteArrayList{"T,a\nb,\r\n"} << QByteArrayList{"T,a\nb,\r"};
    QTest::newRow("no line end yet") << QByteArrayList{"T,1,7,"} << QByteArrayList{};
    // Without the length of 15, the array would stop at the zero byte and the second line would
    // never be fed.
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
    QTest::newRow("LF ends a line, CR LF appended")
        << QByteArrayList{"T,1,7,\n"} << QByteArrayList{"T,1,7,\r\n"};
    // Only the LF ends a serial line; the CRs before it are left out, so two of them do not become
    // two in the output.
    QTest::newRow("CR CR LF gives one CR LF")
        << QByteArrayList{"T,1,\r\r\n"} << QByteArrayList{"T,1,\r\n"};
    QTest::newRow("byte by byte") << QByteArrayList{"T", ",", "2", "\r", "\n"} << QByteArrayList{"T,2\r\n"};
    // \x31 is the digit 1 in hex, since \01 would be one octal escape and leave only four bytes.
    QTest::newRow("zero byte adds nothing")
        << QByteArrayList{QByteArray("T,\0\x31\n", 5)} << QByteArrayList{"T,1\r\n"};
    QTest::newRow("empty line") << QByteArrayList{"\n"} << QByteArrayList{"\r\n"};
}

void TestLineCutter::serialCases()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(QByteArrayList, lines);
    // Compares the lines only; unlike the relay cases, the drop count is not looked at.
    QCOMPARE(cutChunks(Framing::Serial, chunks).lines, lines);
}

void TestLineCutter::splitAnywhereGivesTheSameLines()
{
    const QByteArray stream = "T,05F5E100,7,09A10003,42C80000,43C80000,\r\n"
                              "T,05F5E100,S2,\r\nT,05F5E100,B,\r\n";
    const QByteArrayList whole = cutChunks(Framing::Relay, {stream}).lines;
    QCOMPARE(whole.size(), 3);
    // Starts at 1 and stops before size(), so both blocks hold at least one byte; the splits
    // include each one between a CR and its LF.
    for (qsizetype at = 1; at < stream.size(); ++at) {
        const Cut cut = cutChunks(Framing::Relay, {stream.left(at), stream.mid(at)});
        QCOMPARE(cut.lines, whole);
    }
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
        cutter.feed(flood, [&](const QByteArray &l) { lines << l; }, [&] { ++dropped; });
        // pendingBytes may not grow past the bound even though 160 blocks of 65536 bytes go in.
        QVERIFY(cutter.pendingBytes() <= LineCutter::maxLineBytes);
    }
    QVERIFY(lines.isEmpty());
    // The end of the overlong line (its CR split from its LF) drops it once; the next
    // line arrives whole.
    cutter.feed("AAA\r", [&](const QByteArray &l) { lines << l; }, [&] { ++dropped; });
    cutter.feed("\nT,1,\r\n", [&](const QByteArray &l) { lines << l; }, [&] { ++dropped; });
    QCOMPARE(dropped, 1);
    QCOMPARE(lines.size(), 1);
    // Compares up to the CR only, because serial lines carry an LF after it and relay lines do
    // not.
    QVERIFY(lines.first().startsWith("T,1,\r"));
}

QTEST_APPLESS_MAIN(TestLineCutter)
#include "tst_linecutter.moc"
