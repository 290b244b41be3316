/*
 * Turns the command line into checked settings and writes the help text. parseOptions runs one
 * shared parser, stops at a syntax error, a help request or a stray argument, and otherwise lets
 * readOptions convert each value through an OptionReader, which keeps the first failure. The
 * caller may use the options only when no error and no help request came back; linkSetupFor then
 * picks out what a link needs. The help text is built by sending requests to default simulator
 * models, so the frames it prints are computed, while the descriptions beside them are written by
 * hand.
 */
#include "options.h"

#include "frameencoders.h"
#include "gatewaylines.h"
#include "parameterstore.h"

#include <QCommandLineParser>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <QStringEncoder>
#endif

#include <algorithm>
#include <climits>

namespace bmssim {

namespace {

// Qt on Windows has no GBK converter; code page 936 is the same table there.
QByteArray gbkBytes(const QString &text, bool *encodable)
{
#ifdef Q_OS_WIN
    // wchar_t is 16 bits wide on Windows, so the UTF-16 units of the QString can be passed on as
    // they are.
    const auto *wide = reinterpret_cast<const wchar_t *>(text.utf16());
    BOOL defaulted = FALSE;
    // The first call has no buffer and only measures. WC_NO_BEST_FIT_CHARS keeps a character
    // missing from the code page from turning silently into a similar one: it becomes "?" and sets
    // defaulted, which is how the caller learns that the text does not fit. The length is given
    // explicitly, so no terminating zero is counted. An empty text yields size 0 with defaulted
    // still FALSE, hence an empty result that counts as encodable.
    const int size = WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), nullptr, 0, "?",
                                         &defaulted);
    QByteArray bytes(size, Qt::Uninitialized);
    WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, wide, int(text.size()), bytes.data(), size, "?", &defaulted);
    *encodable = !defaulted;
    return bytes;
#else
    QStringEncoder toGbk("GBK");
    // encode() returns a lazy object, and the conversion runs when that becomes a QByteArray. The
    // type is therefore spelled out: with auto, hasError() below would be asked before anything
    // had been converted.
    const QByteArray bytes = toGbk.encode(text);
    *encodable = !toGbk.hasError();
    return bytes;
#endif
}

// One row of a table that links the text typed for an option to its enum value. Being a template,
// it lets readName serve both the mode and the profile.
template<typename T>
struct Named {
    const char *name;
    T value;
};

constexpr Named<LinkMode> modeNames[] = {
    {"relay", LinkMode::Relay},
    {"direct", LinkMode::Direct},
    {"serial", LinkMode::Serial},
};

constexpr Named<Profile> profileNames[] = {
    {"deterministic", Profile::Deterministic},
    {"lively", Profile::Lively},
};

// Each option object is registered with the parser and later serves as the key for value() and
// isSet(). The objects are constructed from top to bottom before main() runs, and allOptions
// copies them, so that list has to stay below them. A new option must also be added to the list,
// or the parser rejects it as unknown.
const QCommandLineOption helpOption({"h", "help"}, "Show this help.");
const QCommandLineOption
    modeOption("mode",
               "relay (default): TCP, with the relay's hello and password lines; direct: TCP, the BMC only; "
               "serial: a pseudo-terminal.",
               "relay|direct|serial", "relay");
const QCommandLineOption portOption("port", "TCP port on 127.0.0.1 (0 = any free port).", "N", "0");
const QCommandLineOption bmcOption("bmc", "BMC number, decimal.", "NUMBER", "100000000");
const QCommandLineOption bicsOption("bics", "Installed BICs, 1..64.", "N", "4");
const QCommandLineOption
    profileOption("profile", "deterministic (default): fixed values for tests; lively: moving values for a demo.",
                  "deterministic|lively", "deterministic");
const QCommandLineOption passwordOption("password", "Relay remote-access password, at most 11 GBK bytes.", "TEXT", "0");
const QCommandLineOption traceOption("trace", "Print every received line as \"RX: <line>\", every sent "
                                              "line as \"TX: <line>\" and link events as \"bms-sim: ...\".");
// Has no default value, unlike --port or --bics, so readOptions has to ask isSet() before it reads
// the number.
const QCommandLineOption
    closeAfterOption("fault-close-after",
                     "Close the connection (or the pty) when the N-th line arrives; that line is not answered.", "N");
