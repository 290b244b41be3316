/*
 * Drives the tool through its window controls against a far side that the test sets up, and checks
 * what goes out on the wire, how answers are split, counted and logged, and how a link ends. A
 * typical test starts a simulator process or a local server, builds a fixture, gives it the port
 * or device, clicks the start/stop button and then reads the link, lamps, logs and alert. The far
 * side comes first because its port or device path is needed for the settings. Each test builds
 * its own fixture, so no state passes from one test to the next.
 */
#include "app/monitoringtools.h"
#include "app/tool.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/controls/controls.h"

#include <QDateTime>
#include <QSerialPort>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>
#endif

using namespace bms;

namespace {

// One button does both jobs: a click on a closed link starts it, a click on an open link stops it.
// Controls are found by these strings at run time, so a misspelt name shows up only when the test
// runs.
const QString startStop = QStringLiteral("通信按钮");
const QString networkLamp = QStringLiteral("网络状态显示");
const QString serialLamp = QStringLiteral("串口状态显示");
// A lamp is green while its transport is open and black once it is closed.
const QColor green(0, 255, 0);
const QColor black(0, 0, 0);

// Goes out as the fourth field of the request line, after the letter T, the BMC number and the
// command.
const QByteArray bicCountQuestion = "09A00100";

// A local port that nothing listens on.
quint16 refusedPort()
{
    // Port 0 lets the system pick a free port. The number has to be read before close(), because
    // serverPort() returns 0 once the server no longer listens.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

} // namespace

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data is
// not a test itself: it fills the table for the slot of the same name without the suffix, which
// then runs once per row.
class TestLink : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void requestLineArrivesExactly_data();
    void requestLineArrivesExactly();
    void answerIsCutCountedAndDispatched();
    void stopReleasesTheTransport();
    void valuesNoLongerLiveSaySinceWhen();
    void serialOverPseudoTerminal();
    void startFailures_data();
    void startFailures();
    void portOutsideTheRangeConnectsNowhere_data();
    void portOutsideTheRangeConnectsNowhere();
    void badBmcNumberAsksAndStaysClosed_data();
    void badBmcNumberAsksAndStaysClosed();
    void relayClosingMidLineEndsTheLink();
    void pseudoTerminalClosedWhileOpen();
    void passwordWordsAreMaskedInTheLog();
    void closedLinkStillLogsAndCounts();
    void floodOfBytesWithoutLineEnd();
    void receivedTextIsReadAsGbk_data();
    void receivedTextIsReadAsGbk();
};

void TestLink::requestLineArrivesExactly_data()
{
    // QFETCH finds a column by its name and checks its type, so the names and types here have to
    // match the test below.
    QTest::addColumn<QString>("simMode");
    QTest::addColumn<int>("networkMode");
    QTest::addColumn<QByteArray>("wireLine");
    // 05F5E100 is the BMC number 100000000 as eight hex digits. The two rows differ only in the
    // third field: S6 over the remote network, plain 6 over the direct one.
    QTest::newRow("remote network inserts S")
        << "relay" << 0 << QByteArray("T,05F5E100,S6,09A00100,FFFFFFFF,FFFFFFFF,");
    QTest::newRow("direct network sends the line unchanged")
        << "direct" << 1 << QByteArray("T,05F5E100,6,09A00100,FFFFFFFF,FFFFFFFF,");
}

// Compares the line as the simulator received it, not as the tool logged it, so the bytes are
// checked after they have passed through the real socket.
void TestLink::requestLineArrivesExactly()
{
    QFETCH(QString, simMode);
    QFETCH(int, networkMode);
    QFETCH(QByteArray, wireLine);

    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), simMode}));
    ToolFixture f;
    f.useNetwork(sim.port(), networkMode);
    f.click(startStop);
    QCOMPARE(f.controls().fill(networkLamp), green);
    QVERIFY(f.tool().link().isLinkOpen());
    // The BMC number is part of the request line, and its box is locked while the link is open.
    // stopReleasesTheTransport() checks that it is unlocked again.
    QVERIFY(!f.controls().isEnabled(QStringLiteral("BMC编号编辑框")));

    f.sendRequest(bicCountQuestion, "FFFFFFFF", "FFFFFFFF");
    // The simulator is a process of its own, so the line arrives some time after sendRequest()
    // returns and has to be waited for.
    QVERIFY(sim.waitForReceived(wireLine));
}

