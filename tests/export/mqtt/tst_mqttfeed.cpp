/*
 * Tests the feed end to end with real processes. A request line goes over the link to the
 * simulator; its replies pass through the dispatcher into the models, the publisher turns them
 * into topics, and the broker connection carries these to the broker, where a subscriber reads
 * them back. Each test starts its own processes and connection, so none depends on another.
 * Results arrive asynchronously, so checks wait for a message, and checks that something is absent
 * first allow it time to appear.
 */
#include "core/link/linkcontroller.h"
#include "core/monitor/replydispatcher.h"
#include "export/mqtt/brokerconnection.h"
#include "export/mqtt/feedvalues.h"
#include "export/mqtt/packpublisher.h"
#include "support/brokerprocess.h"
#include "support/mqttsubscriber.h"
#include "support/simprocess.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace bms;
using namespace bms::mqtt;

// The feed of one pack against a real mosquitto, with bms-sim as the far side and
// mosquitto_sub as the dashboard.
namespace {

// Milliseconds, as an upper limit: a wait ends as soon as its condition holds, so a generous value
// costs time in failing runs alone.
constexpr int longWait = 30000;

// Takes the port the broker has at the time of the call, so the tests start the broker first. The
// settings keep that number, and a reconnect after a restart works only if the broker returns on
// the same port.
BrokerSettings plainSettings(const BrokerProcess &broker,
                             BrokerSettings::Protocol protocol = BrokerSettings::Protocol::V5)
{
    BrokerSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = broker.port();
    s.protocol = protocol;
    s.clientId = QStringLiteral("tst_mqttfeed");
    return s;
}

// One pack as bms-cli watches it: the link, the models, the dispatcher and its feed.
struct Pack {
    // Members are built in this order and destroyed in reverse. The models come first because the
    // dispatcher and the publisher are constructed from them.
    RunInfoModel runInfo;
    CellDetailModel cells;
    ReplyDispatcher dispatcher{runInfo, cells};
    LinkController link;
    std::unique_ptr<PackPublisher> publisher;
    // Zero means that no BIC is watched, and the filter then turns down every cell frame.
    int watchedBic = 0;

    // The handlers capture this, so a Pack has to stay where it was built. The tests declare the
    // connection before the Pack, so it is still there when the publisher is destroyed.
    Pack(BrokerConnection &broker, PackFeed feed = {})
    {
        // 100000000 is 05F5E100 in hex, the number written into the request lines of poll and
        // readCells. A feed with another number would publish under that number while the requests
        // still named this one.
        if (feed.bmcNumber == 0)
            feed.bmcNumber = 100000000;
        publisher = std::make_unique<PackPublisher>(broker, runInfo, cells, feed);
        // Frames name their BIC by two upper-case hex digits, so 12 has to become "0C" before the
        // comparison.
        dispatcher.setCellFrameFilter([this](QByteArrayView bic) {
            return watchedBic > 0 && bic == QByteArray::number(watchedBic, 16).rightJustified(2, '0').toUpper();
        });
        // The dispatcher runs first: when the publisher is told of a line, the models already hold
        // what it said.
        QObject::connect(&link, &LinkController::lineReceived, &link, [this](const QByteArray &line) {
            dispatcher.dispatchReplyLine(line);
            publisher->lineReceived();
        });
    }