const QCommandLineOption noLineEndOption("fault-no-line-end",
                                         "Send the first 09A10005 line without its CR LF, then go on normally.");
const QCommandLineOption
    garbageOption("fault-garbage",
                  "Put junk lines (non-hex, binary) between the lines and a zero byte plus binary after each write.");
const QCommandLineOption floodOption("fault-flood", "On connect, send BYTES bytes without any line end.", "BYTES");
const QCommandLineOption silenceOption("fault-silence", "Accept the link but never send anything.");
const QCommandLineOption wrongPasswordOption("fault-wrong-password", "Reject every login.");
const QCommandLineOption faultBitsOption("fault-bits", "Fault byte of 09A10005, two hex digits.", "HEX2", "00");
const QCommandLineOption warningBitsOption("warning-bits", "Warning byte of 09A10005, two hex digits.", "HEX2", "00");
const QCommandLineOption faultAfterPollsOption(
    "fault-after-polls",
    "Report the --fault-bits and --warning-bits only from the poll after the N-th on (0, the default: from the start).",
    "N", "0");
const QCommandLineOption cellOffsetOption("cell-offset",
                                          "Move cell CELL of BIC BIC by MV millivolts (signed) off its deterministic "
                                          "value; may be given more than once.",
                                          "BIC:CELL:MV");
const QCommandLineOption settingModeAlwaysOption(
    "setting-mode-always",
    "Accept saves without the setting-mode command, as if the BMC's setting button were held down.");
const QCommandLineOption
    serialBaudOption("serial-baud",
                     "Serial mode: pace the pseudo-terminal like a serial line of BAUD baud, 11 bits a byte (8N2), one "
                     "half-duplex line for both directions; 0 (default) does not pace.",
                     "BAUD", "0");
const QCommandLineOption factoryMarkerOption(
    "factory-marker",
    "Answer the factory calibration requests whose IDs begin with these six hex digits, the text of "
    "the tool's BMS_Factory.txt (see below).",
    "HEX6");

const QCommandLineOption replayOption(
    "replay",
    "Play the received lines of FILE, a recording made by the tool's Record button, at their recorded times "
    "from the start of each link, instead of answering; what the tool sends is read and not answered.",
    "FILE");
const QCommandLineOption replaySpeedOption("replay-speed",
                                           "With --replay: play N times faster than recorded, or at once (max).",
                                           "N|max", "1");

// clang-format off
const QList<QCommandLineOption> allOptions = {
    helpOption, modeOption, portOption, bmcOption, bicsOption, profileOption, passwordOption,
    traceOption, closeAfterOption, noLineEndOption, garbageOption, floodOption, silenceOption,
    wrongPasswordOption, faultBitsOption, warningBitsOption, faultAfterPollsOption, cellOffsetOption, settingModeAlwaysOption, factoryMarkerOption,
    replayOption, replaySpeedOption,
    serialBaudOption,
};
// clang-format on

QCommandLineParser &configuredParser()
{
    // One parser for the whole program: parseOptions fills it, and helpText asks it for the option
    // list.
    static QCommandLineParser parser;
    // The initializer of a static local runs once, on the first call. Later calls skip it, so the
    // options are not added a second time, which the parser would refuse as duplicates.
    static const bool configured = [] {
        parser.setApplicationDescription(
            "Simulated far side of the BMS link: a relay server or serial gateway with a BMC and its "
            "BICs behind it.");
        // Makes "-port" mean the same as "--port"; by default Qt would read it as the short
        // options p, o, r and t.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOptions(allOptions);
        return true;
    }();
    Q_UNUSED(configured);
    return parser;
}

// Reads each option value into the options, collecting the first error.
class OptionReader
{
public:
    // Keeps only a reference, so the parser must outlive the reader and must have parsed the
    // arguments already.
    explicit OptionReader(const QCommandLineParser &parser) : m_parser(parser) {}

    // Looks for an exact, case-sensitive match: "direct" finds the second row of modeNames,
    // "Direct" finds none. Without a match *out keeps the value it had and the failure is
    // recorded. The table size N is deduced from the array, so a table can grow without a change
    // here.
    template<typename T, std::size_t N>
    void readName(const QCommandLineOption &option, const Named<T> (&table)[N], T *out)
    {
        const QString text = m_parser.value(option);
        for (const Named<T> &row : table) {
            if (text == QLatin1String(row.name)) {
                *out = row.value;
                return;
            }
        }
        fail(option, text);
    }

