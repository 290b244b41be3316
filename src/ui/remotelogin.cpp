#include "ui/remotelogin.h"

#include "core/alert.h"
#include "core/link/linkcontroller.h"
#include "core/link/passwordlines.h"
#include "ui/debugwindow.h"
#include "ui/language.h"
#include "ui/layout/controls.h"
#include "ui/linesender.h"

namespace bms {

void RemoteLogin::sendLoginPassword()
{
    const QString password = m_controls.text(QStringLiteral("远程密码编辑框"));
    const QString problem = passwordlines::problemOf(password);
    if (!problem.isEmpty()) {
        m_log.logReceived(problem);
        m_alert.raise();
        return;
    }
    m_sender.sendLine(passwordlines::loginLine(m_sender.bmcHex(), password));
}

void RemoteLogin::requestPasswordChange()
{
    Controls &c = m_controls;
    if (!m_link.isOpen()) {
        m_log.logReceived(QStringLiteral("BMS not connected!\r\n"));
        m_alert.raise();
        return;
    }
    const QString newPassword = c.text(QStringLiteral("新密码编辑框"));
    const QString repeated = c.text(QStringLiteral("重复输入密码编辑框"));
    bool valid = newPassword == repeated;
    if (valid) {
        const QString problem = passwordlines::problemOf(newPassword);
        if (!problem.isEmpty()) {
            m_log.logReceived(problem);
            valid = false;
        }
    }
    if (!valid) {
        m_alert.raise();
        m_log.logReceived(byLanguage(c, "Please input correctly!\r\n", "请正确输入！\r\n"));
        return;
    }
    c.setCaption(QStringLiteral("修改密码状态标签"), QStringLiteral("Wait"));
    m_sender.sendLine(passwordlines::passwordChangeLine(m_sender.bmcHex(), newPassword));
}

} // namespace bms
