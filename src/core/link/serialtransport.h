#pragma once

#include "core/link/transport.h"
#include "core/protocol/linecutter.h"

#include <QSerialPort>
#include <QString>

namespace bms {

// The serial adapter: 9600 baud, 8 data bits, no parity, two stop bits, no flow
// control. Pulling the adapter out while it is open is reported as lost().
class SerialTransport : public Transport
{
    Q_OBJECT
public:
    explicit SerialTransport(QObject *parent = nullptr);

    // Opens `device`; on failure returns false and failureReason() says why.
    bool open(const QString &device);
    QString failureReason() const { return m_failureReason; }

    bool isOpen() const override { return m_port->isOpen(); }
    void write(const QByteArray &bytes) override;
    void close() override;
    bool countsLineBeforeHandling() const override { return true; }

    QSerialPort &port() { return *m_port; }

private:
    void onReadyRead();
    void onError(QSerialPort::SerialPortError error);

    QSerialPort *m_port;
    LineCutter m_cutter{LineCutter::Framing::Serial};
    QString m_failureReason;
};

} // namespace bms
