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
    QString slavePath() const { return slavePath_; }

    void write(QByteArrayView bytes) override;
    void flood(qint64 byteCount) override;
    void close() override;

private:
    bool openRawPty(QString *error);
    void readAvailable();
    void pump();
    void closeDevice();

    LinkSetup setup_;
    BmcModel &bmc_;
    RelayAccount &account_;
    const Trace &trace_;
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
    QSocketNotifier *readNotifier_ = nullptr;
    QSocketNotifier *writeNotifier_ = nullptr;
    OutboundQueue queue_;
    std::unique_ptr<SimLink> link_;
};

}  // namespace bmssim
