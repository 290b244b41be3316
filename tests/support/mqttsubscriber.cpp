/*
 * Watches a broker's traffic through mosquitto_sub and publishes through mosquitto_pub. The
 * subscriber prints a line for each message; collect() cuts the output into lines and appends them
 * to m_messages, and the reading methods call it first, so they see what has arrived by then.
 * start() proves the subscription with a retained probe message before it returns.
 */
#include "support/mqttsubscriber.h"

#include "support/brokerprocess.h"

#include <QDeadlineTimer>
#include <QTest>
#include <QUuid>

namespace bms {

MqttSubscriber::~MqttSubscriber()
{
    stop();
}

bool MqttSubscriber::publish(quint16 port, const QByteArray &topic, const QByteArray &payload, bool retained)
{
    QProcess pub;
    QStringList arguments{QStringLiteral("-h"),  QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                          QString::number(port), QStringLiteral("-t"),        QString::fromUtf8(topic)};
    // mosquitto_pub sends a zero-length message with -n; together with -r that deletes the topic's
    // retained message.
    if (payload.isEmpty())
        arguments << QStringLiteral("-n");
    else
        arguments << QStringLiteral("-m") << QString::fromUtf8(payload);
    if (retained)
        arguments << QStringLiteral("-r");
    pub.start(BrokerProcess::executable(QStringLiteral("mosquitto_pub")), arguments);
    return pub.waitForFinished(20000) && pub.exitStatus() == QProcess::NormalExit && pub.exitCode() == 0;
}

bool MqttSubscriber::start(quint16 port, const QStringList &extra)
{
    stop();
    m_messages.clear();
    m_pending.clear();
    // A fresh topic for each start, so that a probe left by an earlier one cannot be taken for
    // this one. Being retained, it reaches the subscriber however late the subscription is made.
    const QByteArray probe = "probe/" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    if (!publish(port, probe, "ready", true))
        return false;
    m_process.start(BrokerProcess::executable(QStringLiteral("mosquitto_sub")),
                    QStringList{QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                QString::number(port), QStringLiteral("-t"), QStringLiteral("#"), QStringLiteral("-F"),
                                QStringLiteral("%r %t %p")}
                        + extra);
    if (!m_process.waitForStarted(10000))
        return false;
    const bool ready = waitForTopic(probe, 20000);
    // Deletes the retained probe from the broker, also when the wait has failed. The probe itself
    // stays in m_messages, and its empty deletion message may follow, so a test that counts
    // messages has to allow for both.
    publish(port, probe, {}, true);
    return ready;
}

void MqttSubscriber::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

// The format "%r %t %p" gives lines such as "1 a/b hi": the flag is at 0, the topic starts at 2,
// the next space is at 5, and the payload "hi" starts at 6. An empty payload still has its space
// and is kept. An unfinished line waits in m_pending for the rest.
void MqttSubscriber::collect()
{
    m_pending += m_process.readAllStandardOutput();
    qsizetype nl;
    while ((nl = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(nl);
        m_pending.remove(0, nl + 1);
        const qsizetype space = line.indexOf(' ', 2);
        if (line.size() < 3 || space < 0)
            continue;
        m_messages.append({line.startsWith('1'), line.mid(2, space - 2), line.mid(space + 1)});
    }
}

QList<MqttSubscriber::Message> MqttSubscriber::messages()
{
    collect();
    return m_messages;
}

void MqttSubscriber::clear()
{
    // Collects first, so that output already waiting is dropped too and does not turn up in the
    // next call.
    collect();
    m_messages.clear();
}

std::optional<MqttSubscriber::Message> MqttSubscriber::latest(const QByteArray &topic)
{
    collect();
    for (auto m = m_messages.crbegin(); m != m_messages.crend(); ++m) {
        if (m->topic == topic)
            return *m;
    }
    return std::nullopt;
}

QList<MqttSubscriber::Message> MqttSubscriber::on(const QByteArray &topic)
{
    collect();
    QList<Message> found;
    for (const Message &m : m_messages) {
        if (m.topic == topic)
            found.append(m);
    }
    return found;
}

// Messages that came before the call count as well; call clear() first to wait for a new one.
// `seen` keeps `match` from being asked twice about a message.
bool MqttSubscriber::waitFor(const std::function<bool(const Message &)> &match, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    qsizetype seen = 0;
    while (true) {
        collect();
        for (; seen < m_messages.size(); ++seen) {
            if (match(m_messages[seen]))
                return true;
        }
        // Checked after collecting, so that the last lines of a subscriber that has ended are
        // still matched.
        if (deadline.hasExpired() || m_process.state() != QProcess::Running)
            return false;
        QTest::qWait(20);
    }
}

bool MqttSubscriber::waitFor(const QByteArray &topic, const QByteArray &payload, int timeoutMs)
{
    return waitFor([&](const Message &m) { return m.topic == topic && m.payload == payload; }, timeoutMs);
}

bool MqttSubscriber::waitForTopic(const QByteArray &topic, int timeoutMs)
{
    return waitFor([&](const Message &m) { return m.topic == topic; }, timeoutMs);
}

} // namespace bms
