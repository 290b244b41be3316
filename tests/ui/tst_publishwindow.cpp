/*
 * Every test drives the tool through the controls of its publish window, addressed by name, and
 * reads the outcome from the window's message label, from the status line at the bottom of the
 * main window and, in two tests, from a subscriber at the broker. init() prepares only a temporary
 * directory and a simulator; the tool does not exist until a test calls startTool(), and message()
 * needs openWindow() after that. The config path belongs to the test object and not to the tool,
 * so a second startTool() within one test acts as a restart on the same settings.
 */
#include "app/passwordstore.h"
#include "app/tool.h"
#include "app/toolconfig.h"
#include "support/brokerprocess.h"
#include "support/mqttsubscriber.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/controls/controls.h"
#include "ui/layout/mainwindow.h"
#include "ui/names/mainwindow.h"
#include "ui/names/publish.h"
#include "ui/windows/publishwindow.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace bms;

// The publish window with the tool linked to bms-sim and a real mosquitto: the pack's
// run values reach a subscriber, Stop leaves it offline, what is wrong is said in the
// window, and the settings outlive the tool while the password stays out of its files.
namespace {

namespace mw = names::mainwindow;
namespace pb = names::publish;

// The tests expect the tool to come up with English texts and with pack number 100000000, the one
// in the topics they wait for, such as "bms/100000000/status". Changing that number here means
// changing the topics too.
const QByteArray englishSettings = ",8000,,100000000,0,0,0,0,";
// Milliseconds. This is a ceiling and not a delay: the QTRY macros and qWaitFor return as soon as
// their condition holds, so a large value costs time only when a test fails.
constexpr int longWait = 20000;

// Gives the path of a control inside the publish window. Names from mw belong to the main window
// and are passed to the fixture without it.
QString in(const QString &control)
{
    return pb::window + QLatin1Char('/') + control;
}

// What the credential store holds as the broker's password, read by a store of the
// test's own.
QString storedBrokerPassword()
{
    // Each call opens a store of its own and reads afresh, so a caller that retries sees a
    // password written in the meantime.
    PasswordStore store(PasswordStore::brokerKeyName(), nullptr);
    QString stored;
    // The password arrives through the first callback while qWaitFor below runs the event loop.
    // The error callback does nothing, so a failed read leaves the string empty and the comparison
    // with the real password fails.
    store.read([&](const QString &password) { stored = password; }, [](const QString &) {});
    // An unfinished read gives no password, which the caller's comparison reports.
    if (!QTest::qWaitFor([&] { return store.pendingJobs() == 0; }, longWait))
        return QString();
    return stored;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and also around each data row, so
// every row of wrong settings starts with a new directory and no config file.
class TestPublishWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void startPublishesTheLinkedPackAndStopLeavesItOffline();
    void followsTheBmcNumberTheLinkTakes();
    void settingsOutliveTheToolAndThePasswordStaysInTheStore();
    void wrongSettingsAreSaidInTheWindow_data();
    void wrongSettingsAreSaidInTheWindow();
    void aWrongCaIsSaidInTheWindowAsItTriesAgain();
    void withoutStoreThePasswordIsNotKept();

private:
    void startTool();
    PublishWindow *openWindow();
    QString message() const;
    // What the main window's bottom strip says of the publishing: the line, and the
    // whole of it (its tooltip and accessible name).
    QString publishStatus() const;
    QString publishDetail() const;
    // Goes by the text of the status line, which is empty when nothing is being published. A
    // publisher that is still trying to reconnect therefore counts as active;
    // publishingConnected() tells the two apart.
    bool publishingActive() const { return !publishStatus().isEmpty(); }
    bool publishingConnected() const;
    qint64 publishedCount() const;

    // The tool uses the directory and the simulator, so it is declared after them: members are
    // destroyed in reverse order, the same order cleanup() uses.
    std::unique_ptr<QTemporaryDir> m_work;
    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<ToolFixture> m_fixture;
    // Not owned: it is a child of the main window, looked up by openWindow(). After the window
    // closes or the tool is replaced, it must not be used until openWindow() has set it again.
    PublishWindow *m_window = nullptr;
    QString m_configPath;
};

void TestPublishWindow::init()
{
    m_work = std::make_unique<QTemporaryDir>();
    m_configPath = m_work->filePath(QStringLiteral("bms-tool.ini"));
    m_sim = std::make_unique<SimProcess>();
    QVERIFY(m_sim->start({QStringLiteral("--mode"), QStringLiteral("direct")}));
}

// The tool goes first, while its simulator and config directory still exist. Brokers and
// subscribers are locals of the test functions, so they are already gone by now, also when a
// failed check returned early.
void TestPublishWindow::cleanup()
{
    m_window = nullptr;
    m_fixture.reset();
    m_sim.reset();
    m_work.reset();
}

void TestPublishWindow::startTool()
{
    m_window = nullptr;
    // The old tool must be gone before the config is loaded. Without this line, load() and the new
    // fixture's constructor would run while the old tool was still alive, and two tools would
    // share one config file.
    m_fixture.reset();
    m_fixture = std::make_unique<ToolFixture>(ToolConfig::load(m_configPath), englishSettings);
}

// Returns null if the click opened no window, so callers wrap the call in QVERIFY.
PublishWindow *TestPublishWindow::openWindow()
{
    m_fixture->click(mw::publishButton);
    m_window = m_fixture->mainWindow().findChild<PublishWindow *>(pb::window);
    return m_window;
}

QString TestPublishWindow::message() const
{
    return m_window->findChild<QLabel *>(pb::messageLabel)->text();
}

QString TestPublishWindow::publishStatus() const
{
    return m_fixture->controls().caption(mw::publishStatusLabel);
}

QString TestPublishWindow::publishDetail() const
{
    return m_fixture->controls().widget(mw::publishStatusLabel)->accessibleName();
}

bool TestPublishWindow::publishingConnected() const
{
    const QString detail = publishDetail();
    // The punctuation is part of the match: ": disconnected;" does not contain ": connected;". The
    // Chinese text has full-width marks, so it needs its own pattern.
    return detail.contains(QLatin1String(": connected;")) || detail.contains(QStringLiteral("：已连接；"));
}

qint64 TestPublishWindow::publishedCount() const
{
    // Only one of the two alternatives can match, so one capture group stays empty: "12 messages
    // sent" fills group 1, the Chinese text fills group 2. Without a match the result is -1, which
    // lets a caller wait for "> 0" before the line has appeared.
    static const QRegularExpression sent(QStringLiteral("(\\d+) messages sent|已发送 (\\d+) 条消息"));
    const QRegularExpressionMatch match = sent.match(publishDetail());
    if (!match.hasMatch())
        return -1;
    return (match.captured(1).isEmpty() ? match.captured(2) : match.captured(1)).toLongLong();
}

void TestPublishWindow::startPublishesTheLinkedPackAndStopLeavesItOffline()
{
    BrokerProcess broker;
    QVERIFY(broker.start());
    MqttSubscriber dashboard;
    QVERIFY(dashboard.start(broker.port()));
    startTool();
    QVERIFY(m_fixture->startDirectLink(m_sim->port()));

    // The button stands by the report button and gives way to the scale choice with it.
    auto *tabs = qobject_cast<QTabWidget *>(m_fixture->controls().widget(mw::mainTabs));
    QVERIFY(m_fixture->controls().isVisible(mw::publishButton));
    tabs->setCurrentIndex(mw::aboutPage);
    QVERIFY(!m_fixture->controls().isVisible(mw::publishButton));
    QVERIFY(!m_fixture->controls().isVisible(mw::publishStatusLabel));
    tabs->setCurrentIndex(0);
    // The label is visible although nothing has been started, so its visibility says nothing about
    // publishing.
    QVERIFY(m_fixture->controls().isVisible(mw::publishStatusLabel));

    QVERIFY(openWindow());
    m_fixture->type(in(pb::urlEdit), QStringLiteral("mqtt://127.0.0.1:%1").arg(broker.port()));
    m_fixture->click(in(pb::startButton));
    // Checked right after the click, without waiting: settings that are refused are reported at
    // once.
    QVERIFY2(message().isEmpty(), qPrintable(message()));
    QVERIFY(!m_fixture->controls().isEnabled(in(pb::startButton)));

    QVERIFY(dashboard.waitFor("bms/100000000/status", "online", longWait));
    QVERIFY(dashboard.waitForTopic("bms/100000000/run/soc", longWait));
    QVERIFY(dashboard.waitForTopic("bms/100000000/run/voltage", longWait));
    // latest() is dereferenced, which relies on the waitForTopic() above having succeeded.
    const QJsonObject voltage =
        QJsonDocument::fromJson(dashboard.latest("bms/100000000/run/voltage")->payload).object();
    QCOMPARE(voltage[QStringLiteral("unit")].toString(), QStringLiteral("V"));
    // A missing or non-numeric value reads as 0, so this also fails when the field is absent.
    QVERIFY(voltage[QStringLiteral("value")].toDouble() > 0);

    // The main window's bottom strip says so, and counts.
    QTRY_VERIFY_WITH_TIMEOUT(publishedCount() > 0, longWait);
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->controls().caption(mw::publishStatusLabel).startsWith("MQTT connected: "),
                             longWait);
    auto *line = qobject_cast<QLabel *>(m_fixture->controls().widget(mw::publishStatusLabel));
    QVERIFY(line->accessibleName().contains(QStringLiteral("127.0.0.1:%1").arg(broker.port())));
    QVERIFY(!line->accessibleDescription().isEmpty());
    m_fixture->click(mw::chineseRadio);
    QTRY_VERIFY(m_fixture->controls().caption(mw::publishStatusLabel).startsWith(QStringLiteral("MQTT 已连接")));
    // Compared once, without a retry: by the time the status line has changed language, the open
    // window must have changed as well.
    QCOMPARE(m_window->windowTitle(), QStringLiteral("发布"));
    QCOMPARE(m_fixture->controls().caption(in(pb::stopButton)), QStringLiteral("停止发布"));
    m_fixture->click(mw::englishRadio);

