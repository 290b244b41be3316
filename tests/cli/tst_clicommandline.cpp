// bms-cli's command line, read before an application object or a link exists: what
// each command is given, and the one line that says why a command line is refused.
#include "cli/commandline.h"
#ifdef BMS_HAS_MQTT
#include "cli/site.h"
#endif

#include <QTest>

#include <algorithm>

using namespace bms::cli;

namespace {

// Splits at each single space, so an argument in a row can't hold a space, and two spaces in a row
// would hand over an empty argument. The program name goes first because described() looks for the
// command word at index 1.
QStringList commandLine(const char *words)
{
    return QStringList{QStringLiteral("bms-cli")} + QString::fromUtf8(words).split(QLatin1Char(' '));
}

// The options given, in one line: "--any-bmc --out=pack.json".
QString optionsOf(const QStringList &flags, const QHash<QString, QString> &values)
{
    // Flags stay bare and values become "name=value", so the text shows which kind each option was
    // read as.
    QStringList options = flags;
    for (auto value = values.cbegin(); value != values.cend(); ++value)
        options.append(value.key() + QLatin1Char('=') + value.value());
    // QHash iterates in no fixed order. Without the sort the same command line could give
    // different text from one run to the next.
    std::sort(options.begin(), options.end());
    return options.join(QLatin1Char(' '));
}

// Reads line.command, so call it only for a line whose outcome is Run; described() returns the
// refusal text before it gets here.
QString linkOf(const CommandLine &line)
{
    if (!line.command->needsLink)
        return QStringLiteral("no link");
    // A serial device, when there is one, decides the way; the relay host and port are shown only
    // when the device is empty.
    const QString way = line.link.serialDevice.isEmpty()
                            ? QStringLiteral("relay %1:%2").arg(line.link.relayHost).arg(line.link.relayPort)
                            : QStringLiteral("serial ") + line.link.serialDevice;
    // The two suffixes appear only when set, so each row without them also checks that remote and
    // passwordFromStdin stayed false.
    return way + QStringLiteral(" bmc %1").arg(line.link.bmcNumber)
           + (line.link.remote ? QStringLiteral(" remote") : QString())
           + (line.passwordFromStdin ? QStringLiteral(" password from stdin") : QString());
}

// A command line as the command is given it: "words | operands | options | link".
QString described(const QStringList &arguments)
{
#ifdef BMS_HAS_MQTT
    // value(1) gives an empty string when there is no second argument, so a bare program name goes
    // on to readCommandLine(). The site reader is chosen only when "site" is the very first word.
    if (arguments.value(1) == QLatin1String("site")) {
        const SiteCommandLine site = readSiteCommandLine(arguments);
        if (site.outcome != CommandLine::Outcome::Run)
            return site.text;
        // The first arg() call fills %1 and %2 together. The later calls each take the lowest
        // marker left, so the seconds must come before the site name.
        return QStringLiteral("site | %1 | %2 | %3 s, site %4")
            .arg(site.file, optionsOf(site.flags, site.values))
            .arg(site.seconds)
            .arg(site.siteName);
    }
#endif
    const CommandLine line = readCommandLine(arguments);
    // A refusal comes back as its plain text. Both test functions can therefore compare
    // described() with one string, and a line accepted by mistake shows up as its description.
    if (line.outcome != CommandLine::Outcome::Run)
        return line.text;
    // All four parts go in through one arg() call, so a "%1" inside an operand is not taken for a
    // marker. An empty part still leaves its separators, hence the "|  |" in the expected rows.
    return QStringLiteral("%1 | %2 | %3 | %4")
        .arg(QLatin1String(line.command->words), line.operands.join(QLatin1Char(' ')),
             optionsOf(line.flags, line.values), linkOf(line));
}

// The whole text is compared, including the hint and the final newline, so a second complaint in
// the output would fail the row.
QString refusal(const QString &why)
{
    return QStringLiteral("bms-cli: %1\nTry 'bms-cli --help'.\n").arg(why);
}

} // namespace

