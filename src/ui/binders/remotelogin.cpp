/*
 * Shows how the session's login and password change turned out, by log, alert and status label,
 * and carries out the user's request for a change. requestPasswordChange() checks the link, then
 * the two entries, then asks about an empty password; only after that does sendPasswordChange()
 * hand the text to the session. The label then stays at "Wait" until the session reports the
 * change as done or refused.
 */
#include "ui/binders/remotelogin.h"

#include "core/alert.h"
#include "core/link/linksession.h"
#include "core/link/passwordlines.h"
#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"
#include "ui/windows/debugwindow.h"
#include "ui/windows/question.h"

namespace bms {

RemoteLogin::RemoteLogin(Controls &controls, Alert &alert, DebugLog &log, LinkSession &session, QWidget *dialogParent)
    : m_controls(controls), m_alert(alert), m_log(log), m_session(session), m_dialogParent(dialogParent)
{
    namespace mw = names::mainwindow;
    // Login problems leave the status label alone, since it speaks for the password change only.
    connect(&m_session, &LinkSession::loginNotSent, this, [this](LinkSession::LoginProblem, const QString &problem) {
        m_log.logReceived(problem);
        m_alert.raise();
    });
    connect(&m_session, &LinkSession::loginRefused, this, [this] {
        m_alert.raise();
        m_log.logReceived(QStringLiteral("Password error!"));
    });
    connect(&m_session, &LinkSession::passwordChangeRefused, this, [this] {
        m_alert.raise();
        m_log.logReceived(QStringLiteral("Failed to change the password!"));
        m_controls.setCaption(mw::passwordStatusLabel, QStringLiteral("Error"));
    });
    connect(&m_session, &LinkSession::passwordChanged, this,
            [this] { m_controls.setCaption(mw::passwordStatusLabel, QStringLiteral("Done")); });
}

// True means the caller must give up; the log line and the alert have been seen to by then.
bool RemoteLogin::refuseWhenNotConnected()
{
    if (m_session.isOpen())
        return false;
    m_log.logReceived(QStringLiteral("BMS not connected!\r\n"));
    m_alert.raise();
    return true;
}

void RemoteLogin::requestPasswordChange()
{
    Controls &c = m_controls;
    if (refuseWhenNotConnected())
        return;
    const QString newPassword = c.text(names::mainwindow::newPasswordEdit);
    const QString repeated = c.text(names::mainwindow::repeatedPasswordEdit);
    bool valid = newPassword == repeated;
    if (valid) {
        // Asked only once both entries agree. Its own text is logged ahead of the general message
        // below, while a mismatch gets the general message alone.
        const QString problem = passwordlines::problemOf(newPassword);
        if (!problem.isEmpty()) {
            m_log.logReceived(problem);
            valid = false;
        }
    }
    if (!valid) {
        m_alert.raise();
        m_log.logReceived(inSelectedLanguage(c, "请正确输入！\r\n", "Please input correctly!\r\n"));
        return;
    }
    if (!newPassword.isEmpty()) {
        sendPasswordChange(newPassword);
        return;
    }
    askYesNo(m_dialogParent, names::mainwindow::emptyPasswordQuestion, inSelectedLanguage(c, "确认", "Confirm"),
             inSelectedLanguage(c, "新密码为空：修改后任何人无需密码即可登录中继服务器。仍要修改吗？",
                                "The new password is empty: anyone will then be able to log in to the relay server "
                                "without a password. Change it anyway?"),
             [this] {
                 // The link may have ended while the question was open.
                 if (!refuseWhenNotConnected())
                     sendPasswordChange(QString());
             });
}

void RemoteLogin::sendPasswordChange(const QString &newPassword)
{
    // Written before the sending, so that a result arriving during the call is not covered by
    // "Wait".
    m_controls.setCaption(names::mainwindow::passwordStatusLabel, QStringLiteral("Wait"));
    m_session.sendPasswordChange(newPassword);
}

} // namespace bms
