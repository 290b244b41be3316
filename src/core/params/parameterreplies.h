#pragma once

#include "core/language.h"
#include "core/params/replycatalogue.h"
#include "core/protocol/replywords.h"

#include <QList>
#include <QString>

namespace bms {

// Replies to the parameter, record and calibration requests, decoded by the rows of
// the reply catalogue into the texts of their labels. Any catalogued reply gives its
// texts whenever it arrives, asked for or not.
namespace replies {

// What a reply writes into one label.
struct LabelText {
    const char *label = nullptr;
    // The secondary window the label lives in: the text is for it only while it is open.
    const char *window = nullptr;
    QString text;
    // Where the text follows the language, the Chinese one; otherwise empty.
    QString chineseText;
    bool raisesError = false;
    AfterStep after = AfterStep::None;

    const QString &textIn(Language language) const
    {
        return language == Language::Chinese && !chineseText.isEmpty() ? chineseText : text;
    }
};

// Every label the reply writes, in the order of the catalogue: its rows, then the
// family whose read or save it answers. Empty when the reply is none of these, or
// when no answer of a row applies (the label keeps what it shows).
QList<LabelText> labelTextsOf(const ReplyWords &reply);

} // namespace replies

} // namespace bms
