#include "link/remotelogin.h"

#include "app/tool.h"
#include "link/gatewaylines.h"
#include "link/link.h"

namespace {

const QString tooLong = QStringLiteral("The password is too long");

} // namespace

void sendLoginPassword(Tool &tool)
{
    const QString password = tool.controls().text(QStringLiteral("远程密码编辑框"));
    bool encodable = true;
    const QByteArray bytes = gateway::gbkBytes(password, &encodable);
    if (bytes.size() > gateway::passwordByteLimit) {
        tool.logReceived(tooLong);
        tool.raiseError();
        return;
    }
    tool.sendLine("T," + tool.bmcHex() + ",C," + gateway::encodePassword(password) + "\r\n");
}

void requestPasswordChange(Tool &tool)
{
    Controls &c = tool.controls();
    if (!tool.link().isLinkOpen()) {
        tool.logReceived(QStringLiteral("BMS not connected!\r\n"));
        tool.raiseError();
        return;
    }
    const QString newPassword = c.text(QStringLiteral("新密码编辑框"));
    const QString repeated = c.text(QStringLiteral("重复输入密码编辑框"));
    bool valid = newPassword == repeated;
    if (valid && gateway::gbkBytes(newPassword).size() > gateway::passwordByteLimit) {
        tool.logReceived(tooLong);
        valid = false;
    }
    if (!valid) {
        tool.raiseError();
        tool.logReceived(tool.byLanguage("Please input correctly!\r\n", "请正确输入！\r\n"));
        return;
    }
    c.setCaption(QStringLiteral("修改密码状态标签"), QStringLiteral("Wait"));
    tool.sendLine("T," + tool.bmcHex() + ",E," + gateway::encodePassword(newPassword) + "\r\n");
}