// One request brings six lines. The test follows them through the splitter, the counter, the BMC
// number box and the log, and needs polling held so that no other answers add to the count.
void TestLink::answerIsCutCountedAndDispatched()
{
    SimProcess sim;
    // 123456789 is 075BCD15 in hex, the number the logged lines below carry.
    QVERIFY(sim.start(
        {QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--bmc"), QStringLiteral("123456789")}));
    ToolFixture f;
    f.openDebugWindow();
    f.useNetwork(sim.port(), 1);
    f.click(startStop);
    f.holdPolling();
    f.sendRequest(bicCountQuestion, "FFFFFFFF", "FFFFFFFF");

    // The BIC count and the five run-information frames come back in one block.
    QTRY_COMPARE_WITH_TIMEOUT(f.tool().link().controller().rxCount(), quint64(6), 10000);
    QCOMPARE(f.controls().caption(QStringLiteral("接收计数标签")), QStringLiteral("6"));
    // Every line writes the BMC number it carries back into the box.
    QCOMPARE(f.controls().text(QStringLiteral("BMC编号编辑框")), QStringLiteral("123456789"));
    // The relay path hands lines over ending in CR; the first is numbered 0.
    QVERIFY(f.rxLog().contains(QStringLiteral("0: T,075BCD15,7,09A10101,")));
    // Numbering starts at 0, so the sixth line has number 5 while the counter shows 6.
    QVERIFY(f.rxLog().contains(QStringLiteral("5: T,075BCD15,7,09A10005,")));
}

// After Stop, a loss, or 5 s without a line, the values on the page stay, and the
// link note says when they were read; a line or a new Start takes the note away.
void TestLink::valuesNoLongerLiveSaySinceWhen()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    ToolFixture f;
    const QString note = QStringLiteral("链路状态说明标签");
    f.useNetwork(sim.port(), 1);
    // Nothing read yet: no note after a Stop.
    f.click(startStop);
    f.click(startStop);
    QCOMPARE(f.controls().caption(note), QString());

    // The test sends no request of its own here; the lines that raise the count come while the
    // tool runs by itself.
    f.click(startStop);
    QTRY_VERIFY_WITH_TIMEOUT(f.tool().link().controller().rxCount() > 0, 10000);
    f.click(startStop);
    // The time is read after the Stop, when no further line can move it, and is formatted to whole
    // seconds as in the note.
    const QString at =
        QDateTime::fromMSecsSinceEpoch(f.tool().session().lastReceivedMs()).toString(QStringLiteral("HH:mm:ss"));
    QCOMPARE(f.controls().caption(note), QStringLiteral("Values as last read at %1").arg(at));
    // Switching the language has to rewrite a note that is already shown, with the same time in
    // it. The switch back matters too, since the check further down expects the English wording.
    f.click(QStringLiteral("简体中文单选框"));
    QCOMPARE(f.controls().caption(note), QStringLiteral("数值为 %1 的最后读数").arg(at));
    f.click(QStringLiteral("英文单选框"));

    f.click(startStop);
    QCOMPARE(f.controls().caption(note), QString());
    // Silent for a while on an open link: the same note, until a line comes.
    f.holdPolling();
    // The signal is raised by hand with 5 seconds, so the test need not sit through real silence.
    // Polling is held first, because an answer arriving now would take the note away again.
    Q_EMIT f.tool().monitoring().noReplyWatch().silenceChanged(5);
    QVERIFY(f.controls().caption(note).startsWith(QStringLiteral("Values as last read at ")));
    f.sendRequest(bicCountQuestion, "FFFFFFFF", "FFFFFFFF");
    QTRY_COMPARE_WITH_TIMEOUT(f.controls().caption(note), QString(), 10000);
}

// Covers everything a Stop has to undo: socket, lamp, timer and the locked number box. A second
// Start on the same fixture then shows that nothing was left behind.
void TestLink::stopReleasesTheTransport()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    ToolFixture f;
    f.useNetwork(sim.port(), 1);
    f.click(startStop);
    QVERIFY(f.tool().link().isLinkOpen());
    // The control timer runs with a period of 300 ms while the link is open; a period of 0 stands
    // for a stopped timer.
    QCOMPARE(f.controls().timerPeriod(QStringLiteral("通信控制定时器")), 300);

    f.click(startStop);
    QVERIFY(!f.tool().link().isLinkOpen());
    QCOMPARE(f.controls().fill(networkLamp), black);
    // Compared at once, without waiting: the socket has to be fully closed by the time the click
    // returns.
    QCOMPARE(f.tool().link().controller().relay().socket().state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(f.controls().timerPeriod(QStringLiteral("通信控制定时器")), 0);
    QVERIFY(f.controls().isEnabled(QStringLiteral("BMC编号编辑框")));
    // Our own Stop is not a disconnection by the far side.
    QVERIFY(!f.tool().alert().isPending());

    // The simulator takes the next link: the port was released and can be used again.
    f.click(startStop);
    QVERIFY(f.tool().link().isLinkOpen());
}

void TestLink::serialOverPseudoTerminal()
{
    BMS_SKIP_UNLESS_PTY(true);
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("serial")}));
    // The device path exists only once the simulator runs, and the fixture takes its configuration
    // when it is built. Hence the order: simulator, configuration, fixture.
    ToolConfig config = ToolConfig::defaults();
    // Slot 2 is the one useSerial(2) selects below. A tool that took the first slot regardless of
    // the choice would fail here.
    config.serialDevices[2] = sim.ptyPath();
    ToolFixture f(config);
    f.useSerial(2);
    // 100000000 gives the 05F5E100 that the simulator has to receive below.
    f.controls().setText(QStringLiteral("BMC编号编辑框"), QStringLiteral("100000000"));
    f.click(startStop);
    f.holdPolling();
    QCOMPARE(f.controls().fill(serialLamp), green);
    // Read from the port object itself, so these are the settings the open port runs with: 9600
    // baud, two stop bits, no parity.
    QCOMPARE(f.tool().link().controller().serial().port().baudRate(), qint32(9600));
    QCOMPARE(f.tool().link().controller().serial().port().stopBits(), QSerialPort::TwoStop);
    QCOMPARE(f.tool().link().controller().serial().port().parity(), QSerialPort::NoParity);

    f.sendRequest(bicCountQuestion, "FFFFFFFF", "FFFFFFFF");
    QVERIFY(sim.waitForReceived("T,05F5E100,6,09A00100,FFFFFFFF,FFFFFFFF,"));
    // The same request brings six lines over the serial port, just as over the network.
    QTRY_COMPARE_WITH_TIMEOUT(f.tool().link().controller().rxCount(), quint64(6), 10000);

    f.click(startStop);
    QVERIFY(!f.tool().link().controller().serial().port().isOpen());
    QCOMPARE(f.controls().fill(serialLamp), black);
}

