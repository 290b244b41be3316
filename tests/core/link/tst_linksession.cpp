/*
 * Drives a LinkSession over TCP against a simulator process and checks the signals it emits, the
 * state it reports and the lines the simulator received. A test starts the simulator first,
 * because its port goes into the settings, then builds a Session, hangs spies on it and calls
 * start(). The outcome of start() is known when it returns, while logins, answers and losses
 * arrive later through the event loop and are waited for with time limits. The start refusals need
 * no simulator: they use a closed port, bad numbers and a missing device.
 */
#include "core/link/linksession.h"
#include "core/monitor/bicnavigation.h"
#include "core/monitor/replydispatcher.h"
#include "support/simprocess.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

using namespace bms;

// The link session without a window, against bms-sim: what the window and bms-cli
// both drive.
namespace {

using Failure = LinkSession::StartFailure;

// The session with the objects it works on. Members are built from top to bottom and destroyed in
// reverse, so the models exist before the dispatcher built from them, and the session goes first.
// Keep this order when adding a member.
struct Session {
    RunInfoModel runInfo;
    CellDetailModel cells;
    ReplyDispatcher dispatcher{runInfo, cells};
    BicNavigation bics;
    LinkSession session{dispatcher, bics};
};

// The number is 05F5E100 in hex, the address seen in the expected lines. The default password is
// the one relayOptions() gives the simulator, so a plain remote session can log in; change both
// together.
LinkSettings network(quint16 port, LinkSettings::NetworkMode mode, const QString &password = QStringLiteral("secret"))
{
    LinkSettings s;
    s.transport = LinkSettings::Transport::Network;
    s.mode = mode;
    s.host = QStringLiteral("127.0.0.1");
    s.port = QString::number(port);
    s.bmcNumber = QStringLiteral("100000000");
    s.password = password;
    return s;
}

QStringList relayOptions(const QStringList &more = {})
{
    return QStringList{QStringLiteral("--mode"), QStringLiteral("relay"), QStringLiteral("--password"),
                       QStringLiteral("secret")}
           + more;
}

// A port nothing listens on.
quint16 closedPort()
{
    // Listening without a port number lets the system pick a free one. The server closes as the
    // function returns, so a connection to that port is then refused.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

} // namespace

class TestLinkSession : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void remoteLinkSaysHelloLogsInAndPolls();
    void receivedLinesReachTheModels();
    void refusedLoginEndsTheLink();
    void passwordRequestWithoutAPassword();
    void startRefusals_data();
    void startRefusals();
    void bmcNumberIsNormalisedAndAdopted();
    void lostLinkIsTriedAgain();
    void recordingHoldsHelloAndMaskedLogin();
    void settingsStayWhileOpen();
    void pollHeldUntilEveryHolderLetsGo();
};

void TestLinkSession::initTestCase()
{
    qRegisterMetaType<LinkSession::StartFailure>();
    qRegisterMetaType<LinkSession::LoginProblem>();
    qRegisterMetaType<LinkController::CloseReason>();
}

void TestLinkSession::remoteLinkSaysHelloLogsInAndPolls()
{
    SimProcess sim;
    QVERIFY(sim.start(relayOptions()));
    Session s;
    QSignalSpy opened(&s.session, &LinkSession::opened);
    QSignalSpy accepted(&s.session, &LinkSession::loginAccepted);
    QVERIFY(s.session.start(network(sim.port(), LinkSettings::NetworkMode::Remote)));
    QCOMPARE(opened.size(), 1);
    QVERIFY(s.session.relaySession().helloPending);
    QCOMPARE(s.session.pollPeriodMs(), 300);

    // The schedule runs on the session's own timer: hello and BIC count question, the
    // hello answered, the password request answered with the login, all "S"-marked.
    QVERIFY(sim.waitForReceived("T,05F5E100,S1,"));
    QVERIFY(sim.waitForReceived("T,05F5E100,S6,09A00100,FFFFFFFF,FFFFFFFF,"));
    // wait() sees only an emission that comes after it begins. The signal may already have come
    // while the lines above were awaited, and then the count decides.
    QVERIFY(accepted.wait(10000) || accepted.size() == 1);
    QVERIFY(s.session.relaySession().loginConfirmed);
    QVERIFY(!s.session.relaySession().helloPending);
    // The login holds twelve bytes in three words: the length 06, the six letters of "secret" as
    // 73 65 63 72 65 74, then the character 0 (30) up to the end.
    QVERIFY(sim.received().contains("T,05F5E100,SC,06736563,72657430,30303030,"));
    QTRY_VERIFY_WITH_TIMEOUT(s.bics.isCountKnown(), 10000);
    QVERIFY(sim.waitForReceived("T,05F5E100,S5,", 15000));
    QTRY_COMPARE_WITH_TIMEOUT(s.session.pollPeriodMs(), 3000, 5000);

    QSignalSpy stopped(&s.session, &LinkSession::stopped);
    // stop() works at once, so nothing is waited for here. It also drops the confirmed login and
    // the BIC count, which belong to the link just closed.
    s.session.stop();
    QCOMPARE(stopped.size(), 1);
    QVERIFY(!s.session.isOpen());
    QCOMPARE(s.session.pollPeriodMs(), 0);
    QVERIFY(!s.session.relaySession().loginConfirmed);
    QVERIFY(!s.bics.isCountKnown());
}

