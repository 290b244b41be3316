#pragma once

#include "core/link/reconnectschedule.h"
#include "export/mqtt/brokersettings.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <deque>

struct mosquitto;

namespace bms::mqtt {

// One connection to an MQTT broker through libmosquitto, run on the Qt event loop: a
// socket notifier per direction on the client's socket and a housekeeping timer for
// its keepalive, never a thread of its own. Connecting never blocks: the socket is
// connected, the TLS handshake made and the CONNACK read as the socket becomes ready.
//
// Two kinds of message. State (retained: status, alarms, discovery) is kept per topic,
// only its newest payload, and published again after every reconnect, so a subscriber
// that comes later or a broker that restarted without persistence has the state at
// once. Values (not retained) go out as they come; while the broker is away at most
// queueLimit of them wait, the oldest dropped and counted.
//
// A lost broker is tried again on the link's reconnect schedule.
class BrokerConnection : public QObject
{
    Q_OBJECT
public:
    enum class State { Stopped, Connecting, Connected, Waiting, Stopping };
    Q_ENUM(State)

    static constexpr int connectTimeoutMs = 10000;
    static constexpr int stopTimeoutMs = 3000;
    static constexpr qint64 housekeepingMs = 1000;

    explicit BrokerConnection(const BrokerSettings &settings, QObject *parent = nullptr);
    // Tests give the clock of the reconnect schedule.
    BrokerConnection(const BrokerSettings &settings, ReconnectSchedule::Clock clock, QObject *parent = nullptr);
    ~BrokerConnection() override;

    // Takes the settings (TLS files, credentials) and starts connecting; false with the
    // reason when libmosquitto refuses them. An absent broker is not a failure: it is
    // tried again and again.
    bool start(QString *problem);
    // Sends what waits, "offline" on the status topic, then a clean DISCONNECT (so the
    // broker does not publish the last will); stopped() follows.
    void stop();

    // A value, not retained.
    void publishValue(const QByteArray &topic, const QByteArray &payload);
    // State, retained; an empty payload removes the topic's retained message.
    void publishState(const QByteArray &topic, const QByteArray &payload);

    State state() const { return m_state; }
    quint64 sentCount() const { return m_sent; }
    quint64 droppedCount() const { return m_dropped; }
    int queuedCount() const { return int(m_queue.size()); }
    const BrokerSettings &settings() const { return m_settings; }

Q_SIGNALS:
    void connected();
    void disconnected(const QString &reason);
    void stopped();
    // A line for the log: connects, losses, tries, drops.
    void note(const QString &text);

private:
    struct Message {
        QByteArray topic;
        QByteArray payload;
    };

    // libmosquitto's callbacks, which only note what happened.
    friend struct Callbacks;

    bool configure(QString *problem);
    void retryWhenDue();
    void connectNow();
    void watchSocket();
    void unwatchSocket();
    void service(bool readable);
    void afterLoop(int rc);
    void connectionEnded(const QString &reason);
    void flush();
    bool send(const QByteArray &topic, const QByteArray &payload, bool retained);
    void housekeeping();
    void finishStop();
    void becomeStopped();
    QString reasonOf(int rc) const;

    BrokerSettings m_settings;
    mosquitto *m_client = nullptr;
    State m_state = State::Stopped;
    ReconnectSchedule m_schedule;
    QTimer m_retry;
    QTimer m_housekeeping;
    QTimer m_stopDeadline;
    QPointer<QSocketNotifier> m_readable;
    QPointer<QSocketNotifier> m_writable;
    qint64 m_connectStartedMs = 0;
    // Set by the callbacks, acted upon once libmosquitto has returned.
    bool m_connackArrived = false;
    int m_connackCode = 0;
    bool m_lostInCallback = false;
    int m_lostCode = 0;
    QString m_lastError; // libmosquitto's last error log line (the TLS reason)
    int m_errno = 0;     // errno right after the last libmosquitto call
    bool m_goodbyeSent = false;

    QHash<QByteArray, QByteArray> m_retained;
    QList<QByteArray> m_dirty; // state topics not yet sent on this connection, in order
    QSet<QByteArray> m_dirtySet;
    std::deque<Message> m_queue;
    quint64 m_sent = 0;
    quint64 m_dropped = 0;
    quint64 m_droppedThisOutage = 0;
};

} // namespace bms::mqtt
