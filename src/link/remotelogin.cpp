#include "link/remotelogin.h"

#include "app/tool.h"
#include "core/protocol/gatewaylines.h"
#include "link/link.h"

namespace {

const QString tooLong = QStringLiteral("The password is too long");
// A character GBK cannot hold would go out as a substitute byte: the relay would
// get a different password from the one the user typed.
const QString notSendable = QStringLiteral("The password contains characters that cannot be sent");

// The reason the password cannot go into the three password words, or an empty
// text when it can.
QString passwordProblem(const QString &password)
{
    bool encodable = true;
    const QByteArray bytes = gateway::gbkBytes(password, &encodable);
    if (!encodable)
        return notSendable;
    if (bytes.size() > gateway::passwordByteLimit)
        return tooLong;
    return {};
}

QByteArray passwordLine(Tool &tool, const char *type, const QString &password)
{
    return "T," + tool.bmcHex() + "," + type + "," + gateway::encodePassword(password) + "\r\n";
}

} // namespace

void sendLoginPassword(Tool &tool)
{
    const QString password = tool.controls().text(QStringLiteral("远程密码编辑框"));
    const QString problem = passwordProblem(password);
    if (!problem.isEmpty()) {
        tool.logReceived(problem);
        tool.alert().raise();
        return;
    }
    tool.sendLine(passwordLine(tool, "C", password));
}

void requestPasswordChange(Tool &tool)
{
    Controls &c = tool.controls();
    if (!tool.link().isLinkOpen()) {
        tool.logReceived(QStringLiteral("BMS not connected!\r\n"));
        tool.alert().raise();
        return;
    }
    const QString newPassword = c.text(QStringLiteral("新密码编辑框"));
    const QString repeated = c.text(QStringLiteral("重复输入密码编辑框"));
    bool valid = newPassword == repeated;
    if (valid) {
        const QString problem = passwordProblem(newPassword);
        if (!problem.isEmpty()) {
            tool.logReceived(problem);
            valid = false;
        }
    }
    if (!valid) {
        tool.alert().raise();
        tool.logReceived(tool.byLanguage("Please input correctly!\r\n", "请正确输入！\r\n"));
        return;
    }
    c.setCaption(QStringLiteral("修改密码状态标签"), QStringLiteral("Wait"));
    tool.sendLine(passwordLine(tool, "E", newPassword));
}
