#pragma once

#include "core/language.h"
#include "core/params/parametertable.h"
#include "core/params/replycatalogue.h"
#include "core/params/requestbuilder.h"
#include "core/params/requestcatalogue.h"
#include "core/protocol/replywords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>

namespace bms {

// What the parameter records (parametertable.h) say about reading, checking, saving
// and comparing a parameter's value.
namespace params {

std::span<const ParameterRecord> parameterRecords();
// The records of the pack's settings, in page order: what read all reads.
QList<const ParameterRecord *> packRecords();
const ParameterRecord *recordById(QStringView id);

// The rows of the request catalogue a record names; null when missing (a test makes
// sure none is).
const RequestRow *readRowOf(const ParameterRecord &record);
const RequestRow *saveRowOf(const ParameterRecord &record);

QStringList itemsOf(const ParameterRecord &record);
// The items as the English window shows them (the same as itemsOf where they do not
// follow the language).
QStringList englishItemsOf(const ParameterRecord &record);
// A choice's item by a code that does not depend on the language: what the save sends
// for it ("00", "01", ... or the item text where that is itself the code). Empty when
// `typed` is no item.
QString itemCodeOf(const ParameterRecord &record, const QString &typed);
// The item (as typed on the page) for a code, for an item text in either language, or
// none.
std::optional<QString> itemOf(const ParameterRecord &record, const QString &codeOrText);
QString captionOf(const ParameterRecord &record, Language language);

// Where the answer to a record's read comes: the reply ID, the selector byte in w1 1-2
// for a family member (empty otherwise) and the catalogue's reading of the value.
struct ReadAnswer {
    QByteArray replyId;
    QByteArray selector;
    const replies::Reading *reading = nullptr;
};
std::optional<ReadAnswer> readAnswerOf(const ParameterRecord &record);

// The request that reads the record (addressed rows go to BIC "00", as with the target
// box unticked).
std::optional<CanRequest> readRequestOf(const ParameterRecord &record);

// Whether the reply answers the record's read.
bool answersRead(const ParameterRecord &record, const ReplyWords &reply);

// The value a read answer carries, as it would be typed on the page: "3600", "403.2",
// "YES". None when the reply is not the answer or carries no value the page could
// save (a current source the BMC reports as unset).
std::optional<QString> typedValueOf(const ParameterRecord &record, const ReplyWords &reply);

// Why a typed value cannot be saved, in `language`: empty when it can.
QString refusalOf(const ParameterRecord &record, const QString &typed, Language language = Language::English);

// The save of a typed value through the same checks and encoders as the page's Save
// button; none when refused.
std::optional<CanRequest> saveRequestOf(const ParameterRecord &record, const QString &typed);

// Two typed values are the same setting when they make the same save request; a value
// that cannot be saved equals only the same text.
bool sameValue(const ParameterRecord &record, const QString &a, const QString &b);

} // namespace params

} // namespace bms
