#pragma once

#include <QByteArray>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace bms {

// The far side of a direct network link, in the test's own process: it listens on
// 127.0.0.1, takes the tool's connection and writes what the test gives it. It answers
// nothing and reads nothing, so a test decides every line the tool reads.
class GatewayPeer
{
public:
    GatewayPeer();

    quint16 port() const { return m_server.serverPort(); }
    // Takes the tool's connection (its connect has already completed: the tool's
    // connect waits for it); false if none came.
    bool acceptTool(int timeoutMs = 5000);
    bool isConnected() const { return m_socket && m_socket->state() == QAbstractSocket::ConnectedState; }

    // Hands `bytes` to the system before it returns, so that the tool's socket can read
    // them.
    void write(const QByteArray &bytes);

private:
    QTcpServer m_server;
    QPointer<QTcpSocket> m_socket;
};

} // namespace bms
