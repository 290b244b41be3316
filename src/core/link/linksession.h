#pragma once

#include "core/link/linkcontroller.h"
#include "core/link/linksettings.h"
#include "core/link/reconnectschedule.h"
#include "core/link/recorder.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace bms {

class BicNavigation;
class ReplyDispatcher;

// The relay's side of a link, cleared by every Start/Stop: whether the hello still
// waits for its "S2", and whether the relay confirmed the login.
struct RelaySession {
    bool helloPending = false;
    bool loginConfirmed = false;
};

// One link to the gateway from Start to Stop, the same for the window and bms-cli:
// it takes one LinkSettings value at Start, opens the transport, answers the relay's
// hello and password request, runs the poll schedule on its timer, hands every
// received line to the reply dispatcher, feeds the recorder, and tries a lost link
// again on the reconnect schedule. What it refuses or loses it reports as a kind;
// each face words it in its own language.
class LinkSession : public QObject
{
    Q_OBJECT
public:
    enum class StartFailure {
        BmcNumber,   // not a BMC number the relay takes
        ServerPort,  // not a port 1..65535
        SerialOpen,  // the device could not be opened (detail: why)
        Unreachable, // the connect was refused, found no host or timed out
    };
    Q_ENUM(StartFailure)
    enum class LoginProblem {
        NoPassword, // the relay asks for a password and none was given
        Unsendable, // the password does not fit the three password words (detail: why)
    };
    Q_ENUM(LoginProblem)

    // `pollTimer` is the timer the schedule runs on (the window names its own); the
    // session makes one when none is given.
    LinkSession(ReplyDispatcher &dispatcher, BicNavigation &bics, QObject *parent = nullptr,
                QTimer *pollTimer = nullptr);
    ~LinkSession() override;

    // The settings lines go out with while the link is closed, and the next Start or
    // reconnect try opens. Ignored while the link is open: it keeps those it opened with.
    void setSettings(const LinkSettings &settings);
    const LinkSettings &settings() const { return m_settings; }

    // Resets the link state, then opens the link with `settings` (or the recording
    // given to useReplay); false with startFailed() when it could not open.
    bool start(const LinkSettings &settings);
    // Resets the link state and closes the link; stopped() follows when it was open.
    void stop();
    bool isOpen() const { return m_link.isOpen(); }
    // The relay connect, the one blocking call, waits at most this long.
    void setConnectTimeoutMs(int ms) { m_connectTimeoutMs = ms; }
    // The transport of the open link (a recording's is the one it recorded).
    LinkSettings::Transport openTransport() const { return m_openTransport; }

    // From now on Start plays `recording` in place of the link (speed 0: without
    // waiting); what is sent goes nowhere.
    void useReplay(const recording::Recording &recording, double speed);
    bool usesReplay() const { return m_replay.has_value(); }
    const recording::Recording *replay() const { return m_replay ? &m_replay->recording : nullptr; }

    // A line out as the settings say: unchanged on the serial transport and the direct
    // network, "S"-marked on the remote network, not at all with no network mode. It is
    // logged (lineSent) whether or not the link is open.
    void sendLine(const QByteArray &line);
    void sendCanRequest(QByteArrayView requestId, QByteArrayView word1, QByteArrayView word2);
    // The relay's password change (type E); the password has no problem.
    void sendPasswordChange(const QString &newPassword);
    // The BMC number of the settings (or the one the BMC reported since) as eight hex
    // digits.
    QByteArray bmcHex() const { return m_bmcHex; }

    // The poll schedule: whether cells are being read (asked at each tick), and whether
    // the run information is polled at all (bms-cli polls by itself).
    void setCellReading(std::function<bool()> reading) { m_cellReading = std::move(reading); }
    void setPollRunInfo(bool poll) { m_pollRunInfo = poll; }
    // While held the ticks go on but send nothing (a job has the line to itself). Each
    // holder (a job's window) lifts only its own hold, so that two jobs at once do not
    // let the poll in under the one still running.
    void setPollHeld(const void *holder, bool held);
    bool isPollHeld() const { return !m_pollHolders.isEmpty(); }
    // One tick of the schedule now, as the timer runs it.
    void pollTick();
    int pollPeriodMs() const { return pollTimer().isActive() ? pollTimer().interval() : 0; }

