/*
 * Takes a CAN request typed as three hex fields from the form to the bus and picks out its answer.
 * A click reads and checks the boxes, sends the fields and stores the sent identifier in the
 * tool's state. Each reply passed in later is compared with that stored number, so a new send
 * changes which reply is echoed.
 */
#include "params/commanddebug.h"

#include "app/tool.h"
#include "core/protocol/gatewaylines.h"
#include "core/monitor/replywords.h"
#include "core/params/inputchecks.h"

#include <QAbstractButton>

#include <array>

namespace params {

namespace {

// Identifier, word1, word2: tested in this order.
constexpr std::array<const char *, 3> commandBoxes = {"CANID编辑框", "前4字节编辑框", "后4字节编辑框"};
constexpr int wordDigits = 8;

bool isHexWord(const QString &text)
{
    // The length is tested as well as the digits: "1A" is refused, not padded with zeros.
    return text.size() == wordDigits && isHexText(text);
}

} // namespace

void sendDebugCommand(Tool &tool)
{
    std::array<QByteArray, 3> fields;
    for (std::size_t i = 0; i < commandBoxes.size(); ++i) {
        const QString text = tool.controls().text(QString::fromUtf8(commandBoxes[i]));
        if (!isHexWord(text)) {
            tool.alert().raise();
            return;
        }
        // Sending waits until the loop has filled all three fields, so a bad last box still stops
        // the whole request.
        fields[i] = text.toLatin1().toUpper();
    }
    tool.sendCanRequest(fields[0], fields[1], fields[2]);
    tool.state().lastDebugRequestId = static_cast<qint64>(gateway::parseHex(fields[0]));
}

void wireCommandDebug(Tool &tool)
{
    auto *button = qobject_cast<QAbstractButton *>(tool.controls().widget(QStringLiteral("调试指令发送按钮")));
    if (!button) {
        qWarning("the command debug send button is missing");
        return;
    }
    // With the tool as context object, the connection ends when the tool is destroyed, so the
    // captured reference is not used after that.
    QObject::connect(button, &QAbstractButton::clicked, &tool, [&tool] { sendDebugCommand(tool); });
}

void showDebugCommandEcho(Tool &tool, const ReplyWords &reply)
{
    // Compared as numbers: after sending 09A10100, only a reply with ID 09A10101 passes.
    if (static_cast<qint64>(gateway::parseHex(reply.replyId)) != tool.state().lastDebugRequestId + 1)
        return;
    tool.controls().setText(QStringLiteral("调试命令接收编辑框"),
                            QString::fromLatin1(reply.replyId + ',' + reply.word1 + ',' + reply.word2 + ','));
}

} // namespace params