void TestLinkSession::receivedLinesReachTheModels()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    Session s;
    QSignalSpy lines(&s.session, &LinkSession::lineReceived);
    QSignalSpy received(&s.session, &LinkSession::received);
    QSignalSpy changed(&s.runInfo, &RunInfoModel::packMeasurementsChanged);
    QVERIFY(s.session.start(network(sim.port(), LinkSettings::NetworkMode::Direct)));
    // Direct: no hello, lines unmarked.
    QVERIFY(sim.waitForReceived("T,05F5E100,6,09A00100,FFFFFFFF,FFFFFFFF,"));
    s.session.sendLine("T,05F5E100,5,\r\n");
    QVERIFY(sim.waitForReceived("T,05F5E100,5,"));
    // The answer to command 5 has to pass from the socket through the dispatcher into the model.
    // The measurements are empty until then, so has_value() is enough to show that it arrived.
    QTRY_VERIFY_WITH_TIMEOUT(s.runInfo.packMeasurements().has_value(), 10000);
    QVERIFY(!changed.isEmpty());
    QCOMPARE(received.size(), lines.size());
    QCOMPARE(quint64(lines.size()), s.session.rxCount());
    QVERIFY(!sim.received().contains("T,05F5E100,1,"));
}

void TestLinkSession::refusedLoginEndsTheLink()
{
    SimProcess sim;
    QVERIFY(sim.start(relayOptions({QStringLiteral("--fault-wrong-password")})));
    Session s;
    QSignalSpy refused(&s.session, &LinkSession::loginRefused);
    QSignalSpy lost(&s.session, &LinkSession::lost);
    QVERIFY(s.session.start(network(sim.port(), LinkSettings::NetworkMode::Remote)));
    QVERIFY(refused.wait(10000));
    // The link may still be open when the refusal is signalled, so closing is waited for. The
    // session ends this link itself, hence lost must stay silent.
    QTRY_VERIFY(!s.session.isOpen());
    QVERIFY(lost.isEmpty());
}

void TestLinkSession::passwordRequestWithoutAPassword()
{
    SimProcess sim;
    QVERIFY(sim.start(relayOptions()));
    Session s;
    QSignalSpy notSent(&s.session, &LinkSession::loginNotSent);
    LinkSettings settings = network(sim.port(), LinkSettings::NetworkMode::Remote);
    settings.password.reset();
    QVERIFY(s.session.start(settings));
    QVERIFY(notSent.wait(10000));
    QCOMPARE(notSent.first().first().value<LinkSession::LoginProblem>(), LinkSession::LoginProblem::NoPassword);
    for (const QByteArray &line : sim.received())
        QVERIFY(!line.startsWith("T,05F5E100,SC,"));

    // A password that the three words cannot hold is not sent either.
    Session t;
    QSignalSpy unsendable(&t.session, &LinkSession::loginNotSent);
    // Twelve characters, but the length byte takes one of the twelve bytes in the three words, so
    // eleven is the most that fits.
    settings.password = QStringLiteral("twelve bytes");
    QVERIFY(t.session.start(settings));
    QVERIFY(unsendable.wait(10000));
    QCOMPARE(unsendable.first().first().value<LinkSession::LoginProblem>(), LinkSession::LoginProblem::Unsendable);
    QCOMPARE(unsendable.first().at(1).toString(), QStringLiteral("The password is too long"));
}

