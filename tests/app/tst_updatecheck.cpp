/*
 * Checks the tool's query for a newer version against a TCP server on the local host. Starting the
 * link arms a one-second timer; its ticks connect, send one query line and disconnect at the
 * sixth, after which later starts in the same program run send nothing more. An answer sets a flag
 * in the tool's state, and the indicators show and flash a notice from it. Most tests stop the
 * timer and call the ticks by hand, so a tick must not be called before the link is started and
 * the timer held.
 */
#include "app/tool.h"
#include "app/updatecheck.h"
#include "support/toolfixture.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/binders/indicators.h"
#include "ui/layout/mainwindow.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

using namespace bms;

namespace {

const QString startStop = QStringLiteral("通信按钮");
const QString updateTimer = QStringLiteral("升级查询控制定时器");
const QString notice = QStringLiteral("新版提示");
// The notice flashes between these two backgrounds.
const QColor cyan(0, 255, 255);
const QColor white(255, 255, 255);

// The update server: collects every connection and what arrives on it.
class UpdateServer
{
public:
    // Port 0 lets the system pick a free port, so the tests never depend on a fixed one; port()
    // tells which it was.
    UpdateServer() { m_server.listen(QHostAddress::LocalHost, 0); }

    quint16 port() const { return m_server.serverPort(); }

    // Accepts what is waiting; the connections the server has seen so far.
    int connectionCount()
    {
        // nextPendingConnection() returns null once nobody is waiting. Closed sockets stay in the
        // list, so its size counts connections ever accepted, not those still open. The sockets
        // belong to m_server and are deleted with it.
        while (QTcpSocket *s = m_server.nextPendingConnection())
            m_clients << s;
        return int(m_clients.size());
    }

    QByteArray received()
    {
        // Accepts waiting clients first, so bytes on a connection not yet taken are not missed.
        connectionCount();
        QByteArray all;
        // peek() leaves the bytes in the buffer, so each call returns everything since the start.
        // QTRY_COMPARE can therefore call this repeatedly while the query is still arriving.
        for (QTcpSocket *s : m_clients)
            all += s->peek(s->bytesAvailable());
        return all;
    }

    void answer(const QByteArray &block)
    {
        // Needs an accepted client, as last() must not be called on an empty list;
        // tickUntilQuerySent sees to that.
        QTcpSocket *s = m_clients.last();
        s->write(block);
        s->flush();
    }

private:
    QTcpServer m_server;
    QList<QTcpSocket *> m_clients;
};

// A relay that only accepts, so that Start succeeds.
struct Relay {
    QTcpServer server;
    Relay() { server.listen(QHostAddress::LocalHost, 0); }
};

// The default config with only the update server's address replaced.
ToolConfig configFor(const QString &host, quint16 port)
{
    ToolConfig config = ToolConfig::defaults();
    config.updateHost = host;
    config.updatePort = port;
    return config;
}

// The note that no credential store is available comes whenever the store answers.
QString withoutStoreNote(const QString &log)
{
    // Drops each line that mentions the credential store and keeps the rest in order, so two logs
    // taken at different moments can be compared.
    QStringList lines = log.split(QStringLiteral("\r\n"));
    lines.removeIf([](const QString &line) { return line.contains(QLatin1String("credential store")); });
    return lines.join(QStringLiteral("\r\n"));
}

// The check is found as a child object of the main window. The pointer is used unchecked, so the
// fixture must have built it.
UpdateCheck &updateCheckOf(ToolFixture &f)
{
    return *f.mainWindow().findChild<UpdateCheck *>();
}

// Start the link; the test drives the update ticks itself.
void startLink(ToolFixture &f)
{
    f.click(startStop);
    QCOMPARE(f.controls().timerPeriod(updateTimer), 1000);
    // Period 0 stops the timer. From here on a tick happens only when a test calls updateTick(),
    // which keeps the step count exact.
    f.controls().setTimerPeriod(updateTimer, 0);
    f.holdPolling();
}

// Ticks 1 to 3: connected and the query sent.
void tickUntilQuerySent(ToolFixture &f, UpdateServer &server)
{
    UpdateCheck &check = updateCheckOf(f);
    check.updateTick();
    // Both ends are awaited: the server has to accept and the client has to report the connection
    // before the next ticks may count on it.
    QTRY_COMPARE(server.connectionCount(), 1);
    QTRY_COMPARE(check.client().state(), QAbstractSocket::ConnectedState);
    check.updateTick();
    check.updateTick();
    QTRY_COMPARE(server.received(), UpdateCheck::queryLine());
}

} // namespace

class TestUpdateCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void queryLine();
    void oneQueryPerProgramRun();
    void timerWakesOnlyForTheTicksThatAct();
    void noHostEndsTheCheckAtTheFirstTick();
    void answers_data();
    void answers();
    void laterAnswerClearsTheFlagButKeepsTheHint();
    void hintFollowsTheLanguageAndFlashes();
    void emptyHostMakesNoConnection();
    void unreachableServerShowsNothing();
};

void TestUpdateCheck::queryLine()
{
    QCOMPARE(UpdateCheck::queryLine(), QByteArray("NERIDA-Windows,20230112,\r\n"));
}

void TestUpdateCheck::oneQueryPerProgramRun()
{
    // The servers are declared before the fixture, so they are destroyed after it and outlive the
    // tool's connections.
    UpdateServer server;
    Relay relay;
    ToolFixture f(configFor(QStringLiteral("127.0.0.1"), server.port()));
    f.useNetwork(relay.server.serverPort(), 1);
    UpdateCheck &check = updateCheckOf(f);

    startLink(f);
    tickUntilQuerySent(f, server);
    // Ticks 4 and 5 do nothing visible; the connection stays open for an answer.
    check.updateTick();
    check.updateTick();
    QCOMPARE(check.client().state(), QAbstractSocket::ConnectedState);
    // Sixth tick: disconnect and stop.
    f.controls().setTimerPeriod(updateTimer, 1000);
    check.updateTick();
    // startLink had already set the period to 0, so it was put back to 1000 before this tick;
    // otherwise this check would prove nothing.
    QCOMPARE(f.controls().timerPeriod(updateTimer), 0);
    QVERIFY(check.client().state() != QAbstractSocket::ConnectedState);
    QCOMPARE(check.updateStep(), 6);

    for (int start = 2; start <= 4; ++start) {
        f.click(startStop); // Stop
        QVERIFY(!f.tool().link().isLinkOpen());
        f.click(startStop);
        QVERIFY(f.tool().link().isLinkOpen());
        QCOMPARE(f.controls().timerPeriod(updateTimer), 1000);
        // The first tick of a later run only stops the timer again.
        check.updateTick();
        QCOMPARE(f.controls().timerPeriod(updateTimer), 0);
        QCOMPARE(check.client().state(), QAbstractSocket::UnconnectedState);
        QCOMPARE(check.updateStep(), 6);
    }
    // The server's totals cover all four starts: one connection and one query.
    QCOMPARE(server.connectionCount(), 1);
    QCOMPARE(server.received(), UpdateCheck::queryLine());
}

// On the timer's own clock: the first tick connects, the query goes out 2 s later and
// the disconnect 5 s after the first, each on the 1 s beat of the first tick however
// early or late the timer fired; the ticks between wake nobody.
void TestUpdateCheck::timerWakesOnlyForTheTicksThatAct()
{
    UpdateServer server;
    Relay relay;
    ToolFixture f(configFor(QStringLiteral("127.0.0.1"), server.port()));
    f.useNetwork(relay.server.serverPort(), 1);
    UpdateCheck &check = updateCheckOf(f);
    qint64 now = 50000;
    check.setClock([&] { return now; });
    f.click(startStop);
    f.holdPolling();
    QCOMPARE(f.controls().timerPeriod(updateTimer), 1000);

    check.timerTick();
    QTRY_COMPARE(check.client().state(), QAbstractSocket::ConnectedState);
    QCOMPARE(f.controls().timerPeriod(updateTimer), 2000);
    QCOMPARE(server.received(), QByteArray());

    // The timer fires 10 ms early, at 51990. The tick still counts as the one due at 52000, and
    // the next is due at 55000, 5 s after the first, so the wait is 3010 ms.
    now += 1990;
    check.timerTick();
    QTRY_COMPARE(server.received(), UpdateCheck::queryLine());
    QCOMPARE(f.controls().timerPeriod(updateTimer), 3010);

    // Now 55020, 20 ms late; this is still the closing tick.
    now += 3030;
    check.timerTick();
    QCOMPARE(f.controls().timerPeriod(updateTimer), 0);
    QVERIFY(check.client().state() != QAbstractSocket::ConnectedState);
    QCOMPARE(check.updateStep(), 6);

    // A later run's first tick only stops the timer again.
    f.click(startStop);
    f.click(startStop);
    QCOMPARE(f.controls().timerPeriod(updateTimer), 1000);
    check.timerTick();
    QCOMPARE(f.controls().timerPeriod(updateTimer), 0);
    QCOMPARE(server.connectionCount(), 1);
    QCOMPARE(server.received(), UpdateCheck::queryLine());
}

