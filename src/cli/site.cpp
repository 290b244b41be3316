/*
 * Reads the command line of "bms-cli site", then runs one SitePack per line of the site file on a
 * single event loop until a stop signal or --seconds ends it. What can be refused is checked
 * first, in this order: command line, feed options, site file, password files, broker start; a
 * failure returns its exit code before a pack is created. The packs publish through the one broker
 * connection that Site owns, so they must be gone before it is. Stopping follows the same rule:
 * the packs go offline, then the connection ends, and its stopped signal quits the loop.
 */
#include "cli/site.h"

#include "cli/commands.h"
#include "cli/mqttoptions.h"
#include "cli/optionparser.h"
#include "cli/sitefile.h"
#include "cli/sitepack.h"
#include "cli/stopsignal.h"
#include "export/mqtt/brokerconnection.h"

#include <QCoreApplication>
#include <QHash>
#include <QHostInfo>
#include <QTextStream>
#include <QTimer>

#include <memory>
#include <vector>

namespace bms::cli {

namespace {

// BMS_CLI_MQTT_HELP is joined to the literal that follows it by the compiler, so it has to be a
// string literal itself and takes no plus sign.
QString siteHelp()
{
    return QStringLiteral("Usage: bms-cli ") + QLatin1String(siteSynopsis)
           + QStringLiteral("\n\n"
                            "Watches every pack that FILE lists, one pack a line in bms-cli's own link options:\n"
                            "  --relay HOST:PORT [--remote --password-file F] --bmc N [--name TEXT]\n"
                            "  --serial DEVICE --bmc N [--name TEXT]\n"
                            "\"#\" starts a comment; a bad line refuses the file, with its number. Each pack has a\n"
                            "link of its own, polled every --interval, tried again when it is lost; one failing\n"
                            "or silent pack never holds up the others. All are published through one broker\n"
                            "connection, whose last will is P/site/NAME/status \"offline\". A status line for\n"
                            "each change of a pack goes to standard error. SIGTERM (or Ctrl-C): every pack goes\n"
                            "offline, the connection ends cleanly, exit 0 (130).\n"
                            "\n"
                            "A --password-file holds the relay's remote-access password on its first line and\n"
                            "may be readable by its owner only; a relative F is looked up in the service's\n"
                            "credentials ($CREDENTIALS_DIRECTORY) first, then beside FILE.\n"
                            "\n")
           + QStringLiteral(BMS_CLI_MQTT_HELP

                            "  --site-name NAME       the site's name in P/site/NAME/status (default: the host name)\n"
                            "  --seconds S            stop after S seconds (default: run until stopped)\n"
                            "\n"
                            "Exit codes: 0 stopped (SIGTERM, --seconds), 2 wrong command line, 5 FILE, a\n"
                            "password file or a TLS file could not be read or was refused, 130 Ctrl-C.\n");
}

// The name becomes one level of the status topic: "/" would split it into two levels, and "+" and
// "#" are MQTT wildcards, which a topic to publish on may not hold. "hall 2" passes; "hall/2",
// "$hall" and an empty name do not.
bool isTopicLevel(const QString &text)
{
    return !text.isEmpty() && !text.startsWith(QLatin1Char('$')) && std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('+') || c == QLatin1Char('#') || c.unicode() < 0x20;
    });
}

SiteCommandLine siteRefusal(const QString &why)
{
    SiteCommandLine line;
    line.outcome = CommandLine::Outcome::Refuse;
    line.text = usageProblemText(why, QStringLiteral("site"));
    return line;
}

SiteCommandLine siteText(const QString &text)
{
    SiteCommandLine line;
    line.outcome = CommandLine::Outcome::ShowText;
    line.text = text;
    return line;
}

