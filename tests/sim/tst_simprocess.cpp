// bms-sim as a program: its first output line, relay and direct sessions over
// loopback TCP, the pseudo-terminal of serial mode, hostile input, the link faults
// that need a real connection, and a clean end on SIGTERM and SIGINT.

#include <QDeadlineTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A bound on waiting for the simulator, far above anything it needs; never a measure.
constexpr int patienceMs = 15000;

// In relay sessions the tool's lines carry an S before the type, as in S6. The firmware question
// below has a plain 6, the form used in direct and serial mode.
const QByteArray bicCountQuestion = "T,05F5E100,S6,09A00100,FFFFFFFF,FFFFFFFF,";
// After SC come a length byte and the password as character codes, filled up with 30: 01 30 is the
// password "0", and 04 31 32 33 34 is "1234". SE carries a new password in the same layout.
const QByteArray passwordZero = "T,05F5E100,SC,01303030,30303030,30303030,";
const QByteArray password1234 = "T,05F5E100,SC,04313233,34303030,30303030,";
const QByteArray changeTo1234 = "T,05F5E100,SE,04313233,34303030,30303030,";
const QByteArray firmwareQuestion = "T,05F5E100,6,09A00012,FFFFFFFF,FFFFFFFF,";
const QByteArray firmwareAnswer = "T,05F5E100,7,09A10013,00000065,FFFFFFFF,";

QByteArray idOf(const QByteArray &line)
{
    // An answer of type 7 is named by its frame ID and any other line by its type, so a login
    // reply gives S2 and a cell answer 09A11102.
    const QList<QByteArray> fields = line.split(',');
    return fields.value(2) == "7" ? fields.value(3) : fields.value(2);
}

QList<QByteArray> idsOf(const QList<QByteArray> &lines)
{
    QList<QByteArray> ids;
    for (const QByteArray &line : lines)
        ids.append(idOf(line));
    return ids;
}

// These five lines follow the answer to the first question, and also answer a line of type 5.
const QList<QByteArray> runInformationIds{"09A10001", "09A10002", "09A10003", "09A10004", "09A10005"};

// A running bms-sim; stopped with SIGTERM when it goes out of scope.
class SimProcess
{
public:
    ~SimProcess()
    {
        // After stopWith the process is already gone and there is nothing to do. Otherwise it must
        // be waited for, because QProcess kills a child that still runs when the object is
        // destroyed.
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished(patienceMs);
        }
    }

    bool start(const QStringList &arguments)
    {
        process.start(QStringLiteral(BMS_SIM_PATH), arguments);
        if (!process.waitForStarted(patienceMs))
            return false;
        // The banner must be read before anything else, as trace lines share the same output. It
        // also tells that the simulator is ready to be connected to.
        banner = nextStdoutLine();
        // The port and the terminal path are not known in advance, so they are taken from the
        // banner. A banner of neither form leaves both unset and start() returns false; the
        // callers then print the banner.
        const auto tcp = QRegularExpression("^bms-sim: listening on 127\\.0\\.0\\.1:(\\d+)$").match(banner);
        const auto pty = QRegularExpression("^bms-sim: serial on (/.+)$").match(banner);
        port = tcp.hasMatch() ? quint16(tcp.captured(1).toUInt()) : 0;
        ptyPath = pty.hasMatch() ? pty.captured(1) : QString();
        return port != 0 || !ptyPath.isEmpty();
    }

    QString nextStdoutLine()
    {
        // One deadline covers the whole wait, so output that arrives in pieces does not extend it.
        // On a timeout the result is an empty string.
        const QDeadlineTimer deadline(patienceMs);
        while (!process.canReadLine() && !deadline.hasExpired())
            process.waitForReadyRead(int(deadline.remainingTime()));
        return QString::fromLocal8Bit(process.readLine()).trimmed();
    }

    // Ends the process with a signal and gives its exit code (-1 if it crashed).
    int stopWith(int signalNumber)
    {
        ::kill(pid_t(process.processId()), signalNumber);
        // Qt reports a process ended by an unhandled signal as a crash. An exit code of 0
        // therefore shows that the simulator caught the signal and left by itself.
        if (!process.waitForFinished(patienceMs) || process.exitStatus() != QProcess::NormalExit)
            return -1;
        return process.exitCode();
    }

    QProcess process;
    QString banner;
    // Port 0 means no TCP link, as in serial mode. Tests use it to decide whether to connect a
    // client.
    quint16 port = 0;
    QString ptyPath;
};

