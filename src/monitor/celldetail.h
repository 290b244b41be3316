#pragma once

#include "monitor/replywords.h"

class Tool;

// Frames "09A11" + k + BIC index of the BIC being watched (the dispatcher has
// already checked that they are for the selected BIC and that cell reading is on).
void decodeCellFrame(Tool &tool, const ReplyWords &reply);

// Connects the cell panel's check box and its "<" / ">" buttons.
void wireCellDetail(Tool &tool);