    // Closing the window leaves the publishing on.
    m_window->close();
    QTRY_VERIFY(!m_fixture->mainWindow().findChild<PublishWindow *>(pb::window));
    QVERIFY(publishingActive());
    QVERIFY(openWindow());
    // This is a new window, so its buttons must reflect the publishing already under way and not a
    // fresh start.
    QVERIFY(m_fixture->controls().isEnabled(in(pb::stopButton)));

    // Stop: the pack is offline, the connection said goodbye, the line is empty.
    dashboard.clear();
    // The subscriber is cleared before the click, so the "offline" awaited next cannot be one it
    // received earlier.
    m_fixture->click(in(pb::stopButton));
    QVERIFY(dashboard.waitFor("bms/100000000/status", "offline", longWait));
    QTRY_VERIFY_WITH_TIMEOUT(!publishingActive(), longWait);
    QCOMPARE(m_fixture->controls().caption(mw::publishStatusLabel), QString());
    QVERIFY(m_fixture->controls().isEnabled(in(pb::startButton)));
    // The link goes on polling; nothing is published any more.
    dashboard.clear();
    // A wait that is meant to fail runs its full time, hence the short limit. It still covers two
    // polls of a direct link, which come every 1000 ms.
    QVERIFY(!dashboard.waitForTopic("bms/100000000/run/soc", 2500));
}