// The tool's end of a TCP link, reduced to lines.
class LineClient
{
public:
    bool connectTo(quint16 port)
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
        return socket.waitForConnected(patienceMs);
    }

    void send(const QByteArray &line)
    {
        socket.write(line + "\r\n");
        // No event loop runs in these tests, so the socket has to be driven by the waitFor calls.
        socket.waitForBytesWritten(patienceMs);
    }

    QList<QByteArray> receive(int lineCount)
    {
        // Takes whole lines from the buffer first and reads the socket when none is left; a
        // partial line stays for the next call. On a timeout or a closed connection the list comes
        // back short, so callers must check its size or contents.
        QList<QByteArray> lines;
        const QDeadlineTimer deadline(patienceMs);
        while (lines.size() < lineCount && !deadline.hasExpired()) {
            const qsizetype end = buffer.indexOf("\r\n");
            if (end >= 0) {
                lines.append(buffer.left(end));
                buffer.remove(0, end + 2);
            } else if (socket.waitForReadyRead(int(deadline.remainingTime()))) {
                buffer += socket.readAll();
            } else if (socket.state() != QAbstractSocket::ConnectedState) {
                break;
            }
        }
        return lines;
    }

    // Empty when no line came.
    QByteArray receiveOne() { return receive(1).value(0); }

    // Reads until the simulator closes the connection; false if it does not.
    bool waitForClose()
    {
        const QDeadlineTimer deadline(patienceMs);
        while (socket.state() == QAbstractSocket::ConnectedState && !deadline.hasExpired()) {
            // Bytes that arrive before the close are kept, so a test can check afterwards that the
            // buffer stayed empty.
            if (socket.waitForReadyRead(int(deadline.remainingTime())))
                buffer += socket.readAll();
        }
        return socket.state() != QAbstractSocket::ConnectedState;
    }

    QTcpSocket socket;
    QByteArray buffer;
};

// The tool's end of the pseudo-terminal.
class PtyClient
{
public:
    ~PtyClient()
    {
        // -1 marks a port that was never opened.
        if (fd >= 0)
            ::close(fd);
    }

    bool open(const QString &path)
    {
        // O_NOCTTY keeps the terminal from becoming the test's controlling terminal. O_NONBLOCK
        // leaves all waiting to poll(), which has a deadline.
        fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        return fd >= 0;
    }

    void send(const QByteArray &line)
    {
        const QByteArray bytes = line + "\r\n";
        // A short write counts as a failure. QCOMPARE returns from send() alone, so the calling
        // test runs on, already marked as failed.
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    }

    QList<QByteArray> receive(int lineCount)
    {
        QList<QByteArray> lines;
        const QDeadlineTimer deadline(patienceMs);
        while (lines.size() < lineCount && !deadline.hasExpired()) {
            const qsizetype end = buffer.indexOf('\n');
            if (end >= 0) {
                // The line is cut at LF and any CR dropped, so it reads the same whether or not
                // the terminal changes line ends.
                lines.append(buffer.left(end).replace("\r", ""));
                buffer.remove(0, end + 1);
                continue;
            }
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, int(deadline.remainingTime())) > 0) {
                char chunk[4096];
                const ssize_t count = ::read(fd, chunk, sizeof chunk);
                if (count > 0)
                    buffer.append(chunk, count);
            }
        }
        return lines;
    }

    // Reads until the far end goes away; false if it does not.
    bool waitForHangUp()
    {
        const QDeadlineTimer deadline(patienceMs);
        while (!deadline.hasExpired()) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, int(deadline.remainingTime())) <= 0)
                continue;
            // Tested before reading, since poll() can report a hang-up without any data to read.
            if (ready.revents & (POLLHUP | POLLERR))
                return true;
            char chunk[4096];
            // On Linux a read from a terminal whose other side is closed fails with EIO, so that
            // also counts as a hang-up.
            const ssize_t count = ::read(fd, chunk, sizeof chunk);
            if (count > 0)
                buffer.append(chunk, count);
            else if (count < 0 && errno == EIO)
                return true;
        }
        return false;
    }

    int fd = -1;
    QByteArray buffer;
};

} // namespace

