/*
 * Drives a LinkController against a simulated BMC, once over a TCP relay and once over a serial
 * pseudo-terminal where the transport makes a difference. Lines sent are checked at the
 * simulator's end and through the lineSent signal, answers through lineReceived and the counter,
 * and the end of a link through closed and its reason. The simulator must be started in the mode
 * that fits the transport before the link is opened.
 */
#include "core/link/linkcontroller.h"
#include "support/simprocess.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace bms;

// The link controller without a window, against bms-sim over TCP and a pseudo-terminal.
namespace {

// The simulator's log holds lines without their CR LF, so comparisons with it drop the last two
// bytes.
const QByteArray bicCountQuestion = "T,05F5E100,6,09A00100,FFFFFFFF,FFFFFFFF,\r\n";

using Reason = LinkController::CloseReason;

// The same value of serial must have gone into simOptions(), as it also decides the simulator's
// mode.
bool openOnSim(LinkController &link, const SimProcess &sim, bool serial)
{
    return serial ? link.openSerial(sim.ptyPath()) : link.openRelay(QStringLiteral("127.0.0.1"), sim.port(), 5000);
}

QStringList simOptions(bool serial, const QStringList &more = {})
{
    return QStringList{QStringLiteral("--mode"), serial ? QStringLiteral("serial") : QStringLiteral("direct")} + more;
}

} // namespace

class TestLinkController : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void linesGoOutAndComeBackCounted_data();
    void linesGoOutAndComeBackCounted();
    void sentLinesAreMarkedAndMasked();
    void farSideEndingTheLinkSaysWhy_data();
    void farSideEndingTheLinkSaysWhy();
    void failedOpenStaysClosed();
};

void TestLinkController::initTestCase()
{
    // Lets QSignalSpy store the reason carried by closed, so that the tests can read it back.
    qRegisterMetaType<LinkController::CloseReason>();
}

void TestLinkController::linesGoOutAndComeBackCounted_data()
{
    QTest::addColumn<bool>("serial");
    // The count a handler of a received line sees: the serial path counts first.
    QTest::addColumn<quint64>("countSeenByFirstLine");
    // Zero means that the handler runs before the counter is raised, one that it runs after.
    QTest::newRow("relay") << false << quint64(0);
    QTest::newRow("serial") << true << quint64(1);
}

void TestLinkController::linesGoOutAndComeBackCounted()
{
    QFETCH(bool, serial);
    QFETCH(quint64, countSeenByFirstLine);
    BMS_SKIP_UNLESS_PTY(serial);
    SimProcess sim;
    QVERIFY(sim.start(simOptions(serial)));
    LinkController link;
    QSignalSpy closed(&link, &LinkController::closed);
    QVERIFY(openOnSim(link, sim, serial));
    QVERIFY(link.isOpen());

    QList<quint64> countsSeen;
    QByteArrayList lines;
    // The counter is read inside the handler, because only there does the order of counting and
    // signalling show.
    connect(&link, &LinkController::lineReceived, this, [&](const QByteArray &line) {
        lines.append(line);
        countsSeen.append(link.rxCount());
    });
    link.sendLine(bicCountQuestion, LinkController::Outgoing::Unchanged);
    QVERIFY(sim.waitForReceived(bicCountQuestion.chopped(2)));
    // The BIC count and the five run-information frames.
    QTRY_COMPARE_WITH_TIMEOUT(link.rxCount(), quint64(6), 10000);
    QCOMPARE(lines.size(), 6);
    QVERIFY2(lines[0].startsWith("T,05F5E100,7,09A10101,"), lines[0].constData());
    QCOMPARE(countsSeen.first(), countSeenByFirstLine);

    link.zeroRxCount();
    QCOMPARE(link.rxCount(), quint64(0));
    link.close();
    QVERIFY(!link.isOpen());
    // Checked without returning to the event loop, so close() must emit the signal before it
    // returns.
    QCOMPARE(closed.size(), 1);
    QCOMPARE(closed[0][0].value<Reason>(), Reason::Stopped);
    link.close(); // closing a closed link says nothing
    QCOMPARE(closed.size(), 1);
}

