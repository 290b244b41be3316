#include "params/parameterreplies.h"

#include "app/tool.h"

void decodeParameterReply(Tool &, const ReplyWords &)
{
}