// Starts the real bms-sim for each test or row and talks to it as the tool would, through a TCP
// socket or a pseudo-terminal. SimProcess learns the port or path from the banner, and LineClient
// or PtyClient then exchanges lines with it. All waits are blocking calls bounded by patienceMs.
// Since a line that must stay unanswered cannot be awaited, the tests send a question after it and
// check that the next line received answers that question.
class SimProcessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void relaySessionOverLoopback();
    void newClientReplacesTheConnectedOne();
    void directModeAnswersWithoutRelayLines();
    void serialModeOpensAPseudoTerminal();
    void serialCloseAfterLinesHangsUpThePort();
    void hostileInputKeepsTheSimAnswering();
    void closeAfterLinesThenServesTheNextClient();
    void floodPrecedesTheFirstLine();
    void endsCleanlyOnSignal_data();
    void endsCleanlyOnSignal();
    void badCommandLineIsAUsageError();
};

// Login with a wrong and the right password, a password change, and the next
// connection needing the new password; every line also appears in the trace.
void SimProcessTest::relaySessionOverLoopback()
{
    SimProcess sim;
    QVERIFY2(sim.start({"--trace"}), qPrintable(sim.banner));

    LineClient first;
    QVERIFY(first.connectTo(sim.port));
    first.send("T,05F5E100,S1,");
    QCOMPARE(first.receive(2), (QList<QByteArray>{"T,05F5E100,S2,", "T,05F5E100,B,"}));
    first.send(bicCountQuestion); // not answered before the login
    first.send(password1234);
    // This being the first line received proves that the question before the login was dropped.
    QCOMPARE(first.receiveOne(), QByteArray("T,05F5E100,D,0,"));
    first.send(passwordZero);
    QCOMPARE(first.receiveOne(), QByteArray("T,05F5E100,D,1,"));
    first.send(bicCountQuestion);
    // One answer and the five run information lines that follow it.
    const QList<QByteArray> answer = first.receive(6);
    QCOMPARE(answer.value(0), QByteArray("T,05F5E100,7,09A10101,04FFFFFF,FFFFFFFF,"));
    QCOMPARE(idsOf(answer.mid(1)), runInformationIds);
    first.send(changeTo1234);
    QCOMPARE(first.receiveOne(), QByteArray("T,05F5E100,F,1,"));
    first.socket.disconnectFromHost();

    LineClient second;
    QVERIFY(second.connectTo(sim.port));
    second.send("T,05F5E100,S1,");
    QCOMPARE(idsOf(second.receive(2)), (QList<QByteArray>{"S2", "B"}));
    // The changed password outlives the connection, so the old one is now refused.
    second.send(passwordZero);
    QCOMPARE(second.receiveOne(), QByteArray("T,05F5E100,D,0,"));
    second.send(password1234);
    QCOMPARE(second.receiveOne(), QByteArray("T,05F5E100,D,1,"));

    // The process is stopped first, so that its output is complete before the trace is read.
    QCOMPARE(sim.stopWith(SIGTERM), 0);
    QList<QByteArray> trace;
    for (const QByteArray &line : sim.process.readAllStandardOutput().split('\n'))
        if (line.startsWith("RX: ") || line.startsWith("TX: "))
            trace.append(line);
    // The question sent before the login is traced as well, though nothing answered it.
    QCOMPARE(trace.mid(0, 4), (QList<QByteArray>{"RX: T,05F5E100,S1,", "TX: T,05F5E100,S2,", "TX: T,05F5E100,B,",
                                                 "RX: " + bicCountQuestion}));
    QVERIFY(trace.contains("TX: T,05F5E100,7,09A10005,00001E1C,15407D46,"));
    QCOMPARE(trace.last(), QByteArray("TX: T,05F5E100,D,1,"));
}