class TestCliCommandLine : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyCommandTakesItsLine_data();
    void everyCommandTakesItsLine();
    void wrongLinesAreRefusedInOneLine_data();
    void wrongLinesAreRefusedInOneLine();
};

void TestCliCommandLine::everyCommandTakesItsLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("given");
    // The words serve as the row name too, so a failing row prints the command line it was about.
    const auto row = [](const char *words, const char *given) {
        QTest::newRow(words) << commandLine(words) << QString::fromUtf8(given);
    };
    row("--serial /dev/ttyUSB0 --bmc 100000000 params read --out pack.json",
        "params read |  | --bmc=100000000 --out=pack.json --serial=/dev/ttyUSB0 | serial /dev/ttyUSB0 bmc 100000000");
    // The link's options after the command words.
    row("params diff --any-bmc pack.json --relay 10.0.0.5:4001 --bmc 100000001",
        "params diff | pack.json | --any-bmc --bmc=100000001 --relay=10.0.0.5:4001 | relay 10.0.0.5:4001 bmc "
        "100000001");
    // Link options stand before the command words and --yes after them; the expected text lists
    // them together, sorted.
    row("--relay relay.example:9000 --remote --password-stdin --bmc 100000000 params write --yes pack.json",
        "params write | pack.json | --bmc=100000000 --password-stdin --relay=relay.example:9000 --remote --yes | "
        "relay relay.example:9000 bmc 100000000 remote password from stdin");
    // "--bmc=100000000" with an equals sign must be read the same as "--bmc 100000000" in the rows
    // above.
    row("--serial COM3 --bmc=100000000 monitor --csv --seconds=5",
        "monitor |  | --bmc=100000000 --csv --seconds=5 --serial=COM3 | serial COM3 bmc 100000000");
    row("--serial /dev/ttyUSB0 --bmc 100000000 record --seconds 2 session.txt",
        "record | session.txt | --bmc=100000000 --seconds=2 --serial=/dev/ttyUSB0 | serial /dev/ttyUSB0 bmc 100000000");
    row("--serial /dev/ttyUSB0 --bmc 100000000 report --template t.json --out rack3 --lang zh --record",
        "report |  | --bmc=100000000 --lang=zh --out=rack3 --record --serial=/dev/ttyUSB0 --template=t.json | serial "
        "/dev/ttyUSB0 bmc 100000000");
    // These report commands run without a link, so no --serial, --relay or --bmc is asked for.
    row("report template --from pack.json --out t.json",
        "report template |  | --from=pack.json --out=t.json | no link");
    row("report keygen", "report keygen |  |  | no link");
    row("report verify rack3", "report verify | rack3 |  | no link");
    // "--" ends the options: a file whose name begins with a dash.
    row("report verify -- -rack3", "report verify | -rack3 |  | no link");
#ifdef BMS_HAS_MQTT
    // The seconds are checked twice: "--seconds=3" is the option as typed, "3 s" the number read
    // from it.
    row("site site.txt --mqtt mqtt://broker --seconds 3 --site-name hall3",
        "site | site.txt | --mqtt=mqtt://broker --seconds=3 --site-name=hall3 | 3 s, site hall3");
#endif
}

void TestCliCommandLine::everyCommandTakesItsLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, given);
    QCOMPARE(described(arguments), given);
}

