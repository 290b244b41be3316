/*
 * Sends the login password and the password change. Both first put the text to
 * passwordlines::problemOf; a problem is logged and the alert raised, and no password line goes
 * out.
 */
#include "link/remotelogin.h"

#include "app/tool.h"
#include "core/link/passwordlines.h"
#include "link/link.h"

void sendLoginPassword(Tool &tool)
{
    const QString password = tool.controls().text(QStringLiteral("远程密码编辑框"));
    const QString problem = passwordlines::problemOf(password);
    if (!problem.isEmpty()) {
        tool.logReceived(problem);
        tool.alert().raise();
        return;
    }
    tool.sendLine(passwordlines::loginLine(tool.bmcHex(), password));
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
    // Only matching entries are checked further, so a mismatch logs the general message alone,
    // while an unusable password logs its own problem before it.
    if (valid) {
        const QString problem = passwordlines::problemOf(newPassword);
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
    // "Wait" stands until the reply dispatcher gets the type "F" answer and writes "Error" or
    // "Done".
    c.setCaption(QStringLiteral("修改密码状态标签"), QStringLiteral("Wait"));
    tool.sendLine(passwordlines::passwordChangeLine(tool.bmcHex(), newPassword));
}