    bool open(quint16 port)
    {
        // On failure the publisher hears nothing, so no link is announced that was never open.
        if (!link.openRelay(QStringLiteral("127.0.0.1"), port, 10000))
            return false;
        publisher->linkOpened();
        return true;
    }
    void close()
    {
        // The link is closed before the publisher is told, so no further line can arrive after the
        // withdrawal.
        link.close();
        publisher->linkClosed(QStringLiteral("stopped"));
    }
    void poll() { link.sendLine("T,05F5E100,5,\r\n", LinkController::Outgoing::Unchanged); }
    // The BIC forms the end of the request ID: 2 gives 09A01002.
    void readCells(int bic)
    {
        // Set before the request goes out, so the filter already accepts the BIC when its reply
        // comes.
        watchedBic = bic;
        link.sendLine("T,05F5E100,6,09A010" + QByteArray::number(bic, 16).rightJustified(2, '0').toUpper()
                          + ",FFFFFFFF,FFFFFFFF,\r\n",
                      LinkController::Outgoing::Unchanged);
    }
};

// A payload that is not a JSON object gives an empty object. Its fields then read as "", 0 or
// false, so a comparison with a real expected value fails without a separate parse check.
QJsonObject jsonOf(const MqttSubscriber::Message &m)
{
    return QJsonDocument::fromJson(m.payload).object();
}

// Runs the event loop while it waits, which the connection needs to make progress. A state passed
// through between two looks can be missed, so wait for states that last.
bool waitForState(BrokerConnection &c, BrokerConnection::State state, int timeoutMs = longWait)
{
    return QTest::qWaitFor([&] { return c.state() == state; }, timeoutMs);
}

} // namespace

class TestMqttFeed : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyRunValueWithItsUnit_data();
    void everyRunValueWithItsUnit();
    void alarmsFollowTheFaultBitsAndGoWithTheLink();
    void cellsAndSensorsOfTheWatchedBic();
    void brokerRestartReconnectsAndPublishesTheStateAgain();
    void aStalledBrokerFillsTheQueueNotTheMemory();
    void tls_data();
    void tls();
    void userAndPassword_data();
    void userAndPassword();
    void badBrokerAddressesAreRefused_data();
    void badBrokerAddressesAreRefused();
};

void TestMqttFeed::everyRunValueWithItsUnit_data()
{
    QTest::addColumn<BrokerSettings::Protocol>("protocol");
    QTest::newRow("MQTT 5") << BrokerSettings::Protocol::V5;
    QTest::newRow("MQTT 3.1.1") << BrokerSettings::Protocol::V311;
}