void TestUpdateCheck::noHostEndsTheCheckAtTheFirstTick()
{
    Relay relay;
    // With no host the port does not matter. The first tick goes straight to step 6 and stops the
    // timer instead of waking again later.
    ToolFixture f(configFor(QString(), 3050));
    f.useNetwork(relay.server.serverPort(), 1);
    UpdateCheck &check = updateCheckOf(f);
    f.click(startStop);
    f.holdPolling();
    check.timerTick();
    QCOMPARE(f.controls().timerPeriod(updateTimer), 0);
    QCOMPARE(check.client().state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(check.updateStep(), 6);
}

void TestUpdateCheck::answers_data()
{
    QTest::addColumn<QByteArray>("answer"); // empty: the server says nothing
    QTest::addColumn<bool>("newer");
    QTest::newRow("1") << QByteArray("1") << true;
    QTest::newRow("0") << QByteArray("0") << false;
    // The line end is not trimmed, so this is not the answer "1".
    QTest::newRow("1 with a line end") << QByteArray("1\r\n") << false;
    // The explicit length of 6 keeps the zero byte and what follows in the array; without it the
    // text would end at the zero. Only the part before the zero is compared.
    QTest::newRow("1 up to a zero byte") << QByteArray("1\0junk", 6) << true;
    QTest::newRow("11") << QByteArray("11") << false;
    QTest::newRow("none") << QByteArray() << false;
}

void TestUpdateCheck::answers()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, newer);
    UpdateServer server;
    Relay relay;
    ToolFixture f(configFor(QStringLiteral("127.0.0.1"), server.port()));
    f.useNetwork(relay.server.serverPort(), 1);
    UpdateCheck &check = updateCheckOf(f);
    startLink(f);
    tickUntilQuerySent(f, server);

    if (!answer.isEmpty()) {
        // A rejected answer leaves no trace in the state, so its arrival is awaited through the
        // signal. The spy has to exist before the answer is sent.
        QSignalSpy arrived(&check.client(), &QIODevice::readyRead);
        server.answer(answer);
        QTRY_VERIFY(arrived.count() > 0);
    }
    // The last three ticks run the check to its end, so the result must also survive the
    // disconnect.
    for (int tick = 4; tick <= 6; ++tick)
        check.updateTick();

    QCOMPARE(f.tool().state().newVersionAvailable, newer);
    QCOMPARE(f.controls().caption(notice), newer ? QStringLiteral("Please upgrade to a new version") : QString());
    QVERIFY(!f.tool().alert().isPending());
}

void TestUpdateCheck::laterAnswerClearsTheFlagButKeepsTheHint()
{
    UpdateServer server;
    Relay relay;
    ToolFixture f(configFor(QStringLiteral("127.0.0.1"), server.port()));
    f.useNetwork(relay.server.serverPort(), 1);
    UpdateCheck &check = updateCheckOf(f);
    startLink(f);
    tickUntilQuerySent(f, server);

    server.answer("1");
    QTRY_VERIFY(f.tool().state().newVersionAvailable);
    f.tool().indicators().flashTick();
    const QColor shown = f.controls().background(notice);
    QSignalSpy arrived(&check.client(), &QIODevice::readyRead);
    server.answer("0");
    QTRY_VERIFY(arrived.count() > 0);
    QVERIFY(!f.tool().state().newVersionAvailable);

    // The flashing stops where it stood.
    f.tool().indicators().flashTick();
    f.tool().indicators().flashTick();
    QCOMPARE(f.controls().background(notice), shown);
    // Only the flag follows the second answer; the caption from the first one stays.
    QCOMPARE(f.controls().caption(notice), QStringLiteral("Please upgrade to a new version"));
}

