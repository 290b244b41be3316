#pragma once

// The serial side of the simulator: a pseudo-terminal that the tool opens as its
// serial port. The simulator keeps the master end and a handle on the slave end, so
// the tool can close and reopen the port without the master seeing a hang-up.

#include "outboundqueue.h"
#include "simlink.h"

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace bmssim {

class PtyFront : public QObject, public LinkPort
{
    Q_OBJECT
public:
    PtyFront(const LinkSetup &setup, BmcModel &bmc, RelayAccount &account, const Trace &trace);
    ~PtyFront() override;

    bool open(QString *error);
    QString slavePath() const { return m_slavePath; }

    void write(QByteArrayView bytes) override;
    void flood(qint64 byteCount) override;
    void close() override;

private:
    bool openRawPty(QString *error);
    void readAvailable();
    void pump();
    void closeDevice();

    LinkSetup m_setup;
    BmcModel &m_bmc;
    RelayAccount &m_account;
    const Trace &m_trace;
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
    QSocketNotifier *m_readNotifier = nullptr;
    QSocketNotifier *m_writeNotifier = nullptr;
    OutboundQueue m_queue;
    std::unique_ptr<SimLink> m_link;
};

} // namespace bmssim
