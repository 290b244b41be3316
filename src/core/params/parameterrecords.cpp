/*
 * Turns a parameter record into the requests that read and save it, and a reply's words back into
 * the text typed on the page. A record names its requests by button, and readRowOf and saveRowOf
 * look these up among the main window's rows. On the way in, readAnswerOf finds the reply and the
 * digits that carry the value, answersRead matches a reply against it, and typedValueOf decodes
 * it. On the way out, sourceValueOf prepares the typed text, saveRequestOf builds the request, and
 * refusalOf says why a text is not accepted. Nothing is kept between calls.
 */
#include "core/params/parameterrecords.h"

#include "core/params/inputchecks.h"
#include "core/protocol/gatewaylines.h"
#include "core/protocol/runtext.h"

#include <cmath>
#include <cstring>

namespace bms {

namespace params {

namespace {

QString name(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Matches the button text exactly and gives the first such row; null means that the record has no
// such request, and callers must test for it.
const RequestRow *requestRowNamed(const char *button)
{
    for (const RequestRow &row : mainWindowRequests()) {
        if (std::strcmp(row.button, button) == 0)
            return &row;
    }
    return nullptr;
}

// The reply to a fixed request is the request ID plus 00010001.
QByteArray replyIdOf(const QByteArray &requestId)
{
    // 09A0001E gives 09A1001F. The number alone prints as 9a1001f, so it needs upper case and the
    // leading zero to match the reply tables' text.
    const quint32 id = gateway::parseHex(requestId) + 0x00010001u;
    return QByteArray::number(id, 16).toUpper().rightJustified(8, '0');
}

// The named digits of the reply, as far as the word goes.
QByteArray digitsOf(const ReplyWords &reply, replies::Digits d)
{
    const HexWord &word = d.word == 2 ? reply.word2 : reply.word1;
    // `first` counts from 1 and mid from 0: first 3, count 2 on 0A3F0000 gives 3F.
    return word.toByteArray().mid(d.first - 1, d.count);
}

// The shortest decimal text that reads back as the same single, so that the value
// saved again is the value read, bit for bit.
QString decimalText(float x)
{
    // The single nearest 0.1 is tried as 0, which reads back differently, then as 0.1, which
    // matches and is returned, without the digits that its double form would add.
    for (int decimals = 0; decimals <= 9; ++decimals) {
        const QString text = QString::number(double(x), 'f', decimals);
        if (textToSingle(text) == x)
            return text;
    }
    return QString::number(double(x), 'f', 9);
}

// Judges only the form of the text; the range is left to passesCheck, so that refusalOf can tell a
// wrong type from a value out of range. A selection passes here because sourceValueOf has already
// looked it up among the items.
bool passesTypeCheck(Check check, const QString &text)
{
    switch (check) {
    case Check::None:
        return true;
    case Check::SignedInteger:
        return isSignedIntegerText(text);
    case Check::UnsignedInteger:
        return isUnsignedIntegerText(text);
    case Check::PositiveInteger:
        return isPositiveIntegerText(text);
    case Check::Decimal:
    case Check::Number:
        return isDecimalText(text);
    case Check::Selection:
        return true;
    }
    return false;
}

QString typeName(Check check, Language language)
{
    switch (check) {
    case Check::SignedInteger:
        return inLanguage(language, "整数", "a whole number");
    case Check::UnsignedInteger:
        return inLanguage(language, "不小于0的整数", "a whole number of 0 or more");
    case Check::PositiveInteger:
        return inLanguage(language, "不小于1的整数", "a whole number of 1 or more");
    case Check::Decimal:
    case Check::Number:
        return inLanguage(language, "小数", "a decimal number");
    // passesTypeCheck refuses nothing under these two, so refusalOf does not get to the general
    // wording below.
    case Check::None:
    case Check::Selection:
        break;
    }
    return inLanguage(language, "数值", "a value");
}

// A bound that is not finite counts as no bound: 0 and 100 give "0 to 100", while 0 with an
// infinite high gives "0 or more", or "above 0" when the low end is open.
QString rangeText(const Range &range, Language language)
{
    const auto number = [](double x) { return QString::number(x, 'g', 7); };
    const bool lowBound = std::isfinite(range.low);
    const bool highBound = std::isfinite(range.high);
    if (lowBound && highBound)
        return inLanguage(language, "%1 至 %2", "%1 to %2").arg(number(range.low), number(range.high));
    if (lowBound && range.lowOpen)
        return inLanguage(language, "大于 %1", "above %1").arg(number(range.low));
    if (lowBound)
        return inLanguage(language, "不小于 %1", "%1 or more").arg(number(range.low));
    if (highBound)
        return inLanguage(language, "不大于 %1", "%1 or less").arg(number(range.high));
    return inLanguage(language, "数据字能容纳的值", "what its data word holds");
}

// A choice must match an item's Chinese text exactly and carries its position, so B among A, B, C
// goes with 1. Other types carry -1 as they have no item; their text is not checked here.
std::optional<SourceValue> sourceValueOf(const ParameterRecord &record, const QString &typed)
{
    SourceValue value;
    if (record.type == ValueType::Choice) {
        const int index = int(itemsOf(record).indexOf(typed));
        if (index < 0)
            return std::nullopt;
        value.inputs.append({typed, index});
    } else {
        value.inputs.append({typed, -1});
    }
    return value;
}

} // namespace

std::span<const ParameterRecord> parameterRecords()
{
    return parameterTable;
}

// The pointers lead into the table itself, in table order, which is also the order in which a full
// read asks and a file lists its entries.
QList<const ParameterRecord *> packRecords()
{
    QList<const ParameterRecord *> list;
    for (const ParameterRecord &record : parameterTable) {
        if (record.scope == Scope::Pack)
            list.append(&record);
    }
    return list;
}

const ParameterRecord *recordById(QStringView id)
{
    for (const ParameterRecord &record : parameterTable) {
        if (id == QLatin1String(record.id))
            return &record;
    }
    return nullptr;
}

const RequestRow *readRowOf(const ParameterRecord &record)
{
    return requestRowNamed(record.readButton);
}

const RequestRow *saveRowOf(const ParameterRecord &record)
{
    return requestRowNamed(record.saveButton);
}

QStringList itemsOf(const ParameterRecord &record)
{
    // An item's position after the split is its index in requests and replies, so reordering the
    // items in the table changes what is written.
    return name(record.items).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

QStringList englishItemsOf(const ParameterRecord &record)
{
    // An empty English text falls back to the Chinese items. The pointer is dereferenced first, so
    // it must not be null.
    return *record.englishItems ? name(record.englishItems).split(QLatin1Char('|'), Qt::SkipEmptyParts)
                                : itemsOf(record);
}

QString itemCodeOf(const ParameterRecord &record, const QString &typed)
{
    const int index = int(itemsOf(record).indexOf(typed));
    if (index < 0)
        return {};
    const RequestRow *save = saveRowOf(record);
    if (save && (save->word1.value == Encoding::ItemText || save->word2.value == Encoding::ItemText))
        return typed;
    // Two upper-case hex digits of the position: item 10 has the code 0A.
    return QString::number(index, 16).rightJustified(2, QLatin1Char('0')).toUpper();
}

std::optional<QString> itemOf(const ParameterRecord &record, const QString &codeOrText)
{
    // Codes are tried before texts, so a text that equals another item's code is taken as that
    // code. English items are matched last, by position, and the size test covers an English list
    // longer than the Chinese one.
    const QStringList items = itemsOf(record);
    for (const QString &item : items) {
        if (itemCodeOf(record, item) == codeOrText)
            return item;
    }
    if (items.contains(codeOrText))
        return codeOrText;
    const int english = int(englishItemsOf(record).indexOf(codeOrText));
    if (english >= 0 && english < items.size())
        return items[english];
    return std::nullopt;
}

QString captionOf(const ParameterRecord &record, Language language)
{
    return inLanguage(language, record.chinese, record.english);
}

std::optional<ReadAnswer> readAnswerOf(const ParameterRecord &record)
{
    const RequestRow *read = readRowOf(record);
    if (!read || read->action != Action::Read || read->address != Address::Fixed)
        return std::nullopt;
    const QByteArray replyId = replyIdOf(read->requestId);
    // Parameters that share a reply ID are told apart by the first two digits of the request's
    // first word, which the reply repeats.
    const QByteArray selector = QByteArray(read->word1.lead).left(2);
    for (const replies::ReplyFamily &family : replies::replyFamilies()) {
        if (replyId != family.readReply)
            continue;
        for (const replies::FamilyMember &member : family.members) {
            if (selector == member.selector && std::strcmp(member.label, record.label) == 0)
                return ReadAnswer{replyId, selector, &member.reading};
        }
        // Once the ID belongs to a family, the single replies are not searched as well.
        return std::nullopt;
    }
    for (const replies::ReplyRow &row : replies::replyRows()) {
        // The empty selector tells answersRead that the ID alone is enough.
        if (replyId == row.id && std::strcmp(row.label, record.label) == 0)
            return ReadAnswer{replyId, {}, &row.reading};
    }
    return std::nullopt;
}

std::optional<CanRequest> readRequestOf(const ParameterRecord &record)
{
    const RequestRow *read = readRowOf(record);
    if (!read)
        return std::nullopt;
    // A request whose address is not fixed is built with 00, though readAnswerOf names no answer
    // for it, so its reply is not decoded here.
    return buildRequest(*read, SourceValue{}, read->address == Address::Fixed ? QByteArrayView() : "00");
}

bool answersRead(const ParameterRecord &record, const ReplyWords &reply)
{
    const std::optional<ReadAnswer> answer = readAnswerOf(record);
    if (!answer || reply.replyId.view() != answer->replyId)
        return false;
    return answer->selector.isEmpty() || digitsOf(reply, replies::w1(1, 2)) == answer->selector;
}

std::optional<QString> typedValueOf(const ParameterRecord &record, const ReplyWords &reply)
{
    const std::optional<ReadAnswer> answer = readAnswerOf(record);
    if (!answer || !answersRead(record, reply))
        return std::nullopt;
    const replies::Reading &reading = *answer->reading;
    const QByteArray digits = digitsOf(reply, reading.value.digits);
    // The number the reply carries; a choice's is its item's index, read from the
    // tested digits when the reply shows a text for it.
    qint64 number = 0;
    switch (reading.value.kind) {
    case replies::ValueKind::Hex:
        number = gateway::parseHex(digits);
        break;
    case replies::ValueKind::Signed:
        number = runtext::signedByteText(digits).toLongLong();
        break;
    case replies::ValueKind::Single:
        return decimalText(float(runtext::floatFromHex(digits)));
    case replies::ValueKind::Raw: {
        const QString text = QString::fromLatin1(digits);
        // Here the digits themselves are the item's text, so digits that match no item give no
        // value.
        if (record.type == ValueType::Choice && !itemsOf(record).contains(text))
            return std::nullopt;
        return text;
    }
    case replies::ValueKind::None:
        number = gateway::parseHex(digitsOf(reply, reading.tested));
        break;
    case replies::ValueKind::Energy:
    case replies::ValueKind::SocketTemperatures:
        return std::nullopt;
    }
    if (record.type != ValueType::Choice)
        return QString::number(number);
    const QStringList items = itemsOf(record);
    // The index comes from the reply, so it is checked first: with three items, a 3 gives no value
    // instead of reading past the list.
    if (number < 0 || number >= items.size())
        return std::nullopt;
    return items[number];
}

// An empty result means that the value can be saved. The tests run from the record to the value,
// so the message names the first thing that fails.
QString refusalOf(const ParameterRecord &record, const QString &typed, Language language)
{
    const RequestRow *save = saveRowOf(record);
    if (!save)
        return inLanguage(language, "该参数不能保存", "the parameter cannot be saved");
    const std::optional<SourceValue> value = sourceValueOf(record, typed);
    const QString items = itemsOf(record).join(inLanguage(language, "、", ", "));
    // Both texts go into one arg call, so a %2 typed by the user is shown as it is and not
    // replaced by the items.
    if (!value)
        return inLanguage(language, "“%1”不是 %2 之一", "\"%1\" is not one of %2").arg(typed, items);
    if (!passesTypeCheck(save->check, typed))
        return inLanguage(language, "“%1”不是%2", "\"%1\" is not %2").arg(typed, typeName(save->check, language));
    // The request is built as a trial too, since a value may pass the check and still not fit its
    // data word.
    if (!passesCheck(*save, *value) || !buildRequest(*save, *value))
        return inLanguage(language, "%1 超出范围（%2）", "%1 is outside its range (%2)")
            .arg(typed, rangeText(save->range, language));
    return {};
}

// None covers a missing save row, an unknown item and a failed check alike;
// ParameterFileJob::write marks such a row refused, and refusalOf gives the reason.
std::optional<CanRequest> saveRequestOf(const ParameterRecord &record, const QString &typed)
{
    const RequestRow *save = saveRowOf(record);
    const std::optional<SourceValue> value = sourceValueOf(record, typed);
    if (!save || !value || !passesCheck(*save, *value))
        return std::nullopt;
    return buildRequest(*save, *value, save->address == Address::Fixed ? QByteArrayView() : "00");
}

// Compares what would be sent, not how it is typed: 3.3 and 3.30 are the same when both give the
// same words. If either cannot be built, the texts must be equal.
bool sameValue(const ParameterRecord &record, const QString &a, const QString &b)
{
    const std::optional<CanRequest> first = saveRequestOf(record, a);
    const std::optional<CanRequest> second = saveRequestOf(record, b);
    if (!first || !second)
        return a == b;
    return first->requestId == second->requestId && first->word1 == second->word1 && first->word2 == second->word2;
}

} // namespace params

} // namespace bms