void TestLinkSession::startRefusals_data()
{
    QTest::addColumn<LinkSettings>("settings");
    QTest::addColumn<LinkSession::StartFailure>("failure");
    QTest::addColumn<QString>("detail");

    // The first row shows that base passes the number and port checks and fails only at the
    // connection. In the rows copied from it, the one changed field is therefore the cause.
    LinkSettings base = network(closedPort(), LinkSettings::NetworkMode::Direct);
    QTest::newRow("connection refused") << base << Failure::Unreachable << QStringLiteral("the connection was refused");
    for (const char *bmc : {"12345", "0", "1000000000", "abc", "-100000000"}) {
        LinkSettings s = base;
        s.bmcNumber = QString::fromLatin1(bmc);
        QTest::addRow("BMC number %s", bmc) << s << Failure::BmcNumber << s.bmcNumber;
    }
    for (const char *port : {"0", "65536", "", "x"}) {
        LinkSettings s = base;
        s.port = QString::fromLatin1(port);
        QTest::addRow("port '%s'", port) << s << Failure::ServerPort << s.port;
    }
    // The transport is left at its default, and the row relies on that being serial.
    LinkSettings serial;
    serial.serialDevice = QStringLiteral("/nonexistent/ttyUSB9");
    serial.bmcNumber = QStringLiteral("12345"); // the serial transport takes any number
    QTest::newRow("missing serial device") << serial << Failure::SerialOpen << QString();
}

void TestLinkSession::startRefusals()
{
    QFETCH(LinkSettings, settings);
    QFETCH(LinkSession::StartFailure, failure);
    QFETCH(QString, detail);
    Session s;
    QSignalSpy failed(&s.session, &LinkSession::startFailed);
    QSignalSpy opened(&s.session, &LinkSession::opened);
    // A refusal shows twice: start() returns false, and startFailed comes once with the kind first
    // and the detail second.
    QVERIFY(!s.session.start(settings));
    QVERIFY(!s.session.isOpen());
    QVERIFY(opened.isEmpty());
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.first().first().value<LinkSession::StartFailure>(), failure);
    if (failure == Failure::SerialOpen)
        QVERIFY(failed.first().at(1).toString().contains(settings.serialDevice));
    else
        QCOMPARE(failed.first().at(1).toString(), detail);
    QCOMPARE(s.session.pollPeriodMs(), 0);
}

void TestLinkSession::bmcNumberIsNormalisedAndAdopted()
{
    SimProcess sim;
    QVERIFY(sim.start(
        {QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--bmc"), QStringLiteral("100000001")}));
    Session s;
    QSignalSpy changed(&s.session, &LinkSession::bmcNumberChanged);
    LinkSettings settings = network(sim.port(), LinkSettings::NetworkMode::Direct);
    // Ten characters, but the value is 100000000, so it is accepted and announced without the
    // leading zero. The refused 1000000000 has ten digits too; its value is what differs.
    settings.bmcNumber = QStringLiteral("0100000000");
    QVERIFY(s.session.start(settings));
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.first().first().toString(), QStringLiteral("100000000"));
    QCOMPARE(s.session.bmcHex(), QByteArray("05F5E100"));
    // The BMC reports its own number in every line; the next lines go to it.
    s.session.sendLine("T,05F5E100,5,\r\n");
    // The simulator runs as 100000001 and answers although the line named 100000000. Its answer
    // replaces the stored number, which is the second change, and the hex form now ends in 01.
    QTRY_COMPARE_WITH_TIMEOUT(s.session.settings().bmcNumber, QStringLiteral("100000001"), 10000);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(s.session.bmcHex(), QByteArray("05F5E101"));
    s.session.sendCanRequest("09A00100", "FFFFFFFF", "FFFFFFFF");
    QVERIFY(sim.waitForReceived("T,05F5E101,6,09A00100,FFFFFFFF,FFFFFFFF,"));
}

void TestLinkSession::lostLinkIsTriedAgain()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--fault-close-after"),
                       QStringLiteral("2")}));
    Session s;
    s.session.setReconnect(true);
    QSignalSpy lost(&s.session, &LinkSession::lost);
    QSignalSpy waiting(&s.session, &LinkSession::reconnectWaiting);
    QSignalSpy ended(&s.session, &LinkSession::reconnectEnded);
    QVERIFY(s.session.start(network(sim.port(), LinkSettings::NetworkMode::Direct)));
    QVERIFY(lost.wait(10000));
    QCOMPARE(lost.first().first().value<LinkController::CloseReason>(), LinkController::CloseReason::RelayClosed);
    // By the time the loss is seen, the session already counts as reconnecting and has announced
    // try number 1.
    QVERIFY(s.session.isReconnecting());
    QCOMPARE(waiting.first().first().toInt(), 1);
    // The simulator takes the next connection: the first try, two seconds on, opens it.
    QVERIFY(ended.wait(10000));
    QVERIFY(s.session.isOpen());
    QVERIFY(!s.session.isReconnecting());

    // Stop by hand is not a loss: nothing is tried.
    s.session.stop();
    // Two watch periods with the event loop running give a retry started by mistake the time to
    // show.
    QTest::qWait(2 * LinkSession::reconnectWatchMs);
    QVERIFY(!s.session.isReconnecting());
    QVERIFY(!s.session.isOpen());
}

