#include "ui/binders/commanddebug.h"

#include "core/alert.h"
#include "core/params/inputchecks.h"
#include "core/protocol/gatewaylines.h"
#include "core/protocol/replywords.h"
#include "ui/binders/linesender.h"
#include "ui/binders/toolstate.h"
#include "ui/controls/controls.h"
#include "ui/names/mainwindow.h"

#include <array>

namespace bms {

namespace {

namespace mw = names::mainwindow;

// Identifier, word1, word2: tested in this order.
const std::array<const QString *, 3> commandBoxes = {&mw::canIdEdit, &mw::firstWordEdit, &mw::secondWordEdit};
constexpr int wordDigits = 8;

bool isHexWord(const QString &text)
{
    return text.size() == wordDigits && params::isHexText(text);
}

} // namespace

CommandDebug::CommandDebug(Controls &controls, Alert &alert, LineSender &sender, ToolState &state)
    : m_controls(controls), m_alert(alert), m_sender(sender), m_state(state)
{
    if (!controls.exists(mw::debugSendButton)) {
        qWarning("the command debug send button is missing");
        return;
    }
    controls.whenClicked(mw::debugSendButton, this, [this] { sendDebugCommand(); });
}

void CommandDebug::sendDebugCommand()
{
    std::array<QByteArray, 3> fields;
    for (std::size_t i = 0; i < commandBoxes.size(); ++i) {
        const QString text = m_controls.text(*commandBoxes[i]);
        if (!isHexWord(text)) {
            m_alert.raise();
            return;
        }
        fields[i] = text.toLatin1().toUpper();
    }
    m_sender.sendCanRequest(fields[0], fields[1], fields[2]);
    m_state.lastDebugRequestId = static_cast<qint64>(gateway::parseHex(fields[0]));
}

void CommandDebug::showEcho(const ReplyWords &reply)
{
    if (static_cast<qint64>(gateway::parseHex(reply.replyId)) != m_state.lastDebugRequestId + 1)
        return;
    m_controls.setText(mw::debugAnswerEdit,
                       QString::fromLatin1(reply.replyId.toByteArray() + ',' + reply.word1.toByteArray() + ','
                                           + reply.word2.toByteArray() + ','));
}

} // namespace bms
