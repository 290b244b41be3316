/*
 * Plays the network side of a link with a listening socket and at most one current connection.
 * acceptTool() must succeed before write() has anywhere to send.
 */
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
    // A newer connection replaces the old one.
    if (m_socket)
        m_socket->deleteLater();
    m_socket = m_server.nextPendingConnection();
    return true;
}

void GatewayPeer::write(const QByteArray &bytes)
{
    if (!isConnected()) {
        qWarning("the gateway peer has no connection to write to");
        return;
    }
    m_socket->write(bytes);
    // Ends early if a wait fails, so a dead link cannot hang the test.
    while (m_socket->bytesToWrite() > 0 && m_socket->waitForBytesWritten(5000)) {
    }
}

} // namespace bms