void TestMqttFeed::everyRunValueWithItsUnit()
{
    QFETCH(BrokerSettings::Protocol, protocol);
    BrokerProcess broker;
    QVERIFY(broker.start());
    // Run values are not kept by the broker, so the subscriber has to be listening before the
    // first poll.
    MqttSubscriber dashboard;
    QVERIFY(dashboard.start(broker.port()));
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));

    BrokerConnection connection(plainSettings(broker, protocol));
    QString problem;
    QVERIFY2(connection.start(&problem), qPrintable(problem));
    QVERIFY(waitForState(connection, BrokerConnection::State::Connected));
    Pack pack(connection);
    // The pack is announced as offline as soon as its publisher exists, before any link is open.
    QVERIFY(dashboard.waitFor("bms/100000000/status", "offline"));
    QVERIFY(pack.open(sim.port()));
    QVERIFY(dashboard.waitForTopic("bms/100000000/link"));
    QCOMPARE(jsonOf(*dashboard.latest("bms/100000000/link")).value("state").toString(), QStringLiteral("open"));

    // Before the BMC has said anything, nothing stands for its values.
    QTest::qWait(300);
    for (const auto &m : dashboard.messages())
        QVERIFY2(!m.topic.contains("/run/"), m.topic.constData());

    // One second of slack, so that the later comparison with the time stamps does not hang on
    // milliseconds.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    pack.poll();
    QVERIFY(dashboard.waitFor("bms/100000000/status", "online"));
    QVERIFY(dashboard.waitForTopic("bms/100000000/run/timeToEmpty"));

    // bms-sim's deterministic pack, as its --help lists it.
    const struct {
        const char *id;
        // The figures agree with each other: 400 V times 100 A is 40000 W, and the limits are
        // 403.2 V times 100 A, or 40320 W, and times 150 A, or 60480 W.
        double value;
        const char *unit;
    } expected[] = {
        {"soc", 45.9, "%"},
        {"current", 100, "A"},
        {"voltage", 400, "V"},
        {"power", 40000, "W"},
        {"cellVoltageMax", 3.333, "V"},
        {"cellVoltageMin", 3.3, "V"},
        {"cellTemperatureMax", 25, "°C"},
        {"cellTemperatureMin", -5, "°C"},
        {"chargeCurrentLimit", 100, "A"},
        {"chargeVoltage", 403.2, "V"},
        {"chargePowerLimit", 40320, "W"},
        {"dischargeCurrentLimit", 150, "A"},
        {"dischargeVoltage", 403.2, "V"},
        {"dischargePowerLimit", 60480, "W"},
        {"bmcTemperature", 30, "°C"},
        {"bicBoardTemperatureMax", 28, "°C"},
        {"bicBoardTemperatureMin", 21, "°C"},
        {"supplyVoltage", 13.5, "V"},
        {"timeToEmpty", 125, "min"},
    };
    for (const auto &e : expected) {
        const QByteArray topic = QByteArray("bms/100000000/run/") + e.id;
        // The values come as separate messages, so each topic gets its own short wait.
        QVERIFY2(dashboard.waitForTopic(topic, 5000), topic.constData());
        const auto message = dashboard.latest(topic);
        QVERIFY2(!message->retained, topic.constData());
        const QJsonObject json = jsonOf(*message);
        // Half a unit of the third decimal, enough to absorb the single-precision origin of a
        // value such as 45.9.
        QVERIFY2(qAbs(json.value("value").toDouble() - e.value) < 0.0005,
                 qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(e.id), QString::fromUtf8(message->payload))));
        QCOMPARE(json.value("unit").toString(), QString::fromUtf8(e.unit));
        const QDateTime time = QDateTime::fromString(json.value("time").toString(), Qt::ISODateWithMs);
        // Time stamps must be in UTC and no older than the poll; a stamp in local time fails on
        // its time spec even if the instant is right.
        QVERIFY2(time.isValid() && time.timeSpec() == Qt::UTC && time >= before, message->payload.constData());
    }
    // A contactor state is a JSON true or false rather than a number, so it is checked outside the
    // table.
    QCOMPARE(jsonOf(*dashboard.latest("bms/100000000/run/mainContactor")).value("value").toBool(), true);
    // The estimate is of discharging; the firmware version was not asked for.
    QVERIFY(!dashboard.latest("bms/100000000/run/timeToFull"));
    QVERIFY(!dashboard.latest("bms/100000000/run/firmwareVersion"));
    // Every value the table lists came, or is one of those two.
    for (const FeedValue &value : feedValues())
        QVERIFY2(dashboard.latest(QByteArray("bms/100000000/run/") + value.id)
                     || QByteArrayView(value.id) == "timeToFull" || QByteArrayView(value.id) == "firmwareVersion",
                 value.id);

    // A dashboard that comes later finds the state, never an old value.
    MqttSubscriber later;
    // This subscriber joins after the values went out, so the broker can hand it retained messages
    // alone: the status and the alarms, but no run value.
    QVERIFY(later.start(broker.port()));
    QVERIFY(later.waitFor("bms/100000000/status", "online"));
    QVERIFY(later.waitForTopic("bms/100000000/alarm/insulationFault"));
    for (const auto &m : later.messages())
        QVERIFY2(!m.topic.contains("/run/"), m.topic.constData());
}

