#pragma once

#include <QString>

class QWidget;

namespace bms {

class Alert;
class Controls;
class DebugLog;
class LineSender;
class LinkController;

// The relay's password exchange: the answer to its "B" request with the password box,
// and the password change of the "远程密码" page. An empty new password is sent only
// after the user confirms it, since it leaves the relay open to anyone.
class RemoteLogin
{
public:
    RemoteLogin(Controls &controls, Alert &alert, DebugLog &log, LineSender &sender, const LinkController &link,
                QWidget *dialogParent)
        : m_controls(controls), m_alert(alert), m_log(log), m_sender(sender), m_link(link), m_dialogParent(dialogParent)
    {
    }

    void sendLoginPassword();
    void requestPasswordChange();

private:
    bool refuseWhenNotConnected();
    void sendPasswordChange(const QString &newPassword);

    Controls &m_controls;
    Alert &m_alert;
    DebugLog &m_log;
    LineSender &m_sender;
    const LinkController &m_link;
    QWidget *m_dialogParent;
};

} // namespace bms
