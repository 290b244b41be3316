#include "tcpfront.h"

#include <QHostAddress>

namespace bmssim {

namespace {

constexpr qint64 readChunkBytes = 64 * 1024;   // also the socket's read buffer
constexpr qint64 writeAheadBytes = 64 * 1024;  // kept in the socket beyond our queue

}  // namespace

TcpClient::TcpClient(QTcpSocket *socket, const LinkSetup &setup, BmcModel &bmc, RelayAccount &account,
                     const Trace &trace)
    : socket_(socket), link_(setup.session, bmc, account, setup.faults, *this, trace)
{
    socket_->setParent(this);
    socket_->setReadBufferSize(readChunkBytes);
    connect(socket_, &QTcpSocket::readyRead, this, &TcpClient::readAvailable);
    connect(socket_, &QTcpSocket::bytesWritten, this, &TcpClient::pump);
    connect(socket_, &QTcpSocket::disconnected, this, &TcpClient::finished);
}

void TcpClient::begin()
{
    link_.start();
    readAvailable();
    if (socket_->state() == QAbstractSocket::UnconnectedState)
        Q_EMIT finished();
}

TcpClient::~TcpClient()
{
    socket_->disconnect(this);
    socket_->abort();
}

void TcpClient::write(QByteArrayView bytes)
{
    queue_.add(bytes);
    pump();
}

void TcpClient::flood(qint64 byteCount)
{
    queue_.addFlood(byteCount);
    pump();
}

void TcpClient::close()
{
    queue_.clear();
    socket_->disconnectFromHost();
}

void TcpClient::readAvailable()
{
    while (socket_->bytesAvailable() > 0 && !link_.isClosed())
        link_.receive(socket_->read(readChunkBytes));
}

void TcpClient::pump()
{
    while (!queue_.isEmpty() && socket_->state() == QAbstractSocket::ConnectedState
           && socket_->bytesToWrite() < writeAheadBytes)
        socket_->write(queue_.take(writeAheadBytes));
}

TcpFront::TcpFront(const LinkSetup &setup, BmcModel &bmc, RelayAccount &account, const Trace &trace)
    : setup_(setup), bmc_(bmc), account_(account), trace_(trace)
{
    connect(&server_, &QTcpServer::newConnection, this, &TcpFront::acceptClients);
}

TcpFront::~TcpFront() = default;

bool TcpFront::listen(quint16 port, QString *error)
{
    if (server_.listen(QHostAddress::LocalHost, port))
        return true;
    *error = server_.errorString();
    return false;
}

void TcpFront::acceptClients()
{
    while (QTcpSocket *socket = server_.nextPendingConnection()) {
        if (client_)
            trace_.note("a new client replaces the connected one");
        client_.reset();
        trace_.note("client connected");
        client_ = std::make_unique<TcpClient>(socket, setup_, bmc_, account_, trace_);
        const QPointer<TcpClient> client = client_.get();
        // Queued: the client must not be destroyed inside its own socket's signal.
        connect(
            client_.get(), &TcpClient::finished, this, [this, client] { forgetClient(client); }, Qt::QueuedConnection);
        client_->begin();
    }
}

void TcpFront::forgetClient(const QPointer<TcpClient> &client)
{
    if (!client || client.data() != client_.get())
        return;
    trace_.note("client left");
    client_.reset();
}

}  // namespace bmssim
