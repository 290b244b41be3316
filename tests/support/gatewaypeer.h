#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace bms {

// The far side of a direct network link, in the test's own process: it listens on
// 127.0.0.1, takes the tool's connection, writes what the test gives it and keeps the
// lines the tool sends. It answers nothing, so a test decides every line the tool reads.
class GatewayPeer : public QObject
{
    Q_OBJECT
public:
    GatewayPeer();

    quint16 port() const { return m_server.serverPort(); }
    // Takes the tool's connection (its connect has already completed: the tool's
    // connect waits for it); false if none came.
    bool acceptTool(int timeoutMs = 5000);
    bool isConnected() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }

    // Hands `bytes` to the system at once, so that the tool can read them on its next
    // event-loop turn.
    void write(const QByteArray &bytes);
    // The lines the tool sent since the connection, without CR LF; read as they came.
    QByteArrayList received() const { return m_received; }

private:
    void readFromTool();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_socket;
    QByteArray m_pending;
    QByteArrayList m_received;
};

} // namespace bms