void TestMqttFeed::alarmsFollowTheFaultBitsAndGoWithTheLink()
{
    BrokerProcess broker;
    QVERIFY(broker.start());
    MqttSubscriber dashboard;
    QVERIFY(dashboard.start(broker.port()));
    SimProcess faulty;
    // The bits are hex: 05 sets bits 0 and 2, 80 sets bit 7. They correspond to the three names in
    // lit below.
    QVERIFY(faulty.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--fault-bits"),
                          QStringLiteral("05"), QStringLiteral("--warning-bits"), QStringLiteral("80")}));
    SimProcess other;
    // Warning 02 is bit 1, cellVoltageWarning, which the first simulator leaves off. No bit is
    // shared, so every alarm lit by the first must go off.
    QVERIFY(other.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--fault-bits"),
                         QStringLiteral("00"), QStringLiteral("--warning-bits"), QStringLiteral("02")}));

    BrokerConnection connection(plainSettings(broker));
    QString problem;
    QVERIFY(connection.start(&problem));
    Pack pack(connection);
    QVERIFY(pack.open(faulty.port()));
    pack.poll();
    const QByteArray alarm = "bms/100000000/alarm/";
    // The loop below reads latest() without waiting, so it relies on the other alarms having
    // arrived by the time otherWarning does.
    QVERIFY(dashboard.waitForTopic(alarm + "otherWarning"));
    const QSet<QByteArray> lit{"bicCommFault", "cellTemperatureFault", "otherWarning"};
    // Goes through the whole alarm table, so an unlit alarm must be published as "off" and not
    // simply left out.
    for (const FeedAlarm &a : feedAlarms()) {
        const auto m = dashboard.latest(alarm + a.name);
        QVERIFY2(m, a.name);
        QCOMPARE(m->payload, lit.contains(a.name) ? QByteArray("on") : QByteArray("off"));
    }

    // A second status frame that says the same publishes nothing again.
    const qsizetype published = dashboard.on(alarm + "bicCommFault").size();
    pack.poll();
    // Run values are sent again even when unchanged, so a second soc proves that the second poll
    // was handled. The alarm count is compared only after that.
    QVERIFY(QTest::qWaitFor([&] { return dashboard.on("bms/100000000/run/soc").size() == 2; }, longWait));
    QTest::qWait(200);
    QCOMPARE(dashboard.on(alarm + "bicCommFault").size(), published);

    // The link goes: what it said is withdrawn, not left standing.
    pack.close();
    QVERIFY(dashboard.waitFor("bms/100000000/status", "offline"));
    // In MQTT an empty retained payload deletes the message the broker keeps for that topic, which
    // is how an alarm is withdrawn rather than set to "off".
    QVERIFY(dashboard.waitFor([&](const auto &m) { return m.topic == alarm + "otherWarning" && m.payload.isEmpty(); }));
    MqttSubscriber between;
    // A new subscriber shows what the broker still holds: no alarms, but the link state, now
    // closed.
    QVERIFY(between.start(broker.port()));
    QTest::qWait(300);
    for (const auto &m : between.messages())
        QVERIFY2(!m.topic.startsWith(alarm), m.topic.constData());
    QCOMPARE(jsonOf(*between.latest("bms/100000000/link")).value("state").toString(), QStringLiteral("closed"));

    // Another BMC state on the next link: the alarms follow it.
    dashboard.clear();
    QVERIFY(pack.open(other.port()));
    pack.poll();
    QVERIFY(dashboard.waitFor(alarm + "cellVoltageWarning", "on"));
    QVERIFY(dashboard.waitFor(alarm + "bicCommFault", "off"));
    QVERIFY(dashboard.waitFor(alarm + "otherWarning", "off"));
    QVERIFY(dashboard.waitFor(alarm + "cellTemperatureFault", "off"));
}

