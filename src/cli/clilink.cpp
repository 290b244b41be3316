/*
 * Brings up the connection to the BMS and reports the outcome through ready() or failed().
 * Received lines go from the link controller to the reply dispatcher, whose signals drive the
 * login. A remote link repeats its hello until the relay answers, sends the password when asked,
 * and is ready once the login is accepted, all under one timeout. A direct link is ready as soon
 * as it opens.
 */
#include "cli/clilink.h"

#include "core/link/passwordlines.h"
#include "core/protocol/gatewaylines.h"

namespace bms::cli {

CliLink::CliLink(const LinkOptions &options, QObject *parent)
    : QObject(parent), m_options(options), m_bmcHex(gateway::hex8(QString::number(options.bmcNumber)))
{
    connect(&m_link, &LinkController::lineReceived, this,
            [this](const QByteArray &line) { m_dispatcher.dispatchReplyLine(line); });
    // Other close reasons raise no failure here.
    connect(&m_link, &LinkController::closed, this, [this](LinkController::CloseReason reason) {
        if (reason == LinkController::CloseReason::RelayClosed)
            Q_EMIT failed(QStringLiteral("the relay server ended the connection"));
        else if (reason == LinkController::CloseReason::AdapterRemoved)
            Q_EMIT failed(QStringLiteral("the serial adapter went away"));
    });
    // The answer carries the number from the received hello, not the configured one.
    connect(&m_dispatcher, &ReplyDispatcher::helloReceived, this,
            [this](const QByteArray &bmc) { sendLine("T," + bmc + ",2,1,\r\n"); });
    connect(&m_dispatcher, &ReplyDispatcher::relayHelloAnswered, &m_hello, &QTimer::stop);
    connect(&m_dispatcher, &ReplyDispatcher::passwordRequested, this,
            [this] { sendLine(passwordlines::loginLine(m_bmcHex, m_options.password)); });
    connect(&m_dispatcher, &ReplyDispatcher::loginAccepted, this, [this] {
        m_loginTimeout.stop();
        // exchange() returns the old flag while setting it, so a repeated acceptance does not emit
        // ready() again.
        if (!std::exchange(m_ready, true))
            Q_EMIT ready();
    });
    connect(&m_dispatcher, &ReplyDispatcher::loginRefused, this, [this] {
        m_loginTimeout.stop();
        m_link.close();
        Q_EMIT failed(QStringLiteral("the relay refused the password"));
    });
    m_hello.setInterval(1000);
    connect(&m_hello, &QTimer::timeout, this, &CliLink::sendHello);
    m_loginTimeout.setSingleShot(true);
    m_loginTimeout.setInterval(loginTimeoutMs);
    // The limit runs from the first hello and covers the password exchange too. The hello is
    // stopped here because it may still be repeating if no answer came.
    connect(&m_loginTimeout, &QTimer::timeout, this, [this] {
        m_hello.stop();
        Q_EMIT failed(QStringLiteral("the relay did not accept the login within %1 s").arg(loginTimeoutMs / 1000));
    });
}

void CliLink::open()
{
    // Both signals can be emitted before open() returns, so receivers must be connected
    // beforehand. A given serial device takes precedence over the relay address.
    if (!m_options.serialDevice.isEmpty()) {
        if (!m_link.openSerial(m_options.serialDevice)) {
            Q_EMIT failed(
                QStringLiteral("cannot open %1: %2").arg(m_options.serialDevice, m_link.serial().failureReason()));
            return;
        }
    } else if (!m_link.openRelay(m_options.relayHost, m_options.relayPort, connectTimeoutMs)) {
        Q_EMIT failed(QStringLiteral("cannot connect to %1:%2").arg(m_options.relayHost).arg(m_options.relayPort));
        return;
    }
    if (m_options.remote) {
        // Checked before the first hello, so an unusable password ends the attempt at once instead
        // of running into the login timeout.
        const QString problem = passwordlines::problemOf(m_options.password);
        if (!problem.isEmpty()) {
            m_link.close();
            Q_EMIT failed(QStringLiteral("the password cannot be sent: %1").arg(problem));
            return;
        }
        // The timer first fires after a full second, so the first hello is sent directly.
        sendHello();
        m_hello.start();
        m_loginTimeout.start();
        return;
    }
    // Set here as well, so that a later loginAccepted would not announce the link twice.
    m_ready = true;
    Q_EMIT ready();
}

void CliLink::sendHello()
{
    sendLine("T," + m_bmcHex + ",1,\r\n");
}

void CliLink::sendLine(const QByteArray &line)
{
    // Hello, login and request lines all pass through here, so every line of a remote session gets
    // the same marking.
    m_link.sendLine(line,
                    m_options.remote ? LinkController::Outgoing::RemoteMarked : LinkController::Outgoing::Unchanged);
}

void CliLink::sendRequest(const params::CanRequest &request)
{
    sendLine(gateway::canRequestLine(m_bmcHex, request.requestId, request.word1, request.word2));
}

} // namespace bms::cli
