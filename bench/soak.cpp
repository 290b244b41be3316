// bms-soak [COUNT]: the real tool (offscreen) against bms-sim's fault options, each
// fault COUNT times, and with "Reconnect" ticked against a bms-sim killed and started
// again on the same port (relay) and a pseudo-terminal closed and opened again
// (serial), COUNT times each: the tool must be back on the link within 3 s of the far
// side's return. Every run must end with the link in its documented state, the tool
// must not crash, and its resident size must stay flat: the size after the first
// round (when every path has been taken once) is compared with the size at the end.
// Last, a tool saving the settings file is killed in the middle of saving 10 x COUNT
// times: the file must hold the old or the new settings, whole, every time.
// Exit code 0 when all runs passed, 1 otherwise.
#include "soakkillsave.h"

#include "app/tool.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/binders/reconnect.h"
#include "ui/controls/controls.h"
#include "ui/windows/debugwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSerialPort>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

using namespace bms;

namespace {

constexpr int defaultCount = 20;
constexpr int endingTimeoutMs = 20000;
constexpr int silenceWatchMs = 2500;
// Growth of the resident size from the end of round 1 to the end that still counts
// as flat. Qt's caches still settle after round 1 (under 1 MB over 20 rounds); what
// a run could leak is larger: a flood's buffer, a window, a transport.
constexpr double flatGrowthMb = 4.0;
// How soon after the far side is back the tool must be on the link again.
constexpr qint64 backWithinMs = 3000;

const QString startStop = QStringLiteral("通信按钮");
const QString networkLamp = QStringLiteral("网络状态显示");
const QString serialLamp = QStringLiteral("串口状态显示");
const QString pollTimer = QStringLiteral("通信控制定时器");
const QString totalVoltage = QStringLiteral("总电压标签");
const QString rxLogArea = QStringLiteral("接收数据编辑框");
const QString reconnectCheck = QStringLiteral("自动重连选择框");
const QColor black(0, 0, 0);

enum class Transport { RemoteNetwork, DirectNetwork, Serial };

// How the link must end after the fault.
enum class Ending {
    ClosedByRelay,     // "Remote connection disconnected!", link closed
    AdapterGone,       // "The serial adapter was removed or stopped working!", port closed
    PasswordRejected,  // "Password error!", link closed by the tool
    OpenAndDecoding,   // still open, run information shown; closed by Stop
    OpenAndUnanswered, // still open, nothing received, hello repeated; closed by Stop
};

struct FaultCase {
    const char *name;
    const char *simOptions;
    Transport transport;
    Ending ending;
    const char *message; // what the debug window must show; "" for nothing
};

// bms-sim's fault options (bms-sim --help). The close after the fifth line in relay
// mode falls after the 09A10005 frame sent without its line end: the relay closes
// while the tool holds half a line.
constexpr FaultCase faultCases[] = {
    {"relay closed mid-line", "--mode relay --fault-no-line-end --fault-close-after 5", Transport::RemoteNetwork,
     Ending::ClosedByRelay, "Remote connection disconnected!\r\n"},
    {"pty closed while open", "--mode serial --fault-close-after 3", Transport::Serial, Ending::AdapterGone,
     "The serial adapter was removed or stopped working!\r\n"},
    {"garbage", "--mode relay --fault-garbage", Transport::RemoteNetwork, Ending::OpenAndDecoding, ""},
    {"10 MB flood without line ends", "--mode direct --fault-flood 10485760", Transport::DirectNetwork,
     Ending::OpenAndDecoding, "A received line longer than 4096 bytes was dropped.\r\n"},
    {"silence", "--mode relay --fault-silence", Transport::RemoteNetwork, Ending::OpenAndUnanswered, ""},
    {"wrong password", "--mode relay --fault-wrong-password", Transport::RemoteNetwork, Ending::PasswordRejected,
     "Password error!"},
};

// With "Reconnect" ticked: bms-sim killed and started again on the same port, and the
// pseudo-terminal closed and a new one put behind the serial item.
const std::pair<const char *, Transport> reconnectCases[] = {
    {"relay restarted, reconnect", Transport::RemoteNetwork},
    {"pty reopened, reconnect", Transport::Serial},
};

// The resident size once the allocator has handed its free memory back: the 10 MB
// flood passes through large buffers, and what the allocator keeps of them after
// they are freed is not memory the tool holds.
double residentMb()
{
    malloc_trim(0);
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The tool under soak: one for the whole run, as a technician's tool runs all day.
// Its serial item COM1 opens a fixed link name that each serial run points at the
// pseudo-terminal of its bms-sim.
class SoakRunner
{
public:
    SoakRunner() : m_fixture(configWithSerialLink(m_links.filePath(QStringLiteral("ttySOAK")))) {}

    // Empty when the run ended as documented; otherwise what went wrong.
    QString run(const FaultCase &fault);
    // The far side goes away and comes back with Reconnect ticked; empty when the tool
    // was back in time, and the slowest return so far in slowestBackMs().
    QString runReconnect(Transport transport);
    qint64 slowestBackMs() const { return m_slowestBackMs; }

private:
    static ToolConfig configWithSerialLink(const QString &link)
    {
        ToolConfig config = ToolConfig::defaults();
        config.serialDevices[0] = link;
        return config;
    }

    bool pointAt(SimProcess &sim, Transport transport);
    QString checkEnding(const FaultCase &fault, SimProcess &sim, quint64 rxBefore);
    QString checkClosed(const QString &lamp);
    bool logShows(const char *message) { return m_fixture.rxLog().contains(QString::fromUtf8(message)); }
    ConnectionColumn &link() { return m_fixture.tool().link(); }
    Controls &controls() { return m_fixture.controls(); }

    QString reconnectAfterLoss(Transport transport, SimProcess &first);
    QStringList reconnectSimOptions(Transport transport) const;
    void setReconnect(bool ticked);

    QTemporaryDir m_links;
    ToolFixture m_fixture;
    quint16 m_relayPort = 0; // the port every restarted relay listens on
    qint64 m_slowestBackMs = 0;
};

QStringList SoakRunner::reconnectSimOptions(Transport transport) const
{
    if (transport == Transport::Serial)
        return {QStringLiteral("--mode"), QStringLiteral("serial")};
    QStringList options{QStringLiteral("--mode"), QStringLiteral("relay")};
    if (m_relayPort != 0)
        options << QStringLiteral("--port") << QString::number(m_relayPort);
    return options;
}

void SoakRunner::setReconnect(bool ticked)
{
    if (controls().isChecked(reconnectCheck) != ticked)
        m_fixture.click(reconnectCheck);
}

QString SoakRunner::runReconnect(Transport transport)
{
    SimProcess first;
    if (!first.start(reconnectSimOptions(transport)))
        return QStringLiteral("bms-sim did not start");
    if (transport != Transport::Serial)
        m_relayPort = first.port();
    if (!pointAt(first, transport))
        return QStringLiteral("could not point the serial item at the pseudo-terminal");
    setReconnect(true);
    const QString failure = reconnectAfterLoss(transport, first);
    setReconnect(false);
    if (link().isLinkOpen())
        m_fixture.click(startStop);
    if (failure.isEmpty() && (link().isLinkOpen() || m_fixture.tool().reconnect().isWaiting()))
        return QStringLiteral("Stop left the link open or waiting");
    return failure;
}

QString SoakRunner::reconnectAfterLoss(Transport transport, SimProcess &first)
{
    auto &relaySession = m_fixture.tool().session().relaySession();
    m_fixture.click(startStop);
    if (!link().isLinkOpen())
        return QStringLiteral("the link did not open");
    if (transport != Transport::Serial
        && !QTest::qWaitFor([&] { return relaySession.loginConfirmed; }, endingTimeoutMs))
        return QStringLiteral("no login before the far side went away");

    first.stop();
    if (transport == Transport::Serial)
        QFile::remove(m_links.filePath(QStringLiteral("ttySOAK")));
    if (!QTest::qWaitFor([&] { return !link().isLinkOpen(); }, endingTimeoutMs))
        return QStringLiteral("the link stayed open after the far side went away");
    if (!m_fixture.tool().reconnect().isWaiting())
        return QStringLiteral("the lost link is not waiting to reconnect");

    SimProcess second;
    if (!second.start(reconnectSimOptions(transport)))
        return QStringLiteral("bms-sim did not start again");
    if (!pointAt(second, transport))
        return QStringLiteral("could not point the serial item at the new pseudo-terminal");
    QElapsedTimer back;
    back.start();
    if (!QTest::qWaitFor([&] { return link().isLinkOpen(); }, endingTimeoutMs))
        return QStringLiteral("the link did not come back");
    const qint64 backMs = back.elapsed();
    m_slowestBackMs = qMax(m_slowestBackMs, backMs);
    if (backMs > backWithinMs)
        return QStringLiteral("the link came back %1 ms after the far side").arg(backMs);
    if (transport != Transport::Serial
        && !QTest::qWaitFor([&] { return relaySession.loginConfirmed; }, endingTimeoutMs))
        return QStringLiteral("no login after the reconnect");
    if (!QTest::qWaitFor([&] { return controls().caption(totalVoltage) != QLatin1String("*"); }, endingTimeoutMs))
        return QStringLiteral("no run information after the reconnect");
    return {};
}

bool SoakRunner::pointAt(SimProcess &sim, Transport transport)
{
    if (transport == Transport::Serial) {
        const QString linkPath = m_links.filePath(QStringLiteral("ttySOAK"));
        QFile::remove(linkPath);
        if (!QFile::link(sim.ptyPath(), linkPath))
            return false;
        m_fixture.useSerial(0);
        return true;
    }
    m_fixture.useNetwork(sim.port(), transport == Transport::RemoteNetwork ? 0 : 1);
    return true;
}

QString SoakRunner::run(const FaultCase &fault)
{
    SimProcess sim;
    if (!sim.start(QString::fromLatin1(fault.simOptions).split(QLatin1Char(' '))))
        return QStringLiteral("bms-sim did not start");
    if (!pointAt(sim, fault.transport))
        return QStringLiteral("could not point the serial item at the pseudo-terminal");

    // The debug window stays open for the whole soak; its log starts empty for each
    // run, so that it shows this run's messages only.
    if (!m_fixture.tool().debugLog().isOpen())
        m_fixture.openDebugWindow();
    controls().setText(rxLogArea, QString());

    const quint64 rxBefore = m_fixture.tool().link().controller().rxCount();
    m_fixture.click(startStop);
    if (!link().isLinkOpen())
        return QStringLiteral("the link did not open");
    const QString failure = checkEnding(fault, sim, rxBefore);
    if (link().isLinkOpen())
        m_fixture.click(startStop);
    if (failure.isEmpty() && link().isLinkOpen())
        return QStringLiteral("Stop left the link open");
    return failure;
}

QString SoakRunner::checkClosed(const QString &lamp)
{
    if (!QTest::qWaitFor([&] { return !link().isLinkOpen(); }, endingTimeoutMs))
        return QStringLiteral("the link stayed open");
    if (controls().caption(startStop) != QLatin1String("Start")
        && controls().caption(startStop) != QStringLiteral("开始"))
        return QStringLiteral("Start/Stop shows \"%1\"").arg(controls().caption(startStop));
    if (controls().fill(lamp) != black)
        return QStringLiteral("the link lamp is not black");
    if (controls().timerPeriod(pollTimer) != 0)
        return QStringLiteral("polls go on after the close");
    if (link().controller().serial().port().isOpen()
        || link().controller().relay().socket().state() != QAbstractSocket::UnconnectedState)
        return QStringLiteral("a transport is still open");
    return {};
}

QString SoakRunner::checkEnding(const FaultCase &fault, SimProcess &sim, quint64 rxBefore)
{
    const auto missingMessage = [&]() -> QString {
        if (*fault.message == '\0' || QTest::qWaitFor([&] { return logShows(fault.message); }, endingTimeoutMs))
            return {};
        return QStringLiteral("no \"%1\" in the debug window").arg(QString::fromUtf8(fault.message).trimmed());
    };

    switch (fault.ending) {
    case Ending::ClosedByRelay:
    case Ending::PasswordRejected: {
        const QString closed = checkClosed(networkLamp);
        return closed.isEmpty() ? missingMessage() : closed;
    }
    case Ending::AdapterGone: {
        const QString closed = checkClosed(serialLamp);
        return closed.isEmpty() ? missingMessage() : closed;
    }
    case Ending::OpenAndDecoding:
        if (!QTest::qWaitFor([&] { return controls().caption(totalVoltage) != QLatin1String("*"); }, endingTimeoutMs))
            return QStringLiteral("no run information decoded");
        if (!link().isLinkOpen())
            return QStringLiteral("the link closed");
        return missingMessage();
    case Ending::OpenAndUnanswered:
        QTest::qWait(silenceWatchMs);
        if (!link().isLinkOpen())
            return QStringLiteral("the link closed");
        if (m_fixture.tool().link().controller().rxCount() != rxBefore)
            return QStringLiteral("lines arrived from a silent far side");
        if (!m_fixture.tool().session().relaySession().helloPending || sim.received().size() < 2)
            return QStringLiteral("the hello was not repeated");
        return {};
    }
    return QStringLiteral("unknown ending");
}

int countFromArguments(const QStringList &arguments)
{
    if (arguments.size() < 2)
        return defaultCount;
    bool ok = false;
    const int count = arguments[1].toInt(&ok);
    return ok && count > 0 ? count : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // No credential store: the soak never touches the user's keyring.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    QApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--save-loop") == 0)
        return soak::saveLoop(QString::fromLocal8Bit(argv[2]));
    const int count = countFromArguments(QApplication::arguments());
    if (count < 0) {
        std::fprintf(stderr, "usage: bms-soak [COUNT]\n");
        return 2;
    }

    SoakRunner runner;
    int failures = 0;
    double afterFirstRound = 0;
    for (int round = 1; round <= count; ++round) {
        for (const FaultCase &fault : faultCases) {
            const QString failure = runner.run(fault);
            if (!failure.isEmpty()) {
                ++failures;
                std::printf("soak: round %d, %s: FAILED: %s\n", round, fault.name, qPrintable(failure));
            }
        }
        for (const auto &[name, transport] : reconnectCases) {
            const QString failure = runner.runReconnect(transport);
            if (!failure.isEmpty()) {
                ++failures;
                std::printf("soak: round %d, %s: FAILED: %s\n", round, name, qPrintable(failure));
            }
        }
        const double rss = residentMb();
        if (round == 1)
            afterFirstRound = rss;
        std::printf("soak: round %d/%d done, resident %.1f MB\n", round, count, rss);
        std::fflush(stdout);
    }

    const double growth = residentMb() - afterFirstRound;
    const int kills = 10 * count;
    const QStringList killFailures = soak::killMidSave(QApplication::applicationFilePath(), kills);
    for (const QString &failure : killFailures)
        std::printf("soak: kill mid-save: FAILED: %s\n", qPrintable(failure));
    std::printf("soak: %d kills of a tool saving the settings file, %d left it torn or missing\n", kills,
                int(killFailures.size()));
    failures += int(killFailures.size());
    const bool flat = count == 1 || growth <= flatGrowthMb;
    const int perRound = int(std::size(faultCases) + std::size(reconnectCases));
    std::printf("soak: %d runs (%d faults and %d reconnects x %d), %d failed; back on the link at most %lld ms after "
                "the far side; resident %.1f MB after round 1, %.1f MB at the end (%+.1f MB, %s)\n",
                count * perRound, int(std::size(faultCases)), int(std::size(reconnectCases)), count, failures,
                static_cast<long long>(runner.slowestBackMs()), afterFirstRound, afterFirstRound + growth, growth,
                flat ? "flat" : "GROWING");
    return failures == 0 && flat ? 0 : 1;
}
