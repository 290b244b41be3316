#pragma once

// The TCP side of the simulator (relay and direct modes): listens on 127.0.0.1 and
// serves one client at a time; a new client replaces the old one, and after a client
// leaves the next one is awaited.

#include "outboundqueue.h"
#include "simlink.h"

#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace bmssim {

// One accepted connection.
class TcpClient : public QObject, public LinkPort
{
    Q_OBJECT
public:
    TcpClient(QTcpSocket *socket, const LinkSetup &setup, BmcModel &bmc, RelayAccount &account, const Trace &trace);
    ~TcpClient() override;

    void begin(); // starts the link and reads what already arrived

    void write(QByteArrayView bytes) override;
    void flood(qint64 byteCount) override;
    void close() override;

Q_SIGNALS:
    void finished();

private:
    void readAvailable();
    void pump();

    QTcpSocket *m_socket;
    OutboundQueue m_queue;
    SimLink m_link;
};

class TcpFront : public QObject
{
    Q_OBJECT
public:
    TcpFront(const LinkSetup &setup, BmcModel &bmc, RelayAccount &account, const Trace &trace);
    ~TcpFront() override;

    bool listen(quint16 port, QString *error);
    quint16 port() const { return m_server.serverPort(); }

private:
    void acceptClients();
    void forgetClient(const QPointer<TcpClient> &client);

    LinkSetup m_setup;
    BmcModel &m_bmc;
    RelayAccount &m_account;
    const Trace &m_trace;
    QTcpServer m_server;
    std::unique_ptr<TcpClient> m_client;
};

} // namespace bmssim