// Called only after parse() has failed. An unknown option is reported before a bad value, and a
// link option gets a message of its own, because it is valid for other subcommands but here
// belongs in FILE.
QString siteOptionProblem(const OptionParser &parser)
{
    const QString option = parser.unknownOption();
    if (option.isEmpty())
        return parser.valueProblem();
    if (linkOptionNames().contains(option))
        return QStringLiteral("'site' takes the links from its FILE, not %1").arg(option);
    return QStringLiteral("'site' does not take %1").arg(option);
}

// The site while it runs: the broker connection and the packs, and their stop.
class Site : public QObject
{
public:
    Site(QTextStream &err) : m_err(err) {}

    // Flushed at each line, as the stream would otherwise hold status lines back in its buffer
    // while the site runs on.
    void say(const QString &line)
    {
        m_err << line << "\n";
        m_err.flush();
    }

    // Null when the feed is off. Declared before the packs because members are destroyed in
    // reverse order, which takes the packs down first on an early return too.
    std::unique_ptr<mqtt::BrokerConnection> broker;
    std::vector<std::unique_ptr<SitePack>> packs;

    // A signal and the --seconds timer can both arrive here. The exchange lets only the first call
    // through, so its exit code stands: after Ctrl-C, a timer that runs out during the stop does
    // not turn 130 into 0.
    void stop(int code)
    {
        if (std::exchange(m_stopping, true))
            return;
        // The packs stop while the connection is still up, so that they can hand it their offline
        // messages.
        for (const auto &pack : packs)
            pack->stop();
        // Without a feed, or with a connection that has already stopped, no stopped signal will
        // come, so the loop is ended here.
        if (!broker || broker->state() == mqtt::BrokerConnection::State::Stopped) {
            QCoreApplication::exit(code);
            return;
        }
        // Connected before stop() is called, so a stopped signal sent from within that call is not
        // missed.
        connect(broker.get(), &mqtt::BrokerConnection::stopped, this, [code] { QCoreApplication::exit(code); });
        broker->stop();
    }

private:
    QTextStream &m_err;
    bool m_stopping = false;
};

} // namespace

SiteCommandLine readSiteCommandLine(const QStringList &arguments)
{
    OptionParser parser;
    parser.addHelpOptions();
    parser.addFlags(BMS_CLI_MQTT_FLAGS);
    parser.addValueOptions(BMS_CLI_MQTT_VALUES "|--site-name|--seconds");
    if (!parser.parse(arguments))
        return siteRefusal(siteOptionProblem(parser));
    // Both texts are answered before FILE is checked, so "bms-cli site --help" works without one.
    // A command line that does not parse is refused even with --help in it.
    if (parser.isSet("--version"))
        return siteText(QStringLiteral("bms-cli %1\n").arg(QStringLiteral(BMS_TOOL_VERSION)));
    if (parser.isSet("--help"))
        return siteText(siteHelp());
    // The first word is "site".
    const QStringList operands = parser.positionalArguments().mid(1);
    // With "site a b" the list holds two operands and value(1) names "b", the first one too many.
    if (operands.size() != 1) {
        return siteRefusal(operands.isEmpty() ? QStringLiteral("'site' needs FILE")
                                              : QStringLiteral("unexpected argument '%1'").arg(operands.value(1)));
    }
    SiteCommandLine line;
    line.file = operands.first();
    line.flags = parser.flagsGiven();
    line.values = parser.valuesGiven();
    // Zero seconds means "until stopped" inside the program, so the value is checked only when the
    // option was given: "--seconds 0", "1.5" and a number too large for an int are all refused.
    if (line.values.contains(QStringLiteral("--seconds"))) {
        const QString seconds = line.values.value(QStringLiteral("--seconds"));
        bool ok = false;
        line.seconds = seconds.toInt(&ok);
        if (!ok || line.seconds < 1)
            return siteRefusal(QStringLiteral("--seconds takes a whole number of seconds from 1, not '%1' (leave it "
                                              "out to run until stopped)")
                                   .arg(seconds));
    }
    // The default host name goes through the same check as a given name, so a machine whose host
    // name comes back empty needs --site-name.
    line.siteName = line.values.value(QStringLiteral("--site-name"), QHostInfo::localHostName());
    if (!isTopicLevel(line.siteName))
        return siteRefusal(QStringLiteral("--site-name takes one topic level, not '%1'").arg(line.siteName));
    return line;
}