void TestLinkSession::recordingHoldsHelloAndMaskedLogin()
{
    SimProcess sim;
    QVERIFY(sim.start(relayOptions()));
    QTemporaryDir dir;
    Session s;
    const LinkSettings settings = network(sim.port(), LinkSettings::NetworkMode::Remote);
    const QString path = dir.filePath(QStringLiteral("link.txt"));
    QString failure;
    // The recorder starts before the session, otherwise the hello could be missing from the file.
    // The header is made from settings that hold the password, so the check for "secret" below
    // covers the header too.
    QVERIFY2(s.session.recorder().start(path, recording::headerLine(QStringLiteral("1"), settings.recordingHeader()),
                                        &failure),
             qPrintable(failure));
    QSignalSpy accepted(&s.session, &LinkSession::loginAccepted);
    QVERIFY(s.session.start(settings));
    QVERIFY(accepted.wait(10000));
    s.session.recorder().stop();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    QVERIFY(text.contains("T,05F5E100,S1,"));
    // The command stays readable, but the three words become asterisks, the length included. The
    // check for 72657430 below looks for the second word, "ret" and a padding 0, in case the hex
    // form got through.
    QVERIFY(text.contains("T,05F5E100,SC,********,********,********,"));
    QVERIFY(!text.contains("secret"));
    QVERIFY(!text.contains("72657430"));
    QVERIFY(text.contains("\tmode=remote"));
}

void TestLinkSession::settingsStayWhileOpen()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    Session s;
    const LinkSettings settings = network(sim.port(), LinkSettings::NetworkMode::Direct);
    QVERIFY(s.session.start(settings));
    LinkSettings other = settings;
    other.mode = LinkSettings::NetworkMode::Remote;
    // With the link open the new settings are ignored: the mode stays Direct, and the next line
    // still arrives without the S.
    s.session.setSettings(other);
    QCOMPARE(s.session.settings().mode, LinkSettings::NetworkMode::Direct);
    s.session.sendLine("T,05F5E100,5,\r\n");
    QVERIFY(sim.waitForReceived("T,05F5E100,5,"));
    s.session.stop();
    // Closed, the next settings are taken, and a line goes out as they say (here: nowhere).
    other.mode = LinkSettings::NetworkMode::None;
    s.session.setSettings(other);
    QSignalSpy sent(&s.session, &LinkSession::lineSent);
    s.session.sendLine("T,05F5E100,5,\r\n");
    QCOMPARE(sent.size(), 1);
}

void TestLinkSession::pollHeldUntilEveryHolderLetsGo()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    Session s;
    QVERIFY(s.session.start(network(sim.port(), LinkSettings::NetworkMode::Direct)));
    QSignalSpy sent(&s.session, &LinkSession::lineSent);
    // Only the addresses count, as the keys of the two holders. Two living objects have different
    // ones, although both values are 0.
    const int parameterWindow = 0;
    const int reportWindow = 0;

    // Two jobs hold the poll; the first one ending must not let it in under the other.
    s.session.setPollHeld(&parameterWindow, true);
    s.session.setPollHeld(&reportWindow, true);
    // Ticks are called by hand, so the result does not hang on the timer. The first meets two
    // holders and the second one, and neither may send; the third meets none and must send.
    s.session.pollTick();
    s.session.setPollHeld(&parameterWindow, false);
    s.session.pollTick();
    QCOMPARE(sent.size(), 0);
    QVERIFY(s.session.isPollHeld());

    s.session.setPollHeld(&reportWindow, false);
    s.session.pollTick();
    QVERIFY(!sent.isEmpty());
}

QTEST_GUILESS_MAIN(TestLinkSession)
#include "tst_linksession.moc"