    // Both limits are inclusive. On failure it returns the lower limit, so the caller's narrowing
    // cast still gets a number in range and reading can go on; the recorded error keeps that
    // number from being used. For example, --port 70000 lies outside 0..65535, records the error
    // and returns 0. The 64-bit type is needed because BMC numbers reach 0xFFFFFFFF and flood
    // sizes go beyond 32 bits.
    qint64 readInteger(const QCommandLineOption &option, qint64 lowest, qint64 highest)
    {
        bool ok = false;
        const qint64 value = m_parser.value(option).toLongLong(&ok, 10);
        if (!ok || value < lowest || value > highest) {
            fail(option, m_parser.value(option));
            return lowest;
        }
        return value;
    }

    // Takes one or two hex digits in either case: "8" gives 8 and "1f" gives 31. The signs are
    // tested separately because toUInt would accept "+5", which is also two characters long. With
    // at most two digits the value fits the cast to quint8.
    quint8 readHexByte(const QCommandLineOption &option)
    {
        const QString text = m_parser.value(option);
        bool ok = false;
        const uint value = text.toUInt(&ok, 16);
        if (!ok || text.size() < 1 || text.size() > 2 || text.startsWith('+') || text.startsWith('-')) {
            fail(option, text);
            return 0;
        }
        return quint8(value);
    }

    // Exactly six hex digits, either case, as the leading part of a request ID.
    quint32 readIdPrefix(const QCommandLineOption &option)
    {
        // toUInt in base 16 also accepts a "0x" prefix, so a text like "0x12AB" would convert and
        // even has six characters. The digit test turns it down because of the "x". An empty text
        // passes the digit test, as there is no character to fail it, and is caught by the size.
        // The result is the plain number, at most 0xFFFFFF, not shifted to its place in a request
        // ID.
        const QString text = m_parser.value(option);
        bool ok = false;
        const uint value = text.toUInt(&ok, 16);
        const bool hexDigitsOnly = std::all_of(text.begin(), text.end(), [](QChar c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        });
        if (!ok || text.size() != 6 || !hexDigitsOnly) {
            fail(option, text);
            return 0;
        }
        return value;
    }

    // The limit counts GBK bytes, not characters, because the password travels as bytes in three
    // words: 12 bytes, of which the first is the length. A Chinese character takes two bytes, so
    // five of them and one ASCII letter make 11 and pass, while six make 12 and fail. The bytes
    // are returned even after a failure; the recorded error stops their use.
    QByteArray readPassword(const QCommandLineOption &option)
    {
        bool encodable = false;
        const QByteArray bytes = gbkBytes(m_parser.value(option), &encodable);
        if (!encodable || bytes.size() > maxPasswordBytes)
            fail(option, m_parser.value(option));
        return bytes;
    }

    QString error() const { return m_error; }

    // Only the first failure is kept, so the order of the reads in readOptions decides which one
    // the user sees. The last name of an option is its long one where it has two. Both texts go
    // into a single arg() call, so a "%1" typed by the user is not replaced in turn.
    void fail(const QCommandLineOption &option, const QString &text)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("invalid value for --%1: \"%2\"").arg(option.names().constLast(), text);
    }

private:
    const QCommandLineParser &m_parser;
    QString m_error;
};

// 2^40 bytes. The 1 is widened before the shift, since shifting a 32-bit int by 40 is undefined.
constexpr qint64 largestFlood = qint64(1) << 40;

