/*
 * Runs the real bms-cli program as a child process and judges it from outside, by its exit code,
 * its standard error and the messages a subscriber gets from the broker. The feed tests start the
 * broker and the subscriber first, then the simulated packs, and the command last, because its
 * arguments or site file carry the ports of the others. Commands that end by themselves go through
 * runCli(); those that run on are held in a Cli, stopped by a signal and then waited for. A second
 * subscriber that joins after the stop sees what the broker has retained.
 */
#include "support/brokerprocess.h"
#include "support/mqttsubscriber.h"
#include "support/simprocess.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <csignal>

using namespace bms;

// bms-cli's feed as a service runs it: "monitor --mqtt" and "site", against a real
// mosquitto, with bms-sim as every pack and mosquitto_sub as the dashboard.
namespace {

// Milliseconds. This is an upper bound and not a delay: a wait returns as soon as its condition
// holds, so a large value costs time only when a test fails.
constexpr int longWait = 60000;

// bms-cli in a child process, its standard error collected.
struct Cli {
    QProcess process;

    // Returns false when the program does not start within 10 s. The input is all the child ever
    // gets, because its standard input is closed right after it.
    bool start(const QStringList &arguments, const QByteArray &input = {})
    {
        process.start(QStringLiteral(BMS_CLI_PATH), arguments);
        if (!process.waitForStarted(10000))
            return false;
        process.write(input);
        // Gives the child an end of file, so a read of standard input can't block forever, even
        // when no input was passed.
        process.closeWriteChannel();
        return true;
    }
    // Reading empties the process's buffer, so the new bytes are added to m_err and the whole text
    // since the start is returned. Reading process directly elsewhere would lose text for later
    // checks.
    QString err() { return QString::fromUtf8(m_err += process.readAllStandardError()); }
    bool waitForErr(const QString &text, int timeoutMs = longWait)
    {
        // qWaitFor runs the event loop between tries, which lets QProcess take in new output. Text
        // that arrived before the call counts as well, so the order in which messages are awaited
        // does not matter.
        return QTest::qWaitFor([&] { return err().contains(text); }, timeoutMs);
    }
    // The exit code, or -1 when it did not end normally in time.
    int finish(int timeoutMs = longWait)
    {
        if (!process.waitForFinished(timeoutMs)) {
            // The second wait lets the killed child be reaped before the caller goes on.
            process.kill();
            process.waitForFinished();
            return -1;
        }
        // Collects what the child wrote just before it ended, so that err() is complete
        // afterwards.
        err();
        // A child that died from a signal counts as a crash and gives -1. An exit code of 130
        // therefore means that the program caught Ctrl-C and ended by itself.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    // A failed QVERIFY returns from the test at once, so this is what stops a child still running
    // at that point.
    ~Cli()
    {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
        }
    }

private:
    QByteArray m_err;
};

struct Result {
    // Stays -1 when the program could not be started, which no expected exit code matches.
    int code = -1;
    QString err;
};

// Blocks until the command ends, so it suits only command lines that are refused or that limit
// their own run, for example with --seconds 2. Anything else is killed after longWait and gives
// code -1.
Result runCli(const QStringList &arguments)
{
    Cli cli;
    if (!cli.start(arguments))
        return {};
    const int code = cli.finish();
    return {code, cli.err()};
}

QString brokerUrl(const BrokerProcess &broker)
{
    return QStringLiteral("mqtt://127.0.0.1:%1").arg(broker.port());
}

// A payload that is not a JSON object gives an empty object. Lookups then yield defaults such as 0
// or an empty string, and the comparison fails without a crash.
QJsonObject jsonOf(const MqttSubscriber::Message &m)
{
    return QJsonDocument::fromJson(m.payload).object();
}

// A QVERIFY in here leaves only this helper: the test is marked as failed, but its caller carries
// on.
void writeFile(const QString &path, const QByteArray &text, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    // Empty permissions leave the file as the system created it. When given, they are set
    // explicitly so that the umask has no say in the result.
    if (permissions)
        QVERIFY(file.setPermissions(permissions));
}

} // namespace

