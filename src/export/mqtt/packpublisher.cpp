/*
 * Translates the change signals of a pack's two models, and the events of its link, into MQTT
 * messages. Measurements go out through publishValue as they change, while status, link, alarms
 * and discovery go through publishState. The link calls steer everything: model signals are
 * ignored until linkOpened sets m_open, the first line then brings the pack online, and a silence
 * or a close takes it offline and withdraws the alarms. m_online and m_alarmsPublished remember
 * what was last sent, so that repeated events do not repeat messages.
 */
#include "export/mqtt/packpublisher.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace bms::mqtt {

namespace {

constexpr QByteArrayView on = "on";
constexpr QByteArrayView off = "off";

// The 'f' format never switches to an exponent and keeps trailing zeros: 3.7 with three decimals
// becomes 3.700, which is still a valid JSON number.
QByteArray number(double value, int decimals)
{
    return QByteArray::number(value, 'f', decimals);
}

} // namespace

bool isTopicPrefix(const QString &prefix)
{
    // "site/bms" passes; "/bms", "bms/" and "a//b" fail because they would create an empty level
    // once the rest of the topic is appended.
    if (prefix.isEmpty() || prefix.startsWith(QLatin1Char('$')) || prefix.startsWith(QLatin1Char('/'))
        || prefix.endsWith(QLatin1Char('/')) || prefix.contains(QLatin1String("//")))
        return false;
    // + and # are wildcards in MQTT and are not allowed in a topic that is published to; control
    // characters are refused as well.
    return std::none_of(prefix.begin(), prefix.end(),
                        [](QChar c) { return c == QLatin1Char('+') || c == QLatin1Char('#') || c.unicode() < 0x20; });
}

// The broker connection and both models are held by reference and must outlive the publisher.
// m_base is computed from m_feed, not from the parameter, which has been moved from by then; this
// relies on m_feed being declared before m_base.
PackPublisher::PackPublisher(BrokerConnection &broker, const RunInfoModel &runInfo, const CellDetailModel &cells,
                             PackFeed feed, QObject *parent)
    : QObject(parent), m_broker(broker), m_runInfo(runInfo), m_cells(cells), m_feed(std::move(feed)),
      m_base(m_feed.base())
{
    connect(&runInfo, &RunInfoModel::chargeAcceptanceChanged, this,
            [this] { publishSource(FeedSource::ChargeAcceptance); });
    connect(&runInfo, &RunInfoModel::dischargeAcceptanceChanged, this,
            [this] { publishSource(FeedSource::DischargeAcceptance); });
    connect(&runInfo, &RunInfoModel::packMeasurementsChanged, this, [this] { publishSource(FeedSource::Pack); });
    connect(&runInfo, &RunInfoModel::chargeStateChanged, this, [this] { publishSource(FeedSource::ChargeState); });
    // One status reply feeds both the run values and the alarm topics.
    connect(&runInfo, &RunInfoModel::statusChanged, this, [this] {
        publishSource(FeedSource::Status);
        publishAlarms();
    });
    connect(&runInfo, &RunInfoModel::firmwareVersionChanged, this, [this] { publishSource(FeedSource::Firmware); });
    connect(&cells, &CellDetailModel::cellVoltagesChanged, this, &PackPublisher::publishCells);
    connect(&cells, &CellDetailModel::sensorTemperaturesChanged, this, &PackPublisher::publishSensors);
    connect(&cells, &CellDetailModel::summaryChanged, this, &PackPublisher::publishSummary);
    // Sent directly, because m_online starts as false and setOnline(false) would return without a
    // message. It replaces an "online" that may still be retained from an earlier run.
    m_broker.publishState(m_feed.statusTopic(), "offline");
    if (m_feed.discovery)
        publishDiscovery();
}

QByteArray PackPublisher::timeNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1();
}

// Joins the text without escaping, so unit and extra must already be fit for JSON. extra has to
// begin with its own comma, as in ,"balancing":true, since it lands just before the closing brace.
QByteArray PackPublisher::valueJson(double value, const char *unit, int decimals, const QByteArray &time,
                                    const char *extra) const
{
    QByteArray json;
    json.reserve(96);
    json += "{\"value\":";
    json += number(value, decimals);
    json += ",\"unit\":\"";
    json += unit;
    json += "\",\"time\":\"";
    json += time;
    json += '"';
    if (extra)
        json += extra;
    json += '}';
    return json;
}

