#pragma once

// The serial side of the simulator: a pseudo-terminal that the tool opens as its
// serial port. The simulator keeps the master end and a handle on the slave end, so
// the tool can close and reopen the port without the master seeing a hang-up.

#include "outboundqueue.h"
#include "simlink.h"

#include <QElapsedTimer>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <deque>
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
    // With pacing, bytes each way take the line for their wire time, one direction
    // at a time as on a half-duplex line: what the tool writes reaches the BMC when
    // its last byte would have arrived, and an answer leaves when it would have been
    // sent, after whatever holds the line before it.
    struct Paced {
        qint64 dueNs;
        bool towardsBmc;
        QByteArray bytes;
    };
    void pace(bool towardsBmc, QByteArrayView bytes);
    void releaseDue();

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
    qint64 m_byteNs = 0; // 0: no pacing
    QElapsedTimer m_clock;
    qint64 m_lineFreeNs = 0;
    std::deque<Paced> m_paced;
    QTimer m_paceTimer;
};

} // namespace bmssim