void TestLink::startFailures_data()
{
    QTest::addColumn<QString>("transport");
    QTest::addColumn<QString>("host");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("detail");
    const QString network = QStringLiteral("Failed to connect to the remote server, please check your network!\r\n");
    const QString serial = QStringLiteral("Failed to open serial port, please check if it is occupied or exists!\r\n");
    // clang-format off
    QTest::newRow("refused relay port") << "network" << "127.0.0.1" << "" << network << "";
    // A non-routable address: the connect is bounded by the configured timeout.
    QTest::newRow("unreachable host") << "network" << "10.255.255.1" << "" << network << "";
    // Names under .invalid are reserved and never resolve, so this row fails at the name lookup,
    // before any connect.
    QTest::newRow("no such host name") << "network" << "no-such-host.invalid" << "" << network << "";
    QTest::newRow("serial device that does not exist")
        << "serial" << "" << "/dev/ttyNoSuchAdapter7" << serial << "/dev/ttyNoSuchAdapter7: ";
    // /dev/null exists and can be opened but is not a terminal, so this row covers a failure other
    // than a missing device.
    QTest::newRow("serial device that is not a tty") << "serial" << "" << "/dev/null" << serial << "/dev/null: ";
    // clang-format on
}

void TestLink::startFailures()
{
    QFETCH(QString, transport);
    QFETCH(QString, host);
    QFETCH(QString, device);
    QFETCH(QString, message);
    QFETCH(QString, detail);

    ToolConfig config = ToolConfig::defaults();
    // Bounds the connect attempt at half a second, which keeps the unreachable host row short.
    config.connectTimeoutMs = 500;
    config.serialDevices[0] = device;
    ToolFixture f(config);
    f.openDebugWindow();
    if (transport == QLatin1String("network")) {
        // The host is written after useNetwork(), so the row's address is the one in force when
        // Start is clicked. The port is a refusing one in every network row.
        f.useNetwork(refusedPort(), 0);
        f.controls().setText(QStringLiteral("服务器地址编辑框"), host);
    } else {
        f.useSerial(0);
    }
    f.click(startStop);

    // Checked straight after the click, with no waiting: a failed Start has to be reported and
    // undone before the click returns.
    QVERIFY(!f.tool().link().isLinkOpen());
    QVERIFY(f.tool().alert().isPending());
    QVERIFY(f.controls().isEnabled(QStringLiteral("服务器地址编辑框")));
    QCOMPARE(f.controls().timerPeriod(QStringLiteral("通信控制定时器")), 0);
    QVERIFY2(f.rxLog().contains(message), qPrintable(f.rxLog()));
    QVERIFY2(f.rxLog().contains(detail), qPrintable(f.rxLog()));
}