void PackPublisher::publishSource(FeedSource source)
{
    // A change that arrives while the link is closed is dropped, not queued: linkOpened does not
    // send it afterwards, and the topic waits for the model's next signal.
    if (!m_open)
        return;
    // Taken once, so that all values of one reply carry the same time.
    const QByteArray time = timeNow();
    const QByteArray topicStart = m_base + "/run/";
    for (const FeedValue &value : feedValues()) {
        if (value.source != source)
            continue;
        const std::optional<double> read = value.read(m_runInfo);
        if (!read)
            continue;
        QByteArray payload;
        // A flag needs its own payload because valueJson writes numbers only; the reader's 1.0 or
        // 0.0 becomes true or false.
        if (value.isFlag)
            payload = "{\"value\":" + QByteArray(*read != 0 ? "true" : "false") + ",\"unit\":\"\",\"time\":\"" + time
                      + "\"}";
        else
            payload = valueJson(*read, value.unit, value.decimals, time);
        m_broker.publishValue(topicStart + value.id, payload);
    }
}

// Sends just the differences from the last published set. If only bit 1 of the warnings turns on,
// now[9] differs and a single "on" goes to alarm/cellVoltageWarning.
void PackPublisher::publishAlarms()
{
    if (!m_open || !m_runInfo.status())
        return;
    const runinfo::Status &status = *m_runInfo.status();
    std::array<bool, 16> now{};
    for (size_t i = 0; i < feedAlarms().size(); ++i) {
        const FeedAlarm &alarm = feedAlarms()[i];
        now[i] = alarm.warning ? status.warnings[size_t(alarm.bit)] : status.faults[size_t(alarm.bit)];
    }
    // An empty m_alarmsPublished never equals now, so the first status after opening or after a
    // withdrawal goes on and sends all 16 states, the "off" ones included.
    if (m_alarmsPublished == now)
        return;
    for (size_t i = 0; i < feedAlarms().size(); ++i) {
        if (!m_alarmsPublished || (*m_alarmsPublished)[i] != now[i])
            m_broker.publishState(m_base + "/alarm/" + feedAlarms()[i].name, (now[i] ? on : off).toByteArray());
    }
    m_alarmsPublished = now;
}

// An empty payload is how MQTT deletes a retained message. Resetting the memory afterwards makes a
// second call do nothing and the next status publish the full set again.
void PackPublisher::withdrawAlarms()
{
    if (!m_alarmsPublished)
        return;
    // What the link last said is no longer known: the retained messages go, and a
    // dashboard shows the alarms as unknown, not as "off".
    for (const FeedAlarm &alarm : feedAlarms())
        m_broker.publishState(m_base + "/alarm/" + alarm.name, {});
    m_alarmsPublished.reset();
}

// Voltage groups count from 1 with four cells each: group 2 covers cells 5 to 8. With a cellCount
// of 14, group 4 stops after cell 14. The limit cellsPerBic also keeps the index inside the array
// if the reported count is larger.
void PackPublisher::publishCells(int group)
{
    const BicDetail &d = m_cells.detail();
    if (!m_open || !d.bic)
        return;
    const QByteArray time = timeNow();
    const QByteArray topicStart = m_base + "/bic/" + QByteArray::number(*d.bic) + "/cell/";
    // Cell numbers start at 1 and the array at 0. Millivolts become volts, so 3312 is published as
    // 3.312.
    for (int cell = 4 * group - 3; cell <= 4 * group && cell <= qMin(d.cellCount, cellsPerBic); ++cell)
        m_broker.publishValue(topicStart + QByteArray::number(cell),
                              valueJson(d.cellMillivolts[size_t(cell - 1)] / 1000.0, "V", 3, time,
                                        d.isBalancing(cell) ? ",\"balancing\":true" : ",\"balancing\":false"));
}