// value(1) is an empty string when nothing follows the program name, so a bare "bms-cli" also
// returns nothing and is left to the caller.
std::optional<int> runSiteIfAsked(const QStringList &arguments)
{
    if (arguments.value(1) != QLatin1String("site"))
        return std::nullopt;
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    const SiteCommandLine line = readSiteCommandLine(arguments);
    if (line.outcome == CommandLine::Outcome::ShowText) {
        out << line.text;
        return exitOk;
    }
    if (line.outcome == CommandLine::Outcome::Refuse) {
        err << line.text;
        return exitUsage;
    }
    // Standard input is passed as a function, so a line is read from it only if readFeedOptions
    // asks for one.
    FeedOptions feed;
    const QString feedProblem = readFeedOptions(
        line.values, line.flags, [&in] { return in.readLine(); }, &feed);
    if (!feedProblem.isEmpty()) {
        err << usageProblemText(feedProblem, QStringLiteral("site"));
        return exitUsage;
    }

    const SiteFile siteFile = readSiteFile(line.file);
    if (!siteFile.error.isEmpty()) {
        err << "bms-cli: " << siteFile.error << "\n";
        return exitFileError;
    }
    // Kept in step with siteFile.packs: a pack without a password file adds an empty entry, so
    // that index i means the same pack in both lists below. One unreadable password file ends the
    // run before the broker is contacted.
    QList<QString> passwords;
    for (const SitePackLine &pack : siteFile.packs) {
        QString problem;
        passwords.append(pack.passwordFile.isEmpty() ? QString()
                                                     : readPasswordFile(pack.passwordFile, line.file, &problem));
        if (!problem.isEmpty()) {
            err << "bms-cli: " << line.file << ":" << pack.line << ": " << problem << "\n";
            return exitFileError;
        }
    }

    Site site(err);
    if (feed.enabled) {
        // Set before the connection is built, which takes its settings in the constructor; each
        // pack reads the topic back from there. Prefix "bms" and site name "hall2" give
        // "bms/site/hall2/status".
        feed.broker.statusTopic = feed.prefix + "/site/" + line.siteName.toUtf8() + "/status";
        site.broker = std::make_unique<mqtt::BrokerConnection>(feed.broker);
        QObject::connect(site.broker.get(), &mqtt::BrokerConnection::note, &site,
                         [&site](const QString &text) { site.say(text); });
        QString problem;
        if (!site.broker->start(&problem)) {
            err << "bms-cli: " << problem << "\n";
            return exitFileError;
        }
    }
    // The broker pointer is null without a feed, and a pack then only writes status lines. The
    // callback refers to the local site object, which outlives the packs.
    for (qsizetype i = 0; i < siteFile.packs.size(); ++i)
        site.packs.push_back(std::make_unique<SitePack>(siteFile.packs[i], passwords[i], site.broker.get(), feed,
                                                        [&site](const QString &text) { site.say(text); }));
    site.say(QStringLiteral("site %1: %2 packs from %3").arg(line.siteName).arg(site.packs.size()).arg(line.file));
    // Each pack starts on its own turn of the event loop.
    for (const auto &pack : site.packs)
        QTimer::singleShot(0, pack.get(), &SitePack::start);
    // The signal handler supplies the exit code, while the --seconds timer below counts as a
    // normal end with exit 0.
    onStopSignal(&site, [&site](int code) { site.stop(code); });
    if (line.seconds > 0)
        QTimer::singleShot(line.seconds * 1000, &site, [&site] { site.stop(exitOk); });
    const int code = QCoreApplication::exec();
    // The packs go before the connection they publish through.
    site.packs.clear();
    return code;
}

} // namespace bms::cli
