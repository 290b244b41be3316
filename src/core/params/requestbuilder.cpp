#include "core/params/requestbuilder.h"

#include "core/params/calibrationcatalogue.h"
#include "core/params/inputchecks.h"
#include "core/protocol/gatewaylines.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace bms {

namespace params {

namespace {

QString name(const char *utf8)
{
    return QString::fromUtf8(utf8);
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

} // namespace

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

namespace {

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

} // namespace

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

std::optional<CanRequest> buildRequest(const RequestRow &row, const SourceValue &value, QByteArrayView bicDigits)
{
    const std::optional<QByteArray> word1 = dataWord(row, row.word1, value);
    const std::optional<QByteArray> word2 = dataWord(row, row.word2, value);
    if (!word1 || !word2)
        return std::nullopt;
    QByteArray requestId(row.requestId);
    if (row.address != Address::Fixed)
        requestId += bicDigits;
    return CanRequest{requestId, *word1, *word2};
}

namespace {

// The BIC digits the row's request ID takes (none for a fixed ID); none when the
// BIC it names cannot be read.
std::optional<QByteArray> bicDigitsOf(const RequestRow &row, const RequestInputs &inputs)
{
    switch (row.address) {
    case Address::Fixed:
        return QByteArray();
    case Address::BicTarget:
        if (!inputs.bicTargetTicked)
            return QByteArray("00");
        if (!isPositiveIntegerText(inputs.bicTarget))
            return std::nullopt;
        return byteHex(textToInt(inputs.bicTarget));
    case Address::CalibratedBic:
        if (!isSignedIntegerText(inputs.calibratedBic))
            return std::nullopt;
        return byteHex(textToInt(inputs.calibratedBic));
    }
    return std::nullopt;
}

std::optional<CanRequest> addressedRequest(const RequestRow &row, const SourceValue &value, const RequestInputs &inputs)
{
    const std::optional<QByteArray> bic = bicDigitsOf(row, inputs);
    return bic ? buildRequest(row, value, *bic) : std::nullopt;
}

} // namespace

RequestDecision decideRequest(const RequestRow &row, const RequestInputs &inputs)
{
    RequestDecision decision;
    switch (row.action) {
    case Action::Read:
    case Action::SettingMode:
        decision.request = addressedRequest(row, SourceValue{}, inputs);
        break;
    case Action::Save:
        // The value is checked before the BIC target.
        if (passesCheck(row, inputs.source))
            decision.request = addressedRequest(row, inputs.source, inputs);
        break;
    case Action::Computed:
        if (const std::optional<float> computed = formulaValue(row, inputs.source)) {
            SourceValue value = inputs.source;
            value.computed = *computed;
            decision.request = addressedRequest(row, value, inputs);
        }
        break;
    case Action::Guarded:
        // Byte for byte: "795 " and "0795" are wrong codes.
        if (inputs.confirmation != QLatin1String(confirmationCode)) {
            decision.reportsRefusal = row.logsRefusal;
            break;
        }
        decision.clearsConfirmation = true;
        decision.request = addressedRequest(row, SourceValue{}, inputs);
        break;
    case Action::Nothing:
        break;
    }
    return decision;
}

} // namespace params

} // namespace bms