// Reads on after a failure, so the returned options are usable only if *error is empty. Two orders
// matter: the BIC count must be known before the cell offsets are checked against it, and the mode
// before the checks at the end that depend on it.
SimOptions readOptions(const QCommandLineParser &parser, QString *error)
{
    OptionReader reader(parser);
    SimOptions options;
    // The parser supplies the declared default when an option is absent, so defaults pass through
    // the same checks as typed values.
    reader.readName(modeOption, modeNames, &options.mode);
    options.port = quint16(reader.readInteger(portOption, 0, 65535));
    options.bmcNumber = quint32(reader.readInteger(bmcOption, 0, 0xFFFFFFFFll));
    options.bmc.bicCount = int(reader.readInteger(bicsOption, 1, maxBicCount));
    reader.readName(profileOption, profileNames, &options.bmc.profile);
    options.bmc.faultBits = reader.readHexByte(faultBitsOption);
    options.bmc.warningBits = reader.readHexByte(warningBitsOption);
    options.bmc.faultAfterPolls = int(reader.readInteger(faultAfterPollsOption, 0, INT_MAX));
    // Runs once for each --cell-offset given, and not at all when there is none, since the option
    // has no default.
    for (const QString &text : parser.values(cellOffsetOption)) {
        const QStringList parts = text.split(QLatin1Char(':'));
        bool bicOk = false, cellOk = false, mvOk = false;
        // value(i) gives an empty string past the end of the list, so a text with too few parts
        // fails its conversion instead of reading out of bounds; the size test below catches one
        // with too many. "2:5:-30" becomes BIC 2, cell 5, -30 mV, which by the formula in the help
        // text takes that cell from 3325 to 3295 mV. BIC and cell count from 1.
        const BmcSetup::CellOffset offset{parts.value(0).toInt(&bicOk), parts.value(1).toInt(&cellOk),
                                          parts.value(2).toInt(&mvOk)};
        if (parts.size() != 3 || !bicOk || !cellOk || !mvOk || offset.bic < 1 || offset.bic > options.bmc.bicCount
            || offset.cell < 1 || offset.cell > maxCellsPerBic || qAbs(offset.millivolts) > 0xFFFF)
            reader.fail(cellOffsetOption, text);
        else
            options.bmc.cellOffsets.append(offset);
    }
    options.password = reader.readPassword(passwordOption);
    options.trace = parser.isSet(traceOption);
    options.rejectEveryLogin = parser.isSet(wrongPasswordOption);
    options.bmc.settingModeAlways = parser.isSet(settingModeAlwaysOption);
    // Without a default, reading the absent option would fail on an empty text. Skipping it leaves
    // the marker as BmcSetup initialized it.
    if (parser.isSet(factoryMarkerOption))
        options.bmc.factoryMarker = reader.readIdPrefix(factoryMarkerOption);
    // The lowest N is 1, as lines are counted from the first one to arrive.
    if (parser.isSet(closeAfterOption))
        options.faults.closeAfterLines = int(reader.readInteger(closeAfterOption, 1, INT_MAX));
    if (parser.isSet(floodOption))
        options.faults.floodBytes = reader.readInteger(floodOption, 0, largestFlood);
    options.faults.dropOneLineEnd = parser.isSet(noLineEndOption);
    options.faults.garbage = parser.isSet(garbageOption);
    options.faults.silence = parser.isSet(silenceOption);
    // Stays empty when --replay is absent, and main takes an empty path to mean no replay. The
    // file itself is opened there, so a missing one is not reported as a command-line error.
    options.replayPath = parser.value(replayOption);
    const QString speed = parser.value(replaySpeedOption);
    bool ok = false;
    // A speed of 0 stands for "max". A typed 0 therefore has to be refused below, or it would
    // silently mean the same; "2.5" is stored as 2.5. The check also runs without --replay, where
    // the default "1" passes.
    options.replaySpeed = speed == QLatin1String("max") ? 0 : speed.toDouble(&ok);
    if (speed != QLatin1String("max") && (!ok || options.replaySpeed <= 0))
        reader.fail(replaySpeedOption, speed);
    options.serialBaud = int(reader.readInteger(serialBaudOption, 0, 4000000));
    *error = reader.error();
    // Checks across options come last and only when each value was valid, so they never hide a
    // more basic error. The default of 0 baud lets relay and direct mode pass.
    if (error->isEmpty() && options.serialBaud > 0 && options.mode != LinkMode::Serial)
        *error = QStringLiteral("--serial-baud goes with --mode serial");
#if !BMS_SIM_SERIAL
    // Lets main go on to the TCP front without testing the mode again in builds that have no
    // pseudo-terminal.
    if (error->isEmpty() && options.mode == LinkMode::Serial)
        *error = QStringLiteral(
            "--mode serial needs a pseudo-terminal, which this system does not have; use relay or direct");
#endif
    return options;
}

