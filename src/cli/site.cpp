#include "cli/site.h"

#include "cli/commands.h"
#include "cli/mqttoptions.h"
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

bool isTopicLevel(const QString &text)
{
    return !text.isEmpty() && !text.startsWith(QLatin1Char('$')) && std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == QLatin1Char('/') || c == QLatin1Char('+') || c == QLatin1Char('#') || c.unicode() < 0x20;
    });
}

struct SiteArguments {
    QString file;
    QStringList flags;
    QHash<QString, QString> values;
    bool help = false;
    QString error;
};

SiteArguments parseArguments(const QStringList &arguments)
{
    SiteArguments a;
    const QStringList flags = QString::fromLatin1(BMS_CLI_MQTT_FLAGS "|--help|-h").split(QLatin1Char('|'));
    const QStringList values =
        QString::fromLatin1(BMS_CLI_MQTT_VALUES "|--site-name|--seconds").split(QLatin1Char('|'));
    QStringList operands;
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (flags.contains(argument)) {
            a.flags.append(argument);
        } else if (values.contains(argument)) {
            if (i + 1 >= arguments.size()) {
                a.error = QStringLiteral("%1 needs a value").arg(argument);
                return a;
            }
            a.values.insert(argument, arguments[++i]);
        } else if (argument.startsWith(QLatin1Char('-'))) {
            a.error = argument == QLatin1String("--relay") || argument == QLatin1String("--serial")
                              || argument == QLatin1String("--bmc")
                          ? QStringLiteral("'site' takes the links from its FILE, not %1").arg(argument)
                          : QStringLiteral("'site' does not take %1").arg(argument);
            return a;
        } else {
            operands.append(argument);
        }
    }
    a.help = a.flags.contains(QStringLiteral("--help")) || a.flags.contains(QStringLiteral("-h"));
    if (a.help)
        return a;
    if (operands.size() != 1) {
        a.error = operands.isEmpty() ? QStringLiteral("'site' needs FILE")
                                     : QStringLiteral("unexpected argument '%1'").arg(operands.value(1));
        return a;
    }
    a.file = operands.first();
    return a;
}

// The site while it runs: the broker connection and the packs, and their stop.
class Site : public QObject
{
public:
    Site(QTextStream &err) : m_err(err) {}

    void say(const QString &line)
    {
        m_err << line << "\n";
        m_err.flush();
    }

    std::unique_ptr<mqtt::BrokerConnection> broker;
    std::vector<std::unique_ptr<SitePack>> packs;

    void stop(int code)
    {
        if (std::exchange(m_stopping, true))
            return;
        for (const auto &pack : packs)
            pack->stop();
        if (!broker || broker->state() == mqtt::BrokerConnection::State::Stopped) {
            QCoreApplication::exit(code);
            return;
        }
        connect(broker.get(), &mqtt::BrokerConnection::stopped, this, [code] { QCoreApplication::exit(code); });
        broker->stop();
    }

private:
    QTextStream &m_err;
    bool m_stopping = false;
};

} // namespace

std::optional<int> runSiteIfAsked(const QStringList &arguments)
{
    if (arguments.value(1) != QLatin1String("site"))
        return std::nullopt;
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    const SiteArguments a = parseArguments(arguments);
    if (a.help) {
        out << siteHelp();
        return exitOk;
    }
    const auto usage = [&](const QString &error) {
        err << "bms-cli: " << error << "\nTry 'bms-cli site --help'.\n";
        return exitUsage;
    };
    if (!a.error.isEmpty())
        return usage(a.error);
    int seconds = 0;
    if (a.values.contains(QStringLiteral("--seconds"))) {
        bool ok = false;
        seconds = a.values.value(QStringLiteral("--seconds")).toInt(&ok);
        if (!ok || seconds < 1)
            return usage(QStringLiteral("--seconds takes a whole number of seconds, not '%1'")
                             .arg(a.values.value(QStringLiteral("--seconds"))));
    }
    const QString siteName = a.values.value(QStringLiteral("--site-name"), QHostInfo::localHostName());
    if (!isTopicLevel(siteName))
        return usage(QStringLiteral("--site-name takes one topic level, not '%1'").arg(siteName));
    FeedOptions feed;
    const QString feedProblem = readFeedOptions(
        a.values, a.flags, [&in] { return in.readLine(); }, &feed);
    if (!feedProblem.isEmpty())
        return usage(feedProblem);

    const SiteFile siteFile = readSiteFile(a.file);
    if (!siteFile.error.isEmpty()) {
        err << "bms-cli: " << siteFile.error << "\n";
        return exitFileError;
    }
    QList<QString> passwords;
    for (const SitePackLine &line : siteFile.packs) {
        QString problem;
        passwords.append(line.passwordFile.isEmpty() ? QString()
                                                     : readPasswordFile(line.passwordFile, a.file, &problem));
        if (!problem.isEmpty()) {
            err << "bms-cli: " << a.file << ":" << line.line << ": " << problem << "\n";
            return exitFileError;
        }
    }

    Site site(err);
    if (feed.enabled) {
        feed.broker.statusTopic = feed.prefix + "/site/" + siteName.toUtf8() + "/status";
        site.broker = std::make_unique<mqtt::BrokerConnection>(feed.broker);
        QObject::connect(site.broker.get(), &mqtt::BrokerConnection::note, &site,
                         [&site](const QString &text) { site.say(text); });
        QString problem;
        if (!site.broker->start(&problem)) {
            err << "bms-cli: " << problem << "\n";
            return exitFileError;
        }
    }
    for (qsizetype i = 0; i < siteFile.packs.size(); ++i)
        site.packs.push_back(std::make_unique<SitePack>(siteFile.packs[i], passwords[i], site.broker.get(), feed,
                                                        [&site](const QString &line) { site.say(line); }));
    site.say(QStringLiteral("site %1: %2 packs from %3").arg(siteName).arg(site.packs.size()).arg(a.file));
    // Each pack starts on its own turn of the event loop.
    for (const auto &pack : site.packs)
        QTimer::singleShot(0, pack.get(), &SitePack::start);
    onStopSignal(&site, [&site](int code) { site.stop(code); });
    if (seconds > 0)
        QTimer::singleShot(seconds * 1000, &site, [&site] { site.stop(exitOk); });
    const int code = QCoreApplication::exec();
    // The packs go before the connection they publish through.
    site.packs.clear();
    return code;
}

} // namespace bms::cli