void TestMqttFeed::cellsAndSensorsOfTheWatchedBic()
{
    BrokerProcess broker;
    QVERIFY(broker.start());
    MqttSubscriber dashboard;
    QVERIFY(dashboard.start(broker.port()));
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    BrokerConnection connection(plainSettings(broker));
    QString problem;
    QVERIFY(connection.start(&problem));
    Pack pack(connection);
    QVERIFY(pack.open(sim.port()));

    // Frames of a BIC nobody watches are not published.
    pack.readCells(3);
    // Reset before the event loop runs again, so the reply to the request for BIC 3 meets a filter
    // that accepts nothing.
    pack.watchedBic = 0;
    QTest::qWait(500);
    QVERIFY(!dashboard.waitFor([](const auto &m) { return m.topic.contains("/bic/"); }, 200));

    pack.readCells(2);
    // The highest sensor and cell are awaited first; the loops below then read the lower ones
    // without a wait.
    QVERIFY(dashboard.waitForTopic("bms/100000000/bic/2/sensor/8"));
    QVERIFY(dashboard.waitForTopic("bms/100000000/bic/2/cell/16"));
    // Cell j of BIC i: 3300 + 10 i + j mV, balancing on every fourth; sensor s: 20 + i + s °C.
    for (int cell = 1; cell <= 16; ++cell) {
        const auto m = dashboard.latest("bms/100000000/bic/2/cell/" + QByteArray::number(cell));
        QVERIFY(m);
        const QJsonObject json = jsonOf(*m);
        // Cell 1 of BIC 2 is 3300 + 20 + 1 = 3321 mV, published as 3.321 V.
        QCOMPARE(json.value("value").toDouble(), (3300 + 20 + cell) / 1000.0);
        QCOMPARE(json.value("unit").toString(), QStringLiteral("V"));
        // Cells 4, 8, 12 and 16 are the balancing ones.
        QCOMPARE(json.value("balancing").toBool(), cell % 4 == 0);
    }
    for (int sensor = 1; sensor <= 8; ++sensor) {
        const auto m = dashboard.latest("bms/100000000/bic/2/sensor/" + QByteArray::number(sensor));
        QVERIFY(m);
        QCOMPARE(jsonOf(*m).value("value").toDouble(), 22.0 + sensor);
        QCOMPARE(jsonOf(*m).value("unit").toString(), QStringLiteral("°C"));
    }
    QCOMPARE(jsonOf(*dashboard.latest("bms/100000000/bic/2/boardTemperature")).value("value").toDouble(), 27.0);
    // Nothing may be published beyond the last cell, nor for BIC 3, whose frames came while it was
    // not watched.
    QVERIFY(!dashboard.latest("bms/100000000/bic/2/cell/17"));
    QVERIFY(!dashboard.latest("bms/100000000/bic/3/cell/1"));
}