// Needs a frame whose id is filled in. The encoders named "...Words" leave it empty, so their
// results cannot be passed here directly.
QByteArray frameRow(const CanFrame &frame, const char *meaning)
{
    return "  " + frame.id + "  " + frame.word1 + " " + frame.word2 + "  " + meaning + "\n";
}

// Six significant digits, so 0.5 stays "0.5" but 100000000 would become "1e+08". That is why the
// limits of the BMC number are printed through qint64 further down and not with this function.
QByteArray number(double value)
{
    return QByteArray::number(value, 'g', 6);
}

// Writes the values a save may hold. A range whose lowest lies above its highest marks a row
// without a save, so that test must come first. When the lowest value is excluded only "> lowest"
// is shown, without the upper limit. A negative alsoAllowed means there is no extra value;
// otherwise it is added as a hex byte, so 0..100 with 255 allowed as well reads "0..100 or FF".
QByteArray rangeText(const Range &range)
{
    if (range.lowest > range.highest)
        return "read only";
    QByteArray text = range.lowestExcluded ? "> " + number(range.lowest)
                                           : number(range.lowest) + ".." + number(range.highest);
    if (range.alsoAllowed >= 0)
        text += " or " + hexByte(range.alsoAllowed);
    return text;
}

// The read request of the row, with the answer the default values give.
QByteArray parameterRow(BmcModel &bmc, const ParameterRow &row)
{
    // A row with a selector shares its read ID with other settings, and the first byte of word 1
    // picks the one meant: selector 4 is requested with "04FFFFFF". Rows without one send an
    // unused word.
    const bool family = row.selector != noSelector;
    const QByteArray word1 = family ? hexByte(row.selector) + "FFFFFF" : unusedWord();
    // value(0) gives an empty frame if the model does not answer, so a mistake in a row would show
    // as a blank answer in the help and not as a crash.
    const CanFrame answer = bmc.answerRequest(hexWord32(row.readId), word1, unusedWord()).value(0);
    // The three spaces take the place of a blank and two selector digits, which keeps the answers
    // in one column.
    return "  " + hexWord32(row.readId) + (family ? " " + hexByte(row.selector) : QByteArray("   ")) + "  " + answer.id
           + " " + answer.word1 + " " + answer.word2 + "  " + row.meaning + " [" + rangeText(row.range)
           + (row.needsSettingMode ? " *]\n" : "]\n");
}

