// "Reconnect": a link the far side ended comes back by itself, through Start's own
// steps; one ended by the user or by the relay's answers does not.
#include "app/tool.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/binders/reconnect.h"
#include "ui/controls/controls.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace bms;

namespace {

// These constants are object names by which the fixture finds the widgets to click or read, so
// they must equal the names in the window exactly.
const QString startStop = QStringLiteral("通信按钮");
const QString reconnectCheck = QStringLiteral("自动重连选择框");
const QString linkNote = QStringLiteral("链路状态说明标签");
const QByteArray hello = "T,05F5E100,S1,";
// The relay form of the question has S6 as its third field; on the serial line the same question
// has a plain 6 there, as the serial test below expects.
const QByteArray bicCountQuestion = "T,05F5E100,S6,09A00100,FFFFFFFF,FFFFFFFF,";

// A tool whose config file is in a temporary folder, so the check box's state is kept.
struct ReconnectingTool {
    // The configuration is built by a lambda that runs inside the initializer list, because the
    // fixture needs it complete at construction. An empty serialDevice leaves the default device
    // list alone; otherwise the name goes into slot 0, the index the serial test hands to
    // useSerial().
    explicit ReconnectingTool(const QString &serialDevice = {})
        : fixture([&] {
              ToolConfig config = ToolConfig::defaults();
              config.path = dir.filePath(QStringLiteral("bms-tool.ini"));
              if (!serialDevice.isEmpty())
                  config.serialDevices[0] = serialDevice;
              return config;
          }())
    {
    }
    bool isOpen() { return fixture.tool().link().isLinkOpen(); }
    bool isWaiting() { return fixture.tool().reconnect().isWaiting(); }
    QString note() { return fixture.controls().caption(linkNote); }

    // Must stay declared before fixture: members are built in declaration order, and the fixture's
    // initializer already asks dir for a path. The reverse order of destruction also keeps the
    // folder until the tool is gone.
    QTemporaryDir dir;
    ToolFixture fixture;
};

// Adds the port of an earlier simulator to the options, so that a restarted one listens where the
// tool is still trying to connect.
QStringList onPort(quint16 port, QStringList options = {})
{
    return options + QStringList{QStringLiteral("--port"), QString::number(port)};
}

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data is not a
// test itself; it fills the table from which the slot of the same name is run once per row.
class TestReconnect : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void relayBackAfterRestartRunsStartAgain();
    void serialBackWhenTheDeviceReappears();
    void notTriedAgain_data();
    void notTriedAgain();
};

void TestReconnect::relayBackAfterRestartRunsStartAgain()
{
    SimProcess first;
    QVERIFY(first.start({QStringLiteral("--mode"), QStringLiteral("relay")}));
    const quint16 port = first.port();
    ReconnectingTool tool;
    tool.fixture.useNetwork(port, 0);
    tool.fixture.click(reconnectCheck);
    QVERIFY(ToolConfig::load(tool.dir.filePath(QStringLiteral("bms-tool.ini"))).reconnect);
    tool.fixture.click(startStop);
    QVERIFY(QTest::qWaitFor([&] { return tool.fixture.tool().session().relaySession().loginConfirmed; }, 10000));

    first.stop();
    QVERIFY(QTest::qWaitFor([&] { return !tool.isOpen(); }, 10000));
    QVERIFY(tool.isWaiting());
    QCOMPARE(tool.note(), QStringLiteral("Waiting to reconnect, try 1"));
    // The relay is still away at the first try: the note counts on, and the failed try
    // raises no second error (the loss raised the one).
    QVERIFY(QTest::qWaitFor([&] { return !tool.fixture.tool().alert().isPending(); }, 10000));
    QVERIFY(QTest::qWaitFor([&] { return tool.note() == QStringLiteral("Waiting to reconnect, try 2"); }, 10000));
    QVERIFY(!tool.fixture.tool().alert().isPending());

    SimProcess second;
    QVERIFY(second.start(onPort(port, {QStringLiteral("--mode"), QStringLiteral("relay")})));
    QVERIFY(QTest::qWaitFor([&] { return tool.isOpen(); }, 10000));
    QVERIFY(!tool.isWaiting());
    QCOMPARE(tool.note(), QString());
    // What Start runs follows: the hello, the login, the BIC count question.
    QVERIFY(second.waitForReceived(hello));
    QVERIFY(second.waitForReceived(bicCountQuestion));
    QVERIFY(QTest::qWaitFor([&] { return tool.fixture.tool().session().relaySession().loginConfirmed; }, 10000));
}

