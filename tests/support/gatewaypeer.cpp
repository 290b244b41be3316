#include "support/gatewaypeer.h"

namespace bms {

GatewayPeer::GatewayPeer()
{
    if (!m_server.listen(QHostAddress::LocalHost, 0))
        qWarning("the gateway peer cannot listen: %s", qPrintable(m_server.errorString()));
}

bool GatewayPeer::acceptTool(int timeoutMs)
{
    if (!m_server.hasPendingConnections() && !m_server.waitForNewConnection(timeoutMs))
        return false;
    if (m_socket)
        m_socket->deleteLater();
    m_socket = m_server.nextPendingConnection();
    m_pending.clear();
    m_received.clear();
    connect(m_socket, &QTcpSocket::readyRead, this, &GatewayPeer::readFromTool);
    return true;
}

void GatewayPeer::write(const QByteArray &bytes)
{
    if (!isConnected()) {
        qWarning("the gateway peer has no connection to write to");
        return;
    }
    m_socket->write(bytes);
    m_socket->flush();
}

void GatewayPeer::readFromTool()
{
    m_pending += m_socket->readAll();
    qsizetype end;
    while ((end = m_pending.indexOf("\r\n")) >= 0) {
        m_received.append(m_pending.left(end));
        m_pending.remove(0, end + 2);
    }
}

} // namespace bms
