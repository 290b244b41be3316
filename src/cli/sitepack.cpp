/*
 * Runs one pack: opens its link, polls at the site's interval and turns link events into publisher
 * calls and status lines. Signals drive it: opened starts the polling, a received line marks the
 * pack online, and lost or stopped ends the polling. Two retries work side by side: the session
 * reconnects by itself after a loss, while m_startRetry covers a start that failed outside such a
 * reconnect. m_online changes with the link and the replies, so that "online" is reported once per
 * change and not for each line.
 */
#include "cli/sitepack.h"

#include "core/link/pollschedule.h"
#include "core/protocol/gatewaylines.h"

#include <QFileInfo>

namespace bms::cli {

namespace {

QString startFailureText(LinkSession::StartFailure failure, const QString &detail)
{
    switch (failure) {
    case LinkSession::StartFailure::BmcNumber:
        return QStringLiteral("the relay takes no BMC number '%1'").arg(detail);
    case LinkSession::StartFailure::ServerPort:
        return QStringLiteral("'%1' is not a port").arg(detail);
    case LinkSession::StartFailure::SerialOpen:
        return QStringLiteral("cannot open the serial device: %1").arg(detail);
    case LinkSession::StartFailure::Unreachable:
        return QStringLiteral("cannot connect: %1").arg(detail);
    }
    // Reached only by a value outside the named ones; the detail is then all there is to show.
    return detail;
}

QString lostText(LinkController::CloseReason reason)
{
    return reason == LinkController::CloseReason::AdapterRemoved
               ? QStringLiteral("the serial adapter went away")
               : QStringLiteral("the relay server ended the connection");
}

} // namespace

// Only sets up and connects; no link is opened until start(). The broker may be null, and then
// m_publisher stays empty, which is why each use of it is tested first.
SitePack::SitePack(const SitePackLine &line, const QString &password, mqtt::BrokerConnection *broker,
                   const FeedOptions &feed, Status status, QObject *parent)
    : QObject(parent), m_line(line), m_feedOptions(feed), m_status(std::move(status))
{
    // m_startRetry takes its time from this clock, so it has to run before the first retry can
    // begin.
    m_clock.start();
    if (m_line.settings.mode == LinkSettings::NetworkMode::Remote)
        m_line.settings.password = password;
    if (broker) {
        mqtt::PackFeed packFeed;
        packFeed.prefix = feed.prefix;
        packFeed.bmcNumber = line.bmcNumber;
        packFeed.name = line.name;
        packFeed.discovery = feed.discovery;
        packFeed.expireAfterSeconds = feed.expireAfterSeconds();
        // The site's status topic, which the broker's last will sets to "offline", is given to
        // every pack's feed, so one message covers them all.
        packFeed.connectionStatusTopic = broker->settings().statusTopic;
        m_publisher.emplace(*broker, m_runInfo, m_cells, packFeed);
    }

    m_session.setConnectTimeoutMs(connectTimeoutMs);
    // bms-cli polls by itself, at the site's interval; the session still says hello.
    m_session.setPollRunInfo(false);
    m_session.setReconnect(true);
    m_session.setSerialDeviceCheck([](const QString &device) { return QFileInfo::exists(device); });
    // Matches only the BIC that poll() selected last, so a late frame from the one before it does
    // not pass. Without the cells option nothing passes.
    m_dispatcher.setCellFrameFilter([this](QByteArrayView bic) {
        return m_feedOptions.cells && bic == QByteArrayView(gateway::hexByte(m_bics.selected()));
    });

    // Ends the start retry, then polls at once instead of letting the first interval go by; the
    // timer takes over from there.
    connect(&m_session, &LinkSession::opened, this, [this] {
        m_startRetry.end();
        m_silence.linkOpened();
        if (m_publisher)
            m_publisher->linkOpened();
        say(QStringLiteral("link open"));
        poll();
        m_poll.start(m_feedOptions.intervalMs);
    });
    connect(&m_session, &LinkSession::startFailed, this, &SitePack::onStartFailed);
    connect(&m_session, &LinkSession::received, this, &SitePack::onLineReceived);
    connect(&m_session, &LinkSession::lost, this, [this](LinkController::CloseReason reason) {
        m_poll.stop();
        m_silence.linkClosed();
        m_online = false;
        if (m_publisher)
            m_publisher->linkClosed(lostText(reason));
        say(QStringLiteral("lost: %1").arg(lostText(reason)));
    });
    connect(&m_session, &LinkSession::reconnectWaiting, this, [this](int tryNumber) {
        if (m_publisher)
            m_publisher->linkWaiting(tryNumber);
        // Rounded up to whole seconds: 1200 ms is shown as 2 s, and only 0 ms as 0 s.
        const qint64 ms = m_session.reconnectSchedule().msUntilDue();
        say(QStringLiteral("waiting to reconnect, try %1 in %2 s").arg(tryNumber).arg((ms + 999) / 1000));
    });
    // The same password would be refused again on each reconnect, so reconnecting is turned off
    // for this pack.
    connect(&m_session, &LinkSession::loginRefused, this, [this] {
        say(QStringLiteral("the relay refused the password; not tried again"));
        m_session.setReconnect(false);
    });
    connect(&m_session, &LinkSession::loginNotSent, this, [this](LinkSession::LoginProblem, const QString &detail) {
        say(QStringLiteral("the password cannot be sent: %1").arg(detail));
    });
    // m_stopped tells a stop that was asked for, which gives the publisher an empty reason, from a
    // session that ended by itself.
    connect(&m_session, &LinkSession::stopped, this, [this] {
        m_poll.stop();
        m_silence.linkClosed();
        m_online = false;
        if (m_publisher)
            m_publisher->linkClosed(m_stopped ? QString() : QStringLiteral("stopped"));
    });
    // The publisher hears of each change, but the status line is written only at the notice
    // threshold, so a long silence gives one line. Clearing m_online makes the next received line
    // report "online" again.
    connect(&m_silence, &NoReplyWatch::silenceChanged, this, [this](int seconds) {
        if (m_publisher)
            m_publisher->silenceChanged(seconds);
        if (seconds == NoReplyWatch::noticeAfterMs / 1000) {
            m_online = false;
            say(QStringLiteral("no reply for %1 s").arg(seconds));
        }
    });

    connect(&m_poll, &QTimer::timeout, this, &SitePack::poll);
    // The timer only looks at short intervals whether a try is due; m_startRetry decides when. It
    // stops itself once the retry has ended, for instance because the link opened.
    m_startRetryTimer.setInterval(LinkSession::reconnectWatchMs);
    connect(&m_startRetryTimer, &QTimer::timeout, this, [this] {
        if (!m_startRetry.isWaiting()) {
            m_startRetryTimer.stop();
            return;
        }
        if (!m_startRetry.isDue())
            return;
        // Marked before start(), so that a failure reported from within that call finds this try
        // already counted.
        m_startRetry.tryingNow();
        m_session.start(m_line.settings);
    });
}

QString SitePack::label() const
{
    return m_line.name.isEmpty() ? QStringLiteral("BMC %1").arg(m_line.bmcNumber)
                                 : QStringLiteral("%1 (BMC %2)").arg(m_line.name).arg(m_line.bmcNumber);
}

void SitePack::say(const QString &text)
{
    m_status(label() + QStringLiteral(": ") + text);
}

void SitePack::start()
{
    m_stopped = false;
    m_session.start(m_line.settings);
}

// The flag and both retries are dealt with before the session stops, so that nothing opens the
// link again and the stopped handler sees a wanted stop. The start retry needs its own end, as
// setReconnect covers only the session's.
void SitePack::stop()
{
    m_stopped = true;
    m_startRetry.end();
    m_startRetryTimer.stop();
    m_session.setReconnect(false);
    m_session.stop();
    if (m_publisher)
        m_publisher->goOffline();
}

// Begins the schedule only if it is not already waiting, so repeated failures move along one
// schedule instead of starting it over each time.
void SitePack::onStartFailed(LinkSession::StartFailure failure, const QString &detail)
{
    const QString text = startFailureText(failure, detail);
    if (m_publisher)
        m_publisher->linkClosed(text);
    // A try of the session's own reconnect waiting goes on by itself.
    if (m_session.isReconnecting() || m_stopped) {
        say(text);
        return;
    }
    if (!m_startRetry.isWaiting()) {
        m_startRetry.begin();
        m_startRetryTimer.start();
    }
    say(QStringLiteral("%1; trying again in %2 s").arg(text).arg((m_startRetry.msUntilDue() + 999) / 1000));
}

// Any received line counts as a sign of life, not just the answer to a poll.
void SitePack::onLineReceived()
{
    m_silence.lineReceived();
    if (m_publisher)
        m_publisher->lineReceived();
    if (!m_online) {
        m_online = true;
        say(QStringLiteral("online"));
    }
}

void SitePack::poll()
{
    // A tick that comes too early is skipped, not queued; the next interval tries again.
    if (!m_session.isOpen() || m_session.relaySession().helloPending)
        return;
    // The transport is checked too, because the mode is not set for a serial line and says nothing
    // there. Without a confirmed login a remote link gets no requests.
    if (m_line.settings.mode == LinkSettings::NetworkMode::Remote
        && m_line.settings.transport == LinkSettings::Transport::Network && !m_session.relaySession().loginConfirmed)
        return;
    const QByteArray bmc = m_session.bmcHex();
    // Until the count is known each poll asks this question again in place of the normal request,
    // so a lost answer needs no handling of its own.
    if (m_feedOptions.cells && !m_bics.isCountKnown()) {
        // The BIC count question; the BMC answers it with the run information too.
        m_session.sendCanRequest("09A00100", "FFFFFFFF", "FFFFFFFF");
        return;
    }
    m_session.sendLine("T," + bmc + ",5,\r\n");
    // With 3 BICs successive polls ask for 1, 2, 3 and 1 again, so a full round takes three
    // intervals. The test comes before the selection, so a count that has become smaller also
    // leads back to 1.
    if (m_feedOptions.cells && m_bics.installedCount() > 0) {
        // One BIC a poll, in turn; the frames of the one asked for are taken.
        if (m_nextCellBic > m_bics.installedCount())
            m_nextCellBic = 1;
        // Selected before the request goes out, because the frame filter compares replies with
        // this selection.
        m_bics.select(m_nextCellBic++);
        m_session.sendLine(pollschedule::cellReadLine(bmc, m_bics.selected()));
    }
}

} // namespace bms::cli
