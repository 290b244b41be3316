/*
 * Turns the program's arguments into one CommandLine value, without starting or printing anything
 * itself. A parser is given the tool's own options and the window system's, and then the checks
 * run in a fixed order: parse errors, help, version, stray words, and last the value of each
 * option. The first check that settles the matter returns at once through refuse or show. A result
 * with the outcome Run therefore comes only from the end of readCommandLine, with the given values
 * already checked.
 */
#include "app/commandline.h"

#include "app/uiscale.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

namespace bms {

namespace {

// Options that QApplication takes for itself: accepted here, hidden from the help.
// The first group has a value.
const QStringList windowSystemOptionsWithValue = {
    QStringLiteral("platform"),        QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),   QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"), QStringLiteral("qwindowicon"),
    QStringLiteral("qwindowtitle"),    QStringLiteral("display"),
    QStringLiteral("geometry"),        QStringLiteral("style"),
    QStringLiteral("stylesheet"),      QStringLiteral("session"),
};
// These stand apart because they take no value: declared like the group above, -reverse would
// swallow the argument after it.
const QStringList windowSystemFlags = {QStringLiteral("reverse"), QStringLiteral("widgetcount")};

// Makes the names known to the parser, which would otherwise report them as unknown options. Their
// values are never read here.
void addWindowSystemOptions(QCommandLineParser &parser)
{
    for (const QString &name : windowSystemOptionsWithValue) {
        // The value name is what makes the parser expect a value. Without it, the second word of
        // -platform offscreen would count as a positional argument and be refused.
        QCommandLineOption option(name, QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const QString &name : windowSystemFlags) {
        QCommandLineOption option(name);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Starts from a fresh CommandLine, so values already read from earlier options do not travel with
// the refusal.
CommandLine refuse(const QString &why)
{
    CommandLine line;
    line.outcome = CommandLine::Outcome::Refuse;
    line.text = QStringLiteral("bms-tool: %1\n(see bms-tool --help)\n").arg(why);
    return line;
}

// Passes the text on unchanged, so the caller supplies the final line break.
CommandLine show(const QString &text)
{
    CommandLine line;
    line.outcome = CommandLine::Outcome::ShowText;
    line.text = text;
    return line;
}

} // namespace

// Help wins over version, and both win over stray words and bad values: --help --scale 7 shows the
// help. An unknown option is refused even next to --help, because parsing fails first.
CommandLine readCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's own options are single-dash words (-platform offscreen), so ours are
    // read the same way; --name works as well.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Commissions, watches and configures a battery management system (BMC and BICs)\n"
                       "through a gateway on a serial adapter or a relay server over TCP."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version."));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Read the tool config from FILE (as BMS_TOOL_CONFIG does)."),
                                    QStringLiteral("FILE"));
    const QCommandLineOption language(QStringLiteral("lang"),
                                      QStringLiteral("Show the tool in Simplified Chinese (zh) or English (en) "
                                                     "for this run; the settings file keeps its own choice."),
                                      QStringLiteral("zh|en"));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Scale the whole layout for this run (over the tool config's "
                                                  "ui/scale); a scale at which the window would not fit the screen "
                                                  "falls back to the largest that does."),
                                   QStringLiteral("100|125|150|200"));
    const QCommandLineOption replay(
        QStringLiteral("replay"),
        QStringLiteral("Play the recording FILE (made with the Record button) in place of a "
                       "link: its received lines arrive at their recorded times; nothing "
                       "is sent anywhere."),
        QStringLiteral("FILE"));
    const QCommandLineOption speed(QStringLiteral("speed"),
                                   QStringLiteral("With --replay: play N times faster than recorded, or as fast as "
                                                  "the tool takes the lines (max)."),
                                   QStringLiteral("N|max"));
    parser.addOptions({help, version, config, language, scale, replay, speed});
    addWindowSystemOptions(parser);

    // parse() only records an error, where process() would print it and end the program itself.
    if (!parser.parse(arguments))
        return refuse(parser.errorText());
    if (parser.isSet(help)) {
        // The usage line names the program as it was called, whether or not an
        // application object exists yet.
        QString text = parser.helpText();
        // Only the file name is kept, so a call as /usr/bin/bms-tool is shown as bms-tool.
        const QString program = arguments.isEmpty() ? QStringLiteral("bms-tool") : QFileInfo(arguments[0]).fileName();
        // Replaces the text up to the first line break, which is the parser's own usage line; the
        // break itself stays.
        text.replace(0, text.indexOf(QLatin1Char('\n')), QStringLiteral("Usage: %1 [options]").arg(program));
        return show(text);
    }
    if (parser.isSet(version))
        return show(QStringLiteral("bms-tool %1\n").arg(QStringLiteral(BMS_TOOL_VERSION)));
    // Values that belong to options are not in this list, so what remains is a word the tool has
    // no use for. Only the first one is named.
    if (!parser.positionalArguments().isEmpty())
        return refuse(QStringLiteral("unexpected argument '%1'.").arg(parser.positionalArguments().first()));

    CommandLine line;
    if (parser.isSet(config)) {
        line.configPath = parser.value(config);
        // A folder, a missing file and an empty value all fail isFile(), so an accepted --config
        // never leaves configPath empty, which would mean the default config.
        const QFileInfo file(line.configPath);
        if (!file.isFile() || !file.isReadable())
            return refuse(QStringLiteral("cannot read the config file '%1'.").arg(line.configPath));
    }
    if (parser.isSet(language)) {
        // The comparison is exact, so ZH is refused. If the option is given twice, value() returns
        // the last one.
        const QString value = parser.value(language);
        if (value == QLatin1String("zh"))
            line.language = Language::Chinese;
        else if (value == QLatin1String("en"))
            line.language = Language::English;
        else
            return refuse(QStringLiteral("--lang takes zh or en, not '%1'.").arg(value));
    }
    if (parser.isSet(scale)) {
        bool ok = false;
        // toInt() rejects the whole text if any part is not a number: 125% fails here, while 130
        // parses and is then turned down by isChoice.
        const int percent = parser.value(scale).toInt(&ok);
        if (!ok || !uiscale::isChoice(percent))
            return refuse(QStringLiteral("--scale takes 100, 125, 150 or 200, not '%1'.").arg(parser.value(scale)));
        line.scale = percent;
    }
    if (parser.isSet(replay)) {
        line.replayPath = parser.value(replay);
        const QFileInfo file(line.replayPath);
        if (!file.isFile() || !file.isReadable())
            return refuse(QStringLiteral("cannot read the recording '%1'.").arg(line.replayPath));
    }
    if (parser.isSet(speed)) {
        // Relies on the replay block having run before, whatever the order on the command line:
        // --speed 2 --replay FILE is accepted.
        if (line.replayPath.isEmpty())
            return refuse(QStringLiteral("--speed goes with --replay."));
        const QString value = parser.value(speed);
        bool ok = false;
        // The word max leaves ok false, so it is tested on its own first. A typed 0 is refused
        // because 0 stands for max inside the result; 2.5 is kept as it is, and infinity or
        // not-a-number fails the range test.
        const double times = value.toDouble(&ok);
        if (value == QLatin1String("max"))
            line.replaySpeed = 0;
        else if (ok && times > 0 && times <= 1e6)
            line.replaySpeed = times;
        else
            return refuse(QStringLiteral("--speed takes a number above 0 or max, not '%1'.").arg(value));
    }
    return line;
}

} // namespace bms
