#pragma once

#include "core/monitor/replywords.h"

class Tool;

// Replies to the parameter, record and calibration requests, decoded by the rows of
// the reply catalogue. Any catalogued reply updates its label whenever it arrives,
// asked for or not; nothing here sends, and edit and combo boxes are never touched.
void decodeParameterReply(Tool &tool, const ReplyWords &reply);

// Steps the catalogue runs after a row has written its label.

// "09A10101": the installed BIC count, which also unlocks cell reading.
void recordInstalledBicCount(Tool &tool, const ReplyWords &reply);
// The rated energy from the rated capacity and rated voltage now shown, when both are numbers.
void showRatedEnergy(Tool &tool, const ReplyWords &reply);