// Started before the link, with the box's BMC number; the BMC answers with its own and
// the link takes it: the feed goes over to that pack, and the first is left offline.
void TestPublishWindow::followsTheBmcNumberTheLinkTakes()
{
    SimProcess other;
    QVERIFY(other.start(
        {QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--bmc"), QStringLiteral("100000007")}));
    BrokerProcess broker;
    QVERIFY(broker.start());
    MqttSubscriber dashboard;
    QVERIFY(dashboard.start(broker.port()));
    startTool();
    QVERIFY(openWindow());
    m_fixture->type(in(pb::urlEdit), QStringLiteral("mqtt://127.0.0.1:%1").arg(broker.port()));
    m_fixture->click(in(pb::startButton));
    // With no link yet, the configured pack is announced as offline. Waiting for it here makes
    // sure publishing began under the first number before the link brings the second.
    QVERIFY(dashboard.waitFor("bms/100000000/status", "offline", longWait));
    QVERIFY(m_fixture->startDirectLink(other.port()));
    QVERIFY(dashboard.waitFor("bms/100000007/status", "online", longWait));
    QVERIFY(dashboard.waitForTopic("bms/100000007/run/soc", longWait));
    QCOMPARE(dashboard.latest("bms/100000000/status")->payload, QByteArray("offline"));
    // The first number never had a link, so no run values may appear under it.
    QVERIFY(dashboard.on("bms/100000000/run/soc").isEmpty());
    // The slash and the trailing space make the whole number match, not just part of a longer one.
    QVERIFY2(publishDetail().contains(QLatin1String("/100000007 ")), qPrintable(publishDetail()));
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->controls().caption(mw::publishStatusLabel).startsWith("MQTT connected: "),
                             longWait);
}

// Under a real Secret Service (with-secret-service): the password signs in at an
// authenticated broker, goes to the store and back to a new tool, never into a file.
void TestPublishWindow::settingsOutliveTheToolAndThePasswordStaysInTheStore()
{
    const QString password = QStringLiteral("s3cret 密码");
    BrokerProcess broker;
    const QString file = broker.passwordFile(QStringLiteral("site1"), password);
    // Anonymous clients are refused, so being connected proves that the user name and password
    // reached the broker intact, the non-ASCII characters included.
    QVERIFY(broker.start({{}}, {QStringLiteral("allow_anonymous false"), QStringLiteral("password_file ") + file}));
    startTool();
    QVERIFY(m_fixture->startDirectLink(m_sim->port()));
    QVERIFY(openWindow());
    const QString url = QStringLiteral("mqtt://127.0.0.1:%1").arg(broker.port());
    m_fixture->type(in(pb::urlEdit), url);
    m_fixture->type(in(pb::prefixEdit), QStringLiteral("site/a"));
    m_fixture->type(in(pb::userEdit), QStringLiteral("site1"));
    // Typed keys are Latin-1 only.
    m_fixture->controls().setText(in(pb::passwordEdit), password);
    m_fixture->click(in(pb::discoveryCheck));
    m_fixture->click(in(pb::startButton));
    QTRY_VERIFY_WITH_TIMEOUT(publishingConnected(), longWait);
    m_fixture->click(in(pb::stopButton));
    QTRY_VERIFY_WITH_TIMEOUT(!publishingActive(), longWait);
    // The store holds the password before the tool goes.
    QTRY_COMPARE_WITH_TIMEOUT(storedBrokerPassword(), password, longWait);

    // A new tool, from the same config: the settings and the password are back.
    startTool();
    QVERIFY(openWindow());
    QCOMPARE(m_fixture->controls().text(in(pb::urlEdit)), url);
    QCOMPARE(m_fixture->controls().text(in(pb::prefixEdit)), QStringLiteral("site/a"));
    QCOMPARE(m_fixture->controls().text(in(pb::userEdit)), QStringLiteral("site1"));
    QVERIFY(m_fixture->controls().isChecked(in(pb::discoveryCheck)));
    // Retried, unlike the fields above: those come from the config, while the password is read
    // from the store and may arrive after the window has opened.
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->controls().text(in(pb::passwordEdit)), password, longWait);
    QVERIFY2(message().isEmpty(), qPrintable(message()));

    QFile config(m_configPath);
    QVERIFY(config.open(QIODevice::ReadOnly));
    const QByteArray written = config.readAll();
    // Shows that the settings really were written; otherwise the absence of the password below
    // would prove nothing.
    QVERIFY(written.contains("site/a"));
    // The ASCII part is searched for on its own, so it is found however the Chinese part might be
    // encoded.
    QVERIFY(!written.contains("s3cret"));
    QVERIFY(!QString::fromUtf8(written).contains(password));
    for (const QString &name : QDir(m_fixture->runDirectory()).entryList(QDir::Files)) {
        QFile other(QDir(m_fixture->runDirectory()).filePath(name));
        QVERIFY(other.open(QIODevice::ReadOnly));
        QVERIFY2(!other.readAll().contains("s3cret"), qPrintable(name));
    }

    // The password from the store signs in again.
    m_fixture->click(in(pb::startButton));
    QTRY_VERIFY_WITH_TIMEOUT(publishingConnected(), longWait);
}

// Each row gives the text fragment that the message must contain, so the rest of the wording is
// free to change.
void TestPublishWindow::wrongSettingsAreSaidInTheWindow_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("certificate");
    QTest::addColumn<QString>("said");
    QTest::newRow("no broker") << ""
                               << "bms"
                               << ""
                               << "mqtt://HOST[:PORT]";
    QTest::newRow("not mqtt") << "http://127.0.0.1"
                              << "bms"
                              << ""
                              << "not 'http://127.0.0.1'";
    // 70000 is above 65535, the highest TCP port, and gets the same hint about the address form as
    // an empty address.
    QTest::newRow("port beyond") << "mqtt://127.0.0.1:70000"
                                 << "bms"
                                 << ""
                                 << "mqtt://HOST[:PORT]";
    QTest::newRow("password in the address") << "mqtt://u:p@127.0.0.1"
                                             << "bms"
                                             << ""
                                             << "user or password";
    // '#' is an MQTT wildcard, allowed in subscriptions but not in a topic that is published to.
    QTest::newRow("wildcard prefix") << "mqtt://127.0.0.1"
                                     << "bms/#"
                                     << ""
                                     << "'+', '#'";
    // The key is missing here too, but the scheme is what gets reported. The next row differs only
    // in using mqtts, and there the missing key is named.
    QTest::newRow("certificate without TLS") << "mqtt://127.0.0.1"
                                             << "bms"
                                             << "client.crt"
                                             << "mqtts://";
    QTest::newRow("certificate without key") << "mqtts://127.0.0.1"
                                             << "bms"
                                             << "client.crt"
                                             << "needs its key";
}

