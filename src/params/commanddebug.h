#pragma once

class Tool;

// The command debug group `分组框14` on the page "允许设定": any CAN request typed as
// hex digits, sent as it is. The dispatcher echoes the reply whose ID is the sent ID
// plus one into `调试命令接收编辑框`, from state().lastDebugRequestId.
namespace params {

// `调试指令发送按钮`: the identifier and the two words must each be eight hex digits,
// otherwise the error signal is raised and nothing is sent or changed.
void sendDebugCommand(Tool &tool);

void wireCommandDebug(Tool &tool);

} // namespace params
