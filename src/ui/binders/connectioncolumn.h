#pragma once

#include "core/link/linksession.h"
#include "ui/binders/linknote.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace bms {

class Alert;
class Controls;
class DebugLog;
struct ToolState;

// The items of `网络模式选择框`.
inline constexpr int remoteNetworkItem = 0;
inline constexpr int directNetworkItem = 1;

// What the connection column takes from the tool's config.
struct ConnectionSettings {
    // The device behind the serial item ("COM1" is item 0).
    std::function<QString(int item)> serialDevice;
};

// The connection column bound to the link session: its settings controls become the
// session's LinkSettings (kept up to date while the link is closed, taken at Start),
// and the session's state becomes the Start/Stop caption, the lamps, the locked
// settings, the RX count and the link note.
class ConnectionColumn : public QObject
{
    Q_OBJECT
public:
    struct Parts {
        Controls &controls;
        ToolState &state;
        Alert &alert;
        DebugLog &log;
        LinkSession &session;
    };

    ConnectionColumn(const Parts &parts, ConnectionSettings settings, QWidget *owner);

    // Start/Stop: opens the link with the column's settings if it was closed, else
    // closes it.
    void toggleLink();
    bool isLinkOpen() const { return m_session.isOpen(); }
    LinkSession &session() { return m_session; }
    LinkController &controller() { return m_session.controller(); }

    // The connection column's settings controls, enabled while the link is closed.
    void setLinkSettingsEnabled(bool enabled);
    // The settings as the controls show them now.
    LinkSettings linkSettings() const;
    // Hands the controls' settings to the session (done whenever one changes while
    // the link is closed).
    void takeSettings();
    // Wires the settings controls so that a change reaches the session; once the
    // window's controls are registered.
    void watchSettings();

    LinkNote &note() { return m_note; }
    // The values shown are no longer live (the link closed, or nothing came for a
    // while): the note says when they were read, if anything was.
    void showValuesNotLive();

    void zeroTxCount();
    void zeroRxCount();

Q_SIGNALS:
    // Every Start/Stop, before the link opens or closes: the run display and the BIC
    // navigation start afresh.
    void linkReset();
    // The far side ended the link: the BIC navigation starts afresh; the values stay.
    void linkLost();
    // The link opened by Start (not a recording).
    void opened();
    // A refusal that shows as a message box.
    void errorMessage(const QString &text);

private:
    void setStartStopCaption(bool open);
    void showReset();
    void showOpened();
    void showStartFailure(LinkSession::StartFailure failure, const QString &detail);
    void showLost(LinkController::CloseReason reason);
    void logLoss(LinkController::CloseReason reason);
    void onReplayEnded(const QString &problem);
    void onLineDropped();

    Controls &m_controls;
    ToolState &m_state;
    Alert &m_alert;
    DebugLog &m_log;
    LinkSession &m_session;
    ConnectionSettings m_settings;
    LinkNote m_note{m_controls};
};

} // namespace bms