class TestCliFeed : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void monitorPublishesAndGoesOffline_data();
    void monitorPublishesAndGoesOffline();
    void aWrongCaIsRefusedWithAClearMessage();
    void wrongFeedOptionsSayWhatIsWrong_data();
    void wrongFeedOptionsSayWhatIsWrong();
    void badSiteFilesAreRefusedWithTheLine_data();
    void badSiteFilesAreRefusedWithTheLine();
    void siteOfTwentyPacksGoesOnWhenOneIsSilentAndOneCloses();
    void siteSignsInAndReadsEveryBicInTurn();
};

void TestCliFeed::monitorPublishesAndGoesOffline_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<int>("exitCode");
    // The -1 is never compared, because the SIGKILL branch returns before finish() is called.
    QTest::newRow("SIGKILL: the last will") << int(SIGKILL) << -1;
    QTest::newRow("SIGTERM: a clean goodbye") << int(SIGTERM) << 0;
    // 130 is the shell convention for an end by Ctrl-C: 128 plus 2, the number of SIGINT.
    QTest::newRow("Ctrl-C: a clean goodbye") << int(SIGINT) << 130;
}

void TestCliFeed::monitorPublishesAndGoesOffline()
{
    QFETCH(int, signal);
    QFETCH(int, exitCode);
    BrokerProcess broker;
    QVERIFY(broker.start());
    MqttSubscriber dashboard;
    QVERIFY(dashboard.start(broker.port()));
    SimProcess sim;
    QVERIFY(sim.start(
        {QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--fault-bits"), QStringLiteral("10")}));

    Cli cli;
    // The half-second interval lets two polls come quickly, and the prefix "site7/bms" must
    // replace the plain "bms" that the site tests see in their topics.
    QVERIFY(cli.start({QStringLiteral("--relay"), QStringLiteral("127.0.0.1:%1").arg(sim.port()),
                       QStringLiteral("--bmc"), QStringLiteral("100000000"), QStringLiteral("monitor"),
                       QStringLiteral("--mqtt"), brokerUrl(broker), QStringLiteral("--topic-prefix"),
                       QStringLiteral("site7/bms"), QStringLiteral("--interval"), QStringLiteral("0.5")}));
    QVERIFY(dashboard.waitFor("site7/bms/100000000/status", "online", longWait));
    // The alarm has to be seen as "on" before the stop; otherwise its removal later on would prove
    // nothing.
    QVERIFY(dashboard.waitFor("site7/bms/100000000/alarm/insulationFault", "on", longWait));
    // Two polls at the interval.
    QVERIFY(QTest::qWaitFor([&] { return dashboard.on("site7/bms/100000000/run/voltage").size() >= 2; }, longWait));
    // latest() can be dereferenced here because the wait above has already seen two messages on
    // this topic.
    QCOMPARE(jsonOf(*dashboard.latest("site7/bms/100000000/run/voltage")).value("unit").toString(),
             QStringLiteral("V"));

    // SIGKILL can't be caught, so the program has no chance to say goodbye. The "offline" has to
    // come from the broker, which publishes the last will when the connection drops.
    if (signal == SIGKILL) {
        cli.process.kill();
        QVERIFY(dashboard.waitFor("site7/bms/100000000/status", "offline", longWait));
        // Joins after the event, so it can get "offline" only if the broker retained it.
        MqttSubscriber later;
        QVERIFY(later.start(broker.port()));
        QVERIFY(later.waitFor("site7/bms/100000000/status", "offline"));
        return;
    }
    ::kill(pid_t(cli.process.processId()), signal);
    // Waits for the process to end, so the checks below look at what was left behind and not at a
    // feed still running.
    QCOMPARE(cli.finish(), exitCode);
    QVERIFY(dashboard.waitFor("site7/bms/100000000/status", "offline"));
    // What the link said does not outlive it.
    QVERIFY(dashboard.waitFor(
        [](const auto &m) { return m.topic == "site7/bms/100000000/alarm/insulationFault" && m.payload.isEmpty(); }));
    // An empty retained payload deletes the retained message at the broker. A newcomer must
    // therefore find the status but no alarm.
    MqttSubscriber later;
    QVERIFY(later.start(broker.port()));
    QVERIFY(later.waitFor("site7/bms/100000000/status", "offline"));
    // This check does not wait, so it comes after the retained status has arrived.
    QVERIFY(!later.latest("site7/bms/100000000/alarm/insulationFault"));
}

void TestCliFeed::aWrongCaIsRefusedWithAClearMessage()
{
    QTemporaryDir dir;
    // Two unrelated authorities: the broker presents a certificate from "site", while the command
    // is told to trust only "other", so the TLS handshake has to fail.
    const TestCa site = TestCa::make(dir.path(), QStringLiteral("site"));
    const TestCa other = TestCa::make(dir.path(), QStringLiteral("other"));
    QVERIFY(site.isValid() && other.isValid());
    BrokerProcess broker;
    QVERIFY(broker.start({{0,
                           {QStringLiteral("cafile ") + site.caFile, QStringLiteral("certfile ") + site.certFile,
                            QStringLiteral("keyfile ") + site.keyFile}}}));
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    // --seconds 2 makes monitor end by itself, which runCli() needs.
    const Result result = runCli({QStringLiteral("--relay"), QStringLiteral("127.0.0.1:%1").arg(sim.port()),
                                  QStringLiteral("--bmc"), QStringLiteral("100000000"), QStringLiteral("monitor"),
                                  QStringLiteral("--seconds"), QStringLiteral("2"), QStringLiteral("--mqtt"),
                                  QStringLiteral("mqtts://127.0.0.1:%1").arg(broker.port()), QStringLiteral("--cafile"),
                                  other.caFile});
    // Monitoring goes on without the broker: a feed that can't connect is reported on standard
    // error but does not change the exit code.
    QCOMPARE(result.code, 0);
    QVERIFY2(result.err.contains(QLatin1String("certificate verify failed")), qPrintable(result.err));
    // The message must also name the CA file in use, so that the reader knows which one to
    // replace.
    QVERIFY2(result.err.contains(other.caFile), qPrintable(result.err));
    QVERIFY2(!result.err.contains(QLatin1String("MQTT: connected")), qPrintable(result.err));
}

// Each row is tried with both monitor and site. The message is only a part of the expected text,
// since the rest may differ between the two.
void TestCliFeed::wrongFeedOptionsSayWhatIsWrong_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("message");
    QTest::newRow("not mqtt") << QStringList{"--mqtt", "http://h"} << "mqtt://HOST[:PORT]";
    // The password is the word "secret" so that the test can check that monitor does not repeat it
    // in its message.
    QTest::newRow("password in the URL") << QStringList{"--mqtt", "mqtt://u:secret@h"} << "give them separately";
    QTest::newRow("CA without TLS") << QStringList{"--mqtt", "mqtt://h", "--cafile", "ca.crt"} << "mqtts://";
    QTest::newRow("password without user")
        << QStringList{"--mqtt", "mqtt://h", "--mqtt-password-stdin"} << "--mqtt-user U";
    // "#" is a wildcard for MQTT subscriptions and is not allowed in a topic that is published to.
    QTest::newRow("wildcard prefix") << QStringList{"--mqtt", "mqtt://h", "--topic-prefix", "a/#"} << "--topic-prefix";
    QTest::newRow("interval") << QStringList{"--interval", "0"} << "--interval takes seconds";
    QTest::newRow("feed option without --mqtt") << QStringList{"--ha-discovery"} << "goes with --mqtt URL";
    QTest::newRow("version") << QStringList{"--mqtt", "mqtt://h", "--mqtt-version", "4"} << "5 or 3.1.1";
}

void TestCliFeed::wrongFeedOptionsSayWhatIsWrong()
{
    QFETCH(QStringList, options);
    QFETCH(QString, message);
    SimProcess sim;
    // Gives monitor a pack that it could reach, so that a refusal can't be put down to a missing
    // link.
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    const Result monitor = runCli(QStringList{QStringLiteral("--relay"), QStringLiteral("127.0.0.1:%1").arg(sim.port()),
                                              QStringLiteral("--bmc"), QStringLiteral("100000000"),
                                              QStringLiteral("monitor")}
                                  + options);
    QCOMPARE(monitor.code, 2);
    QVERIFY2(monitor.err.contains(message), qPrintable(monitor.err));
    QVERIFY2(!monitor.err.contains(QLatin1String("secret")), qPrintable(monitor.err));
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("site.txt")), "--serial /dev/null --bmc 1\n");
    const Result site = runCli(QStringList{QStringLiteral("site"), dir.filePath(QStringLiteral("site.txt"))} + options);
    // 2 stands for a refused command line, while a bad site file gives 5. The options are thus
    // what is refused here, not the file.
    QCOMPARE(site.code, 2);
    QVERIFY2(site.err.contains(message), qPrintable(site.err));
}