// Sensor groups continue the numbering after the four cell groups: group 5 gives sensors 1 to 4
// and group 6 gives 5 to 8.
void PackPublisher::publishSensors(int group)
{
    const BicDetail &d = m_cells.detail();
    if (!m_open || !d.bic)
        return;
    const QByteArray time = timeNow();
    const QByteArray topicStart = m_base + "/bic/" + QByteArray::number(*d.bic) + "/sensor/";
    const int first = (group - 5) * 4 + 1;
    for (int sensor = first; sensor < first + 4 && sensor <= qMin(d.sensorCount, sensorsPerBic); ++sensor)
        m_broker.publishValue(topicStart + QByteArray::number(sensor),
                              valueJson(d.sensorTemperatures[size_t(sensor - 1)], "°C", 0, time));
}

void PackPublisher::publishSummary()
{
    const BicDetail &d = m_cells.detail();
    // The board temperature is optional in the model; without it, or before the BIC number is
    // known, there is no topic or value to send.
    if (!m_open || !d.bic || !d.boardTemperature)
        return;
    m_broker.publishValue(m_base + "/bic/" + QByteArray::number(*d.bic) + "/boardTemperature",
                          valueJson(*d.boardTemperature, "°C", 0, timeNow()));
}

void PackPublisher::publishLink(const char *state, const QString &reason)
{
    QJsonObject link{{QStringLiteral("state"), QLatin1String(state)},
                     {QStringLiteral("noReplySeconds"), m_silentSeconds},
                     {QStringLiteral("time"), QString::fromLatin1(timeNow())}};
    if (!reason.isEmpty())
        link.insert(QStringLiteral("reason"), reason);
    m_broker.publishState(m_base + "/link", QJsonDocument(link).toJson(QJsonDocument::Compact));
}

// Publishes on a change only, which lets the callers below state what they want without looking at
// the current state.
void PackPublisher::setOnline(bool online)
{
    if (m_online == online)
        return;
    m_online = online;
    m_broker.publishState(m_feed.statusTopic(),
                          (online ? QByteArrayView("online") : QByteArrayView("offline")).toByteArray());
}

void PackPublisher::linkOpened()
{
    m_open = true;
    m_silentSeconds = 0;
    publishLink("open");
}

// During a reported silence a line does not bring the pack back by itself; silenceChanged(0) does
// that, so status and link message change together.
void PackPublisher::lineReceived()
{
    if (!m_online && m_open && m_silentSeconds == 0)
        setOnline(true);
}

// Called repeatedly with a growing count, this refreshes the link message each time, while
// "offline" and the withdrawal take effect on the first call alone.
void PackPublisher::silenceChanged(int seconds)
{
    if (!m_open)
        return;
    m_silentSeconds = seconds;
    publishLink("open");
    if (seconds > 0) {
        setOnline(false);
        withdrawAlarms();
    } else {
        setOnline(true);
    }
}

void PackPublisher::linkClosed(const QString &reason)
{
    // Clears m_open and remembers whether it was set. A second close without a reason then stays
    // quiet, but a failed attempt to open, which has a reason, is still reported.
    const bool wasOpen = std::exchange(m_open, false);
    m_silentSeconds = 0;
    setOnline(false);
    withdrawAlarms();
    if (wasOpen || !reason.isEmpty())
        publishLink("closed", reason);
}

// Uses the same topic as publishLink, so it replaces the "closed" message there.
void PackPublisher::linkWaiting(int tryNumber)
{
    QJsonObject link{{QStringLiteral("state"), QStringLiteral("waiting")},
                     {QStringLiteral("try"), tryNumber},
                     {QStringLiteral("time"), QString::fromLatin1(timeNow())}};
    m_broker.publishState(m_base + "/link", QJsonDocument(link).toJson(QJsonDocument::Compact));
}

void PackPublisher::goOffline()
{
    m_open = false;
    setOnline(false);
    // Repeated outside setOnline so that "offline" is sent even if m_online was already false.
    m_broker.publishState(m_feed.statusTopic(), "offline");
}