void TestLink::portOutsideTheRangeConnectsNowhere_data()
{
    QTest::addColumn<QString>("portText"); // %1 is a port a server listens on
    QTest::addColumn<bool>("chinese");
    QTest::addColumn<QString>("message");
    const QString english = QStringLiteral("Please enter a server port from 1 to 65535!\r\n");
    const QString chinese = QStringLiteral("请输入1到65535之间的服务器端口！\r\n");
    // 65536 above a listening port would wrap onto it if it were cut to 16 bits.
    QTest::newRow("above 65535, onto a listening port") << "+65536" << false << english;
    QTest::newRow("above 65535, Chinese") << "+65536" << true << chinese;
    QTest::newRow("65536") << "65536" << false << english;
    QTest::newRow("zero") << "0" << false << english;
    QTest::newRow("negative") << "-8000" << false << english;
    QTest::newRow("no digits") << "port" << false << english;
    QTest::newRow("empty") << "" << false << english;
}

void TestLink::portOutsideTheRangeConnectsNowhere()
{
    QFETCH(QString, portText);
    QFETCH(bool, chinese);
    QFETCH(QString, message);

    // The server really listens, so a port number cut to 16 bits would find somebody to connect to
    // and be caught at the end of the test.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    // The row text is only a mark, because the port is not known until the server listens. On port
    // 40000 the text becomes 105536, whose low 16 bits are 40000 again. The sum is an int, so it
    // does not wrap here.
    if (portText == QLatin1String("+65536"))
        portText = QString::number(server.serverPort() + 65536);
    ToolFixture f;
    f.openDebugWindow();
    if (chinese)
        f.click(QStringLiteral("简体中文单选框"));
    // The settings are filled in validly first and then only the port text is replaced, so the
    // refusal can come from nothing else.
    f.useNetwork(server.serverPort(), 1);
    f.controls().setText(QStringLiteral("服务器端口编辑框"), portText);
    f.click(startStop);

    QVERIFY(!f.tool().link().isLinkOpen());
    QVERIFY(f.tool().alert().isPending());
    QVERIFY2(f.rxLog().contains(message), qPrintable(f.rxLog()));
    QCOMPARE(f.tool().link().controller().relay().socket().state(), QAbstractSocket::UnconnectedState);
    // The idle socket above does not prove that no connection was ever made. The server waits
    // another 200 ms to show that none reached it.
    QVERIFY(!server.waitForNewConnection(200));
}

// The rows fix the lower limit exactly: 99999999 is refused and 100000000 accepted. At the top,
// 1000000000 is refused.
void TestLink::badBmcNumberAsksAndStaysClosed_data()
{
    QTest::addColumn<QString>("bmcNumber");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("shownAs");
    QTest::newRow("below the range") << "99999999" << false << "";
    QTest::newRow("above the range") << "1000000000" << false << "";
    // Without its sign this number would be in range, so the sign has to count.
    QTest::newRow("negative") << "-100000000" << false << "";
    QTest::newRow("not a number") << "12ab" << false << "";
    QTest::newRow("lone minus") << "-" << false << "";
    QTest::newRow("leading zero is rewritten") << "0100000000" << true << "100000000";
    // The value decides, not the length of the text: this is still 100000000 and is rewritten to
    // nine digits.
    QTest::newRow("many leading zeros") << "000000000000000000000100000000" << true << "100000000";
}

