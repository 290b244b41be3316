#pragma once

namespace bms {

class Controls;

// "5 秒无应答" / "No reply for 5 s" in the bottom strip of the main window while the
// link is open and no line has come for that long; nothing at 0.
void showNoReplyNotice(Controls &controls, int silentSeconds);

} // namespace bms