QByteArray parametersHelp()
{
    // A model of its own with default settings, so the values shown do not depend on other options
    // given together with --help.
    BmcModel bmc(BmcSetup{});
    // clang-format off
    QByteArray text =
        "\nSetting mode: saves marked * below are refused (\"55\") outside setting mode. The\n"
        "setting-mode command 09A0001E 00FFFFFF enters it (answer 09A1001F 00AAFFFF); it lasts\n"
        "until the connection ends (a new TCP client, in serial mode the run). 09A0001E\n"
        "01FFFFFF (retry start) is answered 01AAFFFF and changes nothing. --setting-mode-always\n"
        "stands for the BMC's setting button held down: no command is needed.\n"
        "\nParameters and records: read request [selector], the answer with the default value,\n"
        "[the values a save may hold]. The save request is the read ID + 2 (BIC rows: + 200),\n"
        "with the value where the answer carries it. A save is answered AA in w1 1-2 (families:\n"
        "the selector, then AA) and stored; a refused one 55 instead of AA. BIC rows end in the\n"
        "BIC number (00 reaches BIC 1). Record subtotals are cleared (to 0) by the read ID + 2.\n";
    // The rows come from the store's own table, so a parameter added there appears in the help
    // without a change here.
    for (const ParameterRow &row : ParameterStore::rows())
        text += parameterRow(bmc, row);
    // The zero count, the cell limits and the BMC number limits are inserted from the model, so
    // they follow it when it changes. The words around them are fixed text and have to be kept in
    // step by hand.
    text += "\nCalibration (answers AAFFFFFF or 55FFFFFF, * above):\n"
            "  09A0011A / 09A0011E / 09A0FA1A  w1 00FFFFFF: w2 is the new range; 01FFFFFF: w2\n"
            "                                  multiplies the range (singles, result > 0)\n"
            "  09A00122 / 09A0FA1E             w1 00FFFFFF: automatic zero ("
          + QByteArray::number(bmc.pack().restingSensorCounts) + ");\n"
            "                                  01 + zero + FF: manual zero\n"
            "  09A02E + BIC                    w1 00 + REF + FF: reference voltage;\n"
            "                                  01 + mV + cell-1: the BIC then reports that cell\n"
            "                                  as mV ("
          + rangeText(BmcModel::calibratedCellMillivolts) + ", cell within the BIC's cells)\n"
            "Factory calibration (only with --factory-marker M; no setting mode needed): the request\n"
            "M + code is answered \"09A130\" + (code + 1) with AAFFFFFF, or 55FFFFFF for a value\n"
            "the BMC cannot take. The values then show in what the BMC reports:\n"
            "  M + 00  w1 the BMC number (" + QByteArray::number(qint64(BmcModel::bmcNumbers.lowest)) + ".."
          + QByteArray::number(qint64(BmcModel::bmcNumbers.highest)) + "): every line sent from\n"
            "          then on carries it\n"
            "  M + 02  w1 the total run time, s: read back by 09A00024\n"
            "  M + 04  w1 whole kWh, w2 thousandths of a kWh (single, 0 or more): 09A0002E\n"
            "  M + 06  the same for the discharged energy: 09A00038\n"
            "The ranges set above scale the values measured with them: the pack current and\n"
            "voltage of 09A10003 and the DC port current of 09A1FA33 grow with the range per count.\n"
            "Computed answers:\n";
    // clang-format on
    text += frameRow(bmc.answerRequest("09A00020", unusedWord(), unusedWord()).value(0),
                     "energy left: SOC x rated capacity x rated voltage, kWh");
    // This request and the next depend on no data word, so unused words are enough.
    text += frameRow(bmc.answerRequest("09A0FA30", unusedWord(), unusedWord()).value(0),
                     "charging socket: the sensors set by 09A0FA10 04, their temperatures");
    text += frameRow(bmc.answerRequest("09A0FA32", unusedWord(), unusedWord()).value(0),
                     "DC port: the current source set by 09A0FA10 00, the port's current");
    // Here word 1 carries the command byte 00, as the description says; an unknown command byte
    // would get no answer and leave the row blank.
    text += frameRow(bmc.answerRequest("09A0FA0E", "00FFFFFF", unusedWord()).value(0),
                     "charging fault reset, 09A0FA0E 00FFFFFF");
    return text;
}

} // namespace

// Expects the program name as the first element, as QCoreApplication::arguments() delivers it,
// because the parser skips that one. Help wins over bad values: "--port 70000 --help" shows the
// help, since the values are not read before that test. An unknown option is still reported as an
// error, even next to --help.
ParsedOptions parseOptions(const QStringList &arguments)
{
    QCommandLineParser &parser = configuredParser();
    ParsedOptions parsed;
    // parse() returns on an error, where process() would print a message and end the program
    // itself; this way main chooses the exit code.
    if (!parser.parse(arguments)) {
        parsed.error = parser.errorText();
        return parsed;
    }
    if (parser.isSet(helpOption)) {
        parsed.helpRequested = true;
        return parsed;
    }
    // Also catches a value given to an option that takes none: in "--trace x" the x is left over
    // as a positional argument.
    if (!parser.positionalArguments().isEmpty()) {
        parsed.error = QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first());
        return parsed;
    }
    parsed.options = readOptions(parser, &parsed.error);
    return parsed;
}

// Copies only what belongs to a link; the BMC setup, the password and the trace flag reach their
// own objects through main. options.replay has to be filled before this call, because the
// recording is handed on from there. The BMC number becomes its eight-digit hex field here,
// 100000000 giving "05F5E100".
LinkSetup linkSetupFor(const SimOptions &options)
{
    LinkSetup setup;
    setup.session.mode = options.mode;
    setup.session.bmc = bmcField(options.bmcNumber);
    setup.session.rejectEveryLogin = options.rejectEveryLogin;
    setup.faults = options.faults;
    setup.replay = options.replay;
    setup.serialBaud = options.serialBaud;
    return setup;
}

