#include "core/link/linksession.h"

#include "core/link/passwordlines.h"
#include "core/link/pollschedule.h"
#include "core/monitor/bicnavigation.h"
#include "core/monitor/replydispatcher.h"
#include "core/protocol/gatewaylines.h"

#include <QDateTime>

namespace bms {

namespace {

QString connectFailureText(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("the connection was refused");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("no such host");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("no answer within the connect timeout");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("the network is unreachable");
    default:
        return QStringLiteral("the connection failed");
    }
}

} // namespace

LinkSession::LinkSession(ReplyDispatcher &dispatcher, BicNavigation &bics, QObject *parent, QTimer *pollTimer)
    : QObject(parent), m_dispatcher(dispatcher), m_bics(bics), m_link(this), m_pollTimer(pollTimer)
{
    m_clock.start();
    connect(&m_link, &LinkController::lineReceived, this, &LinkSession::takeReceivedLine);
    connect(&m_link, &LinkController::lineSent, this, &LinkSession::lineSent);
    connect(&m_link, &LinkController::closed, this, &LinkSession::onClosed);
    connect(&this->pollTimer(), &QTimer::timeout, this, &LinkSession::pollTick);

    connect(&m_dispatcher, &ReplyDispatcher::bmcNumberReceived, this, &LinkSession::adoptBmcNumber);
    connect(&m_dispatcher, &ReplyDispatcher::helloReceived, this,
            [this](const QByteArray &bmc) { sendLine("T," + bmc + ",2,1,\r\n"); });
    connect(&m_dispatcher, &ReplyDispatcher::relayHelloAnswered, this, [this] { m_relay.helloPending = false; });
    connect(&m_dispatcher, &ReplyDispatcher::passwordRequested, this, &LinkSession::answerPasswordRequest);
    connect(&m_dispatcher, &ReplyDispatcher::loginAccepted, this, [this] {
        m_relay.loginConfirmed = true;
        Q_EMIT loginAccepted();
    });
    // A refused login and a confirmed password change end the link. A late result line
    // (one that followed in the same block) leaves a closed link closed.
    connect(&m_dispatcher, &ReplyDispatcher::loginRefused, this, [this] {
        Q_EMIT loginRefused();
        if (isOpen())
            stop();
    });
    connect(&m_dispatcher, &ReplyDispatcher::canReplyReceived, this, [this](const ReplyWords &reply) {
        if (reply.replyId.view() == QByteArrayView(pollschedule::bicCountReplyId))
            m_bics.setInstalledCount(static_cast<int>(reply.w1(1, 2)));
    });
    connect(&m_dispatcher, &ReplyDispatcher::passwordChangeRefused, this, &LinkSession::passwordChangeRefused);
    connect(&m_dispatcher, &ReplyDispatcher::passwordChanged, this, [this] {
        Q_EMIT passwordChanged();
        if (isOpen())
            stop();
    });

    m_reconnectWatch.setInterval(reconnectWatchMs);
    connect(&m_reconnectWatch, &QTimer::timeout, this, &LinkSession::watchReconnect);
}

LinkSession::~LinkSession()
{
    // Closing the transports as they go reports nothing to a session that is going.
    disconnect(&m_link, nullptr, this, nullptr);
}

void LinkSession::setSettings(const LinkSettings &settings)
{
    if (isOpen() || m_starting)
        return;
    m_settings = settings;
    setBmcNumber(settings.bmcNumber);
}

void LinkSession::setBmcNumber(const QString &number)
{
    m_settings.bmcNumber = number;
    m_bmcHex = gateway::hex8(number);
    m_heldBmcNumber.reset();
}

void LinkSession::adoptBmcNumber(quint64 number)
{
    if (m_heldBmcNumber == number)
        return;
    const QString text = QString::number(number);
    if (text != m_settings.bmcNumber) {
        setBmcNumber(text);
        Q_EMIT bmcNumberChanged(text);
    }
    m_heldBmcNumber = number;
}