// What goes over the wire and what lineSent reports may differ: a remote-marked line goes out with
// SC in place of C and its data in full, while the signal carries the data masked.
void TestLinkController::sentLinesAreMarkedAndMasked()
{
    SimProcess sim;
    QVERIFY(sim.start(simOptions(false)));
    LinkController link;
    QSignalSpy sent(&link, &LinkController::lineSent);
    QVERIFY(openOnSim(link, sim, false));

    const QByteArray password = "T,05F5E100,C,06736563,72657430,30303030,\r\n";
    link.sendLine(password, LinkController::Outgoing::RemoteMarked);
    QVERIFY(sim.waitForReceived("T,05F5E100,SC,06736563,72657430,30303030,"));
    QCOMPARE(sent.last()[0].toByteArray(), QByteArray("T,05F5E100,SC,********,********,********,\r\n"));

    // Unsent lines are still reported, and what is written stays in order.
    link.sendLine(bicCountQuestion, LinkController::Outgoing::Unsent);
    QCOMPARE(sent.last()[0].toByteArray(), bicCountQuestion);
    const QByteArray marker = "T,05F5E100,6,09A00012,FFFFFFFF,FFFFFFFF,\r\n";
    link.sendLine(marker, LinkController::Outgoing::Unchanged);
    // The marker serves as a fence: had the unsent line been written, it would have arrived before
    // the marker, so its absence can be checked at once without a delay.
    QVERIFY(sim.waitForReceived(marker.chopped(2)));
    QVERIFY(!sim.received().contains(bicCountQuestion.chopped(2)));

    // With the link closed a line is reported as sent and written nowhere.
    link.close();
    link.sendLine(marker, LinkController::Outgoing::Unchanged);
    // The password, the unsent line, and the marker twice, the second time with the link closed.
    QCOMPARE(sent.size(), 4);
}

void TestLinkController::farSideEndingTheLinkSaysWhy_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<Reason>("reason");
    QTest::newRow("relay closes") << false << Reason::RelayClosed;
    QTest::newRow("adapter removed") << true << Reason::AdapterRemoved;
}

void TestLinkController::farSideEndingTheLinkSaysWhy()
{
    QFETCH(bool, serial);
    QFETCH(Reason, reason);
    BMS_SKIP_UNLESS_PTY(serial);
    SimProcess sim;
    QVERIFY(sim.start(simOptions(serial)));
    LinkController link;
    QSignalSpy closed(&link, &LinkController::closed);
    QVERIFY(openOnSim(link, sim, serial));

    sim.stop();
    // A pseudo-terminal whose far end closed fails the next write; the tool's poll
    // timer writes every few seconds.
    link.sendLine(bicCountQuestion, LinkController::Outgoing::Unchanged);
    // Waiting runs the event loop, which the link needs in order to notice the loss.
    QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, 10000);
    QCOMPARE(closed[0][0].value<Reason>(), reason);
    QVERIFY(!link.isOpen());
    // Both transports must end up closed, whichever of them was in use.
    QVERIFY(!link.serial().port().isOpen());
    QCOMPARE(link.relay().socket().state(), QAbstractSocket::UnconnectedState);
}

// A link that never opened has nothing to close, so neither failure may emit closed.
void TestLinkController::failedOpenStaysClosed()
{
    LinkController link;
    QSignalSpy closed(&link, &LinkController::closed);
    const QString device = QStringLiteral("/nonexistent/ttyUSB9");
    QVERIFY(!link.openSerial(device));
    QVERIFY(link.serial().failureReason().startsWith(device + QStringLiteral(": ")));

    // Port 0 lets the system pick a free port. Once the server is closed nothing listens there, so
    // the connection is refused.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const quint16 refused = server.serverPort();
    server.close();
    QVERIFY(!link.openRelay(QStringLiteral("127.0.0.1"), refused, 2000));
    QVERIFY(!link.isOpen());
    QCOMPARE(closed.size(), 0);
}

QTEST_GUILESS_MAIN(TestLinkController)
#include "tst_linkcontroller.moc"
