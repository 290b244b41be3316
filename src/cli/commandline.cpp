/*
 * Turns the arguments of bms-cli into a CommandLine: a command with its operands, options and
 * link, a text to show, or a refusal with its reason. The arguments are parsed twice, first with
 * the options of all commands to find the command's words, then with those of the command found,
 * to refuse options it does not take. Version and help are answered between the two passes, before
 * the command's own checks. The table from subcommands() drives the lookup, the help texts and the
 * checks, so a change to a row's synopsis or words also changes what is accepted.
 */
#include "cli/commandline.h"

#include "cli/commands.h"
#include "cli/optionparser.h"
#ifdef BMS_HAS_MQTT
#include "cli/site.h"
#endif

#include <optional>

namespace bms::cli {

namespace {

// Splits at each single space. Two spaces in a row would give an empty word that matches nothing
// typed, so the table's texts need single spaces.
QStringList wordsOf(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '));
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
    // The width of -30 pads the synopsis on its right to 30 characters; a longer one is not cut
    // but pushes its summary to the right.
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
        const QStringList commandWords = wordsOf(command.words);
        // Whole words are compared, so "param" does not open "params". For a command with fewer
        // words than asked for, mid() returns what there is and the comparison fails.
        if (commandWords.mid(0, words.size()) != words)
            continue;
        text += QStringLiteral("  %1\n      %2\n").arg(usageOf(command), QLatin1String(command.summary));
    }
    // An empty result tells helpAfter() that the words open no group, and it falls back to a
    // command's help or the main help.
    if (text.isEmpty())
        return {};
    return QStringLiteral("Commands of '%1':\n").arg(words.join(QLatin1Char(' '))) + text
           + QStringLiteral("\nbms-cli %1 COMMAND --help shows the help of one.\n").arg(words.join(QLatin1Char(' ')));
}

// The row whose words open `words`, the longest one; how many words it has.
const Subcommand *commandNamedBy(const QStringList &words, qsizetype *matched)
{
    const Subcommand *named = nullptr;
    *matched = 0;
    for (const Subcommand &command : subcommands()) {
        const QStringList commandWords = wordsOf(command.words);
        // The longer match wins whatever the order of the table: with rows "a" and "a b", the
        // words "a b file" name "a b" and `matched` becomes 2. With no match the result is null
        // and `matched` stays 0.
        if (commandWords.size() > *matched && words.mid(0, commandWords.size()) == commandWords) {
            named = &command;
            *matched = commandWords.size();
        }
    }
    return named;
}

// What --help shows after `words`: the help of the command they name, of the group
// they open ("params --help"), or the main help.
QString helpAfter(const QStringList &words)
{
    qsizetype matched = 0;
    const Subcommand *command = commandNamedBy(words, &matched);
    // Words left over after a command may still name a group, so the group is tried first. If they
    // are operands instead, groupHelp() finds nothing and the command's own help is shown.
    const bool group = !command || matched < words.size();
    // Without words each command would count as a member of the group, since an empty list opens
    // them all; the main help is wanted then.
    const QString ofGroup = group && !words.isEmpty() ? groupHelp(words) : QString();
    if (!ofGroup.isEmpty())
        return ofGroup;
    if (command)
        return QStringLiteral("Usage: ") + usageOf(*command) + QStringLiteral("\n\n")
               + QString::fromUtf8(command->help);
    return mainHelp();
}

CommandLine show(const QString &text)
{
    CommandLine line;
    line.outcome = CommandLine::Outcome::ShowText;
    line.text = text;
    return line;
}

CommandLine refuse(const QString &why)
{
    // Starts from a fresh line, so whatever was read before the problem was found, such as a link,
    // is dropped.
    CommandLine line;
    line.outcome = CommandLine::Outcome::Refuse;
    line.text = usageProblemText(why);
    return line;
}

// Every option of every command: which words name the command and which are the
// values of options cannot be told apart otherwise, as options come before the
// command words as well as after them.
void addEveryOption(OptionParser &parser)
{
    parser.addHelpOptions();
    parser.addLinkOptions();
    for (const Subcommand &command : subcommands()) {
        parser.addFlags(command.flags);
        parser.addValueOptions(command.valueOptions);
    }
}

void addOptionsOf(const Subcommand &command, OptionParser &parser)
{
    parser.addHelpOptions();
    // Left out for a command without a link, the link options are unknown to its parser, which
    // problemWithOwnOptions() reports as "takes no link".
    if (command.needsLink)
        parser.addLinkOptions();
    parser.addFlags(command.flags);
    parser.addValueOptions(command.valueOptions);
}

QString problemWithEveryOption(const OptionParser &parser)
{
    const QString unknown = parser.unknownOption();
    return unknown.isEmpty() ? parser.valueProblem() : QStringLiteral("unknown option '%1'").arg(unknown);
}

// An option that another command takes, or a link on a command that works on files.
QString problemWithOwnOptions(const Subcommand &command, const OptionParser &parser)
{
    const QString option = parser.unknownOption();
    if (option.isEmpty())
        return parser.valueProblem();
    if (linkOptionNames().contains(option))
        return QStringLiteral("'%1' takes no link").arg(QLatin1String(command.words));
    return QStringLiteral("'%1' does not take %2").arg(QLatin1String(command.words), option);
}

QString operandProblem(const Subcommand &command, const QStringList &operands)
{
    // Names the first operand too many: with a count of 1 and the operands "a b c", that is "b".
    if (operands.size() > command.operandCount)
        return QStringLiteral("unexpected argument '%1'").arg(operands.value(command.operandCount));
    if (operands.size() < command.operandCount)
        return QStringLiteral("'%1' needs %2").arg(QLatin1String(command.words), QLatin1String(command.operands));
    return {};
}

// An option the synopsis shows outside brackets must be given.
QString missingOption(const Subcommand &command, const QHash<QString, QString> &values)
{
    // The synopsis is the rule as well as the help text. In "[--x FILE]" the first word is "[--x",
    // which equals no option name, so it is optional. A second option inside the same brackets
    // would have no bracket of its own and count as required.
    const QStringList synopsis = wordsOf(command.synopsis);
    const QStringList valueOptions = QString::fromLatin1(command.valueOptions).split(QLatin1Char('|'));
    // Stops one word early because the message also shows the word after the option, the name of
    // its value.
    for (qsizetype i = 0; i + 1 < synopsis.size(); ++i) {
        if (valueOptions.contains(synopsis[i]) && !values.contains(synopsis[i]))
            return QStringLiteral("'%1' needs %2 %3").arg(QLatin1String(command.words), synopsis[i], synopsis[i + 1]);
    }
    return {};
}

// The link of the command line into `line`; what is wrong with it.
QString readLink(CommandLine &line)
{
    const QString relay = line.values.value(QStringLiteral("--relay"));
    const QString serial = line.values.value(QStringLiteral("--serial"));
    // Equal means both or neither were given; an option given with an empty value counts as not
    // given.
    if (relay.isEmpty() == serial.isEmpty())
        return QStringLiteral("give either --relay HOST:PORT or --serial DEVICE");
    if (!relay.isEmpty()) {
        // The last colon separates the port, so a host may contain colons: "::1:5000" gives "::1"
        // and 5000. A colon in first place leaves no host and is refused.
        const qsizetype colon = relay.lastIndexOf(QLatin1Char(':'));
        bool ok = false;
        const uint port = colon > 0 ? relay.mid(colon + 1).toUInt(&ok) : 0;
        // Checked before the number is narrowed to 16 bits, where 70000 would turn into 4464.
        if (!ok || port == 0 || port > 65535)
            return QStringLiteral("--relay takes HOST:PORT, not '%1'").arg(relay);
        line.link.relayHost = relay.left(colon);
        line.link.relayPort = quint16(port);
    }
    // Empty for a relay link, which is how LinkOptions::settings() tells the two transports apart.
    line.link.serialDevice = serial;
    line.link.remote = line.flags.contains(QStringLiteral("--remote"));
    line.passwordFromStdin = line.flags.contains(QStringLiteral("--password-stdin"));
    if (line.link.remote && (!serial.isEmpty() || !line.passwordFromStdin))
        return QStringLiteral("--remote goes with --relay and --password-stdin");
    // The rule the window's link session applies to a network link, on every link.
    const QString bmc = line.values.value(QStringLiteral("--bmc"));
    const std::optional<quint32> bmcNumber = bms::LinkSettings::networkBmcNumber(bmc);
    if (!bmcNumber) {
        return bmc.isEmpty() ? QStringLiteral("--bmc N is needed")
                             : QStringLiteral("--bmc takes the nine-digit BMC number (100000000 to 999999999), "
                                              "not '%1'")
                                   .arg(bmc);
    }
    line.link.bmcNumber = *bmcNumber;
    return {};
}

// What is wrong with the command's line beyond the options it takes, in the order
// a reader would fix them: its operands, its required options, their values, the link.
QString problemOf(CommandLine &line)
{
    // The caller must have set the command. The first problem found is returned, and each later
    // check runs only if the earlier ones passed, so checkValues sees a line whose required
    // options are present.
    const Subcommand &command = *line.command;
    QString problem = operandProblem(command, line.operands);
    if (problem.isEmpty())
        problem = missingOption(command, line.values);
    if (problem.isEmpty() && command.checkValues)
        problem = command.checkValues(line.values);
    // Besides checking, this fills in the link and passwordFromStdin.
    if (problem.isEmpty() && command.needsLink)
        problem = readLink(line);
    return problem;
}

} // namespace