void TestCliFeed::badSiteFilesAreRefusedWithTheLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("message");
    const QByteArray good = "# two racks\n--relay 127.0.0.1:1 --bmc 100000001 --name \"Rack 1\"\n\n";
    QTest::newRow("unknown option") << good + "--relay 127.0.0.1:2 --bmc 100000002 --colour red\n"
                                    << ":4: unknown option '--colour'";
    QTest::newRow("no link") << good + "--bmc 100000002\n"
                             << ":4: give either --relay HOST:PORT or --serial DEVICE";
    QTest::newRow("both links") << good + "--relay h:1 --serial /dev/ttyUSB0 --bmc 100000002\n"
                                << ":4: give either";
    QTest::newRow("no BMC") << good + "--serial /dev/ttyUSB0\n"
                            << ":4: --bmc N is needed";
    QTest::newRow("BMC number") << good + "--relay h:1 --bmc 12x\n"
                                << ":4: --bmc takes the BMC number, not '12x'";
    // The rule depends on the link: 42 is refused here as the BMC number of a pack behind a relay.
    QTest::newRow("relay BMC number too short") << good + "--relay h:1 --bmc 42\n"
                                                << ":4: --bmc takes";
    QTest::newRow("port") << good + "--relay h:0 --bmc 100000002\n"
                          << ":4: --relay takes HOST:PORT, not 'h:0'";
    QTest::newRow("same BMC twice") << good + "--relay h:2 --bmc 100000001\n"
                                    << ":4: BMC 100000001 is already on line 2";
    QTest::newRow("remote without password") << good + "--relay h:2 --remote --bmc 100000002\n"
                                             << ":4: --remote goes with --password-file F";
    QTest::newRow("quote not closed") << good + "--relay h:2 --bmc 100000002 --name \"Rack\n"
                                      << ":4: a quote is not closed";
    // Without its dashes "relay" is no option, and a line of the site file takes no plain words.
    QTest::newRow("stray word") << good + "relay h:2 --bmc 100000002\n"
                                << ":4: unexpected 'relay'";
    // This fault belongs to the file as a whole, so no line number is expected.
    QTest::newRow("no pack") << QByteArray("# nothing yet\n\n") << "lists no pack";
    QTest::newRow("password file others may read")
        << good + "--relay h:2 --remote --password-file open.pw --bmc 100000002\n"
        << ":4: the password file";
}

