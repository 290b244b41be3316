/*
 * Turns one reply into the label texts it writes, guided by the tables of the reply catalogue.
 * labelTextsOf compares the reply ID with the rows and then the families; for a match, readingText
 * picks a fixed text or formats the digits the table names, and addReading attaches the label, the
 * window and the step that follows. Nothing is kept between calls. A reading that gives no text
 * adds no entry.
 */
#include "core/params/parameterreplies.h"

#include "core/protocol/gatewaylines.h"
#include "core/protocol/runtext.h"

#include <optional>

namespace bms {

namespace replies {

namespace {

QString name(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The named digits; a word shorter than them is read as far as it goes.
QByteArray digitsOf(const ReplyWords &reply, Digits d)
{
    // Positions count from 1, so first 3 and count 2 become mid(2, 2), the third and fourth
    // characters. A word number other than 2 reads the first word.
    const HexWord &word = d.word == 2 ? reply.word2 : reply.word1;
    return word.toByteArray().mid(d.first - 1, d.count);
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
    // The first word counts whole kWh and the second is a float in Wh: 0000000A with a float of
    // 500 gives 10 + 0.5, shown as "10.500".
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
    return QStringLiteral("1: ") + runtext::signedByteText(digitsOf(reply, w1(3, 2))) + QStringLiteral(",  2: ")
           + second;
}

std::optional<QString> valueText(const Value &value, const ReplyWords &reply)
{
    // Energy and SocketTemperatures ignore these digits and pick their own from the whole reply.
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

LabelText textOnly(const QString &text)
{
    LabelText label;
    label.text = text;
    return label;
}

// What the reading shows for this reply; nothing when no choice applies.
std::optional<LabelText> readingText(const Reading &reading, const ReplyWords &reply)
{
    if (reading.choices.empty()) {
        if (auto text = valueText(reading.value, reply))
            return textOnly(*text);
        return std::nullopt;
    }
    const QByteArray tested = digitsOf(reply, reading.tested);
    // The first match wins, so a choice with the empty pattern has to stand last or it hides those
    // after it.
    for (const Choice &choice : reading.choices) {
        if (!matchesPattern(tested, choice.pattern))
            continue;
        // A choice without a text lets the value through: battery type "05" matches {"05"} and is
        // shown as "05".
        if (!choice.english) {
            if (auto text = valueText(reading.value, reply))
                return textOnly(*text);
            return std::nullopt;
        }
        LabelText label = textOnly(name(choice.english));
        if (choice.chinese)
            label.chineseText = name(choice.chinese);
        label.raisesError = choice.raisesError;
        return label;
    }
    return std::nullopt;
}

void addReading(QList<LabelText> &texts, const Reading &reading, const char *label, const char *window, AfterStep after,
                const ReplyWords &reply)
{
    std::optional<LabelText> text = readingText(reading, reply);
    if (!text)
        return;
    // Only pointers are stored here, so the label and window names must outlive the list; the
    // catalogue's string literals do.
    text->label = label;
    text->window = window;
    text->after = after;
    texts.append(*text);
}

// The answer to a family read: the selector byte, then the value.
void addFamilyValue(QList<LabelText> &texts, const ReplyFamily &family, const ReplyWords &reply)
{
    const QByteArray selector = digitsOf(reply, w1(1, 2));
    for (const FamilyMember &member : family.members) {
        // An unknown selector, or a word too short to hold one, matches no member and writes
        // nothing.
        if (selector == member.selector) {
            addReading(texts, member.reading, member.label, nullptr, member.after, reply);
            return;
        }
    }
}

// The answer to a family save: the selector byte followed by "AA"; anything else
// leaves "Wait".
void addFamilyMark(QList<LabelText> &texts, const ReplyFamily &family, const ReplyWords &reply)
{
    const QByteArray answer = digitsOf(reply, w1(1, 4));
    for (const FamilyMember &member : family.members) {
        // Selector "05" expects "05AA". The member's following step is not copied, so it belongs
        // to reads alone.
        if (answer == QByteArray(member.selector) + "AA") {
            LabelText done = textOnly(QStringLiteral("Done"));
            done.label = member.label;
            texts.append(done);
            return;
        }
    }
}

} // namespace

QList<LabelText> labelTextsOf(const ReplyWords &reply)
{
    QList<LabelText> texts;
    // There is no early exit, because one ID may fill several labels: 09A10101 writes the
    // installed BIC count into two.
    for (const ReplyRow &row : replyRows()) {
        if (matchesPattern(reply.replyId, row.id))
            addReading(texts, row.reading, row.label, row.window, row.after, reply);
    }
    for (const ReplyFamily &family : replyFamilies()) {
        // Family IDs are compared whole, without '?'. A family without saves has a null saveReply,
        // which is tested before the comparison.
        if (reply.replyId == family.readReply)
            addFamilyValue(texts, family, reply);
        else if (family.saveReply && reply.replyId == family.saveReply)
            addFamilyMark(texts, family, reply);
    }
    return texts;
}

} // namespace replies

} // namespace bms
