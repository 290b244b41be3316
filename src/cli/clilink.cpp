/*
 * Opens one session to the BMC, over serial or TCP, and condenses its signals into two outcomes,
 * ready() and failed(). The options become session settings, open() starts the session, and the
 * lambdas connected in the constructor lead start failures, losses and login answers to fail() or
 * ready(). Without a remote login the link is ready once the session has started; with one,
 * ready() waits for the accepted login under a timer. Either signal can be emitted inside open(),
 * so receivers connect before calling it.
 */
#include "cli/clilink.h"

#include "core/link/passwordlines.h"

namespace bms::cli {

LinkSettings LinkOptions::settings() const
{
    LinkSettings s;
    // A serial device decides the transport: the relay's host and port are then not passed on,
    // even if they are filled in.
    if (!serialDevice.isEmpty()) {
        s.transport = LinkSettings::Transport::Serial;
        s.serialDevice = serialDevice;
    } else {
        s.transport = LinkSettings::Transport::Network;
        s.mode = remote ? LinkSettings::NetworkMode::Remote : LinkSettings::NetworkMode::Direct;
        s.host = relayHost;
        s.port = QString::number(relayPort);
    }
    s.bmcNumber = QString::number(bmcNumber);
    // Without --remote there is no password to answer a password request with.
    if (remote)
        s.password = password;
    return s;
}

QString CliLink::startFailureText(LinkSession::StartFailure failure, const QString &detail, const LinkOptions &options)
{
    switch (failure) {
    case LinkSession::StartFailure::BmcNumber:
        return QStringLiteral("--bmc takes the nine-digit BMC number, not '%1'").arg(detail);
    case LinkSession::StartFailure::ServerPort:
        return QStringLiteral("--relay takes HOST:PORT with a port 1 to 65535, not '%1'").arg(detail);
    case LinkSession::StartFailure::SerialOpen:
        // The reason names the device.
        return QStringLiteral("cannot open %1").arg(detail.trimmed());
    case LinkSession::StartFailure::Unreachable:
        return QStringLiteral("cannot connect to %1:%2: %3").arg(options.relayHost).arg(options.relayPort).arg(detail);
    }
    return {};
}

QString CliLink::lossText(LinkController::CloseReason reason)
{
    // Any reason other than a removed adapter is worded as the relay ending the connection.
    return reason == LinkController::CloseReason::AdapterRemoved
               ? QStringLiteral("the serial adapter went away")
               : QStringLiteral("the relay server ended the connection");
}

CliLink::CliLink(const LinkOptions &options, QObject *parent) : QObject(parent), m_options(options)
{
    m_session.setPollRunInfo(false);
    m_session.setConnectTimeoutMs(connectTimeoutMs);
    // Given already here so that bmcNumber(), which reads the session's settings, has the option's
    // number before open().
    m_session.setSettings(m_options.settings());
    connect(&m_session, &LinkSession::startFailed, this,
            [this](LinkSession::StartFailure failure, const QString &detail) {
                fail(startFailureText(failure, detail, m_options));
            });
    connect(&m_session, &LinkSession::lost, this,
            [this](LinkController::CloseReason reason) { fail(lossText(reason)); });
    connect(&m_session, &LinkSession::loginAccepted, this, [this] {
        m_loginTimeout.stop();
        // exchange() returns the old value, so a second accepted login emits no second ready().
        if (!std::exchange(m_ready, true))
            Q_EMIT ready();
    });
    connect(&m_session, &LinkSession::loginRefused, this,
            [this] { fail(QStringLiteral("the relay refused the password")); });
    connect(&m_session, &LinkSession::loginNotSent, this,
            [this](LinkSession::LoginProblem problem, const QString &detail) {
                fail(problem == LinkSession::LoginProblem::NoPassword
                         ? QStringLiteral("the relay asks for a password: use --remote --password-stdin")
                         : QStringLiteral("the password cannot be sent: %1").arg(detail));
            });
    m_loginTimeout.setSingleShot(true);
    m_loginTimeout.setInterval(loginTimeoutMs);
    connect(&m_loginTimeout, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("the relay did not accept the login within %1 s").arg(loginTimeoutMs / 1000));
    });
}

void CliLink::fail(const QString &message)
{
    m_loginTimeout.stop();
    // The flag is set before the session is stopped: a loss signalled by stop() would return here,
    // and the first message stands.
    if (std::exchange(m_failed, true))
        return;
    if (m_session.isOpen())
        m_session.stop();
    Q_EMIT failed(message);
}

void CliLink::open()
{
    // A password that cannot be sent fails the link before a connection is tried.
    if (m_options.remote) {
        const QString problem = passwordlines::problemOf(m_options.password);
        if (!problem.isEmpty()) {
            fail(QStringLiteral("the password cannot be sent: %1").arg(problem));
            return;
        }
    }
    // The reason arrives through startFailed, which the constructor connects to fail().
    if (!m_session.start(m_options.settings()))
        return;
    if (m_options.remote) {
        m_loginTimeout.start();
        return;
    }
    // No login to wait for. Setting the flag first keeps a later loginAccepted from emitting
    // ready() again.
    m_ready = true;
    Q_EMIT ready();
}

void CliLink::sendLine(const QByteArray &line)
{
    m_session.sendLine(line);
}

void CliLink::sendRequest(const params::CanRequest &request)
{
    m_session.sendCanRequest(request.requestId, request.word1, request.word2);
}

} // namespace bms::cli