void SimProcessTest::newClientReplacesTheConnectedOne()
{
    SimProcess sim;
    QVERIFY2(sim.start({}), qPrintable(sim.banner));
    LineClient old;
    QVERIFY(old.connectTo(sim.port));
    old.send("T,05F5E100,S1,");
    // Reading both replies makes sure that the simulator is serving the old client before the new
    // one arrives.
    QCOMPARE(old.receive(2).size(), 2);

    LineClient replacement;
    QVERIFY(replacement.connectTo(sim.port));
    QVERIFY(old.waitForClose());
    replacement.send("T,05F5E100,S1,");
    QCOMPARE(idsOf(replacement.receive(2)), (QList<QByteArray>{"S2", "B"}));
}

void SimProcessTest::directModeAnswersWithoutRelayLines()
{
    SimProcess sim;
    // All three values show up in the answers: 12 BICs as 0C, and the bits as 81 and 40 at the
    // start of frame 09A10005. That frame begins with 0000 in the relay run, which sets neither.
    QVERIFY2(sim.start({"--mode", "direct", "--bmc", "123456789", "--bics", "12", "--fault-bits", "81",
                        "--warning-bits", "40"}),
             qPrintable(sim.banner));
    LineClient client;
    QVERIFY(client.connectTo(sim.port));
    client.send("T,075BCD15,1,");
    client.send("T,075BCD15,6,09A00100,FFFFFFFF,FFFFFFFF,");
    // The greeting gets no line of its own in direct mode, so the first of the six already answers
    // the question.
    const QList<QByteArray> answer = client.receive(6);
    QCOMPARE(answer.value(0), QByteArray("T,075BCD15,7,09A10101,0CFFFFFF,FFFFFFFF,"));
    QCOMPARE(answer.value(5), QByteArray("T,075BCD15,7,09A10005,81401E1C,15407D46,"));
}

void SimProcessTest::serialModeOpensAPseudoTerminal()
{
    SimProcess sim;
    QVERIFY2(sim.start({"--mode", "serial"}), qPrintable(sim.banner));
    PtyClient port;
    QVERIFY2(port.open(sim.ptyPath), qPrintable(sim.ptyPath));
    port.send("T,05F5E100,6,09A01002,FFFFFFFF,FFFFFFFF,");
    const QList<QByteArray> cells = port.receive(7);
    QCOMPARE(idsOf(cells),
             (QList<QByteArray>{"09A11102", "09A11202", "09A11302", "09A11402", "09A11502", "09A11602", "09A11702"}));
    // Two bytes to a cell again: 0CF9 to 0CFC are 3321 to 3324.
    QCOMPARE(cells.value(1), QByteArray("T,05F5E100,7,09A11202,0CF90CFA,0CFB0CFC,"));
    port.send("T,05F5E100,5,");
    QCOMPARE(idsOf(port.receive(5)), runInformationIds);
}

// Like an adapter pulled out: the port reports a hang-up, and the line that
// triggered it is not answered.
void SimProcessTest::serialCloseAfterLinesHangsUpThePort()
{
    SimProcess sim;
    QVERIFY2(sim.start({"--mode", "serial", "--fault-close-after", "2"}), qPrintable(sim.banner));
    PtyClient port;
    QVERIFY2(port.open(sim.ptyPath), qPrintable(sim.ptyPath));
    port.send(firmwareQuestion);
    QCOMPARE(port.receive(1), QList<QByteArray>{firmwareAnswer});
    // The second line reaches the limit of 2, so the port hangs up instead of answering; the empty
    // buffer below confirms it.
    port.send(firmwareQuestion);
    QVERIFY(port.waitForHangUp());
    QVERIFY(port.buffer.isEmpty());
    // The hang-up ends the link and not the program.
    QCOMPARE(sim.process.state(), QProcess::Running);
}

