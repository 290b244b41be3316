#pragma once

namespace bms {

class Alert;
class Controls;
class DebugLog;
class LineSender;
class LinkController;

// The relay's password exchange: the answer to its "B" request with the password box,
// and the password change of the "远程密码" page.
class RemoteLogin
{
public:
    RemoteLogin(Controls &controls, Alert &alert, DebugLog &log, LineSender &sender, const LinkController &link)
        : m_controls(controls), m_alert(alert), m_log(log), m_sender(sender), m_link(link)
    {
    }

    void sendLoginPassword();
    void requestPasswordChange();

private:
    Controls &m_controls;
    Alert &m_alert;
    DebugLog &m_log;
    LineSender &m_sender;
    const LinkController &m_link;
};

} // namespace bms