void TestUpdateCheck::hintFollowsTheLanguageAndFlashes()
{
    UpdateServer server;
    Relay relay;
    ToolFixture f(configFor(QStringLiteral("127.0.0.1"), server.port()));
    f.useNetwork(relay.server.serverPort(), 1);
    startLink(f);
    tickUntilQuerySent(f, server);
    server.answer("1");
    QTRY_VERIFY(f.tool().state().newVersionAvailable);
    QCOMPARE(f.controls().caption(notice), QStringLiteral("Please upgrade to a new version"));

    QList<QColor> colours;
    for (int i = 0; i < 4; ++i) {
        f.tool().indicators().flashTick();
        colours << f.controls().background(notice);
    }
    // The first colour depends on where the flashing stands, so either is accepted; after that
    // every tick must swap it.
    QVERIFY(colours[0] == cyan || colours[0] == white);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(colours[i], colours[i - 1] == cyan ? white : cyan);

    // The notice is already on show and has to be translated without another answer from the
    // server.
    f.click(QStringLiteral("简体中文单选框"));
    QCOMPARE(f.controls().caption(notice), QStringLiteral("请升级新版本"));
}

void TestUpdateCheck::emptyHostMakesNoConnection()
{
    UpdateServer server;
    Relay relay;
    // The port is one that really listens, so a connection made despite the empty host could be
    // counted below.
    ToolFixture f(configFor(QString(), server.port()));
    f.useNetwork(relay.server.serverPort(), 1);
    UpdateCheck &check = updateCheckOf(f);
    startLink(f);
    f.controls().setTimerPeriod(updateTimer, 1000);
    for (int tick = 1; tick <= 6; ++tick) {
        check.updateTick();
        QCOMPARE(check.client().state(), QAbstractSocket::UnconnectedState);
    }
    // The timer still stops when the run's check is over.
    QCOMPARE(f.controls().timerPeriod(updateTimer), 0);
    QCOMPARE(server.connectionCount(), 0);
    QCOMPARE(f.controls().caption(notice), QString());
}

void TestUpdateCheck::unreachableServerShowsNothing()
{
    quint16 closedPort;
    {
        QTcpServer gone;
        gone.listen(QHostAddress::LocalHost, 0);
        // The system hands out a free port and the server closes at the end of this scope, which
        // leaves a port number where nobody listens.
        closedPort = gone.serverPort();
    }
    Relay relay;
    ToolFixture f(configFor(QStringLiteral("127.0.0.1"), closedPort));
    f.openDebugWindow();

    // A Start that fails does not start the update timer.
    f.useNetwork(closedPort, 1);
    f.click(startStop);
    QVERIFY(!f.tool().link().isLinkOpen());
    QCOMPARE(f.controls().timerPeriod(updateTimer), 0);
    // The failed start may leave an alert pending; it is cleared so that the check at the end sees
    // only what the update check caused.
    f.tool().alert().clear();

    f.useNetwork(relay.server.serverPort(), 1);
    UpdateCheck &check = updateCheckOf(f);
    startLink(f);
    // Taken after the successful start, so any line added later comes from the ticks.
    const QString logAtStart = f.rxLog();
    check.updateTick();
    // The refused connection brings the client back to unconnected; the remaining ticks must then
    // run through quietly.
    QTRY_COMPARE(check.client().state(), QAbstractSocket::UnconnectedState);
    for (int tick = 2; tick <= 6; ++tick)
        check.updateTick();
    QCOMPARE(f.controls().timerPeriod(updateTimer), 0);
    QCOMPARE(f.controls().caption(notice), QString());
    QVERIFY(!f.tool().alert().isPending());
    // The credential store's note can arrive between the two readings, so it is left out of both.
    QCOMPARE(withoutStoreNote(f.rxLog()), withoutStoreNote(logAtStart));
}

QTEST_MAIN(TestUpdateCheck)
#include "tst_updatecheck.moc"
