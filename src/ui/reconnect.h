#pragma once

#include "core/link/reconnectschedule.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

class QWidget;

namespace bms {

class ConnectionColumn;
class Controls;

// "自动重连" / "Reconnect": a link that the far side ended (the relay closed, the
// adapter went away) is tried again on the schedule, each try by the very Start the
// button runs (so the hello, the login and the BIC count question follow), and on the
// serial transport at once when the device comes back. Stop, Start by hand or
// unticking ends the waiting; a link ended by Stop, a wrong password or a password
// change is not tried again, since those run Start/Stop themselves.
class Reconnect : public QObject
{
    Q_OBJECT
public:
    struct Setup {
        // Whether the device of the selected serial item is there now.
        std::function<bool()> serialDeviceThere;
        // The check box's state, kept for the next start.
        std::function<void(bool ticked)> keep;
    };

    // How often the waiting looks at the schedule and the device.
    static constexpr int watchIntervalMs = 200;

    Reconnect(Controls &controls, ConnectionColumn &link, Setup setup, QWidget *owner);

    bool isWaiting() const { return m_schedule.isWaiting(); }
    const ReconnectSchedule &schedule() const { return m_schedule; }

private:
    void onLinkLost();
    void watch();
    void tryAgain();
    void endWaiting();

    Controls &m_controls;
    ConnectionColumn &m_link;
    Setup m_setup;
    QElapsedTimer m_clock;
    ReconnectSchedule m_schedule{[this] { return m_clock.elapsed(); }};
    QTimer m_watch;
    bool m_trying = false;
    bool m_deviceWasThere = true;
};

} // namespace bms
