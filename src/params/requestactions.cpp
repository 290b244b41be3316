#include "params/requestactions.h"

#include "app/tool.h"
#include "core/protocol/gatewaylines.h"
#include "core/params/calibrationcatalogue.h"
#include "params/commanddebug.h"
#include "core/params/inputchecks.h"
#include "core/params/requestcatalogue.h"

#include <QAbstractButton>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace params {

namespace {

const QString waitMark = QStringLiteral("Wait");

QString name(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList labelsOf(const RequestRow &row)
{
    return name(row.labels).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

void showInLabels(Tool &tool, const RequestRow &row, const QString &mark)
{
    for (const QString &label : labelsOf(row))
        tool.controls().setCaption(label, mark);
}

// What one source shows at the click: the text of an edit box, or the selected
// index of a combo box (-1 when nothing is selected, and for an edit box).
struct Input {
    QString text;
    int index = -1;
};

// What a row read from its sources at the click, and what its formula made of them.
struct SourceValue {
    QList<Input> inputs;
    float computed = 0;

    Input at(qsizetype i) const { return inputs.value(i); }
};

QStringList namesIn(const char *names)
{
    return name(names).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

SourceValue readSource(Tool &tool, const RequestRow &row)
{
    SourceValue value;
    for (const QString &source : namesIn(row.source))
        value.inputs.append({tool.controls().text(source), tool.controls().selectedIndex(source)});
    return value;
}

bool inRange(double x, const Range &range)
{
    const bool aboveLow = range.lowOpen ? x > range.low : x >= range.low;
    return aboveLow && x <= range.high;
}

bool passesCheck(const RequestRow &row, const Input &input)
{
    const QString &t = input.text;
    switch (row.check) {
    case Check::None:
        return true;
    case Check::SignedInteger:
        return isSignedIntegerText(t) && inRange(textToInt(t), row.range);
    case Check::UnsignedInteger:
        return isUnsignedIntegerText(t) && inRange(textToInt(t), row.range);
    case Check::PositiveInteger:
        return isPositiveIntegerText(t) && inRange(textToInt(t), row.range);
    case Check::Decimal:
        return isDecimalText(t) && inRange(textToSingle(t), row.range);
    case Check::Selection:
        return input.index >= 0 && inRange(input.index, row.range);
    case Check::Number:
        // The range holds for the value read in double precision, but the integer part
        // is what goes out: only a plain decimal text reads the same both ways ("3e4"
        // is 30000 as a number and 3 as an integer).
        return isDecimalText(t) && inRange(textToDouble(t), row.range);
    }
    return false;
}

// Every source of the row, in the order the row names them.
bool passesCheck(const RequestRow &row, const SourceValue &value)
{
    return std::all_of(value.inputs.begin(), value.inputs.end(),
                       [&row](const Input &input) { return passesCheck(row, input); });
}

std::optional<QByteArray> finiteSingleHex(float x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    return floatHex8(x);
}

// A value its digits cannot hold would reach the controller as its low bits, which is
// another value (70000 mV would go out as 4464 mV): it has no encoding and is refused
// like a failed check. Negative values go out as their two's complement, down to the
// smallest the digits hold.
std::optional<QByteArray> byteHex(qint64 value)
{
    if (value < -128 || value > 255)
        return std::nullopt;
    return gateway::hexByte(value);
}

std::optional<QByteArray> word16Hex(qint64 value)
{
    if (value < -32768 || value > 65535)
        return std::nullopt;
    return hex4(value);
}

// The value's hex digits; none when the value has no encoding that the controller
// could take (an infinite single, an item that does not exist, a value too wide for
// its digits).
std::optional<QByteArray> encodedValue(const RequestRow &row, Encoding encoding, const SourceValue &value)
{
    switch (encoding) {
    case Encoding::None:
        return QByteArray();
    case Encoding::Byte:
        return byteHex(textToInt(value.at(0).text));
    case Encoding::Word16:
        return word16Hex(textToInt(value.at(0).text));
    case Encoding::Single:
        return finiteSingleHex(textToSingle(value.at(0).text));
    case Encoding::Index:
        return gateway::hexByte(value.at(0).index);
    case Encoding::ItemText: {
        const QStringList items = name(row.items).split(QLatin1Char('|'));
        const int index = value.at(0).index;
        if (index < 0 || index >= items.size())
            return std::nullopt;
        return items[index].toLatin1();
    }
    case Encoding::MeasuredCell: {
        // The voltage, then the cell counted from 0.
        const std::optional<QByteArray> voltage = word16Hex(textToInt(value.at(1).text));
        const std::optional<QByteArray> cell = byteHex(qint64(textToInt(value.at(0).text)) - 1);
        if (!voltage || !cell)
            return std::nullopt;
        return *voltage + *cell;
    }
    case Encoding::Computed:
        // Sent as the six significant digits its text shows.
        return finiteSingleHex(textToSingle(singleText(value.computed)));
    }
    return std::nullopt;
}

std::optional<QByteArray> dataWord(const RequestRow &row, const WordLayout &layout, const SourceValue &value)
{
    const std::optional<QByteArray> digits = encodedValue(row, layout.value, value);
    if (!digits)
        return std::nullopt;
    return (QByteArray(layout.lead) + *digits).leftJustified(8, 'F');
}

std::optional<QByteArray> bicTarget(Tool &tool)
{
    Controls &c = tool.controls();
    if (!c.isChecked(name(bicTargetCheck)))
        return QByteArray("00");
    const QString address = c.text(name(bicTargetEdit));
    if (!isPositiveIntegerText(address))
        return std::nullopt;
    return byteHex(textToInt(address));
}

// The BIC that last sent its cell details, as the main window shows it now.
std::optional<QByteArray> calibratedBic(Tool &tool)
{
    const QString bic = tool.controls().caption(name(calibratedBicLabel));
    if (!isSignedIntegerText(bic))
        return std::nullopt;
    return byteHex(textToInt(bic));
}

std::optional<QByteArray> requestIdOf(Tool &tool, const RequestRow &row)
{
    std::optional<QByteArray> bic;
    switch (row.address) {
    case Address::Fixed:
        return QByteArray(row.requestId);
    case Address::BicTarget:
        bic = bicTarget(tool);
        break;
    case Address::CalibratedBic:
        bic = calibratedBic(tool);
        break;
    }
    if (!bic)
        return std::nullopt;
    return QByteArray(row.requestId) + *bic;
}

// Builds the request from the source as it stands, then writes the mark into the
// row's labels and sends; on any refusal the error signal is raised and nothing
// else changes.
void sendRequest(Tool &tool, const RequestRow &row, const SourceValue &value, const QString &mark = waitMark)
{
    const std::optional<QByteArray> requestId = requestIdOf(tool, row);
    const std::optional<QByteArray> word1 = dataWord(row, row.word1, value);
    const std::optional<QByteArray> word2 = dataWord(row, row.word2, value);
    if (!requestId || !word1 || !word2) {
        tool.alert().raise();
        return;
    }
    showInLabels(tool, row, mark);
    tool.sendCanRequest(*requestId, *word1, *word2);
}

void runRead(Tool &tool, const RequestRow &row)
{
    sendRequest(tool, row, SourceValue{});
}

void runSave(Tool &tool, const RequestRow &row)
{
    // The value is checked before the BIC target.
    const SourceValue value = readSource(tool, row);
    if (!passesCheck(row, value)) {
        tool.alert().raise();
        return;
    }
    sendRequest(tool, row, value);
}

std::optional<float> formulaValue(const RequestRow &row, const SourceValue &value)
{
    switch (row.formula) {
    case Formula::None:
        break;
    case Formula::StepUp:
        return stepMultiplier(value.at(0).index, true);
    case Formula::StepDown:
        return stepMultiplier(value.at(0).index, false);
    case Formula::CurrentRange:
        return currentRange(value.at(0).index, value.at(1).text);
    case Formula::VoltageRange:
        return voltageRange(value.at(0).text, value.at(1).text, value.at(2).text);
    }
    return std::nullopt;
}

void runComputed(Tool &tool, const RequestRow &row)
{
    SourceValue value = readSource(tool, row);
    const std::optional<float> computed = formulaValue(row, value);
    if (!computed) {
        tool.alert().raise();
        return;
    }
    value.computed = *computed;
    sendRequest(tool, row, value);
}

void runGuarded(Tool &tool, const RequestRow &row)
{
    Controls &c = tool.controls();
    const QString box = name(row.source);
    // Byte for byte: "795 " and "0795" are wrong codes. The wrong text stays for
    // the user to see and correct.
    if (c.text(box) != QLatin1String(confirmationCode)) {
        tool.alert().raise();
        if (row.logsRefusal)
            tool.logReceived(tool.byLanguage("Please enter the correct confirmation code", "请输入正确的确认码"));
        return;
    }
    c.setText(box, QString());
    sendRequest(tool, row, SourceValue{});
}

void runSettingMode(Tool &tool, const RequestRow &row)
{
    // The answer, entered or refused, replaces this text in the same label.
    const QString waiting = tool.byLanguage(
        "Please wait. If there is no response after a few seconds, please check the communication line or other",
        "请稍候，如果超过几秒没有响应，请检查通信线路等");
    sendRequest(tool, row, SourceValue{}, waiting);
}

// The built-in divider resistors of the total voltage calibration can be changed
// only while the box is ticked; unticking puts back the values the form starts with.
void followDividerCheckBox(Tool &tool)
{
    Controls &c = tool.controls();
    const QString ra = QStringLiteral("内置电阻RA编辑框");
    const QString rb = QStringLiteral("内置电阻RB编辑框");
    const bool ticked = c.isChecked(QStringLiteral("修改内置分压电阻选择框"));
    c.setEnabled(ra, ticked);
    c.setEnabled(rb, ticked);
    if (!ticked) {
        c.setText(ra, QStringLiteral("800"));
        c.setText(rb, QStringLiteral("10"));
    }
}

QAbstractButton *buttonNamed(Tool &tool, const QString &buttonName)
{
    return qobject_cast<QAbstractButton *>(tool.controls().widget(buttonName));
}

const QString errorMark = QStringLiteral("Error");

bool passesBoxTest(BoxTest test, const QString &text)
{
    switch (test) {
    case BoxTest::ThreeBytes:
        return gateway::gbkBytes(text).size() == 3;
    case BoxTest::NotEmpty:
        return !text.isEmpty();
    }
    return false;
}

// The marker text comes from a file and goes into a wire line: anything but eight
// hex digits (a line end, a comma, a short or long marker) would break the line or
// add fields to it.
bool isWellFormedFactoryId(const QByteArray &requestId)
{
    return requestId.size() == 8 && isHexText(QString::fromLatin1(requestId));
}

// hex8 keeps the low 32 bits of what it reads; a larger number would arrive as
// another value.
std::optional<QByteArray> factoryWord1(const QString &text)
{
    const qint64 value = gateway::leadingInteger(text);
    if (value < 0 || value > qint64(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    return gateway::hex8(text);
}

std::optional<QByteArray> factoryWord2(Tool &tool, const FactoryCalibrationRow &row)
{
    if (!*row.word2Box)
        return QByteArray("FFFFFFFF");
    return finiteSingleHex(textToSingle(tool.controls().text(name(row.word2Box))));
}

} // namespace

void runFactoryCalibration(Tool &tool, const FactoryCalibrationRow &row)
{
    Controls &c = tool.controls();
    QStringList boxes = namesIn(row.word1Boxes);
    QString joined;
    for (const QString &box : boxes)
        joined += c.text(box);
    boxes += namesIn(row.word2Box);
    const bool boxesPass = std::all_of(boxes.begin(), boxes.end(),
                                       [&](const QString &box) { return passesBoxTest(row.test, c.text(box)); });

    const QByteArray requestId = tool.factoryMarkerText() + row.code;
    const std::optional<QByteArray> word1 = factoryWord1(joined);
    const std::optional<QByteArray> word2 = factoryWord2(tool, row);
    if (!boxesPass || !isWellFormedFactoryId(requestId) || !word1 || !word2) {
        c.setCaption(name(row.label), errorMark);
        tool.alert().raise();
        return;
    }
    c.setCaption(name(row.label), waitMark);
    tool.sendCanRequest(requestId, *word1, *word2);
}

void wireFactoryCalibrationRows(Tool &tool)
{
    for (const FactoryCalibrationRow &row : factoryCalibrationRows()) {
        QAbstractButton *button = buttonNamed(tool, name(row.button));
        if (!button) {
            qWarning("factory calibration button %s is missing", row.button);
            continue;
        }
        QObject::connect(button, &QAbstractButton::clicked, &tool,
                         [&tool, &row] { runFactoryCalibration(tool, row); });
    }
}

void runRequest(Tool &tool, const RequestRow &row)
{
    switch (row.action) {
    case Action::Read:
        runRead(tool, row);
        break;
    case Action::Save:
        runSave(tool, row);
        break;
    case Action::Guarded:
        runGuarded(tool, row);
        break;
    case Action::SettingMode:
        runSettingMode(tool, row);
        break;
    case Action::Computed:
        runComputed(tool, row);
        break;
    case Action::Nothing:
        break;
    }
}

void wireRequestRows(Tool &tool, std::span<const RequestRow> rows)
{
    for (const RequestRow &row : rows) {
        if (row.action == Action::Nothing)
            continue;
        QAbstractButton *button = buttonNamed(tool, name(row.button));
        if (!button) {
            qWarning("request button %s is missing", row.button);
            continue;
        }
        QObject::connect(button, &QAbstractButton::clicked, &tool, [&tool, &row] { runRequest(tool, row); });
    }
}

} // namespace params

void wireRequestButtons(Tool &tool)
{
    params::wireRequestRows(tool, params::mainWindowRequests());
    params::wireRequestRows(tool, params::measurementCalibrationRequests());
    params::wireCommandDebug(tool);
    if (QAbstractButton *divider = params::buttonNamed(tool, QStringLiteral("修改内置分压电阻选择框")))
        QObject::connect(divider, &QAbstractButton::clicked, &tool, [&tool] { params::followDividerCheckBox(tool); });
}
