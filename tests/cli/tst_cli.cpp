/*
 * Runs the bms-cli program as a separate process against a simulated BMC and checks its exit code,
 * standard output and standard error. A test starts a SimProcess, builds the arguments with
 * direct() or by hand, and passes them to runCli(), which waits for the program to end. Parameter
 * files are written to a temporary folder, and changeOnTheBmc() alters the simulator over a link
 * of its own to make a file and the BMC differ. The expected exit codes are 0 for success, 1 for
 * differences or values not written, 2 for a wrong command line, 3 for the link, 4 for a silent
 * BMC and 5 for a file.
 */
#include "core/link/linkcontroller.h"
#include "core/link/recording.h"
#include "core/logging/csvfile.h"
#include "core/logging/runlog.h"
#include "core/params/parameterrecords.h"
#include "core/protocol/gatewaylines.h"
#include "support/simprocess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace bms;

// bms-cli as a script runs it, against bms-sim: the exit codes, what it prints, and the
// round trip of a parameter file.
namespace {

// A code of -1 means that the program did not start, did not end in time or crashed. No test
// expects it, so such a run fails at its first comparison of the code.
struct Result {
    int code = -1;
    QString out;
    QString err;
};

// Runs the program to its end and collects what it printed. The input is all that it will ever
// read from standard input, so answers to its questions have to be passed in advance.
Result runCli(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess cli;
    cli.start(QStringLiteral(BMS_CLI_PATH), arguments);
    if (!cli.waitForStarted(10000))
        return {};
    cli.write(input);
    // Closing the channel gives the program an end of file once the input is read, so one that
    // reads more than it was given does not wait for ever.
    cli.closeWriteChannel();
    // A minute is the limit for a hang. The process is killed and waited for, as a QProcess should
    // not be destroyed while its program still runs.
    if (!cli.waitForFinished(60000)) {
        cli.kill();
        cli.waitForFinished();
        return {};
    }
    // The exit code means something only after a normal exit, so a crash is turned into -1.
    return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
            QString::fromUtf8(cli.readAllStandardOutput()), QString::fromUtf8(cli.readAllStandardError())};
}

// The link options go in front of the command. They name BMC 100000000, the number used in the
// parameter files that are to be accepted.
QStringList direct(const SimProcess &sim, const QStringList &command)
{
    return QStringList{QStringLiteral("--relay"), QStringLiteral("127.0.0.1:%1").arg(sim.port()),
                       QStringLiteral("--bmc"), QStringLiteral("100000000")}
           + command;
}

// Saves behind the file's back, in a setting mode that ends with the connection.
void changeOnTheBmc(const SimProcess &sim, const QList<QPair<const char *, const char *>> &changes)
{
    LinkController link;
    QVERIFY(link.openRelay(QStringLiteral("127.0.0.1"), sim.port(), 5000));
    int acknowledged = 0;
    // Counts the acknowledgements: a line adds 1 if it contains both the reply's id prefix and AA,
    // and 0 otherwise.
    QObject::connect(&link, &LinkController::lineReceived, &link,
                     [&](const QByteArray &line) { acknowledged += line.contains(",09A1") && line.contains("AA"); });
    // 05F5E100 is 100000000 in hexadecimal, the same BMC that direct() names in decimal.
    const auto send = [&](const QByteArray &id, const QByteArray &w1, const QByteArray &w2) {
        link.sendLine(gateway::canRequestLine("05F5E100", id, w1, w2), LinkController::Outgoing::Unchanged);
    };
    // Switches the setting mode on before the first save. This request is acknowledged as well,
    // which is the extra 1 in the count awaited below.
    send("09A0001E", "00FFFFFF", "FFFFFFFF");
    for (const auto &[id, value] : changes) {
        // The id must be that of an existing record, because the result of the lookup is
        // dereferenced at once. A value that gives no request is caught by the check that follows.
        const auto save = params::saveRequestOf(*params::recordById(QString::fromLatin1(id)), QString::fromUtf8(value));
        QVERIFY(save);
        send(save->requestId, save->word1, save->word2);
    }
    // Runs the event loop until all acknowledgements are in, 4 for three changes. Closing earlier
    // would end the setting mode with saves still on their way.
    QTRY_COMPARE(acknowledged, int(changes.size()) + 1);
    link.close();
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTripThroughAFile();
    void remoteLoginWithThePasswordOnStandardInput();
    void wrongCommandLinesSayWhatIsWrong_data();
    void wrongCommandLinesSayWhatIsWrong();
    void everyCommandHasItsHelp();
    void refusedRowIsNotWrittenAndSaysSo();
    void refusedFileAndDeadLinkHaveTheirCodes();
    void writeCutOffHalfWaySaysWhatWentOut();
    void anotherBmcsFileOnlyWithAnyBmc();
    void monitorPrintsACsvRowASecond();
    void silentBmcLeavesItsFieldsEmpty();
    void recordWritesARecordingTheToolReplays();
};