QByteArray helpText()
{
    // Separate from the model in parametersHelp, so the requests made there cannot change the
    // values shown here.
    BmcModel bmc(BmcSetup{});
    const QList<CanFrame> runInfo = bmc.answerPoll();
    const QList<CanFrame> bic2 = bmc.answerRequest("09A01002", "FFFFFFFF", "FFFFFFFF");

    QByteArray text = configuredParser().helpText().toUtf8();
    text += "\nRelay mode: the first line of a connection (normally the hello, answered with S2) is\n"
            "followed by the password request B. Until a login succeeds (D,1), CAN requests and\n"
            "polls are not answered. A password change (E) needs a successful login first and\n"
            "lasts for the rest of the run. Direct and serial modes have no relay lines: CAN\n"
            "requests and polls are always answered. Lines are answered whatever BMC number they\n"
            "carry; every line sent carries the --bmc number (or the one a factory calibration wrote).\n"
            "\nThe first line on stdout is \"bms-sim: listening on 127.0.0.1:<port>\" or\n"
            "\"bms-sim: serial on <pty path>\". One TCP client is served at a time; a new client\n"
            "replaces the connected one. bms-sim runs until SIGTERM or SIGINT (exit code 0);\n"
            "a bad command line exits with 2, a port or pty that cannot be opened with 1.\n"
            "\nA type-5 poll and every 09A00100 request are answered with the run-information\n"
            "frames 09A10001..09A10005 (09A00100 first gets 09A10101, the BIC count), in one write.\n"
            "Fixed requests are answered with the request ID + 00010001, the BIC configuration\n"
            "requests \"09A02\" + k + BIC with \"09A12\" + (k + 1) + BIC. Unknown requests, unknown\n"
            "selectors and command bytes, BICs outside 1..N and requests whose data words are not\n"
            "eight hex digits each are not answered.\n"
            "\nDeterministic values (default BMC 100000000 = 05F5E100, 4 BICs):\n";
    // The frame is computed but the description is typed, so a changed default in the model needs
    // a new text in these lines. The indexes rely on answerPoll() returning the five
    // run-information frames in ID order.
    text += frameRow(runInfo[0], "charge acceptance: 100.0 A at 403.2 V (floats)");
    text += frameRow(runInfo[1], "discharge acceptance: 150.0 A at 403.2 V");
    text += frameRow(runInfo[2], "pack current 100.0 A, pack voltage 400.0 V");
    // Worked through chargeStateFrame: SOC 459 is 1CB hex, and with relay bit 15 it becomes 81CB;
    // 3333 mV is 0D05, 3300 mV is 0CE4, 25 C is 19 and -5 C is FB. The row thus shows 81CB0D05
    // 0CE419FB.
    text += frameRow(runInfo[3], "relay closed, SOC 45.9 %, cells 3333/3300 mV, 25/-5 C");
    // Worked through statusFrame: 30 C is 1E, 28 C is 1C and 21 C is 15 hex. The 12 V supply of
    // 13.5 V is 135 tenths, and 135 - 65 = 70 is sent as 46.
    text += frameRow(runInfo[4], "faults 00, warnings 00, BMC 30 C, BIC boards 28/21 C,");
    text += "                              discharge estimate 125 min, 12 V supply 13.5 V\n";
    // The ID is written out because firmwareVersionWords fills in the words alone. Version 101
    // shows as 00000065.
    text += "  09A10013  " + firmwareVersionWords(bmc.pack().firmwareVersion).word1
            + " FFFFFFFF  firmware version 101\n";
    text += "  Cells of BIC i: cell j = 3300 + 10*i + j mV (16 cells), balancing on cells 4, 8, 12, 16,\n"
            "  sensor s = 20 + i + s C (8 sensors), board 25 + i C. BIC 2:\n";
    // Prints however many frames the model returned. By the formula above, cell 1 of BIC 2 has
    // 3300 + 20 + 1 = 3321 mV, which appears as 0CF9.
    for (const CanFrame &frame : bic2)
        text += "    " + frame.id + "  " + frame.word1 + " " + frame.word2 + "\n";
    text += "  09A10043 / 09A10045: extreme cells, sensors and boards found in the cell data\n"
            "  (highest at BIC N, cell 16 / sensor 8; lowest at BIC 1, cell 1 / sensor 1).\n";
    text += parametersHelp();
    return text;
}

} // namespace bmssim