void TestCliFeed::badSiteFilesAreRefusedWithTheLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.txt"));
    writeFile(path, text);
    // Written for every row, though only the last one names it. Group and others may read it, and
    // that is what gets it refused.
    writeFile(dir.filePath(QStringLiteral("open.pw")), "secret\n",
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const Result result = runCli({QStringLiteral("site"), path});
    // 5 is the exit code for a site file that can't be used. No --mqtt is given, so the file is
    // refused without a broker being involved.
    QCOMPARE(result.code, 5);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    QVERIFY2(!result.err.contains(QLatin1String("secret")), qPrintable(result.err));
}

void TestCliFeed::siteOfTwentyPacksGoesOnWhenOneIsSilentAndOneCloses()
{
    BrokerProcess broker;
    QVERIFY(broker.start());
    MqttSubscriber dashboard;
    QVERIFY(dashboard.start(broker.port()));

    // Packs 1..18 answer; 19 is silent; 20 closes its link at its third line. One of
    // the answering ones is reached through the relay's remote login.
    constexpr int packs = 20;
    constexpr int silent = 19;
    constexpr int closing = 20;
    constexpr int remote = 7;
    QTemporaryDir dir;
    // Only the owner may read it, as the command demands. The site file names it without a
    // directory, so it is looked up beside the site file.
    writeFile(dir.filePath(QStringLiteral("rack7.pw")), "rack-7\n", QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    std::vector<std::unique_ptr<SimProcess>> sims;
    QByteArray siteText = "# a container of twenty racks\n";
    // The pack number is added to 100000000, so pack 5 has BMC number 100000005.
    const auto bmcOf = [](int pack) { return QByteArray::number(100000000 + pack); };
    for (int pack = 1; pack <= packs; ++pack) {
        QStringList options{QStringLiteral("--bmc"), QString::fromLatin1(bmcOf(pack))};
        // The one remote pack gets a password in place of direct mode; it must be the same as the
        // text in rack7.pw.
        if (pack != remote)
            options << QStringLiteral("--mode") << QStringLiteral("direct");
        else
            options << QStringLiteral("--password") << QStringLiteral("rack-7");
        if (pack == silent)
            options << QStringLiteral("--fault-silence");
        if (pack == closing)
            options << QStringLiteral("--fault-close-after") << QStringLiteral("3");
        // Held by pointer, so the vector can grow without moving a running simulator. All of them
        // live until the test ends.
        sims.push_back(std::make_unique<SimProcess>());
        QVERIFY(sims.back()->start(options));
        // The port is known only once the simulator has started, so the line is built after
        // start(). The quoted name holds a space and a comment follows it, which tests both on
        // every line.
        siteText += "--relay 127.0.0.1:" + QByteArray::number(sims.back()->port())
                    + (pack == remote ? " --remote --password-file rack7.pw" : "") + " --bmc " + bmcOf(pack)
                    + " --name \"Rack " + QByteArray::number(pack) + "\"   # rack " + QByteArray::number(pack) + "\n";
    }
    const QString sitePath = dir.filePath(QStringLiteral("site.txt"));
    writeFile(sitePath, siteText);

    Cli cli;
    QVERIFY(cli.start({QStringLiteral("site"), sitePath, QStringLiteral("--mqtt"), brokerUrl(broker),
                       QStringLiteral("--site-name"), QStringLiteral("container1"), QStringLiteral("--ha-discovery")}));
    // The site has a status of its own, apart from the status of each pack.
    QVERIFY(dashboard.waitFor("bms/site/container1/status", "online", longWait));

    // The silent pack goes offline with its no-reply time; the closing one is lost and
    // tried again; all the others go on publishing meanwhile.
    QVERIFY(dashboard.waitFor(
        [&](const auto &m) {
            // A message without the field reads as 0 and does not match, so the wait goes on until
            // the silence has lasted at least 5 s.
            return m.topic == "bms/" + bmcOf(silent) + "/link" && jsonOf(m).value("noReplySeconds").toInt() >= 5;
        },
        longWait));
    QVERIFY(cli.waitForErr(QStringLiteral("Rack 20 (BMC 100000020): lost: the relay server ended the connection")));
    QVERIFY(cli.waitForErr(QStringLiteral("Rack 20 (BMC 100000020): waiting to reconnect, try 1")));
    QVERIFY(cli.waitForErr(QStringLiteral("Rack 19 (BMC 100000019): no reply for 5 s")));
    const auto socCount = [&](int pack) { return dashboard.on("bms/" + bmcOf(pack) + "/run/soc").size(); };
    // Counted only after both faults have been reported, so whatever is added from here on was
    // published while they lasted.
    std::vector<qsizetype> before;
    for (int pack = 1; pack <= packs; ++pack)
        before.push_back(socCount(pack));
    QVERIFY(QTest::qWaitFor(
        [&] {
            for (int pack = 1; pack <= 18; ++pack) {
                // Each answering pack needs three more readings: one that stood at 4 must reach 7.
                // A single pack that stalls keeps the whole wait from succeeding.
                if (socCount(pack) < before[size_t(pack - 1)] + 3)
                    return false;
            }
            return true;
        },
        longWait));
    // The silent pack never gave a reading, so nothing may have been published in its name, not
    // even a default value.
    QCOMPARE(socCount(silent), 0);
    for (int pack = 1; pack <= 18; ++pack) {
        QCOMPARE(dashboard.latest("bms/" + bmcOf(pack) + "/status")->payload, QByteArray("online"));
        QVERIFY2(cli.err().contains(QStringLiteral("Rack %1 (BMC %2): online").arg(pack).arg(100000000 + pack)),
                 qPrintable(cli.err()));
    }
    QCOMPARE(dashboard.latest("bms/" + bmcOf(silent) + "/status")->payload, QByteArray("offline"));
    // Home Assistant finds sensors through retained topics of this form. The device name must be
    // the --name from the site file and not the BMC number.
    const QJsonObject discovery = jsonOf(*dashboard.latest("homeassistant/sensor/bms_100000005/voltage/config"));
    QCOMPARE(discovery.value("device").toObject().value("name").toString(), QStringLiteral("Rack 5"));
    QCOMPARE(discovery.value("availability").toArray().size(), 2);

    // Stopped as a service is stopped: every pack offline, the site offline, exit 0.
    ::kill(pid_t(cli.process.processId()), SIGTERM);
    QCOMPARE(cli.finish(), 0);
    QVERIFY(dashboard.waitFor("bms/site/container1/status", "offline"));
    MqttSubscriber later;
    QVERIFY(later.start(broker.port()));
    QVERIFY(later.waitFor("bms/site/container1/status", "offline"));
    // Covers packs 19 and 20 as well: whatever state a pack was in, its retained status must end
    // as "offline".
    for (int pack = 1; pack <= packs; ++pack)
        QVERIFY(later.waitFor("bms/" + bmcOf(pack) + "/status", "offline"));
}

void TestCliFeed::siteSignsInAndReadsEveryBicInTurn()
{
    BrokerProcess broker;
    // Creates the user that the command signs in as; the same password is passed on standard input
    // below.
    const QString passwords = broker.passwordFile(QStringLiteral("site3"), QStringLiteral("pw of site 3"));
    QVERIFY(!passwords.isEmpty());
    // The dashboard comes in through a listener of its own, without signing in.
    QVERIFY(broker.start({{0, {QStringLiteral("password_file ") + passwords, QStringLiteral("allow_anonymous false")}},
                          {0, {QStringLiteral("allow_anonymous true")}}},
                         {QStringLiteral("per_listener_settings true")}));
    MqttSubscriber dashboard;
    // Port 1 is the second listener in the list, the anonymous one. The command uses the first,
    // where it can't connect without its password.
    QVERIFY(dashboard.start(broker.port(1)));
    SimProcess sim;
    QVERIFY(
        sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--bics"), QStringLiteral("3")}));
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("site.txt")),
              "--relay 127.0.0.1:" + QByteArray::number(sim.port()) + " --bmc 100000000\n");

    Cli cli;
    // The password goes in through standard input, so it does not show in the process's arguments.
    // The line break after it ends the line and is not part of the password.
    QVERIFY(cli.start({QStringLiteral("site"), dir.filePath(QStringLiteral("site.txt")), QStringLiteral("--mqtt"),
                       brokerUrl(broker), QStringLiteral("--mqtt-user"), QStringLiteral("site3"),
                       QStringLiteral("--mqtt-password-stdin"), QStringLiteral("--cells")},
                      "pw of site 3\n"));
    // Cell 16 is awaited for each BIC, which shows that the reading moves on from one to the next
    // instead of staying at the first.
    for (int bic = 1; bic <= 3; ++bic)
        QVERIFY(dashboard.waitForTopic("bms/100000000/bic/" + QByteArray::number(bic) + "/cell/16", longWait));
    // Cell j of BIC i is 3300 + 10 i + j mV.
    QCOMPARE(jsonOf(*dashboard.latest("bms/100000000/bic/3/cell/2")).value("value").toDouble(), 3.332);
    // Reading the cells must not push out the pack's ordinary values.
    QVERIFY(dashboard.latest("bms/100000000/run/soc"));
    // The simulator was started with three BICs, so a topic for a fourth would be made up.
    QVERIFY(!dashboard.latest("bms/100000000/bic/4/cell/1"));
    ::kill(pid_t(cli.process.processId()), SIGTERM);
    QCOMPARE(cli.finish(), 0);
    // Checked after the end, when err() holds everything the command wrote, including its sign-in
    // and its goodbye.
    QVERIFY2(!cli.err().contains(QLatin1String("pw of site 3")), qPrintable(cli.err()));
}

QTEST_GUILESS_MAIN(TestCliFeed)
#include "tst_clifeed.moc"
