/*
 * Runs the gateway link over a serial port: opens it with fixed settings, cuts what arrives into
 * lines and passes them on as signals. The port's own error signal is blocked while opening and
 * closing, so that lost() stands only for a device that fails in use.
 */
#include "core/link/serialtransport.h"

#include <QSignalBlocker>

namespace bms {

namespace {

QString failureReasonOf(const QSerialPort &port, const QString &device)
{
    if (port.error() == QSerialPort::PermissionError) {
        // Both arguments are filled in one pass, so a "%2" inside the device name would stay as it
        // is.
        return QStringLiteral("%1: %2 (on Linux, add your user to the dialout group and log in again)\r\n")
            .arg(device, port.errorString());
    }
    return QStringLiteral("%1: %2\r\n").arg(device, port.errorString());
}

} // namespace

SerialTransport::SerialTransport(QObject *parent) : Transport(parent), m_port(new QSerialPort(this))
{
    m_port->setObjectName(QStringLiteral("端口"));
    connect(m_port, &QSerialPort::readyRead, this, &SerialTransport::onReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialTransport::onError);
}

bool SerialTransport::open(const QString &device)
{
    // Drops what the cutter still holds from an earlier connection, which would otherwise run into
    // the first new line.
    m_cutter.clear();
    m_failureReason.clear();
    if (m_port->isOpen())
        m_port->close();
    m_port->setPortName(device);
    m_port->setBaudRate(QSerialPort::Baud9600);
    m_port->setDataBits(QSerialPort::Data8);
    m_port->setParity(QSerialPort::NoParity);
    m_port->setStopBits(QSerialPort::TwoStop);
    m_port->setFlowControl(QSerialPort::NoFlowControl);

    bool opened;
    {
        // A failed open is reported here; it is not an adapter pulled out.
        const QSignalBlocker blocker(m_port);
        opened = m_port->open(QIODevice::ReadWrite);
    }
    if (!opened) {
        // The reason is taken before clearError(), which resets the error it is built from.
        m_failureReason = failureReasonOf(*m_port, device);
        m_port->clearError();
    }
    return opened;
}

void SerialTransport::write(const QByteArray &bytes)
{
    if (m_port->isOpen())
        m_port->write(bytes);
}

void SerialTransport::close()
{
    if (m_port->isOpen()) {
        const QSignalBlocker blocker(m_port);
        m_port->close();
    }
    m_port->clearError();
}

void SerialTransport::onReadyRead()
{
    Q_EMIT blockStarted();
    m_cutter.feed(
        m_port->readAll(), [this](QByteArrayView line) { Q_EMIT lineReceived(line.toByteArray()); },
        [this] { Q_EMIT lineDropped(); });
    Q_EMIT blockEnded();
}

void SerialTransport::onError(QSerialPort::SerialPortError error)
{
    // QSerialPort reports a device that vanished as a ResourceError. Other errors are not treated
    // as the end of the link.
    if (error == QSerialPort::ResourceError && m_port->isOpen())
        Q_EMIT lost();
}

} // namespace bms
