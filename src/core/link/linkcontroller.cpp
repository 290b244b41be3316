#include "core/link/linkcontroller.h"

#include "core/protocol/gatewaylines.h"

#include <QList>

namespace bms {

namespace {

// The line types whose three words after the type carry a password.
bool isPasswordType(QByteArrayView type)
{
    return type == "C" || type == "E" || type == "SC" || type == "SE";
}

} // namespace

LinkController::LinkController(QObject *parent) : QObject(parent), m_serial(this), m_relay(this), m_replay(this)
{
    for (Transport *transport : {static_cast<Transport *>(&m_serial), static_cast<Transport *>(&m_relay),
                                 static_cast<Transport *>(&m_replay)}) {
        connect(transport, &Transport::lineReceived, this,
                [this, transport](const QByteArray &line) { onLineReceived(*transport, line); });
        connect(transport, &Transport::lineDropped, this, &LinkController::lineDropped);
        connect(transport, &Transport::blockStarted, this, &LinkController::blockStarted);
        connect(transport, &Transport::blockEnded, this, &LinkController::blockEnded);
    }
    connect(&m_serial, &Transport::lost, this, [this] { onLost(CloseReason::AdapterRemoved); });
    connect(&m_relay, &Transport::lost, this, [this] { onLost(CloseReason::RelayClosed); });
}

bool LinkController::openSerial(const QString &device)
{
    close();
    if (!m_serial.open(device))
        return false;
    m_open = &m_serial;
    return true;
}

bool LinkController::openRelay(const QString &host, quint16 port, int timeoutMs)
{
    close();
    if (!m_relay.open(host, port, timeoutMs))
        return false;
    m_open = &m_relay;
    return true;
}

void LinkController::openReplay(const recording::Recording &recording, double speed)
{
    close();
    m_replay.open(recording, speed);
    m_open = &m_replay;
}

void LinkController::closeTransports()
{
    m_replay.close();
    m_relay.close();
    m_serial.close();
    m_open = nullptr;
}

void LinkController::close()
{
    // Read first, because closeTransports() clears m_open. Closing an idle controller emits
    // nothing.
    const bool wasOpen = isOpen();
    closeTransports();
    if (wasOpen)
        Q_EMIT closed(CloseReason::Stopped);
}

void LinkController::onLost(CloseReason reason)
{
    // Closes before signalling, so a receiver of closed() can open a new link at once.
    closeTransports();
    Q_EMIT closed(reason);
}

void LinkController::sendLine(const QByteArray &line, Outgoing outgoing)
{
    const QByteArray written = outgoing == Outgoing::RemoteMarked ? withRemoteMarker(line) : line;
    if (m_open && outgoing != Outgoing::Unsent)
        m_open->write(written);
    // Emitted even for Unsent lines or with no link open, so the log shows them too.
    Q_EMIT lineSent(maskedForLog(written));
}

void LinkController::onLineReceived(const Transport &from, const QByteArray &line)
{
    const bool countFirst = from.countsLineBeforeHandling();
    if (countFirst)
        countReceivedLine();
    Q_EMIT lineReceived(line);
    if (!countFirst)
        countReceivedLine();
}

void LinkController::countReceivedLine()
{
    ++m_rxCount;
    Q_EMIT rxCountChanged(m_rxCount);
}

void LinkController::zeroRxCount()
{
    m_rxCount = 0;
    Q_EMIT rxCountChanged(0);
}

// Puts an S before the third field. The search starts at index 2 to pass the first comma:
// "T,AB,5," becomes "T,AB,S5,".
QByteArray LinkController::withRemoteMarker(const QByteArray &line)
{
    const qsizetype comma = line.indexOf(',', 2);
    if (comma < 0)
        return line;
    QByteArray marked = line;
    marked.insert(comma + 1, 'S');
    return marked;
}

QByteArray LinkController::maskedForLog(const QByteArray &line)
{
    // Nearly every line is no password line: its type is looked at in place.
    if (!isPasswordType(gateway::LineFields(line)[3]))
        return line;
    const QList<QByteArray> fields = line.split(',');
    if (fields.size() < 6)
        return line;
    QList<QByteArray> masked = fields;
    for (int i = 3; i <= 5; ++i)
        masked[i] = QByteArray(8, '*');
    return masked.join(',');
}

} // namespace bms