// Describes each value and alarm to Home Assistant under its discovery topics. For BMC 42 with the
// default prefixes, soc is announced at homeassistant/sensor/bms_42/soc/config and points to
// bms/42/run/soc. The shared identifier groups all entities under one device.
void PackPublisher::publishDiscovery()
{
    const QString node = QStringLiteral("bms_%1").arg(m_feed.bmcNumber);
    const QString base = QString::fromUtf8(m_base);
    const QJsonObject device{
        {QStringLiteral("identifiers"), QJsonArray{node}},
        {QStringLiteral("name"), m_feed.name.isEmpty() ? QStringLiteral("BMS %1").arg(m_feed.bmcNumber) : m_feed.name},
        {QStringLiteral("manufacturer"), QStringLiteral("ORVELT")},
        {QStringLiteral("model"), QStringLiteral("BMC %1").arg(m_feed.bmcNumber)},
    };
    // With a second topic in the list, availability_mode "all" shows an entity as available only
    // if the pack and the connection both say "online".
    QJsonArray availability{QJsonObject{{QStringLiteral("topic"), QString::fromUtf8(m_feed.statusTopic())}}};
    if (!m_feed.connectionStatusTopic.isEmpty())
        availability.append(QJsonObject{{QStringLiteral("topic"), QString::fromUtf8(m_feed.connectionStatusTopic)}});
    const auto config = [&](const QString &id, const QString &name, const QString &stateTopic) {
        return QJsonObject{
            {QStringLiteral("name"), name},
            {QStringLiteral("unique_id"), node + QLatin1Char('_') + id},
            {QStringLiteral("object_id"), node + QLatin1Char('_') + id},
            {QStringLiteral("state_topic"), stateTopic},
            {QStringLiteral("availability"), availability},
            {QStringLiteral("availability_mode"), QStringLiteral("all")},
            {QStringLiteral("device"), device},
        };
    };
    const QByteArray prefix = m_feed.discoveryPrefix + '/';
    for (const FeedValue &value : feedValues()) {
        const QString id = QLatin1String(value.id);
        QJsonObject c = config(id, QLatin1String(value.name), base + QStringLiteral("/run/") + id);
        // Set for run values but not for alarms: an alarm is sent only when it changes, so an
        // expiry would make a steady one unavailable.
        c.insert(QStringLiteral("expire_after"), m_feed.expireAfterSeconds);
        if (value.isFlag) {
            // ON and OFF are the payloads a binary sensor expects by default, so the JSON true or
            // false is mapped to them.
            c.insert(QStringLiteral("value_template"), QStringLiteral("{{ 'ON' if value_json.value else 'OFF' }}"));
            m_broker.publishState(prefix + "binary_sensor/" + node.toLatin1() + '/' + value.id + "/config",
                                  QJsonDocument(c).toJson(QJsonDocument::Compact));
            continue;
        }
        c.insert(QStringLiteral("value_template"), QStringLiteral("{{ value_json.value }}"));
        if (*value.unit)
            c.insert(QStringLiteral("unit_of_measurement"), QString::fromUtf8(value.unit));
        if (*value.deviceClass) {
            c.insert(QStringLiteral("device_class"), QLatin1String(value.deviceClass));
            c.insert(QStringLiteral("state_class"), QStringLiteral("measurement"));
        }
        m_broker.publishState(prefix + "sensor/" + node.toLatin1() + '/' + value.id + "/config",
                              QJsonDocument(c).toJson(QJsonDocument::Compact));
    }
    for (const FeedAlarm &alarm : feedAlarms()) {
        const QString id = QLatin1String(alarm.name);
        QJsonObject c = config(id, QLatin1String(alarm.title), base + QStringLiteral("/alarm/") + id);
        c.insert(QStringLiteral("device_class"), QStringLiteral("problem"));
        // Alarm topics carry bare lower-case text, not JSON, so the payloads are named here
        // instead of using a template.
        c.insert(QStringLiteral("payload_on"), QStringLiteral("on"));
        c.insert(QStringLiteral("payload_off"), QStringLiteral("off"));
        m_broker.publishState(prefix + "binary_sensor/" + node.toLatin1() + '/' + alarm.name + "/config",
                              QJsonDocument(c).toJson(QJsonDocument::Compact));
    }
}

} // namespace bms::mqtt
