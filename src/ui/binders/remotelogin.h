#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace bms {

class Alert;
class Controls;
class DebugLog;
class LinkSession;

// The relay's password exchange as the window shows it: what became of the login the
// session sent, and the password change of the "远程密码" page. An empty new password
// is sent only after the user confirms it, since it leaves the relay open to anyone.
class RemoteLogin : public QObject
{
    Q_OBJECT
public:
    RemoteLogin(Controls &controls, Alert &alert, DebugLog &log, LinkSession &session, QWidget *dialogParent);

    void requestPasswordChange();

private:
    bool refuseWhenNotConnected();
    void sendPasswordChange(const QString &newPassword);

    Controls &m_controls;
    Alert &m_alert;
    DebugLog &m_log;
    LinkSession &m_session;
    QWidget *m_dialogParent;
};

} // namespace bms
