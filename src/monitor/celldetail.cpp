#include "monitor/celldetail.h"

#include "app/tool.h"

void decodeCellFrame(Tool &tool, const ReplyWords &reply)
{
    const char k = reply.replyId.size() >= 6 ? reply.replyId[5] : '0';
    ToolState &s = tool.state();
    if (k == '1')
        s.bicInfoReceived = true;
    else if (k >= '2' && k <= '7')
        s.cellGroupReceived[k - '2'] = true;
}

void wireCellDetail(Tool &)
{
}