void TestLink::badBmcNumberAsksAndStaysClosed()
{
    QFETCH(QString, bmcNumber);
    QFETCH(bool, opens);
    QFETCH(QString, shownAs);

    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    ToolFixture f;
    f.useNetwork(sim.port(), 1, bmcNumber);
    f.click(startStop);
    QCOMPARE(f.tool().link().isLinkOpen(), opens);
    // Accepted numbers end here, because the checks below are about the message box that a refused
    // number brings up.
    if (opens) {
        QCOMPARE(f.controls().text(QStringLiteral("BMC编号编辑框")), shownAs);
        return;
    }
    // English is the language of a first run without a settings file.
    QCOMPARE(f.closeMessageBoxes(), QStringLiteral("Please enter the correct BMC number!"));
    // A refused number is answered by a message box alone. A connection that fails, as in
    // startFailures(), leaves the alert pending instead.
    QVERIFY(!f.tool().alert().isPending());
}

// The far side ends this link, not the button. So the lamp, caption and timer go back as after a
// Stop, but the alert is raised as well.
void TestLink::relayClosingMidLineEndsTheLink()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--fault-close-after"),
                       QStringLiteral("2")}));
    ToolFixture f;
    f.openDebugWindow();
    f.useNetwork(sim.port(), 1);
    f.click(startStop);
    f.holdPolling();
    // Two requests go out, yet the count at the end is 6, the number of lines one request brings.
    // The piece of a line cut off by the close must not be counted.
    f.sendRequest(bicCountQuestion, "FFFFFFFF", "FFFFFFFF");
    f.sendRequest(bicCountQuestion, "FFFFFFFF", "FFFFFFFF");

    QTRY_VERIFY_WITH_TIMEOUT(!f.tool().link().isLinkOpen(), 10000);
    QCOMPARE(f.controls().caption(startStop), QStringLiteral("Start"));
    QCOMPARE(f.controls().fill(networkLamp), black);
    QVERIFY(f.tool().alert().isPending());
    QVERIFY(f.rxLog().contains(QStringLiteral("Remote connection disconnected!\r\n")));
    QCOMPARE(f.controls().timerPeriod(QStringLiteral("通信控制定时器")), 0);
    // The complete lines before the close were all dispatched.
    QCOMPARE(f.tool().link().controller().rxCount(), quint64(6));
}

void TestLink::pseudoTerminalClosedWhileOpen()
{
    BMS_SKIP_UNLESS_PTY(true);
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("serial")}));
    ToolConfig config = ToolConfig::defaults();
    config.serialDevices[0] = sim.ptyPath();
    ToolFixture f(config);
    f.openDebugWindow();
    f.useSerial(0);
    f.click(startStop);
    QVERIFY(f.tool().link().isLinkOpen());

    // The simulator holds the other end of the pseudo terminal, so ending its process looks to the
    // tool like an adapter being pulled out.
    sim.stop(); // the adapter goes away
    QTRY_VERIFY_WITH_TIMEOUT(!f.tool().link().isLinkOpen(), 10000);
    // The port itself has to be closed too, not just the link marked as closed.
    QVERIFY(!f.tool().link().controller().serial().port().isOpen());
    QCOMPARE(f.controls().fill(serialLamp), black);
    QVERIFY(f.tool().alert().isPending());
    QVERIFY(f.rxLog().contains(QStringLiteral("The serial adapter was removed or stopped working!\r\n")));
}

// The password has to reach the relay unchanged but must not be readable in the transmit log, so
// the wire and the log are checked against different texts.
void TestLink::passwordWordsAreMaskedInTheLog()
{
    SimProcess sim;
    QVERIFY(sim.start(
        {QStringLiteral("--mode"), QStringLiteral("relay"), QStringLiteral("--password"), QStringLiteral("secret")}));
    ToolFixture f;
    f.openDebugWindow();
    f.useNetwork(sim.port(), 0);
    f.controls().setText(QStringLiteral("远程密码编辑框"), QStringLiteral("secret"));
    f.click(startStop);
    f.sendRequest(bicCountQuestion, "FFFFFFFF", "FFFFFFFF");

    // The relay asks for the password after the first line; the answer on the wire is exact.
    QVERIFY(sim.waitForReceived("T,05F5E100,SC,06736563,72657430,30303030,"));
    QVERIFY(f.txLog().contains(QStringLiteral("T,05F5E100,SC,********,********,********,")));
    // Finding the masked line is not enough, since the plain one could have been logged beside it.
    QVERIFY(!f.txLog().contains(QStringLiteral("06736563")));
}

