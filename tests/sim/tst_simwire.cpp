// The byte level of a link: cutting received bytes into bounded lines, the outgoing
// queue with its flood, and what the fault options do to the bytes on the wire.

#include "linecutter.h"
#include "outboundqueue.h"
#include "simlink.h"

#include <QTest>

using namespace bmssim;

namespace {

// The line as it travels, CR LF included. The two answer lines below leave it out, so that a test
// can add it or check that it is absent.
const QByteArray poll = "T,05F5E100,5,\r\n";
const QByteArray firstRunInformationLine = "T,05F5E100,7,09A10001,42C80000,43C9999A,";
const QByteArray lastRunInformationLine = "T,05F5E100,7,09A10005,00001E1C,15407D46,";

// Records what a link writes, one entry per write.
class RecordingPort : public LinkPort
{
public:
    // The view does not own its bytes, so they are copied to outlast the call.
    void write(QByteArrayView bytes) override { writes.append(bytes.toByteArray()); }
    void flood(qint64 byteCount) override { floodBytes += byteCount; }
    void close() override { ++closes; }

    QList<QByteArray> writes;
    qint64 floodBytes = 0;
    int closes = 0;
};

// A direct-mode link with one BMC, given faults, writing into a RecordingPort.
struct LinkFixture {
    // The link is started here, so whatever it does on starting has already happened when a test
    // gets the fixture. silenceSendsNothing relies on this for the flood.
    explicit LinkFixture(LinkFaults faults = {})
        : link(SessionSetup{LinkMode::Direct, "05F5E100"}, bmc, account, faults, port, trace)
    {
        link.start();
    }

    BmcModel bmc{BmcSetup{}};
    RelayAccount account{"0"};
    RecordingPort port;
    Trace trace{false};
    // Stays the last member: members are built in the order of declaration, and the link is handed
    // all those above.
    SimLink link;
};

// The lines a reader sees that splits at CR LF and stops each write at its first zero
// byte, as the tool's TCP path does.
QList<QByteArray> gatewayLinesSeenOverTcp(const QList<QByteArray> &writes)
{
    QByteArray buffer;
    QList<QByteArray> lines;
    for (const QByteArray &write : writes) {
        // Everything from the first zero byte on is lost for this write only; the next write is
        // read from its beginning. A line without its CR LF waits in the buffer and joins up with
        // the next write, and one still open at the end is not returned.
        buffer += write.left(write.indexOf('\0') < 0 ? write.size() : write.indexOf('\0'));
        qsizetype end;
        while ((end = buffer.indexOf("\r\n")) >= 0) {
            lines.append(buffer.left(end));
            buffer.remove(0, end + 2);
        }
    }
    return lines;
}

// The same for a reader that drops zero bytes and CRs and splits at LF, as the tool's
// serial path does.
QList<QByteArray> gatewayLinesSeenOverSerial(const QList<QByteArray> &writes)
{
    QByteArray buffer;
    QList<QByteArray> lines;
    for (const QByteArray &write : writes) {
        for (const char c : write) {
            // With CRs and zero bytes dropped, a zero byte in the middle of a line does not break
            // it here, whereas the TCP reader would lose the rest of the write.
            if (c == '\n')
                lines.append(std::exchange(buffer, {}));
            else if (c != '\r' && c != '\0')
                buffer.append(c);
        }
    }
    return lines;
}

// Keeps what could pass for a gateway line, so that any junk looking like one would show up in the
// comparison.
QList<QByteArray> startingWithT(const QList<QByteArray> &lines)
{
    QList<QByteArray> kept;
    for (const QByteArray &line : lines)
        if (line.startsWith("T,"))
            kept.append(line);
    return kept;
}

} // namespace

class SimWireTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cutsLines_data();
    void cutsLines();
    void endlessInputStaysBoundedAndResynchronises();
    void floodComesFirstWithoutLineEndsOrZeros();
    void queueDropsAnswersBeyondItsCap();
    void pollIsAnsweredInOneWrite();
    void closeAfterLinesClosesOnThatLineUnanswered();
    void garbageLeavesTheRealLinesReadable_data();
    void garbageLeavesTheRealLinesReadable();
    void noLineEndFaultMergesOneRunInformationLine();
    void silenceSendsNothing();
};