// Reads all parameters into a file, changes three of them on the BMC and writes the file back. A
// diff after each step shows whether the two sides agree: 0 when they do, 1 when they differ.
void TestCli::roundTripThroughAFile()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pack.json"));

    Result read = runCli(
        direct(sim, {QStringLiteral("params"), QStringLiteral("read"), QStringLiteral("--out"), path}));
    QCOMPARE(read.code, 0);
    // Progress goes to standard error, which leaves standard output to the results.
    QVERIFY2(read.err.contains(QStringLiteral("Reading parameters: 44 / 44")), qPrintable(read.err));
    QVERIFY(QFile::exists(path));
    QCOMPARE(runCli(direct(sim, {QStringLiteral("params"), QStringLiteral("diff"), path})).code, 0);

    // The file still holds the values read before, so these three are what diff has to report and
    // write has to restore.
    changeOnTheBmc(sim,
                   {{"cell.chargeEndVoltage", "3500"}, {"pack.ratedCapacity", "80.5"}, {"module.precharge", "NO"}});
    const Result diff = runCli(direct(sim, {QStringLiteral("params"), QStringLiteral("diff"), path}));
    QCOMPARE(diff.code, 1);
    QCOMPARE(diff.out, QStringLiteral("cell.chargeEndVoltage: BMC 3500 mV, file 3600 mV\n"
                                      "pack.ratedCapacity: BMC 80.5 Ah, file 100 Ah\n"
                                      "module.precharge: BMC NO, file YES\n"));

    // Declined: nothing is written.
    const Result declined = runCli(direct(sim, {QStringLiteral("params"), QStringLiteral("write"), path}), "n\n");
    QCOMPARE(declined.code, 1);
    QVERIFY(declined.err.contains(
        QStringLiteral("Write 3 values from pack.json to BMC 100000000? [y/N] Nothing written.")));
    // A second diff proves that the refusal left the BMC alone, instead of trusting the message.
    QCOMPARE(runCli(direct(sim, {QStringLiteral("params"), QStringLiteral("diff"), path})).code, 1);

    const Result write = runCli(direct(sim, {QStringLiteral("params"), QStringLiteral("write"), path}), "y\n");
    QCOMPARE(write.code, 0);
    // Only the end is compared, as the differences are printed to the same output before the
    // results of the write.
    QVERIFY2(write.out.endsWith(QStringLiteral("cell.chargeEndVoltage: Written\npack.ratedCapacity: Written\n"
                                               "module.precharge: Written\n")),
             qPrintable(write.out));
    // The values are read from the BMC again, so this confirms the write independently of the
    // "Written" lines.
    QCOMPARE(runCli(direct(sim, {QStringLiteral("params"), QStringLiteral("diff"), path})).code, 0);
}

