/*
 * Keeps one broker connection and one pack publisher as a pair and passes the link session's
 * signals on to the publisher. start() checks the settings and keeps them in m_broker0 and
 * m_feed0; build() makes the pair from these for the current BMC number, so a change of pack can
 * make it again. Ending takes two steps: stop() and takeBmcNumber() only ask the connection to
 * stop, and finishStopping() drops the pair on its stopped signal, then builds the next one if
 * m_restartWanted is set. showState() puts the result in the window.
 */
#include "ui/binders/publishing.h"

#include "core/link/linksession.h"
#include "core/link/noreplywatch.h"
#include "core/protocol/gatewaylines.h"
#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QLabel>

namespace bms {

namespace mw = names::mainwindow;

namespace {

// Shortens a count for the narrow status line, cutting and not rounding: 99999 stays as it is,
// 123456 becomes "123k", 9999999 becomes "9999k" and 10000000 becomes "10M".
QString count(quint64 n)
{
    if (n < 100000)
        return QString::number(n);
    if (n < 10000000)
        return QStringLiteral("%1k").arg(n / 1000);
    return QStringLiteral("%1M").arg(n / 1000000);
}

// Any reason other than AdapterRemoved gets the relay text, so a new CloseReason needs a case of
// its own here.
QString lostText(LinkController::CloseReason reason)
{
    return reason == LinkController::CloseReason::AdapterRemoved
               ? QStringLiteral("the serial adapter went away")
               : QStringLiteral("the relay server ended the connection");
}

} // namespace

Publishing::Publishing(Parts parts, QObject *parent) : QObject(parent), m_parts(std::move(parts))
{
    // The counts change with every message: the line looks at them once a second.
    m_refresh.setInterval(refreshMs);
    // The timer is only prepared here: start() sets it going and finishStopping() ends it once no
    // connection is left.
    connect(&m_refresh, &QTimer::timeout, this, &Publishing::showState);
    wireLink();
}

Publishing::~Publishing()
{
    // The window goes with the tool: the broker hears no goodbye and publishes the
    // last will ("offline") itself.
    m_publisher.reset();
    // The connection goes after the publisher, which was given a reference to it in build().
    m_broker.reset();
}

QString Publishing::bilingual(const char *chinese, const char *english) const
{
    return inSelectedLanguage(m_parts.controls, chinese, english);
}

void Publishing::wireLink()
{
    // These connections last as long as the object, whether or not anything is being published, so
    // each handler has to allow for a missing publisher.
    LinkSession &session = m_parts.session;
    connect(&session, &LinkSession::opened, this, [this] {
        takeBmcNumber();
        if (m_publisher)
            m_publisher->linkOpened();
    });
    // Only the fact that a line came is passed on; the publisher was given the models with the
    // values in build().
    connect(&session, &LinkSession::received, this, [this] {
        if (m_publisher)
            m_publisher->lineReceived();
    });
    connect(&session, &LinkSession::bmcNumberChanged, this, &Publishing::takeBmcNumber);
    // A lost link, a stopped one and a failed start all reach the publisher as linkClosed(), told
    // apart only by the reason text.
    connect(&session, &LinkSession::lost, this, [this](LinkController::CloseReason reason) {
        if (m_publisher)
            m_publisher->linkClosed(lostText(reason));
    });
    connect(&session, &LinkSession::stopped, this, [this] {
        if (m_publisher)
            m_publisher->linkClosed(QStringLiteral("stopped"));
    });
    connect(&session, &LinkSession::startFailed, this, [this](LinkSession::StartFailure, const QString &detail) {
        if (m_publisher)
            m_publisher->linkClosed(detail);
    });
    connect(&session, &LinkSession::reconnectWaiting, this, [this](int tryNumber) {
        if (m_publisher)
            m_publisher->linkWaiting(tryNumber);
    });
    connect(&m_parts.silence, &NoReplyWatch::silenceChanged, this, [this](int seconds) {
        if (m_publisher)
            m_publisher->silenceChanged(seconds);
    });
}

bool Publishing::start(const PublishSettings &settings, const QString &password, QString *chinese, QString *english)
{
    // While a connection exists the new settings are not looked at and the call succeeds; other
    // settings take effect only in a start() after the old run has ended.
    if (m_broker)
        return true;
    // Fills both texts and returns false, so that each check below is a single return. The caller
    // must pass two valid pointers.
    const auto refuse = [&](const QString &zh, const QString &en) {
        *chinese = zh;
        *english = en;
        return false;
    };
    mqtt::BrokerSettings broker;
    const QString url = settings.url.trimmed();
    // This has to come before the file checks, which read broker.tls.
    const QString urlProblem = broker.takeUrl(url);
    if (!urlProblem.isEmpty())
        return refuse(
            QStringLiteral("代理服务器地址应为 mqtt://主机[:端口] 或 mqtts://主机[:端口]：%1。").arg(urlProblem),
            QStringLiteral("The broker address is mqtt://HOST[:PORT] or mqtts://HOST[:PORT]: %1.").arg(urlProblem));
    const QString prefix = settings.topicPrefix.trimmed();
    if (!mqtt::isTopicPrefix(prefix))
        return refuse(
            QStringLiteral("主题前缀应为不含“+”、“#”和空层级的主题层级，不能是“%1”。").arg(prefix),
            QStringLiteral("The topic prefix is topic levels without '+', '#' or empty levels, not '%1'.").arg(prefix));
    const bool anyFile = !settings.caFile.isEmpty() || !settings.certFile.isEmpty() || !settings.keyFile.isEmpty();
    if (anyFile && !broker.tls)
        return refuse(QStringLiteral("CA文件、证书和密钥只用于 mqtts:// 代理服务器。"),
                      QStringLiteral("A CA file, certificate or key goes with an mqtts:// broker."));
    // The two sides differ only when exactly one file is given; both or neither pass.
    if (settings.certFile.isEmpty() != settings.keyFile.isEmpty())
        return refuse(QStringLiteral("客户端证书和密钥须同时给出。"),
                      QStringLiteral("A client certificate needs its key, and a key its certificate."));
    if (!password.isEmpty() && settings.user.trimmed().isEmpty())
        return refuse(QStringLiteral("密码须与用户名一起给出。"), QStringLiteral("A password goes with a user name."));
    broker.caFile = settings.caFile;
    broker.certFile = settings.certFile;
    broker.keyFile = settings.keyFile;
    // The user name is trimmed, so one of blanks alone counts as none, while the password is taken
    // as typed because blanks may belong to it.
    broker.user = settings.user.trimmed();
    broker.password = password;
    // Any text other than "3.1.1", an empty one included, selects version 5.
    broker.protocol = settings.version == QLatin1String("3.1.1") ? mqtt::BrokerSettings::Protocol::V311
                                                                 : mqtt::BrokerSettings::Protocol::V5;
    // A broker ends the older of two connections with the same client ID, so the process number
    // keeps two tools on one computer apart: process 4120 on host "lab" is "bms-tool-lab-4120".
    broker.clientId =
        QStringLiteral("bms-tool-%1-%2").arg(QHostInfo::localHostName()).arg(QCoreApplication::applicationPid());
    // The pack's own status is the last will, "online" only while its link answers.
    broker.announceOnline = false;
    // Kept only after every check has passed, so a refused start leaves the previous run's
    // settings in place.
    m_broker0 = broker;
    m_feed0 = mqtt::PackFeed();
    m_feed0.prefix = prefix.toUtf8();
    m_feed0.discovery = settings.discovery;
    // The tool polls about once a second: three polls missed and a margin.
    m_feed0.expireAfterSeconds = 10;
    // The totals of a run stay readable after it has stopped and go back to zero only here.
    m_sentBefore = 0;
    m_droppedBefore = 0;
    m_everConnected = false;
    m_problem.clear();
    // Must be set before build(), which puts the number into the feed and its status topic.
    m_bmc = quint64(gateway::leadingInteger(m_parts.session.settings().bmcNumber));
    build();
    QString problem;
    // If the connection cannot start, the pair is taken down again, so isActive() is false and the
    // next start() begins afresh.
    if (!m_broker->start(&problem)) {
        m_publisher.reset();
        m_broker.reset();
        showState();
        return refuse(QStringLiteral("无法开始发布：%1。").arg(problem),
                      QStringLiteral("Publishing cannot start: %1.").arg(problem));
    }
    // The link may have opened before publishing began, and its opened signal will not come again
    // for that.
    if (m_parts.linkOpen())
        m_publisher->linkOpened();
    m_refresh.start();
    showState();
    return true;
}

// Works on copies, so m_broker0 and m_feed0 stay free of any one pack's values. The caller still
// has to start the connection and announce a link that is already open.
void Publishing::build()
{
    mqtt::BrokerSettings broker = m_broker0;
    mqtt::PackFeed feed = m_feed0;
    feed.bmcNumber = m_bmc;
    // The last will is part of the MQTT connect message, so its topic must be in the settings
    // before the connection is made.
    broker.statusTopic = feed.statusTopic();
    m_broker = std::make_unique<mqtt::BrokerConnection>(broker);
    mqtt::BrokerConnection *connection = m_broker.get();
    connect(connection, &mqtt::BrokerConnection::note, this, &Publishing::note);
    connect(connection, &mqtt::BrokerConnection::connected, this, [this] {
        m_everConnected = true;
        m_problem.clear();
        showState();
    });
    // The reason stays until the next successful connect, so that state() and fullText() can tell
    // a retry from a first attempt.
    connect(connection, &mqtt::BrokerConnection::disconnected, this, [this](const QString &reason) {
        m_problem = reason;
        showState();
    });
    connect(connection, &mqtt::BrokerConnection::stopped, this, &Publishing::finishStopping);
    m_publisher = std::make_unique<mqtt::PackPublisher>(*m_broker, m_parts.runInfo, m_parts.cells, feed);
}

// Goes on only for a number that differs from the current one. With pack 3 published and the link
// now at 7, pack 3 is taken offline, the connection stops, and finishStopping() builds a new one
// for 7.
void Publishing::takeBmcNumber()
{
    const auto number = quint64(gateway::leadingInteger(m_parts.session.settings().bmcNumber));
    if (!m_broker || m_stopping || number == m_bmc)
        return;
    // Another pack: this one goes offline and the connection starts again for it.
    m_bmc = number;
    m_restartWanted = true;
    // Both flags are set before stop() because finishStopping() reads them, even if the stopped
    // signal should come from within that call.
    m_stopping = true;
    m_publisher->linkClosed(QString());
    // The offline message has to be handed over before stop(), while the connection can still
    // carry it.
    m_publisher->goOffline();
    m_broker->stop();
}

void Publishing::stop()
{
    // During a change of pack the connection is already stopping; clearing the flag makes
    // finishStopping() end there and not build the next pair.
    if (!m_broker || m_stopping) {
        m_restartWanted = false;
        return;
    }
    m_stopping = true;
    m_restartWanted = false;
    m_publisher->linkClosed(QString());
    m_publisher->goOffline();
    m_broker->stop();
    showState();
}

void Publishing::finishStopping()
{
    // Called from the connection's own signal: it goes once that has returned.
    m_sentBefore += m_broker->sentCount();
    // Both counts are taken over before the connection is given up, so a change of pack does not
    // set the totals back: 120 messages from the first and 5 from the second show as 125.
    m_droppedBefore += m_broker->droppedCount();
    m_publisher.reset();
    // release() leaves m_broker empty at once, so build() can put the new connection there while
    // the old one waits for the event loop.
    m_broker.release()->deleteLater();
    m_stopping = false;
    if (m_restartWanted) {
        m_restartWanted = false;
        build();
        QString problem;
        if (m_broker->start(&problem)) {
            if (m_parts.linkOpen())
                m_publisher->linkOpened();
        } else {
            // No caller is waiting for this result, so the problem is kept for fullText() to show.
            m_problem = problem;
            m_publisher.reset();
            m_broker.reset();
        }
    }
    // After a restart the timer simply runs on; without a connection there are no counts left to
    // follow.
    if (!m_broker)
        m_refresh.stop();
    showState();
}

Publishing::State Publishing::state() const
{
    if (!m_broker)
        return State::Stopped;
    // The flag goes before the connection's own state, so a change of pack reads as reconnecting
    // and not as a stop.
    if (m_stopping)
        return m_restartWanted ? State::Reconnecting : State::Stopping;
    switch (m_broker->state()) {
    case mqtt::BrokerConnection::State::Connected:
        return State::Connected;
    case mqtt::BrokerConnection::State::Connecting:
        // It is a first attempt only while this run has neither connected nor recorded a problem.
        return m_everConnected || !m_problem.isEmpty() ? State::Reconnecting : State::Connecting;
    case mqtt::BrokerConnection::State::Waiting:
        return State::Reconnecting;
    case mqtt::BrokerConnection::State::Stopping:
        return State::Stopping;
    case mqtt::BrokerConnection::State::Stopped:
        break;
    }
    return State::Stopped;
}

quint64 Publishing::sentCount() const
{
    return m_sentBefore + (m_broker ? m_broker->sentCount() : 0);
}

quint64 Publishing::droppedCount() const
{
    return m_droppedBefore + (m_broker ? m_broker->droppedCount() : 0);
}

// Empty until start() has accepted settings once; after a stop it still names the last broker.
QString Publishing::where() const
{
    return m_broker0.host.isEmpty() ? QString() : m_broker0.where();
}

QString Publishing::shortText() const
{
    const QString sent = count(sentCount());
    const QString dropped = count(droppedCount());
    // Drops are mentioned only once there are some: 123456 sent and 3 dropped reads "MQTT: 123k
    // sent, 3 dropped".
    const bool drops = droppedCount() > 0;
    switch (state()) {
    case State::Stopped:
        return {};
    case State::Connecting:
        return bilingual("MQTT 正在连接…", "MQTT connecting…");
    case State::Connected:
        return drops ? bilingual("MQTT：已发 %1，丢弃 %2", "MQTT: %1 sent, %2 dropped").arg(sent, dropped)
                     : bilingual("MQTT 已连接：已发 %1 条", "MQTT connected: %1 sent").arg(sent);
    case State::Reconnecting:
        return drops ? bilingual("MQTT 重连中：丢弃 %1 条", "MQTT reconnecting: %1 dropped").arg(dropped)
                     : bilingual("MQTT 重连中…", "MQTT reconnecting…");
    case State::Stopping:
        return bilingual("MQTT 正在停止…", "MQTT stopping…");
    }
    return {};
}

QString Publishing::fullText() const
{
    if (!m_broker)
        return m_problem.isEmpty() ? bilingual("未发布。", "Not publishing.")
                                   : bilingual("未发布：%1", "Not publishing: %1").arg(m_problem);
    // With the default prefix and BMC number 3 this reads "bms/3".
    const QString topic = QString::fromUtf8(m_feed0.prefix) + QLatin1Char('/') + QString::number(m_bmc);
    QString stateText;
    switch (state()) {
    case State::Connecting:
        stateText = bilingual("正在连接", "connecting");
        break;
    case State::Connected:
        stateText = bilingual("已连接", "connected");
        break;
    case State::Reconnecting:
        stateText = m_problem.isEmpty() ? bilingual("重连中", "reconnecting")
                                        : bilingual("重连中（%1）", "reconnecting (%1)").arg(m_problem);
        break;
    case State::Stopping:
        stateText = bilingual("正在停止", "stopping");
        break;
    case State::Stopped:
        break;
    }
    return bilingual("正在将 %1 发布到 %2：%3；已发送 %4 条消息，丢弃 %5 条。",
                     "Publishing %1 to %2: %3; %4 messages sent, %5 dropped.")
        .arg(topic, where(), stateText)
        .arg(sentCount())
        .arg(droppedCount());
}

// Runs on each timer tick and after each change of state. Without the label, changed() is still
// emitted for other listeners.
void Publishing::showState()
{
    auto *label = qobject_cast<QLabel *>(m_parts.controls.widget(mw::publishStatusLabel));
    if (label) {
        const QString shown = shortText();
        const QFontMetrics metrics = label->fontMetrics();
        label->setText(metrics.elidedText(shown, Qt::ElideRight, label->width()));
        const QString full = shown.isEmpty() ? QString() : fullText();
        label->setToolTip(full);
        // The visible text may be cut to the label's width, so the tooltip and the accessible name
        // carry the full one.
        label->setAccessibleName(full);
        label->setAccessibleDescription(
            bilingual("发布到 MQTT 代理服务器：状态、已发送和丢弃的消息",
                      "Publishing to the MQTT broker: its state, messages sent and dropped"));
        const State now = state();
        Controls::setTextColour(label, now == State::Connected  ? QColor(0, 128, 0)
                                       : now == State::Stopping ? QColor(64, 64, 64)
                                                                : QColor(192, 96, 0));
    }
    // The full text is compared too, because the short one hides small steps: 123456 and 123457
    // sent are both "123k".
    const QString snapshot = shortText() + QLatin1Char('\n') + fullText();
    if (snapshot != m_shown) {
        // Stored before the signal, so a slot that leads back here does not emit it a second time
        // for the same text.
        m_shown = snapshot;
        Q_EMIT changed();
    }
}

} // namespace bms
