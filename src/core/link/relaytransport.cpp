#include "core/link/relaytransport.h"

#include <QSignalBlocker>

namespace bms {

RelayTransport::RelayTransport(QObject *parent) : Transport(parent), m_socket(new QTcpSocket(this))
{
    m_socket->setObjectName(QStringLiteral("远程网络"));
    connect(m_socket, &QTcpSocket::readyRead, this, &RelayTransport::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &RelayTransport::lost);
}

bool RelayTransport::open(const QString &host, quint16 port, int timeoutMs)
{
    m_cutter.clear();
    m_socket->abort();
    m_socket->connectToHost(host, port);
    if (m_socket->waitForConnected(timeoutMs))
        return true;
    // A connect still under way when the wait ends reports no error of its own.
    m_failure = m_socket->error() == QAbstractSocket::UnknownSocketError ? QAbstractSocket::SocketTimeoutError
                                                                         : m_socket->error();
    close();
    return false;
}

void RelayTransport::write(const QByteArray &bytes)
{
    if (isOpen())
        m_socket->write(bytes);
}

void RelayTransport::close()
{
    // Our own close is not the relay closing on us.
    const QSignalBlocker blocker(m_socket);
    m_socket->abort();
}

void RelayTransport::onReadyRead()
{
    Q_EMIT blockStarted();
    m_cutter.feed(
        m_socket->readAll(), [this](QByteArrayView line) { Q_EMIT lineReceived(line.toByteArray()); },
        [this] { Q_EMIT lineDropped(); });
    Q_EMIT blockEnded();
}

} // namespace bms