// No far side and no Start here: the request still has to set the transmit flag and appear in the
// log, with eight zeros in the place of the BMC number.
void TestLink::closedLinkStillLogsAndCounts()
{
    ToolFixture f;
    f.openDebugWindow();
    f.sendRequest(bicCountQuestion, "FFFFFFFF", "FFFFFFFF");
    QVERIFY(f.tool().state().txActivity);
    QVERIFY(f.txLog().contains(QStringLiteral("T,00000000,6,09A00100,FFFFFFFF,FFFFFFFF,")));
}

// Two million bytes without a line end must neither end the link nor swallow what follows. The
// wait looks for 09A10005, the last of the six answer lines, and prints only the end of the log if
// it fails.
void TestLink::floodOfBytesWithoutLineEnd()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--fault-flood"),
                       QStringLiteral("2000000")}));
    ToolFixture f;
    f.openDebugWindow();
    f.useNetwork(sim.port(), 1);
    f.click(startStop);
    f.sendRequest(bicCountQuestion, "FFFFFFFF", "FFFFFFFF");

    // The flood is dropped as one overlong line; the answers after it arrive whole.
    QTRY_VERIFY2_WITH_TIMEOUT(f.rxLog().contains(QStringLiteral(",7,09A10005,")), qPrintable(f.rxLog().right(3000)),
                              20000);
    QVERIFY(f.rxLog().contains(QStringLiteral("was dropped")));
    QVERIFY(f.tool().link().isLinkOpen());
}

void TestLink::receivedTextIsReadAsGbk_data()
{
    QTest::addColumn<bool>("serial");
    QTest::newRow("relay") << false;
#ifdef Q_OS_UNIX
    // The serial case opens its own pseudo terminal with POSIX calls, so the row exists on Unix
    // only.
    QTest::newRow("serial") << true;
#endif
}

// Sends one fixed line from a far side made in the test, over a socket or a pseudo terminal,
// because both receive paths have to decode the bytes the same way.
void TestLink::receivedTextIsReadAsGbk()
{
    QFETCH(bool, serial);
    // "中文" as the gateway sends it: GBK bytes.
    const QByteArray line = "T,05F5E100,\xD6\xD0\xCE\xC4,\r\n";

    QTcpServer server;
#ifdef Q_OS_UNIX
    // Stays -1 in the relay row, which tells the end of the test that there is nothing to close.
    int master = -1;
#endif
    ToolConfig config = ToolConfig::defaults();
    if (serial) {
#ifdef Q_OS_UNIX
        // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test
        // process.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        // Both calls have to succeed before the other end can be opened by its path.
        QVERIFY(grantpt(master) == 0 && unlockpt(master) == 0);
        config.serialDevices[0] = QString::fromLocal8Bit(ptsname(master));
#endif
    } else {
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    }
    ToolFixture f(config);
    f.openDebugWindow();
    if (serial) {
        f.useSerial(0);
        f.controls().setText(QStringLiteral("BMC编号编辑框"), QStringLiteral("100000000"));
    } else {
        f.useNetwork(server.serverPort(), 1);
    }
    f.click(startStop);
    QVERIFY(f.tool().link().isLinkOpen());
    f.holdPolling();

    if (serial) {
#ifdef Q_OS_UNIX
        // Bytes written to the master end arrive as input on the end the tool has open.
        QCOMPARE(::write(master, line.constData(), size_t(line.size())), ssize_t(line.size()));
#endif
    } else {
        // The system completes a connection to a listening port before the program accepts it, so
        // the link could already be open above.
        QVERIFY(server.waitForNewConnection(5000));
        QTcpSocket *far = server.nextPendingConnection();
        far->write(line);
        // write() only queues the bytes, and this wait pushes them out. The socket belongs to the
        // server and is deleted with it.
        QVERIFY(far->waitForBytesWritten(5000));
    }
    QTRY_COMPARE_WITH_TIMEOUT(f.tool().link().controller().rxCount(), quint64(1), 5000);
    QVERIFY2(f.rxLog().contains(QStringLiteral("T,05F5E100,中文,")), qPrintable(f.rxLog()));
    // Stop comes before the master end is closed; the other way round the tool would see its
    // adapter vanish.
    f.click(startStop);
#ifdef Q_OS_UNIX
    if (master >= 0)
        ::close(master);
#endif
}

// The class is declared in a .cpp file, so the generated moc code has to be included after it.
QTEST_MAIN(TestLink)
#include "tst_link.moc"
