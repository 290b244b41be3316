#pragma once

#include "core/params/requestcatalogue.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

namespace bms {

// A request row and what its sources show at the click, made into the three texts
// of a CAN request, or refused: the checks, the formulas and the encoders, as pure
// functions. Whoever reads the sources (the pages, a parameter file) builds with these.
namespace params {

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

// The three texts of a CAN request: request ID, word1 and word2.
struct CanRequest {
    QByteArray requestId;
    QByteArray word1;
    QByteArray word2;
};

// Every source passes the row's check, and its value lies in the row's range.
bool passesCheck(const RequestRow &row, const SourceValue &value);

// A computed row's value from its sources; none when they give no usable value.
std::optional<float> formulaValue(const RequestRow &row, const SourceValue &value);

// The request of a row: its ID (with `bicDigits`, two hex digits, appended for a row
// addressed to a BIC) and its two words from the source. None when a value has no
// encoding the controller could take (an infinite single, an item that does not
// exist, a value too wide for its digits): such a value is refused like a failed check.
std::optional<CanRequest> buildRequest(const RequestRow &row, const SourceValue &value, QByteArrayView bicDigits = {});

// What a click on a row's button finds in the window: its sources, the confirmation
// box of a guarded row, and the BIC the addressed rows go to.
struct RequestInputs {
    SourceValue source;
    QString confirmation;         // the confirmation box's text
    bool bicTargetTicked = false; // "指定BIC地址" ticked
    QString bicTarget;            // the target address box
    QString calibratedBic;        // the BIC that last sent its cell details, as shown
};

// What the click comes to: the request to send, or a refusal; a guarded row that
// sends empties its confirmation box, and one whose refusal is reported says so.
struct RequestDecision {
    std::optional<CanRequest> request;
    bool clearsConfirmation = false;
    bool reportsRefusal = false;
};

// The action of a row as a pure function of what its button found: the checks, the
// formula, the confirmation code and the BIC address, then the request. The window
// only gathers the inputs, writes "Wait" and sends.
RequestDecision decideRequest(const RequestRow &row, const RequestInputs &inputs);

// A BIC number as the two hex digits of an address; none beyond what a byte holds.
std::optional<QByteArray> byteHex(qint64 value);
// A single as eight hex digits; none when it is infinite or not a number.
std::optional<QByteArray> finiteSingleHex(float x);

} // namespace params

} // namespace bms
