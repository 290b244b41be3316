#pragma once

#include "monitor/replywords.h"

class Tool;

// Replies to the parameter, record and calibration requests.
void decodeParameterReply(Tool &tool, const ReplyWords &reply);