void LinkSession::resetLinkState()
{
    setPollPeriod(0);
    Q_EMIT reset();
    // Start/Stop by hand ends the waiting for a lost link; a try of that waiting does not.
    if (!m_trying)
        endReconnect();
    m_relay = {};
    m_bics.forgetCount();
    m_dispatcher.runInfo().clearFirstCategories();
}

bool LinkSession::start(const LinkSettings &settings)
{
    resetLinkState();
    if (isOpen()) {
        m_link.close();
        return false;
    }
    m_settings = settings;
    setBmcNumber(settings.bmcNumber);
    m_starting = true;
    const bool opened = open();
    m_starting = false;
    if (!opened)
        return false;
    setPollPeriod(pollschedule::startPeriodMs);
    Q_EMIT this->opened();
    return true;
}

void LinkSession::stop()
{
    resetLinkState();
    m_link.close();
}

bool LinkSession::open()
{
    if (m_replay) {
        openReplay();
        return true;
    }
    return m_settings.transport == LinkSettings::Transport::Serial ? openSerial() : openNetwork();
}

bool LinkSession::openSerial()
{
    if (!m_link.openSerial(m_settings.serialDevice)) {
        Q_EMIT startFailed(StartFailure::SerialOpen, m_link.serial().failureReason());
        return false;
    }
    m_openTransport = LinkSettings::Transport::Serial;
    return true;
}

bool LinkSession::openNetwork()
{
    const std::optional<quint32> bmcNumber = LinkSettings::networkBmcNumber(m_settings.bmcNumber);
    if (!bmcNumber) {
        Q_EMIT startFailed(StartFailure::BmcNumber, m_settings.bmcNumber);
        return false;
    }
    const QString normalised = QString::number(*bmcNumber);
    if (normalised != m_settings.bmcNumber) {
        setBmcNumber(normalised);
        Q_EMIT bmcNumberChanged(normalised);
    }
    const std::optional<quint16> port = LinkSettings::relayPort(m_settings.port);
    if (!port) {
        Q_EMIT startFailed(StartFailure::ServerPort, m_settings.port);
        return false;
    }
    if (!m_link.openRelay(m_settings.host, *port, m_connectTimeoutMs)) {
        Q_EMIT startFailed(StartFailure::Unreachable, connectFailureText(m_link.relay().failure()));
        return false;
    }
    m_openTransport = LinkSettings::Transport::Network;
    if (m_settings.mode == LinkSettings::NetworkMode::Remote)
        m_relay.helloPending = true;
    return true;
}

// The recording in place of the link, with the recorded link's transport and hello.
void LinkSession::openReplay()
{
    const recording::Header &header = m_replay->recording.header;
    m_openTransport = header.value(QStringLiteral("transport")) == QLatin1String("serial")
                          ? LinkSettings::Transport::Serial
                          : LinkSettings::Transport::Network;
    m_link.openReplay(m_replay->recording, m_replay->speed);
    if (header.value(QStringLiteral("mode")) == QLatin1String("remote"))
        m_relay.helloPending = true;
}

void LinkSession::useReplay(const recording::Recording &recording, double speed)
{
    m_replay = Replay{recording, speed};
}

void LinkSession::onClosed(LinkController::CloseReason reason)
{
    if (reason == LinkController::CloseReason::Stopped) {
        Q_EMIT stopped();
        return;
    }
    setPollPeriod(0);
    Q_EMIT lost(reason);
    if (!m_reconnectOn)
        return;
    m_reconnect.begin();
    const bool serial = m_settings.transport == LinkSettings::Transport::Serial;
    m_deviceWasThere = serial && m_deviceThere ? m_deviceThere(m_settings.serialDevice) : true;
    m_reconnectWatch.start();
    Q_EMIT reconnectWaiting(1);
}

