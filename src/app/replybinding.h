#pragma once

namespace bms {

class ReplyDispatcher;
class Tool;

// What the windows and the link do with what the dispatcher reports: the BMC number
// box, the relay's hello, login and password-change results, the command-debug echo,
// parameter replies and the run-information lamp; and which cell frames it lets through.
void bindReplyDispatcher(Tool &tool, ReplyDispatcher &dispatcher);

} // namespace bms