void TestPublishWindow::wrongSettingsAreSaidInTheWindow()
{
    QFETCH(QString, url);
    QFETCH(QString, prefix);
    QFETCH(QString, certificate);
    QFETCH(QString, said);
    startTool();
    QVERIFY(openWindow());
    m_fixture->type(in(pb::urlEdit), url);
    m_fixture->type(in(pb::prefixEdit), prefix);
    m_fixture->type(in(pb::certEdit), certificate);
    m_fixture->click(in(pb::startButton));
    QVERIFY2(message().contains(said), qPrintable(message()));
    QVERIFY(!publishingActive());
    QVERIFY(m_fixture->controls().isEnabled(in(pb::startButton)));
    QCOMPARE(m_fixture->controls().caption(mw::publishStatusLabel), QString());
    // Nothing refused is kept.
    QFile config(m_configPath);
    // A config file that does not exist passes as well, since the directory starts out empty.
    QVERIFY(!config.open(QIODevice::ReadOnly) || !config.readAll().contains("mqtt"));
}

void TestPublishWindow::aWrongCaIsSaidInTheWindowAsItTriesAgain()
{
    // Both authorities are valid, so the failure below comes from trusting the wrong one and not
    // from an unreadable file.
    const TestCa site = TestCa::make(m_work->path(), QStringLiteral("site"));
    const TestCa other = TestCa::make(m_work->path(), QStringLiteral("other"));
    QVERIFY(site.isValid() && other.isValid());
    BrokerProcess broker;
    QVERIFY(broker.start({{0,
                           {QStringLiteral("cafile ") + site.caFile, QStringLiteral("certfile ") + site.certFile,
                            QStringLiteral("keyfile ") + site.keyFile}}}));
    startTool();
    QVERIFY(m_fixture->startDirectLink(m_sim->port()));
    QVERIFY(openWindow());
    m_fixture->type(in(pb::urlEdit), QStringLiteral("mqtts://127.0.0.1:%1").arg(broker.port()));
    m_fixture->type(in(pb::caEdit), other.caFile);
    m_fixture->click(in(pb::startButton));
    // Unlike a refused setting, this shows only once the TLS handshake has been tried, so it needs
    // a wait. Publishing stays active and keeps retrying, which is why a Stop is needed before the
    // CA can be changed.
    QTRY_VERIFY_WITH_TIMEOUT(message().contains(QLatin1String("certificate verify failed")), longWait);
    QVERIFY2(message().contains(QLatin1String("tries again")), qPrintable(message()));
    QVERIFY(m_fixture->controls().caption(mw::publishStatusLabel).startsWith(QLatin1String("MQTT reconnecting")));
    QVERIFY(!publishingConnected());

    // The right CA, after a Stop: connected, and the message goes.
    m_fixture->click(in(pb::stopButton));
    QTRY_VERIFY_WITH_TIMEOUT(!publishingActive(), longWait);
    m_fixture->type(in(pb::caEdit), site.caFile);
    m_fixture->click(in(pb::startButton));
    QTRY_VERIFY_WITH_TIMEOUT(publishingConnected(), longWait);
    QTRY_VERIFY(message().isEmpty());
}

