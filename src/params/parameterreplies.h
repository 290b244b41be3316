#pragma once

#include "core/monitor/replywords.h"

class Tool;

// Replies to the parameter, record and calibration requests shown in their labels:
// edit and combo boxes are never touched, and nothing here sends.
void decodeParameterReply(Tool &tool, const ReplyWords &reply);

// Steps that follow a label written by the catalogue.

// "09A10101": the installed BIC count, which also unlocks cell reading.
void recordInstalledBicCount(Tool &tool, const ReplyWords &reply);
// The rated energy from the rated capacity and rated voltage now shown, when both are numbers.
void showRatedEnergy(Tool &tool);
