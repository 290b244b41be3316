#pragma once

#include "core/link/transport.h"
#include "core/protocol/linecutter.h"

#include <QString>
#include <QTcpSocket>

namespace bms {

// The TCP connection to the relay server (or straight to a gateway in direct mode).
// The relay closing the connection is reported as lost().
class RelayTransport : public Transport
{
    Q_OBJECT
public:
    explicit RelayTransport(QObject *parent = nullptr);

    // Connects, waiting at most `timeoutMs`: the one blocking call of the tool. On
    // failure failure() says why: refused, no such host, unreachable, or timed out.
    bool open(const QString &host, quint16 port, int timeoutMs);
    QAbstractSocket::SocketError failure() const { return m_failure; }

    bool isOpen() const override { return m_socket->state() == QAbstractSocket::ConnectedState; }
    void write(const QByteArray &bytes) override;
    void close() override;
    bool countsLineBeforeHandling() const override { return false; }

    QTcpSocket &socket() { return *m_socket; }

private:
    void onReadyRead();

    QTcpSocket *m_socket;
    QAbstractSocket::SocketError m_failure = QAbstractSocket::UnknownSocketError;
    LineCutter m_cutter{LineCutter::Framing::Relay};
};

} // namespace bms
