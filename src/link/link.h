#pragma once

#include "core/link/linkcontroller.h"
#include "core/link/pollschedule.h"

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QTcpSocket>

class Tool;

// The connection column bound to the link controller: Start/Stop opens the link with
// the column's settings and shows its state (caption, lamps, settings locked, poll
// timer); received lines go to the reply dispatcher and are counted on the RX label.
class Link : public QObject
{
    Q_OBJECT
public:
    explicit Link(Tool &tool, QWidget *owner);

    // Start/Stop: resets the link state, then opens the link if it was closed, else closes it.
    void toggleLink();
    bool isLinkOpen() const { return m_controller.isOpen(); }
    LinkController &controller() { return m_controller; }

    // The connection column's settings controls, enabled while the link is closed.
    void setLinkSettingsEnabled(bool enabled);

    void zeroTxCount();
    void zeroRxCount();

    static QByteArray withRemoteMarker(const QByteArray &line) { return LinkController::withRemoteMarker(line); }

    QSerialPort &serialPort() { return m_controller.serial().port(); }
    QTcpSocket &relaySocket() { return m_controller.relay().socket(); }

private:
    void resetLinkState();
    bool openSerialTransport();
    bool openNetworkTransport();
    void setStartStopCaption(bool open);

    void onClosed(LinkController::CloseReason reason);
    // The far side ended the link (the relay closed, the adapter went away): the link
    // closes as by Stop, but its flags and run display stay, and the error shows.
    void endLostLink(const QString &message);
    void onLineReceived(const QByteArray &line);
    void onLineDropped();

    Tool &m_tool;
    // The transports are the main window's components "端口" and "远程网络".
    LinkController m_controller;
};
