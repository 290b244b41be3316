/*
 * Listens on the loopback address and carries bytes between one accepted socket and a simulated
 * link. Received chunks go into the link, whose answers come back through write and wait in a
 * queue that pump moves into the socket as it drains. The finished signal must be connected before
 * begin runs, because begin can already emit it; the client is then dropped from the event loop.
 */
#include "tcpfront.h"

#include <QHostAddress>

namespace bmssim {

namespace {

constexpr qint64 readChunkBytes = 64 * 1024;  // also the socket's read buffer
constexpr qint64 writeAheadBytes = 64 * 1024; // kept in the socket beyond our queue

} // namespace

TcpClient::TcpClient(QTcpSocket *socket, const LinkSetup &setup, BmcModel &bmc, RelayAccount &account,
                     const Trace &trace)
    : m_socket(socket), m_link(setup.session, bmc, account, setup.faults, *this, trace)
{
    m_link.setReplay(setup.replay);
    m_socket->setParent(this);
    m_socket->setReadBufferSize(readChunkBytes);
    connect(m_socket, &QTcpSocket::readyRead, this, &TcpClient::readAvailable);
    connect(m_socket, &QTcpSocket::bytesWritten, this, &TcpClient::pump);
    connect(m_socket, &QTcpSocket::disconnected, this, &TcpClient::finished);
}

void TcpClient::begin()
{
    m_link.start();
    readAvailable();
    // The peer may have gone before the constructor connected disconnected, and that signal would
    // not come again.
    if (m_socket->state() == QAbstractSocket::UnconnectedState)
        Q_EMIT finished();
}

TcpClient::~TcpClient()
{
    // Cut off first, because abort can emit disconnected while this object is being destroyed.
    m_socket->disconnect(this);
    m_socket->abort();
}

void TcpClient::write(QByteArrayView bytes)
{
    m_queue.add(bytes);
    pump();
}

void TcpClient::flood(qint64 byteCount)
{
    m_queue.addFlood(byteCount);
    pump();
}

void TcpClient::close()
{
    // Answers still in our queue are dropped, while bytes already handed to the socket are sent
    // before it disconnects.
    m_queue.clear();
    m_socket->disconnectFromHost();
}

void TcpClient::readAvailable()
{
    while (m_socket->bytesAvailable() > 0 && !m_link.isClosed())
        m_link.receive(m_socket->read(readChunkBytes));
}

void TcpClient::pump()
{
    // When the socket holds 64 KiB or more the loop stops, and bytesWritten calls it again.
    while (!m_queue.isEmpty() && m_socket->state() == QAbstractSocket::ConnectedState
           && m_socket->bytesToWrite() < writeAheadBytes)
        m_socket->write(m_queue.take(writeAheadBytes));
}

TcpFront::TcpFront(const LinkSetup &setup, BmcModel &bmc, RelayAccount &account, const Trace &trace)
    : m_setup(setup), m_bmc(bmc), m_account(account), m_trace(trace)
{
    connect(&m_server, &QTcpServer::newConnection, this, &TcpFront::acceptClients);
}

TcpFront::~TcpFront() = default;

bool TcpFront::listen(quint16 port, QString *error)
{
    if (m_server.listen(QHostAddress::LocalHost, port))
        return true;
    *error = m_server.errorString();
    return false;
}

void TcpFront::acceptClients()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        if (m_client)
            m_trace.note("a new client replaces the connected one");
        // The old client goes before the new one is built, so two links never share the BMC model.
        m_client.reset();
        m_trace.note("client connected");
        m_client = std::make_unique<TcpClient>(socket, m_setup, m_bmc, m_account, m_trace);
        const QPointer<TcpClient> client = m_client.get();
        // Queued: the client must not be destroyed inside its own socket's signal.
        connect(
            m_client.get(), &TcpClient::finished, this, [this, client] { forgetClient(client); }, Qt::QueuedConnection);
        m_client->begin();
    }
}

void TcpFront::forgetClient(const QPointer<TcpClient> &client)
{
    // A client replaced before this queued call ran has left a null pointer here.
    if (!client || client.data() != m_client.get())
        return;
    m_trace.note("client left");
    m_client.reset();
}

} // namespace bmssim
