/*
 * Wraps QCommandLineParser, which names options without dashes, so that callers give and get them
 * with dashes. The options have to be added before parse(), which also keeps the arguments; after
 * a failed parse, unknownOption() and then valueProblem() search these to quote the user's own
 * spelling. After a good one, flagsGiven() and valuesGiven() return what was set.
 */
#include "cli/optionparser.h"

namespace bms::cli {

namespace {

constexpr char linkValueOptions[] = "--relay|--serial|--bmc";
constexpr char linkFlags[] = "--remote|--password-stdin";

QStringList split(const char *names)
{
    // An empty list gives no names at all, not one empty name.
    return QString::fromLatin1(names).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QString bare(const QString &name)
{
    return name.startsWith(QLatin1String("--")) ? name.mid(2) : name;
}

QString dashed(const QString &name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

QStringList linkOptionNames()
{
    return split(linkValueOptions) + split(linkFlags);
}

OptionParser::OptionParser()
{
    // "-h" is the only short option; "-x" is refused rather than read as "--x".
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
}

void OptionParser::add(const QStringList &names, bool withValue)
{
    for (const QString &name : names) {
        const QString option = bare(name);
        // Looks in both lists: the first registration of a name decides whether it takes a value,
        // and a later one is ignored.
        if (m_flags.contains(option) || m_values.contains(option))
            continue;
        m_parser.addOption(withValue ? QCommandLineOption(option, QString(), QStringLiteral("value"))
                                     : QCommandLineOption(option));
        (withValue ? m_values : m_flags).append(option);
    }
}

void OptionParser::addFlags(const char *names)
{
    add(split(names), false);
}

void OptionParser::addValueOptions(const char *names)
{
    add(split(names), true);
}

void OptionParser::addLinkOptions()
{
    addValueOptions(linkValueOptions);
    addFlags(linkFlags);
}

void OptionParser::addHelpOptions()
{
    m_parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    // Added by hand because "h" and "help" are two names of one option, while add() makes one
    // option for each name.
    m_flags << QStringLiteral("h") << QStringLiteral("help");
    addFlags("--version");
}

bool OptionParser::parse(const QStringList &arguments)
{
    m_arguments = arguments;
    return m_parser.parse(arguments);
}

QString OptionParser::unknownOption() const
{
    const QStringList unknown = m_parser.unknownOptionNames();
    if (unknown.isEmpty())
        return {};
    const QString name = unknown.first();
    for (const QString &argument : m_arguments.mid(1)) {
        // What follows "--" is positional, even with dashes.
        if (argument == QLatin1String("--"))
            break;
        if (argument.startsWith(QLatin1String("--"))) {
            // For "--colour=red" the parser's name is "colour", and "--colour" is returned.
            if (argument.mid(2).section(QLatin1Char('='), 0, 0) == name)
                return argument.section(QLatin1Char('='), 0, 0);
        } else if (argument.startsWith(QLatin1Char('-')) && name.size() == 1 && argument.mid(1).contains(name)) {
            return argument; // a word of single letters ("-bmc")
        }
    }
    return dashed(name);
}

QString OptionParser::valueProblem() const
{
    const QString last = m_arguments.size() > 1 ? m_arguments.last() : QString();
    // An option that takes a value but is the last word has nothing after it to take.
    if (last.startsWith(QLatin1String("--")) && m_values.contains(last.mid(2)))
        return QStringLiteral("%1 needs a value").arg(last);
    for (const QString &argument : m_arguments.mid(1)) {
        // "--yes=1" gives the name "--yes"; if that is a flag, the value is what is wrong.
        const QString name = argument.section(QLatin1Char('='), 0, 0);
        if (argument.startsWith(QLatin1String("--")) && argument.contains(QLatin1Char('='))
            && m_flags.contains(name.mid(2)))
            return QStringLiteral("%1 takes no value").arg(name);
    }
    return m_parser.errorText();
}

bool OptionParser::isSet(const char *name) const
{
    return m_parser.isSet(bare(QLatin1String(name)));
}

QStringList OptionParser::flagsGiven() const
{
    QStringList given;
    for (const QString &flag : m_flags) {
        // Skips "h": the parser reports "help" as set for either spelling, so "-h" comes out once,
        // as "--help".
        if (flag.size() > 1 && m_parser.isSet(flag))
            given.append(QStringLiteral("--") + flag);
    }
    return given;
}

QHash<QString, QString> OptionParser::valuesGiven() const
{
    QHash<QString, QString> given;
    for (const QString &option : m_values) {
        // An option given with an empty value is inserted too, so contains() still tells it from
        // one left out.
        if (m_parser.isSet(option))
            given.insert(QStringLiteral("--") + option, m_parser.value(option));
    }
    return given;
}

} // namespace bms::cli