// Run with no D-Bus: the window says the password is not kept, and publishing goes on.
void TestPublishWindow::withoutStoreThePasswordIsNotKept()
{
    // The run without a store is recognised by its bus address containing "nonexistent"; any other
    // run skips the test.
    if (!qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").contains(QLatin1String("nonexistent")))
        QSKIP("runs without a D-Bus session (ctest's tst_publishwindow_nostore)");
    BrokerProcess broker;
    QVERIFY(broker.start());
    startTool();
    QVERIFY(openWindow());
    // The message appears before anything is typed or started: opening the window is enough to
    // find that there is no store.
    QTRY_VERIFY_WITH_TIMEOUT(message().contains(QLatin1String("No credential store")), longWait);
    m_fixture->type(in(pb::urlEdit), QStringLiteral("mqtt://127.0.0.1:%1").arg(broker.port()));
    m_fixture->type(in(pb::userEdit), QStringLiteral("site1"));
    m_fixture->type(in(pb::passwordEdit), QStringLiteral("s3cret"));
    m_fixture->click(in(pb::startButton));
    // Holds straight after the click, before the broker has answered, because active does not mean
    // connected.
    QVERIFY(publishingActive());
    QVERIFY(message().contains(QLatin1String("not kept")));
    QFile config(m_configPath);
    // The file must exist this time: the accepted settings are saved even though the password is
    // not.
    QVERIFY(config.open(QIODevice::ReadOnly));
    QVERIFY(!config.readAll().contains("s3cret"));
}

QTEST_MAIN(TestPublishWindow)
#include "tst_publishwindow.moc"