// One simulator with a password serves four cases: the right password, a wrong one, a link without
// --remote and a recording of the login.
void TestCli::remoteLoginWithThePasswordOnStandardInput()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--password"), QStringLiteral("secret")}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pack.json"));
    // The first six entries are the link and BMC options and the rest is the command; the
    // recording further down relies on that split.
    const QStringList remote{QStringLiteral("--relay"),  QStringLiteral("127.0.0.1:%1").arg(sim.port()),
                             QStringLiteral("--remote"), QStringLiteral("--password-stdin"),
                             QStringLiteral("--bmc"),    QStringLiteral("100000000"),
                             QStringLiteral("params"),   QStringLiteral("read"),
                             QStringLiteral("--out"),    path};
    QCOMPARE(runCli(remote, "secret\n").code, 0);
    QVERIFY(QFile::exists(path));
    const Result refused = runCli(remote, "wrong\n");
    // A refused password counts as a failure of the link, with the same code as a device that
    // cannot be opened.
    QCOMPARE(refused.code, 3);
    QCOMPARE(refused.err, QStringLiteral("bms-cli: the relay refused the password\n"));

    // A relay that asks for a password on a link without --remote.
    const Result asked = runCli({QStringLiteral("--relay"), QStringLiteral("127.0.0.1:%1").arg(sim.port()),
                                 QStringLiteral("--bmc"), QStringLiteral("100000000"), QStringLiteral("monitor")});
    QCOMPARE(asked.code, 3);
    QCOMPARE(asked.err, QStringLiteral("bms-cli: the relay asks for a password: use --remote --password-stdin\n"));

    // A recording holds the hello and the login, its password masked, as the window's.
    const QString recordingPath = dir.filePath(QStringLiteral("remote.txt"));
    // Keeps --relay, its address, --remote, --password-stdin, --bmc and its number, and drops
    // "params read --out" with its file. Options added to the list above must keep this count
    // right.
    QStringList record = remote.mid(0, 6);
    record << QStringLiteral("record") << recordingPath << QStringLiteral("--seconds") << QStringLiteral("1");
    QCOMPARE(runCli(record, "secret\n").code, 0);
    const recording::Recording rec = recording::readFile(recordingPath);
    QVERIFY2(rec.isWhole(), qPrintable(rec.problemText()));
    QCOMPARE(rec.header.value(QStringLiteral("mode")), QStringLiteral("remote"));
    // The size is checked first because entry 0 is indexed directly below.
    QVERIFY(rec.entries.size() >= 4);
    QCOMPARE(rec.entries[0].line, QByteArray("T,05F5E100,S1,\r\n"));
    const auto login = std::find_if(rec.entries.begin(), rec.entries.end(),
                                    [](const recording::Entry &e) { return e.line.startsWith("T,05F5E100,SC,"); });
    QVERIFY(login != rec.entries.end());
    // Each masked field has eight asterisks although the password "secret" has six letters, so the
    // recording does not give away its length.
    QCOMPARE(login->line, QByteArray("T,05F5E100,SC,********,********,********,\r\n"));
}

// The message column holds only the part that differs; the test adds the program's name in front
// and the hint about --help behind.
void TestCli::wrongCommandLinesSayWhatIsWrong_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    // A link that is complete as far as the command line goes, so that a row adding to it fails
    // for its own reason.
    const QStringList link{QStringLiteral("--serial"), QStringLiteral("/dev/null"), QStringLiteral("--bmc"),
                           QStringLiteral("100000000")};
    QTest::newRow("no command") << link << "no command given";
    QTest::newRow("unknown command")
        << link + QStringList{QStringLiteral("params"), QStringLiteral("erase")} << "unknown command 'params erase'";
    // The number 1 is itself not a valid BMC number, yet the missing link is what gets reported.
    // This row and the two others with --bmc 1 thus also fix the order of the checks.
    QTest::newRow("no link") << QStringList{QStringLiteral("--bmc"), QStringLiteral("1"), QStringLiteral("monitor")}
                             << "give either --relay HOST:PORT or --serial DEVICE";
    QTest::newRow("no BMC")
        << QStringList{QStringLiteral("--serial"), QStringLiteral("/dev/null"), QStringLiteral("monitor")}
        << "--bmc N is needed";
    QTest::newRow("no port") << QStringList{QStringLiteral("--relay"), QStringLiteral("localhost"),
                                            QStringLiteral("--bmc"), QStringLiteral("1"), QStringLiteral("monitor")}
                             << "--relay takes HOST:PORT, not 'localhost'";
    QTest::newRow("no --out")
        << link + QStringList{QStringLiteral("params"), QStringLiteral("read")} << "'params read' needs --out FILE";
    QTest::newRow("no file")
        << link + QStringList{QStringLiteral("params"), QStringLiteral("diff")} << "'params diff' needs FILE";
    // --yes belongs to "params write". An option known to the program but not to the command is
    // refused, not ignored.
    QTest::newRow("option of another command") << link
                                                      + QStringList{QStringLiteral("params"), QStringLiteral("diff"),
                                                                    QStringLiteral("f"), QStringLiteral("--yes")}
                                               << "'params diff' does not take --yes";
    // The link already carries a valid --bmc, so the later one has to be the one that counts.
    // Tried are too few digits, zero, ten digits, and a valid number in hexadecimal, which is not
    // accepted either.
    for (const char *bmc : {"12345", "0", "1000000000", "0x5F5E100"}) {
        QTest::addRow("BMC number %s", bmc)
            << link + QStringList{QStringLiteral("--bmc"), QString::fromLatin1(bmc), QStringLiteral("monitor")}
            << QStringLiteral("--bmc takes the nine-digit BMC number (100000000 to 999999999), not '%1'")
                   .arg(QLatin1String(bmc));
    }
    // Zero and -3 are below the lowest value of 1, and 1.5 is not whole. The -3 has to be taken as
    // the option's value and not as an option of its own.
    for (const char *seconds : {"abc", "0", "-3", "1.5"}) {
        QTest::addRow("seconds %s", seconds)
            << link + QStringList{QStringLiteral("monitor"), QStringLiteral("--seconds"), QString::fromLatin1(seconds)}
            << QStringLiteral("--seconds takes a whole number of seconds from 1, not '%1' (leave it out to run "
                              "until Ctrl-C)")
                   .arg(QLatin1String(seconds));
    }
    QTest::newRow("remote without password")
        << QStringList{QStringLiteral("--relay"), QStringLiteral("h:1"), QStringLiteral("--remote"),
                       QStringLiteral("--bmc"),   QStringLiteral("1"),   QStringLiteral("monitor")}
        << "--remote goes with --relay and --password-stdin";
}