void TestCliCommandLine::wrongLinesAreRefusedInOneLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");
    const auto row = [](const char *words, const QString &text) { QTest::newRow(words) << commandLine(words) << text; };
    row("--serial /dev/ttyUSB0 --bmc 100000000 monitor --colour red", refusal("unknown option '--colour'"));
    // The message names the option alone; "=red" must not appear in it.
    row("--serial /dev/ttyUSB0 --bmc 100000000 monitor --colour=red", refusal("unknown option '--colour'"));
    // A single dash does not make a long option, and the word is refused whole instead of being
    // split into letters.
    row("--serial /dev/ttyUSB0 -bmc 100000000 monitor", refusal("unknown option '-bmc'"));
    row("--serial /dev/ttyUSB0 --bmc 100000000 monitor --seconds", refusal("--seconds needs a value"));
    row("--serial", refusal("--serial needs a value"));
    row("--serial /dev/ttyUSB0 --bmc 100000000 monitor --csv=yes", refusal("--csv takes no value"));
    // An unknown option before --help is refused, not helped.
    row("--serial /dev/ttyUSB0 --colour --help", refusal("unknown option '--colour'"));
    // A command word has to match in full: "reports" is not taken as "report" with something after
    // it.
    row("--serial /dev/ttyUSB0 --bmc 100000000 reports", refusal("unknown command 'reports'"));
    row("--serial /dev/ttyUSB0 --bmc 100000000 params diff a.json b.json", refusal("unexpected argument 'b.json'"));
    row("--serial /dev/ttyUSB0 --bmc 100000000 record session.txt --csv", refusal("'record' does not take --csv"));
    // The number must fill the whole value, so "2s" is not read as 2.
    row("--serial /dev/ttyUSB0 --bmc 100000000 monitor --seconds 2s",
        refusal("--seconds takes a whole number of seconds from 1, not '2s' (leave it out to run until Ctrl-C)"));
    // 65535 is the highest TCP port, so 65536 is the first value past the range.
    row("--relay h:65536 --bmc 100000000 monitor", refusal("--relay takes HOST:PORT, not 'h:65536'"));
    row("--serial /dev/ttyUSB0 --bmc 100000000 report --out rack3", refusal("'report' needs --template FILE"));
    // Here the seconds have an upper limit, 86400, which the message for monitor does not mention.
    row("--serial /dev/ttyUSB0 --bmc 100000000 report --template t.json --out rack3 --seconds 90000",
        refusal("--seconds takes a whole number of seconds from 1 to 86400, not '90000'"));
    row("--serial /dev/ttyUSB0 --bmc 100000000 report --template t.json --out rack3 --lang de",
        refusal("--lang takes zh or en, not 'de'"));
    // The first fault a reader would fix, not the last one found.
    row("--serial /dev/ttyUSB0 --bmc 1 record --seconds 0", refusal("'record' needs FILE"));
    row("--remote report verify rack3", refusal("'report verify' takes no link"));
    row("report template --from pack.json --out t.json --yes", refusal("'report template' does not take --yes"));
#ifdef BMS_HAS_MQTT
    // Differs from refusal() in the hint, which sends the reader to the help of the site command.
    const auto siteRefusal = [](const char *why) {
        return QStringLiteral("bms-cli: %1\nTry 'bms-cli site --help'.\n").arg(QLatin1String(why));
    };
    row("site", siteRefusal("'site' needs FILE"));
    row("site site.txt other.txt", siteRefusal("unexpected argument 'other.txt'"));
    // --bmc is a known option, so the refusal explains where site gets its links instead of
    // calling the option unknown.
    row("site site.txt --bmc 100000000", siteRefusal("'site' takes the links from its FILE, not --bmc"));
    row("site site.txt --csv", siteRefusal("'site' does not take --csv"));
    row("site site.txt --site-name", siteRefusal("--site-name needs a value"));
    row("site site.txt --seconds 0",
        siteRefusal("--seconds takes a whole number of seconds from 1, not '0' (leave it out to run until stopped)"));
    // A slash separates MQTT topic levels, so "hall/3" would make two levels out of the one site
    // name.
    row("site site.txt --site-name hall/3", siteRefusal("--site-name takes one topic level, not 'hall/3'"));
#endif
}

void TestCliCommandLine::wrongLinesAreRefusedInOneLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    QCOMPARE(described(arguments), text);
}

// The class is declared in this .cpp file, so its moc output has to be included here for Q_OBJECT
// to link.
QTEST_GUILESS_MAIN(TestCliCommandLine)
#include "tst_clicommandline.moc"