    // The received-line entry, as the transport hands a line on.
    void takeReceivedLine(const QByteArray &line);
    // When the last line came (ms since the epoch), 0 before any.
    qint64 lastReceivedMs() const { return m_lastReceivedMs; }

    // A lost link is tried again while this is on; `deviceThere` says whether the
    // serial device is there now, so that a try follows at once when it comes back.
    void setReconnect(bool on);
    void setSerialDeviceCheck(std::function<bool(const QString &device)> deviceThere)
    {
        m_deviceThere = std::move(deviceThere);
    }
    bool isReconnecting() const { return m_reconnect.isWaiting(); }
    const ReconnectSchedule &reconnectSchedule() const { return m_reconnect; }
    // How often the waiting looks at the schedule and the device.
    static constexpr int reconnectWatchMs = 200;

    RelaySession &relaySession() { return m_relay; }
    const RelaySession &relaySession() const { return m_relay; }
    LinkController &controller() { return m_link; }
    const LinkController &controller() const { return m_link; }
    Recorder &recorder() { return m_recorder; }
    quint64 rxCount() const { return m_link.rxCount(); }

Q_SIGNALS:
    // Every Start/Stop, before the link opens or closes: the displays start afresh.
    void reset();
    void opened();
    void startFailed(LinkSession::StartFailure failure, const QString &detail);
    // The link closed by stop().
    void stopped();
    // The far side ended the link (the relay closed, the adapter went away); the
    // link's values stay.
    void lost(LinkController::CloseReason reason);
    // The BMC number the settings now hold: normalised at Start, or reported by the BMC.
    void bmcNumberChanged(const QString &number);
    // A received line, before the dispatcher takes it; then its activity.
    void lineReceived(const QByteArray &line);
    void received();
    // A line sent (or logged while the link is closed), password words masked.
    void lineSent(const QByteArray &logged);
    void loginAccepted();
    // The relay refused the password; the link closes after this.
    void loginRefused();
    void loginNotSent(LinkSession::LoginProblem problem, const QString &detail);
    void passwordChangeRefused();
    // The relay took the new password; the link closes after this.
    void passwordChanged();
    // Waiting for the lost link; `tryNumber` is the try that comes next.
    void reconnectWaiting(int tryNumber);
    // The waiting ended: the link is back, or Start/Stop or unticking ended it.
    void reconnectEnded();

private:
    void resetLinkState();
    bool open();
    bool openSerial();
    bool openNetwork();
    void openReplay();
    void onClosed(LinkController::CloseReason reason);
    void answerPasswordRequest();
    void adoptBmcNumber(quint64 number);
    void setBmcNumber(const QString &number);
    void watchReconnect();
    void tryAgain();
    void endReconnect();
    void setPollPeriod(int ms);
    QTimer &pollTimer() const { return m_pollTimer ? *m_pollTimer : m_ownPollTimer; }

    ReplyDispatcher &m_dispatcher;
    BicNavigation &m_bics;
    LinkController m_link;
    Recorder m_recorder{m_link};
    LinkSettings m_settings;
    QByteArray m_bmcHex = "00000000";
    // The last number the BMC reported that the settings already hold.
    std::optional<quint64> m_heldBmcNumber;
    RelaySession m_relay;
    LinkSettings::Transport m_openTransport = LinkSettings::Transport::Serial;
    mutable QTimer m_ownPollTimer;
    // The window's timer goes with the window, which may go first.
    QPointer<QTimer> m_pollTimer;
    std::function<bool()> m_cellReading;
    bool m_pollRunInfo = true;
    QSet<const void *> m_pollHolders;
    int m_connectTimeoutMs = 5000;
    bool m_starting = false;
    qint64 m_lastReceivedMs = 0;
    struct Replay {
        recording::Recording recording;
        double speed = 1;
    };
    std::optional<Replay> m_replay;

    QElapsedTimer m_clock;
    ReconnectSchedule m_reconnect{[this] { return m_clock.elapsed(); }};
    QTimer m_reconnectWatch;
    std::function<bool(const QString &device)> m_deviceThere;
    bool m_reconnectOn = false;
    bool m_trying = false;
    bool m_deviceWasThere = true;
};

} // namespace bms