// Standard error is compared as a whole, so a second message or a missing hint fails as well. The
// code 2 sets a wrong command line apart from a link that fails, which gives 3.
void TestCli::wrongCommandLinesSayWhatIsWrong()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const Result result = runCli(arguments);
    QCOMPARE(result.code, 2);
    QCOMPARE(result.err, QStringLiteral("bms-cli: %1\nTry 'bms-cli --help'.\n").arg(message));
}

// Help has to work without a link or a BMC number, since none is given in these calls.
void TestCli::everyCommandHasItsHelp()
{
    const Result help = runCli({QStringLiteral("--help")});
    QCOMPARE(help.code, 0);
    for (const char *command : {"params read", "params diff", "params write", "monitor", "record"}) {
        QVERIFY2(help.out.contains(QLatin1String(command)), command);
        // "params read" becomes the arguments params, read and --help, while a single word such as
        // monitor stays one argument.
        const Result own = runCli(QString::fromLatin1(command).split(QLatin1Char(' '))
                                  + QStringList{QStringLiteral("--help")});
        QCOMPARE(own.code, 0);
        QVERIFY2(own.out.startsWith(QStringLiteral("Usage: bms-cli LINK --bmc N ") + QLatin1String(command)),
                 qPrintable(own.out));
    }
    // The first word alone names the group: its commands, not the main help.
    const Result group = runCli({QStringLiteral("params"), QStringLiteral("--help")});
    QCOMPARE(group.code, 0);
    QVERIFY2(group.out.startsWith(QStringLiteral("Commands of 'params':\n")), qPrintable(group.out));
    for (const char *command : {"params read --out FILE", "params diff", "params write"})
        QVERIFY2(group.out.contains(QLatin1String(command)), command);
    // The word monitor belongs to another command, so finding it here would mean that the main
    // help was printed.
    QVERIFY(!group.out.contains(QStringLiteral("monitor")));
    QVERIFY(help.out.contains(QStringLiteral("130 interrupted (Ctrl-C)")));
}

// A value outside its range costs only its own row. 130 is above the limit of 120 and is refused,
// while the second row is still written.
void TestCli::refusedRowIsNotWrittenAndSaysSo()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("rows.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "bms-parameter-file", "formatVersion": 1, "bmc": "100000000", "parameters": [
        {"id": "temperature.limitHigh", "value": "130"},
        {"id": "temperature.limitLow", "value": "-25"}]})");
    file.close();
    const Result write = runCli(
        direct(sim, {QStringLiteral("params"), QStringLiteral("write"), QStringLiteral("--yes"), path}));
    // The run ends with 1 although a value was written, so a script notices that the file was not
    // applied in full.
    QCOMPARE(write.code, 1);
    QVERIFY2(write.err.startsWith(path
                                  + QStringLiteral(", row 1 (temperature.limitHigh): 130 is outside its range "
                                                   "(-100 to 120)\n")),
             qPrintable(write.err));
    // The whole output is compared, which proves that the refused row appears neither among the
    // differences nor among the results.
    QCOMPARE(write.out,
             QStringLiteral("temperature.limitLow: BMC -30 °C, file -25 °C\ntemperature.limitLow: Written\n"));
}

