#pragma once

#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QStringList>

#include <functional>
#include <optional>

namespace bms {

// mosquitto_sub in a child process, subscribed to everything: what arrives, in order.
class MqttSubscriber
{
public:
    struct Message {
        bool retained = false;
        QByteArray topic;
        QByteArray payload;
    };

    ~MqttSubscriber();

    // Subscribes on the broker's port and returns once the subscription is known to
    // be in place (a retained probe published before has arrived). `extra`: more
    // mosquitto_sub options (TLS).
    bool start(quint16 port, const QStringList &extra = {});
    void stop();

    QList<Message> messages();
    void clear();
    // The newest message on the topic.
    std::optional<Message> latest(const QByteArray &topic);
    QList<Message> on(const QByteArray &topic);
    // Waits (processing events) until a message matches.
    bool waitFor(const std::function<bool(const Message &)> &match, int timeoutMs = 20000);
    bool waitFor(const QByteArray &topic, const QByteArray &payload, int timeoutMs = 20000);
    bool waitForTopic(const QByteArray &topic, int timeoutMs = 20000);

    // mosquitto_pub once, waiting for it to end.
    static bool publish(quint16 port, const QByteArray &topic, const QByteArray &payload, bool retained);

private:
    void collect();

    QProcess m_process;
    QByteArray m_pending;
    QList<Message> m_messages;
};

} // namespace bms
