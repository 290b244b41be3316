// bms-cli: the tool's parameter and monitoring functions for production lines and
// scripts, on the core alone, without a window.

#include "cli/clilink.h"
#include "cli/commands.h"
#ifdef BMS_HAS_MQTT
#include "cli/site.h"
#endif

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

namespace {

using namespace bms::cli;

constexpr char globalValueOptions[] = "--relay|--serial|--bmc";
constexpr char globalFlags[] = "--remote|--password-stdin|--help|-h|--version";

QStringList split(const char *names)
{
    return QString::fromLatin1(names).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString usageOf(const Subcommand &command)
{
    return (command.needsLink ? QStringLiteral("bms-cli LINK --bmc N ") : QStringLiteral("bms-cli "))
           + QLatin1String(command.synopsis);
}

QString mainHelp()
{
    QString text = QStringLiteral(
        "Usage: bms-cli LINK --bmc N COMMAND [options]\n"
        "       bms-cli COMMAND --help | --help | --version\n"
        "\n"
        "Reads, compares and writes the parameters of a BMS and watches its run\n"
        "information, without a window. LINK is --relay HOST:PORT [--remote\n"
        "--password-stdin] or --serial DEVICE. Messages are in English.\n"
        "\n"
        "Options:\n"
        "  --relay HOST:PORT  reach the BMC through a relay server or direct gateway over TCP\n"
        "  --remote           through the relay's remote network: hello and password login\n"
        "  --password-stdin   read the relay's remote-access password from the first line of\n"
        "                     standard input\n"
        "  --serial DEVICE    reach the BMC through a serial gateway (9600 baud, 8N2)\n"
        "  --bmc N            the nine-digit BMC number\n"
        "  -h, --help         show this help, or a command's help after the command\n"
        "  --version          show the version\n"
        "\n"
        "Commands:\n");
    for (const Subcommand &command : subcommands())
        text +=
            QStringLiteral("  %1  %2\n").arg(QLatin1String(command.synopsis), -30).arg(QLatin1String(command.summary));
#ifdef BMS_HAS_MQTT
    text += QStringLiteral(
                "\n  bms-cli %1\n      watch every pack a site file lists and publish them to MQTT (bms-cli site "
                "--help)\n")
                .arg(QLatin1String(siteSynopsis));
#endif
    text += QStringLiteral("\n"
                           "Exit codes: 0 done, 1 something differs or was not written, 2 wrong command\n"
                           "line, 3 link failed, 4 the BMC did not answer every parameter, 5 file error,\n"
                           "130 interrupted (Ctrl-C).\n");
    return text;
}

// The help of the commands whose words begin with `words` ("params"): each one's
// usage and summary, then where to read more.
QString groupHelp(const QStringList &words)
{
    QString text;
    for (const Subcommand &command : subcommands()) {
        const QStringList commandWords = QString::fromLatin1(command.words).split(QLatin1Char(' '));
        if (commandWords.mid(0, words.size()) != words)
            continue;
        text += QStringLiteral("  %1\n      %2\n").arg(usageOf(command), QLatin1String(command.summary));
    }
    if (text.isEmpty())
        return {};
    return QStringLiteral("Commands of '%1':\n").arg(words.join(QLatin1Char(' '))) + text
           + QStringLiteral("\nbms-cli %1 COMMAND --help shows the help of one.\n").arg(words.join(QLatin1Char(' ')));
}

struct Parsed {
    const Subcommand *command = nullptr;
    QStringList operands;
    QStringList flags;
    QHash<QString, QString> values;
    LinkOptions link;
    bool help = false;
    bool version = false;
    bool passwordFromStdin = false;
    QString error;
    QStringList words; // the command words as given
};

Parsed parse(const QStringList &arguments)
{
    Parsed parsed;
    QStringList valueOptions = split(globalValueOptions);
    QStringList known = valueOptions + split(globalFlags);
    for (const Subcommand &command : subcommands()) {
        valueOptions += split(command.valueOptions);
        known += split(command.valueOptions) + split(command.flags);
    }
    QStringList words;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (!argument.startsWith(QLatin1Char('-'))) {
            words.append(argument);
            continue;
        }
        if (!known.contains(argument)) {
            parsed.error = QStringLiteral("unknown option '%1'").arg(argument);
            return parsed;
        }
        if (valueOptions.contains(argument)) {
            if (i + 1 >= arguments.size()) {
                parsed.error = QStringLiteral("%1 needs a value").arg(argument);
                return parsed;
            }
            parsed.values.insert(argument, arguments[++i]);
        } else {
            parsed.flags.append(argument);
        }
    }
    parsed.help = parsed.flags.contains(QStringLiteral("--help")) || parsed.flags.contains(QStringLiteral("-h"));
    parsed.version = parsed.flags.contains(QStringLiteral("--version"));
    // The longest row whose words open the command line.
    qsizetype matched = 0;
    for (const Subcommand &command : subcommands()) {
        const QStringList commandWords = QString::fromLatin1(command.words).split(QLatin1Char(' '));
        if (commandWords.size() > matched && words.mid(0, commandWords.size()) == commandWords) {
            parsed.command = &command;
            matched = commandWords.size();
        }
    }
    parsed.operands = words.mid(matched);
    parsed.words = words;
    if (parsed.help || parsed.version)
        return parsed;
    if (!parsed.command) {
        parsed.error = words.isEmpty() ? QStringLiteral("no command given")
                                       : QStringLiteral("unknown command '%1'").arg(words.join(QLatin1Char(' ')));
        return parsed;
    }
    const Subcommand &command = *parsed.command;
    const QStringList allowedFlags = split(globalFlags) + split(command.flags);
    const QStringList allowedValues = split(globalValueOptions) + split(command.valueOptions);
    for (const QString &flag : parsed.flags) {
        if (!allowedFlags.contains(flag))
            parsed.error = QStringLiteral("'%1' does not take %2").arg(QLatin1String(command.words), flag);
    }
    for (auto value = parsed.values.cbegin(); value != parsed.values.cend(); ++value) {
        if (!allowedValues.contains(value.key()))
            parsed.error = QStringLiteral("'%1' does not take %2").arg(QLatin1String(command.words), value.key());
    }
    // An option the synopsis shows outside brackets must be given.
    const QStringList synopsis = QString::fromLatin1(command.synopsis).split(QLatin1Char(' '));
    for (qsizetype i = 0; i + 1 < synopsis.size(); ++i) {
        if (split(command.valueOptions).contains(synopsis[i]) && !parsed.values.contains(synopsis[i]))
            parsed.error =
                QStringLiteral("'%1' needs %2 %3").arg(QLatin1String(command.words), synopsis[i], synopsis[i + 1]);
    }
    if (!command.needsLink) {
        const QStringList linkOptions = split(globalValueOptions);
        for (auto value = parsed.values.cbegin(); value != parsed.values.cend(); ++value) {
            if (linkOptions.contains(value.key()))
                parsed.error = QStringLiteral("'%1' takes no link").arg(QLatin1String(command.words));
        }
    }
    if (parsed.operands.size() != command.operandCount)
        parsed.error =
            command.operandCount == 0
                ? QStringLiteral("unexpected argument '%1'").arg(parsed.operands.value(0))
                : QStringLiteral("'%1' needs %2").arg(QLatin1String(command.words), QLatin1String(command.operands));
    // A whole number of seconds from 1; without the option a command runs until it
    // is done or interrupted.
    if (parsed.values.contains(QStringLiteral("--seconds"))) {
        const QString text = parsed.values.value(QStringLiteral("--seconds"));
        bool ok = false;
        const int seconds = text.toInt(&ok);
        if (!ok || seconds < 1)
            parsed.error = QStringLiteral("--seconds takes a whole number of seconds from 1, not '%1' (leave it out "
                                          "to run until Ctrl-C)")
                               .arg(text);
    }
    if (!parsed.error.isEmpty() || !command.needsLink)
        return parsed;

    const QString relay = parsed.values.value(QStringLiteral("--relay"));
    const QString serial = parsed.values.value(QStringLiteral("--serial"));
    if (relay.isEmpty() == serial.isEmpty()) {
        parsed.error = QStringLiteral("give either --relay HOST:PORT or --serial DEVICE");
        return parsed;
    }
    if (!relay.isEmpty()) {
        const qsizetype colon = relay.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const uint port = colon > 0 ? relay.mid(colon + 1).toUInt(&ok) : 0;
        if (!ok || port == 0 || port > 65535) {
            parsed.error = QStringLiteral("--relay takes HOST:PORT, not '%1'").arg(relay);
            return parsed;
        }
        parsed.link.relayHost = relay.left(colon);
        parsed.link.relayPort = quint16(port);
    }
    parsed.link.serialDevice = serial;
    parsed.link.remote = parsed.flags.contains(QStringLiteral("--remote"));
    parsed.passwordFromStdin = parsed.flags.contains(QStringLiteral("--password-stdin"));
    if (parsed.link.remote && (!serial.isEmpty() || !parsed.passwordFromStdin)) {
        parsed.error = QStringLiteral("--remote goes with --relay and --password-stdin");
        return parsed;
    }
    // The rule the window's link session applies to a network link, on every link.
    const QString bmc = parsed.values.value(QStringLiteral("--bmc"));
    const std::optional<quint32> bmcNumber = bms::LinkSettings::networkBmcNumber(bmc);
    if (!bmcNumber) {
        parsed.error = bmc.isEmpty() ? QStringLiteral("--bmc N is needed")
                                     : QStringLiteral("--bmc takes the nine-digit BMC number (100000000 to "
                                                      "999999999), not '%1'")
                                           .arg(bmc);
        return parsed;
    }
    parsed.link.bmcNumber = *bmcNumber;
    return parsed;
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    // "\n" line ends as on other systems, not the C library's "\r\n": the CSV rows,
    // the messages and what scripts compare are the same bytes everywhere.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    // The commissioning record draws its PDF with Qt Gui, which needs a Gui application;
    // bms-cli never shows a window, so it draws on the offscreen platform.
    const bool drawing = std::any_of(argv + 1, argv + argc, [](const char *word) { return !qstrcmp(word, "report"); });
    std::unique_ptr<QCoreApplication> application;
    if (drawing) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef Q_OS_WIN
        // The offscreen platform reads the fonts of a folder; on Windows, the system's.
        if (!qEnvironmentVariableIsSet("QT_QPA_FONTDIR"))
            qputenv("QT_QPA_FONTDIR", QFile::encodeName(qEnvironmentVariable("WINDIR") + QStringLiteral("\\Fonts")));
#endif
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("bms-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BMS_TOOL_VERSION));
#ifdef BMS_HAS_MQTT
    // A site takes its links from its file, not from the command line.
    if (const std::optional<int> site = runSiteIfAsked(QCoreApplication::arguments()))
        return *site;
#endif
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);

    const Parsed parsed = parse(QCoreApplication::arguments());
    if (parsed.version) {
        out << "bms-cli " << BMS_TOOL_VERSION << "\n";
        return exitOk;
    }
    if (parsed.help) {
        // "params --help": the words name a group of commands, not one.
        const bool group = !parsed.command || !parsed.operands.isEmpty();
        const QString ofGroup = group && !parsed.words.isEmpty() ? groupHelp(parsed.words) : QString();
        if (!ofGroup.isEmpty())
            out << ofGroup;
        else if (parsed.command)
            out << "Usage: " << usageOf(*parsed.command) << "\n\n" << parsed.command->help;
        else
            out << mainHelp();
        return exitOk;
    }
    if (!parsed.error.isEmpty()) {
        err << "bms-cli: " << parsed.error << "\nTry 'bms-cli --help'.\n";
        return exitUsage;
    }

    LinkOptions link = parsed.link;
    if (parsed.passwordFromStdin)
        link.password = in.readLine();
    CliLink cliLink(link);
    Run run{parsed.operands,
            parsed.flags,
            parsed.values,
            cliLink,
            out,
            err,
            [&in] { return in.readLine(); },
            [](int code) { QCoreApplication::exit(code); }};
    if (parsed.command->prepare) {
        const int code = parsed.command->prepare(run);
        if (code >= 0) {
            out.flush();
            err.flush();
            return code;
        }
    }
    if (!parsed.command->needsLink) {
        QTimer::singleShot(0, &app, [&] { parsed.command->run(run); });
        const int code = app.exec();
        out.flush();
        err.flush();
        return code;
    }
    QObject::connect(&cliLink, &CliLink::ready, &app, [&] { parsed.command->run(run); });
    QObject::connect(&cliLink, &CliLink::failed, &app, [&](const QString &message) {
        err << "bms-cli: " << message << "\n";
        err.flush();
        QCoreApplication::exit(exitLink);
    });
    QTimer::singleShot(0, &cliLink, &CliLink::open);
    const int code = app.exec();
    out.flush();
    err.flush();
    return code;
}
