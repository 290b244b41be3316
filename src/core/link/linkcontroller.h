#pragma once

#include "core/link/relaytransport.h"
#include "core/link/replaytransport.h"
#include "core/link/serialtransport.h"

#include <QByteArray>
#include <QObject>
#include <QString>

namespace bms {

// The link to the gateway over one of the two transports: open and close, lines out
// (with the remote-network "S" marker where asked) and in, the received-line count.
// Whether the link is open is this object's state and nothing else's.

class LinkController : public QObject
{
    Q_OBJECT
public:
    enum class CloseReason {
        Stopped,        // close() was called
        RelayClosed,    // the relay server ended the connection
        AdapterRemoved, // the serial adapter went away
    };
    Q_ENUM(CloseReason)

    explicit LinkController(QObject *parent = nullptr);

    // On failure the link stays closed and failureReason() of the serial transport
    // says why.
    bool openSerial(const QString &device);
    bool openRelay(const QString &host, quint16 port, int timeoutMs);
    // A recording in place of the far side (speed 0: without waiting); what is sent
    // goes nowhere.
    void openReplay(const recording::Recording &recording, double speed);
    // Closes the link; closed(Stopped) follows when it was open.
    void close();
    bool isOpen() const { return m_open != nullptr; }

    // How a line goes out: as it is (serial, direct network), with the "S" marker
    // (remote network), or not at all (the network selected with no mode).
    enum class Outgoing { Unchanged, RemoteMarked, Unsent };

    // Writes the line to the open transport as `outgoing` says, and reports it
    // through lineSent whether or not a transport is open.
    void sendLine(const QByteArray &line, Outgoing outgoing);

    quint64 rxCount() const { return m_rxCount; }
    void zeroRxCount();

    SerialTransport &serial() { return m_serial; }
    RelayTransport &relay() { return m_relay; }
    ReplayTransport &replay() { return m_replay; }
    bool isReplaying() const { return m_open == &m_replay; }

    // The line as it goes out in remote-network mode: "S" right after the comma that
    // follows the BMC number.
    static QByteArray withRemoteMarker(const QByteArray &line);
    // The logged text of a line: the three password words of a type C or E line masked.
    static QByteArray maskedForLog(const QByteArray &line);

Q_SIGNALS:
    void closed(LinkController::CloseReason reason);
    // The received lines of one read come between blockStarted() and blockEnded().
    void blockStarted();
    // A received line, counted before or after as its transport does.
    void lineReceived(const QByteArray &line);
    void blockEnded();
    void lineDropped();
    // The line as written (or as it would have been), password words masked.
    void lineSent(const QByteArray &logged);
    void rxCountChanged(quint64 count);

private:
    void onLineReceived(const Transport &from, const QByteArray &line);
    void closeTransports();
    void onLost(CloseReason reason);
    void countReceivedLine();

    SerialTransport m_serial;
    RelayTransport m_relay;
    ReplayTransport m_replay;
    Transport *m_open = nullptr;
    quint64 m_rxCount = 0;
};

} // namespace bms