void TestReconnect::serialBackWhenTheDeviceReappears()
{
    BMS_SKIP_UNLESS_PTY(true);
    QTemporaryDir links;
    const QString link = links.filePath(QStringLiteral("ttyTEST"));
    SimProcess first;
    QVERIFY(first.start({QStringLiteral("--mode"), QStringLiteral("serial")}));
    QVERIFY(QFile::link(first.ptyPath(), link));
    ReconnectingTool tool(link);
    tool.fixture.useSerial(0);
    tool.fixture.click(reconnectCheck);
    tool.fixture.click(startStop);
    QVERIFY(tool.isOpen());

    first.stop();
    QFile::remove(link);
    QVERIFY(QTest::qWaitFor([&] { return !tool.isOpen(); }, 10000));
    QVERIFY(tool.isWaiting());

    SimProcess second;
    QVERIFY(second.start({QStringLiteral("--mode"), QStringLiteral("serial")}));
    QVERIFY(QFile::link(second.ptyPath(), link));
    QVERIFY(QTest::qWaitFor([&] { return tool.isOpen(); }, 10000));
    // Start's BIC count question goes to the new far side.
    QVERIFY(QTest::qWaitFor(
        [&] {
            const QByteArrayList lines = second.received();
            return std::any_of(lines.begin(), lines.end(),
                               [](const QByteArray &line) { return line.contains(",6,09A00100,"); });
        },
        10000));
}

void TestReconnect::notTriedAgain_data()
{
    // These strings steer the branches of notTriedAgain(), so both places must change together.
    // "unticked" has no branch of its own after the relay stops: there the common checks at the
    // end are the whole test.
    QTest::addColumn<QString>("how");
    QTest::newRow("Stop") << "stop";
    QTest::newRow("wrong password") << "wrong password";
    QTest::newRow("relay closed with the box unticked") << "unticked";
    QTest::newRow("unticking while waiting") << "untick while waiting";
    QTest::newRow("Start/Stop while waiting") << "click while waiting";
}

void TestReconnect::notTriedAgain()
{
    QFETCH(QString, how);
    SimProcess sim;
    QStringList options{QStringLiteral("--mode"), QStringLiteral("relay")};
    if (how == QLatin1String("wrong password"))
        options << QStringLiteral("--fault-wrong-password");
    QVERIFY(sim.start(options));
    const quint16 port = sim.port();
    ReconnectingTool tool;
    tool.fixture.useNetwork(port, 0);
    if (how != QLatin1String("unticked"))
        tool.fixture.click(reconnectCheck);
    tool.fixture.click(startStop);
    QVERIFY(tool.isOpen());

    if (how == QLatin1String("stop")) {
        tool.fixture.click(startStop);
    } else if (how == QLatin1String("wrong password")) {
        QVERIFY(QTest::qWaitFor([&] { return !tool.isOpen(); }, 10000));
    } else {
        sim.stop();
        QVERIFY(QTest::qWaitFor([&] { return !tool.isOpen(); }, 10000));
        if (how == QLatin1String("untick while waiting")) {
            QVERIFY(tool.isWaiting());
            tool.fixture.click(reconnectCheck);
            QVERIFY(!ToolConfig::load(tool.dir.filePath(QStringLiteral("bms-tool.ini"))).reconnect);
        } else if (how == QLatin1String("click while waiting")) {
            QVERIFY(tool.isWaiting());
            // Start by hand: one try, the refused connect, and no more waiting.
            tool.fixture.click(startStop);
        }
    }
    QVERIFY(!tool.isOpen());
    QVERIFY(!tool.isWaiting());
    QCOMPARE(tool.note(), QString());

    // Nothing tries again once the relay is back.
    if (sim.process().state() == QProcess::NotRunning)
        QVERIFY(sim.start(onPort(port, {QStringLiteral("--mode"), QStringLiteral("relay")})));
    QTest::qWait(ReconnectSchedule::firstIntervalMs + 500);
    QVERIFY(!tool.isOpen());
}

// The test class is declared in this source file, so its moc output has to be included here;
// without it the class's meta-object would be missing at link time.
QTEST_MAIN(TestReconnect)
#include "tst_reconnect.moc"