// Code 5 stands for a file that cannot be used and 3 for a link that cannot be opened, so a script
// can tell the two apart.
void TestCli::refusedFileAndDeadLinkHaveTheirCodes()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not json");
    file.close();
    const Result bad = runCli(
        direct(sim, {QStringLiteral("params"), QStringLiteral("write"), path, QStringLiteral("--yes")}));
    QCOMPARE(bad.code, 5);
    QVERIFY2(bad.err.startsWith(path + QStringLiteral(": not a JSON file")), qPrintable(bad.err));

    // A missing folder is refused, not made, by params read as by record, before the link opens.
    for (const QStringList &command :
         {QStringList{QStringLiteral("params"), QStringLiteral("read"), QStringLiteral("--out"),
                      QStringLiteral("/nonexistent/dir/pack.json")},
          QStringList{QStringLiteral("record"), QStringLiteral("/nonexistent/dir/pack.json")}}) {
        const Result unwritable = runCli(direct(sim, command));
        QCOMPARE(unwritable.code, 5);
        // The folder as the system writes it ("Z:\\nonexistent\\dir" under Wine).
        const QString folder = QDir::toNativeSeparators(QFileInfo(QStringLiteral("/nonexistent/dir/x")).absolutePath());
        QCOMPARE(unwritable.err,
                 QStringLiteral("bms-cli: /nonexistent/dir/pack.json: the folder %1 does not exist\n").arg(folder));
    }
    QVERIFY(!QFile::exists(QStringLiteral("/nonexistent/dir")));

    // The file system has no such device, so opening the link fails and the monitor never starts.
    const Result noDevice = runCli({QStringLiteral("--serial"), QStringLiteral("/nonexistent/ttyUSB9"),
                                    QStringLiteral("--bmc"), QStringLiteral("100000000"), QStringLiteral("monitor")});
    QCOMPARE(noDevice.code, 3);
#ifdef Q_OS_WIN
    // The reason in the message depends on the system, so the expected text does too.
    const QString noSuchDevice = QStringLiteral("Path not found.");
#else
    const QString noSuchDevice = QStringLiteral("No such file or directory");
#endif
    QCOMPARE(noDevice.err, QStringLiteral("bms-cli: cannot open /nonexistent/ttyUSB9: %1\n").arg(noSuchDevice));

    // The port is noted before the simulator stops. Nothing listens on it afterwards, so the
    // connection is refused at once instead of timing out.
    const quint16 port = sim.port();
    sim.stop();
    const Result dead = runCli({QStringLiteral("--relay"), QStringLiteral("127.0.0.1:%1").arg(port),
                                QStringLiteral("--bmc"), QStringLiteral("100000000"), QStringLiteral("monitor")});
    QCOMPARE(dead.code, 3);
    QCOMPARE(dead.err,
             QStringLiteral("bms-cli: cannot connect to 127.0.0.1:%1: the connection was refused\n").arg(port));
}

