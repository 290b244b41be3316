#include "params/parameterreplies.h"

#include "app/tool.h"

namespace {

// "09A10101": the installed BIC count, which also unlocks cell reading.
void decodeInstalledBicCount(Tool &tool, const ReplyWords &reply)
{
    ToolState &s = tool.state();
    s.installedBicCount = static_cast<int>(reply.w1(1, 2));
    s.bicCountKnown = true;
    const QString count = QString::number(s.installedBicCount);
    tool.controls().setCaption(QStringLiteral("参数标定界面安装BIC数量显示标签"), count);
    tool.controls().setCaption(QStringLiteral("监视界面的安装BIC数量显示标签"), count);
    tool.controls().setEnabled(QStringLiteral("读取单体信息选择框"), true);
}

} // namespace

void decodeParameterReply(Tool &tool, const ReplyWords &reply)
{
    if (reply.replyId == "09A10101")
        decodeInstalledBicCount(tool, reply);
}