void TestMqttFeed::brokerRestartReconnectsAndPublishesTheStateAgain()
{
    BrokerProcess broker;
    QVERIFY(broker.start());
    SimProcess sim;
    QVERIFY(sim.start(
        {QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--warning-bits"), QStringLiteral("10")}));

    // The reconnect schedule runs on a clock the test moves.
    qint64 now = 0;
    BrokerSettings settings = plainSettings(broker);
    // Kept tiny so that a dozen values overflow it.
    settings.queueLimit = 5;
    // The connection has a status topic of its own, beside the pack's bms/100000000/status.
    settings.statusTopic = "bms/site/test/status";
    BrokerConnection connection(settings, [&now] { return now; });
    QSignalSpy notes(&connection, &BrokerConnection::note);
    QString problem;
    QVERIFY(connection.start(&problem));
    QVERIFY(waitForState(connection, BrokerConnection::State::Connected));
    PackFeed feed;
    feed.discovery = true;
    Pack pack(connection, feed);
    QVERIFY(pack.open(sim.port()));
    pack.poll();
    // The dashboard joins after the poll and still finds the alarm, because alarms are retained.
    MqttSubscriber dashboard;
    QVERIFY(dashboard.start(broker.port()));
    QVERIFY(dashboard.waitFor("bms/100000000/alarm/insulationWarning", "on"));
    QVERIFY(dashboard.waitFor("bms/site/test/status", "online"));

    // The broker goes, and forgets everything (no persistence).
    dashboard.stop();
    broker.stop();
    QVERIFY(waitForState(connection, BrokerConnection::State::Waiting));
    // Twelve values into a queue of five: 0 to 6 are dropped as the oldest, 7 to 11 stay.
    for (int i = 0; i < 12; ++i)
        connection.publishValue("bms/test/value", QByteArray::number(i));
    QCOMPARE(connection.queuedCount(), 5);
    QCOMPARE(connection.droppedCount(), quint64(7));
    QVERIFY(std::any_of(notes.begin(), notes.end(),
                        [](const QList<QVariant> &n) { return n.at(0).toString().contains("oldest are dropped"); }));

    QVERIFY(broker.restart());
    QVERIFY(dashboard.start(broker.port()));
    // The restarted broker holds none of the old state, and the connection is still waiting, so
    // what arrives later must have been published anew.
    QVERIFY(dashboard.messages().size() <= 1);
    // Moves the clock one minute on, past the due time of the next attempt.
    now += 60000;
    QVERIFY(waitForState(connection, BrokerConnection::State::Connected));
    QVERIFY(dashboard.waitFor("bms/test/value", "11"));
    QStringList values;
    for (const auto &m : dashboard.on("bms/test/value"))
        values << QString::fromUtf8(m.payload);
    // The survivors arrive in the order they were published, the oldest first.
    QCOMPARE(values, (QStringList{"7", "8", "9", "10", "11"}));
    // The state again: the connection's and the pack's status, the alarms, the
    // discovery configs.
    QVERIFY(dashboard.waitFor("bms/site/test/status", "online"));
    // No poll has been sent since the restart, so this state comes from what the program already
    // held and not from a new reply.
    QVERIFY(dashboard.waitFor("bms/100000000/status", "online"));
    QVERIFY(dashboard.waitFor("bms/100000000/alarm/insulationWarning", "on"));
    QVERIFY(dashboard.waitFor("bms/100000000/alarm/insulationFault", "off"));
    QVERIFY(dashboard.waitForTopic("homeassistant/sensor/bms_100000000/soc/config"));
    // The discovery config has to point at the same topic the value is published on; otherwise the
    // entity would stay without a value.
    const QJsonObject soc = jsonOf(*dashboard.latest("homeassistant/sensor/bms_100000000/soc/config"));
    QCOMPARE(soc.value("state_topic").toString(), QStringLiteral("bms/100000000/run/soc"));
    QCOMPARE(soc.value("unit_of_measurement").toString(), QStringLiteral("%"));
    QCOMPARE(soc.value("device_class").toString(), QStringLiteral("battery"));
    QVERIFY(soc.value("expire_after").toInt() > 0);
    QCOMPARE(soc.value("device").toObject().value("identifiers").toArray().at(0).toString(),
             QStringLiteral("bms_100000000"));
    const QJsonObject alarm = jsonOf(
        *dashboard.latest("homeassistant/binary_sensor/bms_100000000/insulationWarning/config"));
    QCOMPARE(alarm.value("state_topic").toString(), QStringLiteral("bms/100000000/alarm/insulationWarning"));
    QCOMPARE(alarm.value("payload_on").toString(), QStringLiteral("on"));
    // The loss is noted a second time after the reconnect, now with the total: 12 - 5 = 7.
    QVERIFY(std::any_of(notes.begin(), notes.end(),
                        [](const QList<QVariant> &n) { return n.at(0).toString().contains("7 values were dropped"); }));

    // Values flow again as they come.
    pack.poll();
    QVERIFY(dashboard.waitForTopic("bms/100000000/run/soc"));

    // A clean stop: offline, and no last will after it.
    QSignalSpy stopped(&connection, &BrokerConnection::stopped);
    connection.stop();
    QVERIFY(stopped.wait(longWait));
    QVERIFY(dashboard.waitFor("bms/site/test/status", "offline"));
}

void TestMqttFeed::aStalledBrokerFillsTheQueueNotTheMemory()
{
    BrokerProcess broker;
    QVERIFY(broker.start());
    MqttSubscriber dashboard;
    QVERIFY(dashboard.start(broker.port()));
    BrokerSettings settings = plainSettings(broker);
    // The limit the count is held against while the broker stands still.
    settings.queueLimit = 100;
    BrokerConnection connection(settings);
    QString problem;
    QVERIFY(connection.start(&problem));
    QVERIFY(waitForState(connection, BrokerConnection::State::Connected));

    // The broker reads nothing: the socket's buffers fill, then the queue, and beyond
    // it the oldest values go, however many come.
    broker.pause();
    const QByteArray kilobyte(1024, 'x');
    int published = 0;
    // How much the socket buffers take depends on the system, so the loop runs until the first
    // drop. The cap of 200000 values, about 200 MB, ends it if nothing is ever dropped.
    while (connection.droppedCount() == 0 && published < 200000) {
        connection.publishValue("bms/test/flood", kilobyte);
        ++published;
        // Lets the connection write to the socket now and then, so that the buffers really fill.
        if (published % 1000 == 0)
            QCoreApplication::processEvents();
    }
    QVERIFY2(connection.droppedCount() > 0, "the socket took everything");
    for (int i = 0; i < 1000; ++i)
        connection.publishValue("bms/test/flood", kilobyte);
    // Published last, so it is the newest entry and cannot be the one dropped. Its arrival later
    // shows that the queue was sent through to its end.
    connection.publishValue("bms/test/last", "1");
    QCOMPARE(connection.queuedCount(), 100);
    // A broker that reads nothing is not taken for a lost one: the connection stays up and the
    // queue absorbs the stall.
    QCOMPARE(connection.state(), BrokerConnection::State::Connected);

    broker.resume();
    QVERIFY(dashboard.waitFor("bms/test/last", "1", longWait));
    // After the broker resumes, the queue empties over the same connection, without a reconnect.
    QCOMPARE(connection.queuedCount(), 0);
    QCOMPARE(connection.state(), BrokerConnection::State::Connected);
}

void TestMqttFeed::tls_data()
{
    QTest::addColumn<QString>("ca");
    QTest::addColumn<bool>("clientCertificate");
    // Index into the listeners that tls() starts: 0 is plain, 1 uses TLS, 2 also demands a client
    // certificate.
    QTest::addColumn<int>("listener");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("the broker's CA") << "site" << false << 1 << "";
    QTest::newRow("another CA") << "other" << false << 1 << "certificate verify failed";
    QTest::newRow("client certificate") << "site" << true << 2 << "";
    // The expected text is kept short here: it requires that the reason mentions TLS, not a
    // particular wording.
    QTest::newRow("client certificate missing") << "site" << false << 2 << "TLS";
}

void TestMqttFeed::tls()
{
    QFETCH(QString, ca);
    QFETCH(bool, clientCertificate);
    QFETCH(int, listener);
    QFETCH(QString, refusal);

    QTemporaryDir dir;
    // The broker presents the certificate from site in every row; other serves as the CA that did
    // not sign it.
    const TestCa site = TestCa::make(dir.path(), QStringLiteral("site"));
    const TestCa other = TestCa::make(dir.path(), QStringLiteral("other"));
    QVERIFY(site.isValid() && other.isValid());
    const QStringList tls{QStringLiteral("cafile ") + site.caFile, QStringLiteral("certfile ") + site.certFile,
                          QStringLiteral("keyfile ") + site.keyFile};
    BrokerProcess broker;
    // The plain listener comes first so that the dashboard can watch without TLS, whatever the
    // connection under test does.
    QVERIFY(broker.start({{}, {0, tls}, {0, tls + QStringList{QStringLiteral("require_certificate true")}}}));
    MqttSubscriber dashboard;
    QVERIFY(dashboard.start(broker.port()));

    BrokerSettings settings = plainSettings(broker);
    settings.tls = true;
    settings.port = broker.port(listener);
    settings.caFile = ca == QLatin1String("site") ? site.caFile : other.caFile;
    if (clientCertificate) {
        settings.certFile = site.clientCertFile;
        settings.keyFile = site.clientKeyFile;
    }
    settings.statusTopic = "bms/site/tls/status";
    BrokerConnection connection(settings);
    // Listens before start(), so that an early refusal is recorded.
    QSignalSpy lost(&connection, &BrokerConnection::disconnected);
    QString problem;
    // start() succeeds even in the rows that end in refusal: certificates are judged during the
    // handshake, and the verdict comes through disconnected.
    QVERIFY2(connection.start(&problem), qPrintable(problem));
    if (refusal.isEmpty()) {
        // Seen from the plain listener, "online" proves that the message went all the way through
        // the broker, not just that the handshake ended.
        QVERIFY(dashboard.waitFor("bms/site/tls/status", "online"));
        QCOMPARE(connection.state(), BrokerConnection::State::Connected);
        return;
    }
    QVERIFY(lost.wait(longWait));
    const QString reason = lost.first().at(0).toString();
    QVERIFY2(reason.contains(refusal), qPrintable(reason));
    // With the wrong CA the reason must also name the file that was used, so that a user knows
    // which setting to look at.
    if (ca == QLatin1String("other"))
        QVERIFY2(reason.contains(other.caFile), qPrintable(reason));
    QVERIFY(connection.state() != BrokerConnection::State::Connected);
    // A refused connection must leave no trace at the broker, not even its status.
    QVERIFY(!dashboard.latest("bms/site/tls/status"));
}

void TestMqttFeed::userAndPassword_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    // The password has a blank and non-ASCII characters, so it must reach the broker in the same
    // encoding as in the password file.
    QTest::newRow("right password") << "site1"
                                    << "s3cret 密码" << true;
    QTest::newRow("wrong password") << "site1"
                                    << "guess" << false;
    QTest::newRow("no user") << ""
                             << "" << false;
}

void TestMqttFeed::userAndPassword()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(bool, accepted);

    BrokerProcess broker;
    // Made before the broker starts, because its path goes into the broker's configuration.
    const QString file = broker.passwordFile(QStringLiteral("site1"), QStringLiteral("s3cret 密码"));
    QVERIFY(!file.isEmpty());
    // With anonymous clients turned off, the row without a user is refused as well.
    QVERIFY(broker.start({{}}, {QStringLiteral("allow_anonymous false"), QStringLiteral("password_file ") + file}));
    BrokerSettings settings = plainSettings(broker);
    settings.user = user;
    settings.password = password;
    BrokerConnection connection(settings);
    QSignalSpy lost(&connection, &BrokerConnection::disconnected);
    QString problem;
    QVERIFY(connection.start(&problem));
    if (accepted) {
        QVERIFY(waitForState(connection, BrokerConnection::State::Connected));
        return;
    }
    QVERIFY(lost.wait(longWait));
    // A wrong password and a missing user are reported with the same phrase.
    QVERIFY2(lost.first().at(0).toString().contains(QLatin1String("refused the connection")),
             qPrintable(lost.first().at(0).toString()));
}

// An empty host column marks an address that must be refused; port and tls are then not looked at.
// Without a port in the address, mqtt gives 1883 and mqtts 8883, the usual MQTT ports.
void TestMqttFeed::badBrokerAddressesAreRefused_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("tls");
    QTest::newRow("plain") << "mqtt://broker.site"
                           << "broker.site" << 1883 << false;
    QTest::newRow("TLS") << "mqtts://broker.site"
                         << "broker.site" << 8883 << true;
    QTest::newRow("port") << "mqtt://127.0.0.1:18830"
                          << "127.0.0.1" << 18830 << false;
    QTest::newRow("other scheme") << "http://broker.site"
                                  << "" << 0 << false;
    QTest::newRow("no host") << "mqtt://"
                             << "" << 0 << false;
    QTest::newRow("password in the address") << "mqtt://user:pw@broker.site"
                                             << "" << 0 << false;
    QTest::newRow("path") << "mqtt://broker.site/x"
                          << "" << 0 << false;
    // 70000 exceeds 65535, the highest port number.
    QTest::newRow("port out of range") << "mqtt://broker.site:70000"
                                       << "" << 0 << false;
}

void TestMqttFeed::badBrokerAddressesAreRefused()
{
    QFETCH(QString, url);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(bool, tls);
    BrokerSettings settings;
    // takeUrl returns the problem as text; an empty text means the address was taken into the
    // settings.
    const QString problem = settings.takeUrl(url);
    if (host.isEmpty()) {
        QVERIFY(!problem.isEmpty());
        // The message must not echo the password of a refused address, as it may end up on a
        // screen or in a log.
        QVERIFY2(!problem.contains(QLatin1String("pw")), qPrintable(problem));
        return;
    }
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
    QCOMPARE(settings.host, host);
    QCOMPARE(int(settings.port), port);
    QCOMPARE(settings.tls, tls);
}

// Sockets, timers and child processes need an application object and its event loop, but no window
// system.
QTEST_GUILESS_MAIN(TestMqttFeed)
#include "tst_mqttfeed.moc"
