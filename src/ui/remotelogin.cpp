#include "ui/remotelogin.h"

#include "core/alert.h"
#include "core/link/linkcontroller.h"
#include "core/link/passwordlines.h"
#include "ui/debugwindow.h"
#include "ui/language.h"
#include "ui/layout/controls.h"
#include "ui/linesender.h"
#include "ui/names/mainwindow.h"

namespace bms {

void RemoteLogin::sendLoginPassword()
{
    const QString password = m_controls.text(names::mainwindow::passwordEdit);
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
    const QString newPassword = c.text(names::mainwindow::newPasswordEdit);
    const QString repeated = c.text(names::mainwindow::repeatedPasswordEdit);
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
    c.setCaption(names::mainwindow::passwordStatusLabel, QStringLiteral("Wait"));
    m_sender.sendLine(passwordlines::passwordChangeLine(m_sender.bmcHex(), newPassword));
}

} // namespace bms