// The pending column is the number of bytes held back for an unfinished line once all chunks are
// fed.
void SimWireTest::cutsLines_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<qsizetype>("pending");
    QTest::newRow("two lines in one chunk")
        << QList<QByteArray>{"T,1,5,\r\nT,2,5,\r\n"} << QList<QByteArray>{"T,1,5,", "T,2,5,"} << qsizetype(0);
    // The CR ends one chunk and its LF starts the next, so the CR can be dropped only when the LF
    // arrives. The 3 pending bytes are "T,2".
    QTest::newRow("split across chunks")
        << QList<QByteArray>{"T,1,", "5,\r", "\nT,2"} << QList<QByteArray>{"T,1,5,"} << qsizetype(3);
    QTest::newRow("LF alone ends a line")
        << QList<QByteArray>{"T,1,5,\nT,2,5,\n"} << QList<QByteArray>{"T,1,5,", "T,2,5,"} << qsizetype(0);
    QTest::newRow("only one CR is dropped") << QList<QByteArray>{"a\r\r\n"} << QList<QByteArray>{"a\r"} << qsizetype(0);
    QTest::newRow("empty lines") << QList<QByteArray>{"\r\n\n"} << QList<QByteArray>{"", ""} << qsizetype(0);
    // The sizes are given because a C string would end at the zero byte.
    QTest::newRow("zero bytes stay in the line")
        << QList<QByteArray>{QByteArray("a\0b\n", 4)} << QList<QByteArray>{QByteArray("a\0b", 3)} << qsizetype(0);
    // A line over the limit is still delivered, cut to maxLineBytes. The rest is thrown away up to
    // the line end, so the next line comes out whole.
    QTest::newRow("overlong line is cut")
        << QList<QByteArray>{QByteArray(5000, 'x') + "\r\nok\r\n"}
        << QList<QByteArray>{QByteArray(LineCutter::maxLineBytes, 'x'), "ok"} << qsizetype(0);
}

void SimWireTest::cutsLines()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(qsizetype, pending);
    LineCutter cutter;
    QList<QByteArray> cut;
    for (const QByteArray &chunk : chunks)
        cut += cutter.feed(chunk);
    QCOMPARE(cut, lines);
    QCOMPARE(cutter.pendingBytes(), pending);
}

void SimWireTest::endlessInputStaysBoundedAndResynchronises()
{
    LinkFixture fixture;
    const QByteArray junk(64 * 1024, '\xAA');
    LineCutter cutter;
    // The same junk goes to a bare cutter, whose held bytes can be checked, and to a whole link,
    // whose answers can. 160 chunks of 64 KiB make the 10 MiB.
    for (int i = 0; i < 160; ++i) { // 10 MiB without a line end
        QVERIFY(cutter.feed(junk).isEmpty());
        QVERIFY(cutter.pendingBytes() <= LineCutter::maxLineBytes);
        fixture.link.receive(junk);
    }
    // The first line end closes the cut-off junk as one line and the poll is the second, so one
    // line end is enough to get back in step.
    QCOMPARE(cutter.feed("\r\n" + poll).size(), 2);
    QVERIFY(fixture.port.writes.isEmpty());
    fixture.link.receive("\r\n" + poll);
    QCOMPARE(fixture.port.writes.size(), 1);
    QVERIFY(fixture.port.writes.first().startsWith(firstRunInformationLine + "\r\n"));
}

// The flood is added second but must leave first, ahead of the line already queued. The two lines
// keep their own order behind it.
void SimWireTest::floodComesFirstWithoutLineEndsOrZeros()
{
    OutboundQueue queue;
    queue.add("T,a,\r\n");
    queue.addFlood(100000);
    queue.add("T,b,\r\n");
    QByteArray out;
    while (!queue.isEmpty()) {
        QByteArray chunk = queue.take(4096);
        QVERIFY(chunk.size() <= 4096);
        if (out.size() == 5000) { // a short write: the transport hands bytes back
            queue.putBack(chunk.mid(100));
            chunk.truncate(100);
        }
        out += chunk;
    }
    // The flood plus two lines of 6 bytes each, CR LF included.
    QCOMPARE(out.size(), 100000 + 12);
    const QByteArray flood = out.first(100000);
    QVERIFY(!flood.contains('\r') && !flood.contains('\n') && !flood.contains('\0'));
    QCOMPARE(out.sliced(100000), QByteArray("T,a,\r\nT,b,\r\n"));
}

void SimWireTest::queueDropsAnswersBeyondItsCap()
{
    OutboundQueue queue;
    const QByteArray answer(1000, 'a');
    int accepted = 0;
    // The loop ends only because add() refuses an answer that would pass the cap. Answers are
    // taken whole or not at all, so the count is the cap divided by 1000, rounded down.
    while (queue.add(answer))
        ++accepted;
    QCOMPARE(accepted, int(OutboundQueue::maxQueuedBytes / answer.size()));
    // Taking everything out makes room again: a refusal concerns that one answer and does not shut
    // the queue.
    queue.take(OutboundQueue::maxQueuedBytes);
    QVERIFY(queue.add(answer));
}

void SimWireTest::pollIsAnsweredInOneWrite()
{
    LinkFixture fixture;
    fixture.link.receive(poll);
    QCOMPARE(fixture.port.writes.size(), 1);
    const QByteArray &write = fixture.port.writes.first();
    QCOMPARE(write.count("\r\n"), 5);
    QVERIFY(write.startsWith(firstRunInformationLine + "\r\n"));
    QVERIFY(write.endsWith(lastRunInformationLine + "\r\n"));
}

