#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace bms {

class Controls;
class LinkSession;

// "自动重连" / "Reconnect": while it is ticked the link session tries a link that the
// far side ended (the relay closed, the adapter went away) again on its schedule,
// each try by the very Start the button runs, and on the serial transport at once
// when the device comes back. Stop, Start by hand or unticking ends the waiting; a
// link ended by Stop, a wrong password or a password change is not tried again.
class Reconnect : public QObject
{
    Q_OBJECT
public:
    struct Setup {
        // Whether this serial device is there now.
        std::function<bool(const QString &device)> serialDeviceThere;
        // The check box's state, kept for the next start.
        std::function<void(bool ticked)> keep;
    };

    Reconnect(Controls &controls, LinkSession &session, Setup setup, QWidget *owner);

    bool isWaiting() const;

private:
    Controls &m_controls;
    LinkSession &m_session;
    Setup m_setup;
};

} // namespace bms
