#pragma once

#include <QObject>

namespace bms {

class Alert;
class Controls;
class LineSender;
struct ReplyWords;
struct ToolState;

// The command debug group `分组框14` on the page "允许设定": any CAN request typed as
// hex digits, sent as it is. The reply whose ID is the sent ID plus one is echoed
// into `调试命令接收编辑框`.
class CommandDebug : public QObject
{
    Q_OBJECT
public:
    CommandDebug(Controls &controls, Alert &alert, LineSender &sender, ToolState &state);

    // `调试指令发送按钮`: the identifier and the two words must each be eight hex
    // digits, otherwise the alert is raised and nothing is sent or changed.
    void sendDebugCommand();

    // Every readable CAN reply: the one answering the last debug command is echoed.
    void showEcho(const ReplyWords &reply);

private:
    Controls &m_controls;
    Alert &m_alert;
    LineSender &m_sender;
    ToolState &m_state; // the last raw request, whose reply is that ID plus one
};

} // namespace bms
