#include "params/parameterreplies.h"

#include "app/tool.h"
#include "core/protocol/gatewaylines.h"
#include "monitor/runinfo.h"
#include "core/params/inputchecks.h"
#include "params/replycatalogue.h"

#include <optional>

using namespace replies;

namespace {

const QString ratedCapacityLabel = QStringLiteral("额定容量Ah显示标签");
const QString ratedVoltageLabel = QStringLiteral("额定总电压显示标签");
const QString ratedEnergyLabel = QStringLiteral("额定kWh显示标签");

QString name(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The named digits; a word shorter than them is read as far as it goes.
QByteArray digitsOf(const ReplyWords &reply, Digits d)
{
    const QByteArray &word = d.word == 2 ? reply.word2 : reply.word1;
    return word.mid(d.first - 1, d.count);
}

// Exact text, '?' standing for any one character; the empty pattern matches anything.
bool matchesPattern(QByteArrayView text, const char *pattern)
{
    const QByteArrayView p(pattern);
    if (p.isEmpty())
        return true;
    if (text.size() != p.size())
        return false;
    for (qsizetype i = 0; i < p.size(); ++i) {
        if (p[i] != '?' && p[i] != text[i])
            return false;
    }
    return true;
}

QString hexValueText(const QByteArray &digits)
{
    return QString::number(gateway::parseHex(digits));
}

QString singleValueText(const QByteArray &digits, int decimals)
{
    return runtext::formatFixed(runtext::floatFromHex(digits), decimals);
}

QString energyValueText(const ReplyWords &reply)
{
    const double kWh = static_cast<double>(gateway::parseHex(reply.word1))
                       + runtext::floatFromHex(reply.word2) / 1000.0;
    return runtext::formatFixed(kWh, 3);
}

QString signedValueText(const QByteArray &digits)
{
    return runtext::signedByteText(digits);
}

QString rawDigitsText(const QByteArray &digits)
{
    return QString::fromLatin1(digits);
}

// w1 1-2 is the number of sensors reporting (1 or 2 here), w1 3-4 and 5-6 their
// readings.
QString socketTemperaturesText(const ReplyWords &reply)
{
    const QString second = reply.w1(1, 2) >= 2 ? runtext::signedByteText(digitsOf(reply, w1(5, 2)))
                                                : QStringLiteral("No Sensor");
    return QStringLiteral("1: ") + runtext::signedByteText(digitsOf(reply, w1(3, 2)))
           + QStringLiteral(",  2: ") + second;
}

std::optional<QString> valueText(const Value &value, const ReplyWords &reply)
{
    const QByteArray digits = digitsOf(reply, value.digits);
    switch (value.kind) {
    case ValueKind::None:
        return std::nullopt;
    case ValueKind::Hex:
        return hexValueText(digits);
    case ValueKind::Single:
        return singleValueText(digits, value.decimals);
    case ValueKind::Energy:
        return energyValueText(reply);
    case ValueKind::Signed:
        return signedValueText(digits);
    case ValueKind::Raw:
        return rawDigitsText(digits);
    case ValueKind::SocketTemperatures:
        return socketTemperaturesText(reply);
    }
    return std::nullopt;
}

struct Outcome {
    QString text;
    bool raisesError = false;
};

QString choiceText(const Tool &tool, const Choice &choice)
{
    return name(choice.chinese && tool.isChineseSelected() ? choice.chinese : choice.english);
}

// What the reading shows for this reply; nothing when no choice applies.
std::optional<Outcome> readingOutcome(const Tool &tool, const Reading &reading, const ReplyWords &reply)
{
    if (reading.choices.empty()) {
        if (auto text = valueText(reading.value, reply))
            return Outcome{*text};
        return std::nullopt;
    }
    const QByteArray tested = digitsOf(reply, reading.tested);
    for (const Choice &choice : reading.choices) {
        if (!matchesPattern(tested, choice.pattern))
            continue;
        if (!choice.english) {
            if (auto text = valueText(reading.value, reply))
                return Outcome{*text};
            return std::nullopt;
        }
        return Outcome{choiceText(tool, choice), choice.raisesError};
    }
    return std::nullopt;
}

// Returns whether the label was written.
bool showReading(Tool &tool, const Reading &reading, const char *label, const ReplyWords &reply)
{
    const std::optional<Outcome> outcome = readingOutcome(tool, reading, reply);
    if (!outcome)
        return false;
    tool.controls().setCaption(name(label), outcome->text);
    if (outcome->raisesError)
        tool.alert().raise();
    return true;
}

void showRow(Tool &tool, const ReplyRow &row, const ReplyWords &reply)
{
    // A secondary window's label is written only while that window is open.
    if (row.window && !tool.controls().exists(name(row.window)))
        return;
    if (showReading(tool, row.reading, row.label, reply) && row.after)
        row.after(tool, reply);
}

// The answer to a family read: the selector byte, then the value.
void showFamilyValue(Tool &tool, const ReplyFamily &family, const ReplyWords &reply)
{
    const QByteArray selector = digitsOf(reply, w1(1, 2));
    for (const FamilyMember &member : family.members) {
        if (selector != member.selector)
            continue;
        if (showReading(tool, member.reading, member.label, reply) && member.after)
            member.after(tool, reply);
        return;
    }
}

// The answer to a family save: the selector byte followed by "AA"; anything else
// leaves "Wait".
void showFamilyMark(Tool &tool, const ReplyFamily &family, const ReplyWords &reply)
{
    const QByteArray answer = digitsOf(reply, w1(1, 4));
    for (const FamilyMember &member : family.members) {
        if (answer == QByteArray(member.selector) + "AA") {
            tool.controls().setCaption(name(member.label), QStringLiteral("Done"));
            return;
        }
    }
}

} // namespace

void recordInstalledBicCount(Tool &tool, const ReplyWords &reply)
{
    ToolState &s = tool.state();
    s.installedBicCount = static_cast<int>(reply.w1(1, 2));
    s.bicCountKnown = true;
    tool.controls().setEnabled(QStringLiteral("读取单体信息选择框"), true);
}

void showRatedEnergy(Tool &tool, const ReplyWords &)
{
    // The labels may still show "*", "Wait" or "Done"; then there is nothing to multiply.
    const QString capacity = tool.controls().caption(ratedCapacityLabel);
    const QString voltage = tool.controls().caption(ratedVoltageLabel);
    if (!params::isDecimalText(capacity) || !params::isDecimalText(voltage))
        return;
    tool.controls().setCaption(ratedEnergyLabel,
                               runtext::formatFixed(params::textToDouble(capacity) * params::textToDouble(voltage) / 1000.0, 3));
}

void decodeParameterReply(Tool &tool, const ReplyWords &reply)
{
    for (const ReplyRow &row : replyRows()) {
        if (matchesPattern(reply.replyId, row.id))
            showRow(tool, row, reply);
    }
    for (const ReplyFamily &family : replyFamilies()) {
        if (reply.replyId == family.readReply)
            showFamilyValue(tool, family, reply);
        else if (family.saveReply && reply.replyId == family.saveReply)
            showFamilyMark(tool, family, reply);
    }
}
