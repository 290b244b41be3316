/*
 * Sends a CAN request typed by hand into three edit boxes and shows the reply that answers it. A
 * click reads and checks all three fields, passes them to the line sender and keeps the request's
 * identifier in the shared tool state. showEcho later measures each reply it is given against that
 * identifier, so only a match for the latest request reaches the receive box.
 */
#include "ui/commanddebug.h"

#include "core/alert.h"
#include "core/monitor/replywords.h"
#include "core/params/inputchecks.h"
#include "core/protocol/gatewaylines.h"
#include "ui/layout/controls.h"
#include "ui/linesender.h"
#include "ui/toolstate.h"

#include <QAbstractButton>

#include <array>

namespace bms {

namespace {

// Identifier, word1, word2: tested in this order.
constexpr std::array<const char *, 3> commandBoxes = {"CANID编辑框", "前4字节编辑框", "后4字节编辑框"};
constexpr int wordDigits = 8;

// The length must be exact: "12AB" is refused, not padded to "000012AB".
bool isHexWord(const QString &text)
{
    return text.size() == wordDigits && params::isHexText(text);
}

} // namespace

CommandDebug::CommandDebug(Controls &controls, Alert &alert, LineSender &sender, ToolState &state)
    : m_controls(controls), m_alert(alert), m_sender(sender), m_state(state)
{
    auto *button = qobject_cast<QAbstractButton *>(controls.widget(QStringLiteral("调试指令发送按钮")));
    if (!button) {
        qWarning("the command debug send button is missing");
        return;
    }
    connect(button, &QAbstractButton::clicked, this, &CommandDebug::sendDebugCommand);
}

void CommandDebug::sendDebugCommand()
{
    // Every field is checked before anything is sent, so one bad box raises the alert and leaves
    // the previous request's identifier in force.
    std::array<QByteArray, 3> fields;
    for (std::size_t i = 0; i < commandBoxes.size(); ++i) {
        const QString text = m_controls.text(QString::fromUtf8(commandBoxes[i]));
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
    // A reply carries the request's identifier plus one: after a request 18000010, only 18000011
    // is shown.
    if (static_cast<qint64>(gateway::parseHex(reply.replyId)) != m_state.lastDebugRequestId + 1)
        return;
    m_controls.setText(QStringLiteral("调试命令接收编辑框"),
                       QString::fromLatin1(reply.replyId + ',' + reply.word1 + ',' + reply.word2 + ','));
}

} // namespace bms