// Megabytes of binary without a line end, zero bytes and an overlong line cost the
// simulator nothing: the next proper line is answered.
void SimProcessTest::hostileInputKeepsTheSimAnswering()
{
    SimProcess sim;
    QVERIFY2(sim.start({"--mode", "direct"}), qPrintable(sim.banner));
    LineClient client;
    QVERIFY(client.connectTo(sim.port));
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    QByteArray junk(4 * 1024 * 1024, Qt::Uninitialized);
    for (char &c : junk) {
        c = char(random.bounded(256));
        // A line feed would end a line, so it is replaced and the 4 MiB stay one unfinished line.
        if (c == '\n')
            c = '\0';
    }
    client.socket.write(junk);
    // Sends just CR LF, which ends the junk. Without it the next text would still belong to the
    // same line.
    client.send("");
    client.send("T,05F5E100,6," + QByteArray(10000, 'F'));
    client.send(firmwareQuestion);
    // The first line back is the firmware answer, so neither the junk nor the overlong line was
    // answered.
    QCOMPARE(client.receiveOne(), firmwareAnswer);
}

void SimProcessTest::closeAfterLinesThenServesTheNextClient()
{
    SimProcess sim;
    QVERIFY2(sim.start({"--mode", "direct", "--fault-close-after", "2"}), qPrintable(sim.banner));
    LineClient first;
    QVERIFY(first.connectTo(sim.port));
    first.send(firmwareQuestion);
    QCOMPARE(first.receiveOne(), firmwareAnswer);
    first.send(firmwareQuestion);
    QVERIFY(first.waitForClose());
    QVERIFY(first.buffer.isEmpty());

    // The first line of a new connection is answered again, so the simulator goes on serving after
    // the forced close.
    LineClient next;
    QVERIFY(next.connectTo(sim.port));
    next.send(firmwareQuestion);
    QCOMPARE(next.receiveOne(), firmwareAnswer);
}

void SimProcessTest::floodPrecedesTheFirstLine()
{
    constexpr int floodBytes = 3'000'000;
    SimProcess sim;
    QVERIFY2(sim.start({"--mode", "direct", "--fault-flood", QString::number(floodBytes)}), qPrintable(sim.banner));
    LineClient client;
    QVERIFY(client.connectTo(sim.port));
    // Two questions, to show that the flood comes once: the first line received is flood and
    // answer together, the second is the plain answer.
    client.send(firmwareQuestion);
    client.send(firmwareQuestion);
    const QList<QByteArray> lines = client.receive(2);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].size() > floodBytes);
    const QByteArray flood = lines[0].first(floodBytes);
    // A line end inside the flood would split it into lines of its own, and the size check above
    // would no longer hold.
    QVERIFY(!flood.contains('\r') && !flood.contains('\n') && !flood.contains('\0'));
    QCOMPARE(lines[0].sliced(floodBytes), firmwareAnswer);
    QCOMPARE(lines[1], firmwareAnswer);
}

void SimProcessTest::endsCleanlyOnSignal_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("relay, SIGTERM") << QStringList{} << SIGTERM;
    QTest::newRow("relay, SIGINT") << QStringList{} << SIGINT;
    QTest::newRow("serial, SIGTERM") << QStringList{"--mode", "serial"} << SIGTERM;
}

void SimProcessTest::endsCleanlyOnSignal()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, signalNumber);
    SimProcess sim;
    QVERIFY2(sim.start(arguments), qPrintable(sim.banner));
    LineClient client;
    // The serial row has port 0 and is stopped without a client.
    if (sim.port != 0) { // with a client connected
        QVERIFY(client.connectTo(sim.port));
        client.send("T,05F5E100,S1,");
        QCOMPARE(client.receive(2).size(), 2);
    }
    QCOMPARE(sim.stopWith(signalNumber), 0);
}

void SimProcessTest::badCommandLineIsAUsageError()
{
    // A bare QProcess, because SimProcess::start() waits for a banner and none is expected here.
    QProcess sim;
    sim.start(QStringLiteral(BMS_SIM_PATH), {"--bics", "65"});
    QVERIFY(sim.waitForFinished(patienceMs));
    QCOMPARE(sim.exitStatus(), QProcess::NormalExit);
    QCOMPARE(sim.exitCode(), 2);
    // Standard output stays empty, so a script waiting for the banner does not take the message
    // for one. The message goes to standard error and names the option.
    QCOMPARE(sim.readAllStandardOutput(), QByteArray());
    QVERIFY(sim.readAllStandardError().contains("--bics"));
}

QTEST_GUILESS_MAIN(SimProcessTest)
#include "tst_simprocess.moc"
