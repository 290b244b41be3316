#pragma once

#include "core/link/linkcontroller.h"
#include "core/link/recording.h"
#include "ui/linknote.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace bms {

class Alert;
class BicNavigation;
class Controls;
class DebugLog;
class RunInfoModel;
struct ToolState;

// The items of `网络模式选择框`.
inline constexpr int remoteNetworkItem = 0;
inline constexpr int directNetworkItem = 1;

// What the connection column takes from the tool's config.
struct ConnectionSettings {
    // The device behind the serial item ("COM1" is item 0).
    std::function<QString(int item)> serialDevice;
    // The one blocking call of the tool, the relay connect, waits at most this long.
    int connectTimeoutMs = 0;
};

// The connection column bound to the link controller: Start/Stop opens the link with
// the column's settings and shows its state (caption, lamps, settings locked, poll
// timer); received lines are counted on the RX label and handed on.
class ConnectionColumn : public QObject
{
    Q_OBJECT
public:
    struct Parts {
        Controls &controls;
        ToolState &state;
        Alert &alert;
        DebugLog &log;
        BicNavigation &bics;
        RunInfoModel &runInfo;
    };

    ConnectionColumn(const Parts &parts, ConnectionSettings settings, QWidget *owner);

    // Start/Stop: resets the link state, then opens the link if it was closed, else closes it.
    void toggleLink();
    bool isLinkOpen() const { return m_controller.isOpen(); }
    LinkController &controller() { return m_controller; }

    // The connection column's settings controls, enabled while the link is closed.
    void setLinkSettingsEnabled(bool enabled);

    // From now on Start plays `recording` in place of the link (speed 0: without
    // waiting); nothing goes anywhere.
    void useReplay(const recording::Recording &recording, double speed);
    bool usesReplay() const { return m_replay.has_value(); }
    // The link settings as a recording's header names them; never the password.
    recording::Header linkSettings() const;
    LinkNote &note() { return m_note; }

    void zeroTxCount();
    void zeroRxCount();

Q_SIGNALS:
    // Every Start/Stop, before the link opens or closes: the run display and the BIC
    // navigation start afresh.
    void linkReset();
    // The far side ended the link: the BIC navigation starts afresh; the values stay.
    void linkLost();
    // The link opened by Start.
    void opened();
    void lineReceived(const QByteArray &line);
    // A refusal that shows as a message box.
    void errorMessage(const QString &text);

private:
    void resetLinkState();
    bool openSerialTransport();
    bool openNetworkTransport();
    bool openReplayTransport();
    void onReplayEnded(const QString &problem);
    void setStartStopCaption(bool open);

    void onClosed(LinkController::CloseReason reason);
    // The far side ended the link (the relay closed, the adapter went away): the link
    // closes as by Stop, but its flags and run display stay, and the error shows.
    void endLostLink(const QString &message);
    void onLineReceived(const QByteArray &line);
    void onLineDropped();

    Controls &m_controls;
    ToolState &m_state;
    Alert &m_alert;
    DebugLog &m_log;
    BicNavigation &m_bics;
    RunInfoModel &m_runInfo;
    ConnectionSettings m_settings;
    // The transports are the main window's components "端口" and "远程网络".
    LinkController m_controller;
    LinkNote m_note{m_controls};
    struct Replay {
        recording::Recording recording;
        double speed = 1;
    };
    std::optional<Replay> m_replay;
};

} // namespace bms
