#pragma once

class Tool;
struct ReplyWords;

// The command debug group `分组框14` on the page "允许设定": any CAN request typed as
// hex digits, sent as it is. The reply whose ID is the sent ID plus one is echoed
// into `调试命令接收编辑框`, from state().lastDebugRequestId.
namespace params {

// `调试指令发送按钮`: the identifier and the two words must each be eight hex digits,
// otherwise the error signal is raised and nothing is sent or changed.
void sendDebugCommand(Tool &tool);

void wireCommandDebug(Tool &tool);

// Every readable CAN reply: the one answering the last debug command is echoed.
void showDebugCommandEcho(Tool &tool, const ReplyWords &reply);

} // namespace params