// The far side goes at the second value's read-back: the first was written and
// confirmed, the second sent but not confirmed, the third never sent; exit with the
// link's code. A save and its read-back take two of the three requests outstanding.
void TestCli::writeCutOffHalfWaySaysWhatWentOut()
{
    // The write reads the BMC's values before it saves any, so the number of records is part of
    // the count after which the simulator closes the link. Taking it from the table keeps the test
    // right when records are added.
    const int reads = int(params::packRecords().size());
    SimProcess sim;
    // After the reads comes 1 request before the saves, then 4: the save and read-back of the
    // first value and those of the second. The last of these is where the link goes.
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--fault-close-after"),
                       QString::number(reads + 1 + 4)}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("three.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "bms-parameter-file", "formatVersion": 1, "bmc": "100000000", "parameters": [
        {"id": "cell.chargeEndVoltage", "value": "3550"},
        {"id": "temperature.limitLow", "value": "-25"},
        {"id": "signal.buzzer", "value": "NO"}]})");
    file.close();
    const Result write = runCli(
        direct(sim, {QStringLiteral("params"), QStringLiteral("write"), QStringLiteral("--yes"), path}));
    // The link's code wins over the 1 for values not written, even though one value did get
    // through.
    QCOMPARE(write.code, 3);
    QVERIFY2(write.out.endsWith(QStringLiteral("cell.chargeEndVoltage: Written\ntemperature.limitLow: No answer\n"
                                               "signal.buzzer: Not sent\n")),
             qPrintable(write.out));
    // The same outcome sorted into three groups, so that the user can see which values to check on
    // the BMC.
    QVERIFY2(write.err.endsWith(QStringLiteral("The link ended during the write.\n"
                                               "Written and confirmed: cell.chargeEndVoltage\n"
                                               "Sent, not confirmed: temperature.limitLow\n"
                                               "Not sent: signal.buzzer\n")),
             qPrintable(write.err));
}

// Without --any-bmc a file that names another BMC is refused before its values are compared. With
// it the file is accepted, but a notice and the question both name the BMC it came from.
void TestCli::anotherBmcsFileOnlyWithAnyBmc()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "bms-parameter-file", "formatVersion": 2, "bmc": "100000001", "parameters": [
        {"id": "signal.buzzer", "value": "00"}]})");
    file.close();
    const Result refused = runCli(direct(sim, {QStringLiteral("params"), QStringLiteral("diff"), path}));
    QCOMPARE(refused.code, 5);
    QCOMPARE(refused.err, path + QStringLiteral(": the file is for BMC 100000001, not for BMC 100000000\n"));

    const Result declined = runCli(
        direct(sim, {QStringLiteral("params"), QStringLiteral("write"), QStringLiteral("--any-bmc"), path}), "n\n");
    QCOMPARE(declined.code, 1);
    // The file holds the value as 00, and it is shown as NO, the text for the same state.
    QCOMPARE(declined.out, QStringLiteral("signal.buzzer: BMC YES, file NO\n"));
    QVERIFY2(declined.err.startsWith(path
                                     + QStringLiteral(": the file is BMC 100000001's; it is applied to BMC "
                                                      "100000000\n")),
             qPrintable(declined.err));
    // A single change is counted as "1 value", where three are "3 values" in the round trip.
    QVERIFY2(declined.err.endsWith(QStringLiteral("Write 1 value from other.json (BMC 100000001) to BMC 100000000? "
                                                  "[y/N] Nothing written.\n")),
             qPrintable(declined.err));
}

// The simulator reports fixed fault and warning bits, so their columns can be compared exactly.
// The same bits are then checked by name in the text output.
void TestCli::monitorPrintsACsvRowASecond()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--fault-bits"),
                       QStringLiteral("05"), QStringLiteral("--warning-bits"), QStringLiteral("80")}));
    const Result csv = runCli(direct(
        sim, {QStringLiteral("monitor"), QStringLiteral("--csv"), QStringLiteral("--seconds"), QStringLiteral("2")}));
    QCOMPARE(csv.code, 0);
    const QStringList lines = csv.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The header and one row for each of the two seconds.
    QCOMPARE(lines.size(), 3);
    // The header of the window's "Log data" file in English.
    QCOMPARE(lines[0], QString::fromUtf8(csv::row(RunLog::runHeaders(Language::English))).trimmed());
    const QStringList header = lines[0].split(QLatin1Char(','));
    // The last row is used, which leaves the BMC a full second more to answer than the first one
    // does.
    const QStringList row = lines[2].split(QLatin1Char(','));
    QCOMPARE(row.size(), header.size());
    // Finds a field by its column's name, so the test does not depend on the order. An unknown
    // name gives index -1 and so an empty text, which fails the comparison instead of reading out
    // of bounds.
    const auto value = [&](const QString &column) { return row.value(header.indexOf(column)); };
    QVERIFY2(QDateTime::fromString(row[0], Qt::ISODateWithMs).isValid(), qPrintable(row[0]));
    QVERIFY2(value(QStringLiteral("Power (kW)")).contains(QLatin1Char('.')), qPrintable(lines[2]));
    // The names run from the highest bit to the lowest. 05 is 00000101, which sets the last name,
    // BIC, and the third from the end, Cell-T.
    QCOMPARE(value(QStringLiteral("Fault bits (Other Set Contact INSUL PCC Cell-T Cell-V BIC)")),
             QStringLiteral("00000101"));
    // 80 is 10000000, so only the first name, Other, is set.
    QCOMPARE(value(QStringLiteral("Warning bits (Other Set Contact INSUL PCC Cell-T Cell-V BIC)")),
             QStringLiteral("10000000"));

    const Result text = runCli(
        direct(sim, {QStringLiteral("monitor"), QStringLiteral("--seconds"), QStringLiteral("1")}));
    QCOMPARE(text.code, 0);
    // The text names the bits from the lowest up, so BIC comes before Cell-T, the reverse of the
    // column's title.
    QVERIFY2(text.out.contains(QStringLiteral("faults BIC, Cell-T  warnings Other\n")), qPrintable(text.out));
}

