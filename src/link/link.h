#pragma once

#include "core/protocol/linecutter.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QTcpSocket>

class Tool;

// Link control and the two transports: the serial adapter and the TCP connection to
// the relay server. Opens and closes the link with the Start/Stop button, writes
// outgoing lines, cuts incoming bytes into lines for the reply dispatcher and keeps
// the traffic counters.
class Link : public QObject
{
    Q_OBJECT
public:
    explicit Link(Tool &tool, QWidget *owner);

    // Start/Stop: resets the link state, then opens the link if it was closed, else closes it.
    void toggleLink();
    // Writes a finished line to the selected transport, logs it and raises txActivity.
    void sendLine(const QByteArray &line);
    // Open exactly while the Start/Stop caption is neither "Start" nor "开始".
    bool isLinkOpen() const;

    // The connection column's settings controls, enabled while the link is closed.
    void setLinkSettingsEnabled(bool enabled);

    void zeroTxCount();
    void zeroRxCount();

    // The line as it goes out in remote-network mode: "S" right after the comma that
    // follows the BMC number.
    static QByteArray withRemoteMarker(const QByteArray &line);
    // The logged text of a line: the three password words of a type C or E line masked.
    static QByteArray maskedForLog(const QByteArray &line);

    QSerialPort &serialPort() { return *m_serial; }
    QTcpSocket &relaySocket() { return *m_relay; }

private:
    void resetLinkState();
    void closeTransports();
    bool openSerialTransport();
    bool openNetworkTransport();
    void setStartStopCaption(bool open);

    void onTcpData();
    void onSerialData();
    void onRelayDisconnected();
    void onSerialError(QSerialPort::SerialPortError error);
    // The far side ended the link (the relay closed, the adapter went away): the link
    // closes as by Stop, but its flags and run display stay, and the error shows.
    void endLostLink(const QString &message);
    void onReceivedLine(const QByteArray &line, bool countFirst);
    void onLineDropped();
    void countReceivedLine();

    Tool &m_tool;
    QSerialPort *m_serial;  // owned by the main window, as its component "端口"
    QTcpSocket *m_relay;    // owned by the main window, as its component "远程网络"
    LineCutter m_tcpCutter{LineCutter::Framing::Relay};
    LineCutter m_serialCutter{LineCutter::Framing::Serial};
};