void SimWireTest::closeAfterLinesClosesOnThatLineUnanswered()
{
    LinkFixture fixture(LinkFaults{.closeAfterLines = 3});
    // Polls one and two are answered, the third closes the link without an answer and the fourth
    // is ignored, although it came in after the third. Later input changes nothing, and the port
    // is closed just once.
    fixture.link.receive(poll + poll);
    QCOMPARE(fixture.port.writes.size(), 2);
    fixture.link.receive(poll + poll);
    QCOMPARE(fixture.port.writes.size(), 2);
    QCOMPARE(fixture.port.closes, 1);
    QVERIFY(fixture.link.isClosed());
    fixture.link.receive(poll);
    QCOMPARE(fixture.port.writes.size(), 2);
    QCOMPARE(fixture.port.closes, 1);
}

void SimWireTest::garbageLeavesTheRealLinesReadable_data()
{
    QTest::addColumn<bool>("overTcp");
    QTest::newRow("TCP reader") << true;
    QTest::newRow("serial reader") << false;
}

// The junk is there, zero bytes included, yet every real line arrives whole and
// nothing from the junk passes for a gateway line.
void SimWireTest::garbageLeavesTheRealLinesReadable()
{
    QFETCH(bool, overTcp);
    LinkFixture clean;
    // Both links get the same input, so the clean one supplies the lines the noisy one has to
    // deliver.
    LinkFixture noisy(LinkFaults{.garbage = true});
    const QByteArray cellRead = "T,05F5E100,6,09A01002,FFFFFFFF,FFFFFFFF,\r\n";
    for (LinkFixture *fixture : {&clean, &noisy})
        fixture->link.receive(poll + cellRead + poll);

    QCOMPARE(noisy.port.writes.size(), 3);
    for (const QByteArray &write : noisy.port.writes) {
        // The TCP reader drops a write from its first zero byte on, so these zeros may only come
        // after the real lines. Junk ahead of them needs a line end of its own, or it would merge
        // with the first real line.
        QVERIFY(write.contains('\0'));
        QVERIFY(!write.startsWith("T,"));
    }
    const auto seen = overTcp ? gatewayLinesSeenOverTcp : gatewayLinesSeenOverSerial;
    const QList<QByteArray> cleanLines = seen(clean.port.writes);
    // Five lines for each of the two polls and seven for the cell read: 5 + 7 + 5.
    QCOMPARE(cleanLines.size(), 17);
    QCOMPARE(startingWithT(seen(noisy.port.writes)), cleanLines);
    // Some junk must also reach the reader as lines, or the comparison above would prove little.
    QVERIFY(seen(noisy.port.writes).size() > cleanLines.size());
}

void SimWireTest::noLineEndFaultMergesOneRunInformationLine()
{
    LinkFixture fixture(LinkFaults{.dropOneLineEnd = true});
    // The fault strikes once, at the end of the first answer. That write ends in a bare line, and
    // the next write's first line runs straight on from it.
    fixture.link.receive(poll + poll + poll);
    QCOMPARE(fixture.port.writes.size(), 3);
    QVERIFY(fixture.port.writes[0].endsWith(lastRunInformationLine));
    QCOMPARE(fixture.port.writes[0].count("\r\n"), 4);
    QCOMPARE(fixture.port.writes[1].count("\r\n"), 5);
    QCOMPARE(fixture.port.writes[2].count("\r\n"), 5);
    const QList<QByteArray> seen = gatewayLinesSeenOverTcp(fixture.port.writes);
    // Three answers of five lines make 15, less one for the merged pair. The pair sits at index 4,
    // where the first answer's last line belongs.
    QCOMPARE(seen.size(), 14);
    QCOMPARE(seen[4], lastRunInformationLine + firstRunInformationLine);
}

void SimWireTest::silenceSendsNothing()
{
    // Silence outranks the flood: with both set, neither flood nor answers go out.
    LinkFixture fixture(LinkFaults{.floodBytes = 1000, .silence = true});
    fixture.link.receive(poll + "T,05F5E100,6,09A00100,FFFFFFFF,FFFFFFFF,\r\n");
    QVERIFY(fixture.port.writes.isEmpty());
    QCOMPARE(fixture.port.floodBytes, 0);

    LinkFixture flooding(LinkFaults{.floodBytes = 1000});
    // No input is needed for this: the flood is asked of the port as soon as the link starts, in
    // the fixture's constructor.
    QCOMPARE(flooding.port.floodBytes, 1000);
}

QTEST_GUILESS_MAIN(SimWireTest)
#include "tst_simwire.moc"