CommandLine readCommandLine(const QStringList &arguments)
{
    OptionParser any;
    addEveryOption(any);
    // Comes before version and help, so an unknown option is refused even next to --help.
    if (!any.parse(arguments))
        return refuse(problemWithEveryOption(any));
    const QStringList words = any.positionalArguments();
    if (any.isSet("--version"))
        return show(QStringLiteral("bms-cli %1\n").arg(QStringLiteral(BMS_TOOL_VERSION)));
    if (any.isSet("--help"))
        return show(helpAfter(words));
    qsizetype matched = 0;
    const Subcommand *command = commandNamedBy(words, &matched);
    if (!command) {
        return refuse(words.isEmpty() ? QStringLiteral("no command given")
                                      : QStringLiteral("unknown command '%1'").arg(words.join(QLatin1Char(' '))));
    }
    // The same arguments again, now with the command's own options: one that belongs to another
    // command passed the first parser and is caught here.
    OptionParser own;
    addOptionsOf(*command, own);
    if (!own.parse(arguments))
        return refuse(problemWithOwnOptions(*command, own));

    CommandLine line;
    line.command = command;
    // What follows the command's words: three words with two matched leave one operand.
    line.operands = words.mid(matched);
    line.flags = own.flagsGiven();
    line.values = own.valuesGiven();
    // Must run before the line is returned, as it also writes the link into it.
    const QString problem = problemOf(line);
    return problem.isEmpty() ? line : refuse(problem);
}

} // namespace bms::cli