// A BMC that never answers is not shown as one without faults.
void TestCli::silentBmcLeavesItsFieldsEmpty()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--fault-silence")}));
    const Result csv = runCli(direct(
        sim, {QStringLiteral("monitor"), QStringLiteral("--csv"), QStringLiteral("--seconds"), QStringLiteral("2")}));
    // The run itself went through, so neither 0 nor the link's 3 would tell a script that the
    // values are missing; silence has a code of its own.
    QCOMPARE(csv.code, 4);
    const QStringList lines = csv.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A row is still printed every second, so the gap shows in the file as rows without values.
    QCOMPARE(lines.size(), 3);
    // Skips the header. In each row the time must be there, and from the third field on everything
    // must be empty: a 0 would look like a measured value, or like a BMC without faults.
    for (const QString &line : lines.mid(1)) {
        const QStringList fields = line.split(QLatin1Char(','));
        QVERIFY(!fields[0].isEmpty());
        for (const QString &field : fields.mid(2))
            QVERIFY2(field.isEmpty(), qPrintable(line));
    }
    QVERIFY2(csv.err.contains(QStringLiteral("No reply for 1 s\nNo reply for 2 s\n")), qPrintable(csv.err));
    QVERIFY(csv.err.contains(QStringLiteral("The BMC did not answer during the 2 s.")));

    const Result text = runCli(
        direct(sim, {QStringLiteral("monitor"), QStringLiteral("--seconds"), QStringLiteral("1")}));
    QCOMPARE(text.code, 4);
    // The text output says so in words and lists no faults or warnings at all.
    QCOMPARE(text.out, QStringLiteral("t=1 s  no reply\n"));
}

// Records two seconds and reads the file back with the library's own reader, which has to find it
// complete.
void TestCli::recordWritesARecordingTheToolReplays()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("session.txt"));
    const Result result = runCli(
        direct(sim, {QStringLiteral("record"), path, QStringLiteral("--seconds"), QStringLiteral("2")}));
    QCOMPARE(result.code, 0);
    const recording::Recording rec = recording::readFile(path);
    QVERIFY2(rec.isWhole(), qPrintable(rec.problemText()));
    QCOMPARE(rec.header.value(QStringLiteral("mode")), QStringLiteral("direct"));
    // Counts the polls among the lines sent, taking a line as a poll if it begins with "T," and
    // has a field that is just 5.
    const auto polls = std::count_if(rec.entries.begin(), rec.entries.end(), [](const recording::Entry &e) {
        return e.direction == recording::Direction::Tx && e.line.startsWith("T,") && e.line.contains(",5,");
    });
    // One poll a second for two seconds.
    QCOMPARE(polls, 2);
    // A recording with nothing but requests would pass the checks above, so at least one received
    // line is asked for too.
    QVERIFY(std::any_of(rec.entries.begin(), rec.entries.end(),
                        [](const recording::Entry &e) { return e.direction == recording::Direction::Rx; }));

    // /dev/null is not a folder, so no file can be made below it, and the code is the one for a
    // file that cannot be used.
    const Result unwritable = runCli(direct(sim, {QStringLiteral("record"), QStringLiteral("/dev/null/x.txt"),
                                                  QStringLiteral("--seconds"), QStringLiteral("1")}));
    QCOMPARE(unwritable.code, 5);
}

// Runs without a GUI, so no display is needed, but still with an application object, which the
// event loop in changeOnTheBmc() relies on.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