void LinkSession::sendLine(const QByteArray &line)
{
    using Outgoing = LinkController::Outgoing;
    Outgoing outgoing = Outgoing::Unchanged;
    if (m_settings.transport == LinkSettings::Transport::Network) {
        outgoing = m_settings.mode == LinkSettings::NetworkMode::Remote   ? Outgoing::RemoteMarked
                   : m_settings.mode == LinkSettings::NetworkMode::Direct ? Outgoing::Unchanged
                                                                          : Outgoing::Unsent;
    }
    m_link.sendLine(line, outgoing);
}

void LinkSession::sendCanRequest(QByteArrayView requestId, QByteArrayView word1, QByteArrayView word2)
{
    sendLine(gateway::canRequestLine(m_bmcHex, requestId, word1, word2));
}

void LinkSession::sendPasswordChange(const QString &newPassword)
{
    sendLine(passwordlines::passwordChangeLine(m_bmcHex, newPassword));
}

void LinkSession::answerPasswordRequest()
{
    if (!m_settings.password) {
        Q_EMIT loginNotSent(LoginProblem::NoPassword, QString());
        return;
    }
    const QString problem = passwordlines::problemOf(*m_settings.password);
    if (!problem.isEmpty()) {
        Q_EMIT loginNotSent(LoginProblem::Unsendable, problem);
        return;
    }
    sendLine(passwordlines::loginLine(m_bmcHex, *m_settings.password));
}

void LinkSession::takeReceivedLine(const QByteArray &line)
{
    m_lastReceivedMs = QDateTime::currentMSecsSinceEpoch();
    Q_EMIT lineReceived(line);
    m_dispatcher.dispatchReplyLine(line);
    Q_EMIT received();
}

void LinkSession::setPollPeriod(int ms)
{
    QTimer &timer = pollTimer();
    if (ms <= 0) {
        timer.stop();
        return;
    }
    if (timer.isActive() && timer.interval() == ms)
        return;
    timer.start(ms);
}

void LinkSession::setPollHeld(const void *holder, bool held)
{
    if (held)
        m_pollHolders.insert(holder);
    else
        m_pollHolders.remove(holder);
}

void LinkSession::pollTick()
{
    const bool cells = m_cellReading && m_cellReading();
    const pollschedule::Tick tick = pollschedule::tick(
        {m_relay.helloPending, m_bics.isCountKnown(), m_relay.loginConfirmed, cells, m_bics.selected(), m_pollRunInfo},
        m_bmcHex);
    if (!isPollHeld()) {
        for (const QByteArray &line : tick.lines)
            sendLine(line);
    }
    setPollPeriod(tick.lines.isEmpty() ? 0 : tick.nextPeriodMs);
}

void LinkSession::setReconnect(bool on)
{
    m_reconnectOn = on;
    if (!on)
        endReconnect();
}

void LinkSession::watchReconnect()
{
    if (!m_reconnect.isWaiting())
        return;
    if (m_settings.transport == LinkSettings::Transport::Serial && m_deviceThere) {
        const bool there = m_deviceThere(m_settings.serialDevice);
        if (there && !m_deviceWasThere)
            m_reconnect.dueNow();
        m_deviceWasThere = there;
    }
    if (m_reconnect.isDue())
        tryAgain();
}

// Each try is the very Start the user runs, so the hello, the login and the BIC count
// question follow.
void LinkSession::tryAgain()
{
    m_reconnect.tryingNow();
    m_trying = true;
    start(m_settings);
    m_trying = false;
    if (isOpen())
        endReconnect();
    else if (m_reconnect.isWaiting())
        Q_EMIT reconnectWaiting(m_reconnect.tries() + 1);
}

void LinkSession::endReconnect()
{
    if (!m_reconnect.isWaiting())
        return;
    m_reconnect.end();
    m_reconnectWatch.stop();
    Q_EMIT reconnectEnded();
}

} // namespace bms
