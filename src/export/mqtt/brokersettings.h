#pragma once

#include <QByteArray>
#include <QString>

namespace bms::mqtt {

// Where the feed goes and how it signs in. Taken once when publishing starts.
struct BrokerSettings {
    enum class Protocol { V311, V5 };

    QString host;
    quint16 port = 1883;
    bool tls = false;
    QString caFile;   // with tls: the CA that signed the broker's certificate
    QString certFile; // optional client certificate and its key
    QString keyFile;
    QString user;
    QString password; // never from the command line or a file in the clear
    Protocol protocol = Protocol::V5;
    QString clientId;
    int keepAliveSeconds = 30;
    // Messages kept while the broker is away; beyond it the oldest go.
    int queueLimit = 10000;
    // Published "online" (retained) at every connect; the broker publishes "offline"
    // there when the connection dies without a goodbye.
    QByteArray statusTopic;
    // "online" there at each connect; off when a pack's publisher owns the topic and
    // says "online" only while its link answers.
    bool announceOnline = true;

    static constexpr quint16 plainPort = 1883;
    static constexpr quint16 tlsPort = 8883;

    // "mqtt://HOST[:PORT]" or "mqtts://HOST[:PORT]" into host, port and tls; an empty
    // string, or what is wrong with the text.
    QString takeUrl(const QString &url);
    // "broker.example:8883 (TLS)"
    QString where() const;
};

} // namespace bms::mqtt
