// The Record button, bms-tool --replay and bms-sim --replay: a session recorded against
// bms-sim and played back shows the same run page.
#include "app/tool.h"
#include "core/alert.h"
#include "core/link/recording.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/binders/linkrecording.h"
#include "ui/controls/controls.h"

#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace bms;

namespace {

const QString startStop = QStringLiteral("通信按钮");
const QString recordButton = QStringLiteral("录制按钮");
const QString linkNote = QStringLiteral("链路状态说明标签");
const QString bicCountLabel = QStringLiteral("监视界面的安装BIC数量显示标签");
const QString voltageLabel = QStringLiteral("总电压标签");
const QString timeEstimateLabel = QStringLiteral("充放电预计时间标签");

// The recording the Record button writes into `folder` (one at a time in these tests).
QString recordingIn(const QString &folder)
{
    const QDir dir(folder);
    const QStringList files = dir.entryList({QStringLiteral("bms-recording-*.txt")}, QDir::Files);
    return files.size() == 1 ? dir.filePath(files.first()) : QString();
}

// Builds a configuration whose recordings go to the given folder instead of the default one.
// Callers pass the simulator's ptyPath() in either mode; when that is empty the default devices
// stay.
ToolConfig configFor(const QString &recordings, const QString &serialDevice = {})
{
    ToolConfig config = ToolConfig::defaults();
    config.recordingsFolder = recordings;
    if (!serialDevice.isEmpty())
        config.serialDevices[0] = serialDevice;
    return config;
}

// Every label of the run page ("运行监视") by name with its text.
QMap<QString, QString> runPageTexts(ToolFixture &fixture)
{
    auto *tabs = qobject_cast<QTabWidget *>(fixture.controls().widget(QStringLiteral("总选择夹")));
    QMap<QString, QString> texts;
    if (!tabs)
        return texts;
    // The search goes through the whole tree below the first tab, so labels nested in group boxes
    // or frames are found too.
    const auto labels = tabs->widget(0)->findChildren<QLabel *>();
    for (const QLabel *label : labels) {
        // The name is the key of the map, so unnamed labels are left out; they would all fall on
        // one empty key.
        if (!label->objectName().isEmpty())
            texts.insert(label->objectName(), label->text());
    }
    return texts;
}

// Tells whether the three labels have all lost their "*" placeholder. They stand for the whole
// page, so a snapshot taken earlier could compare pages that hold no data yet.
bool runPageFilled(ToolFixture &fixture)
{
    Controls &c = fixture.controls();
    return c.caption(voltageLabel) != QLatin1String("*") && c.caption(bicCountLabel) != QLatin1String("*")
           && c.caption(timeEstimateLabel) != QLatin1String("*");
}

void compareTexts(const QMap<QString, QString> &got, const QMap<QString, QString> &expected)
{
    // QMap keeps its keys sorted, so the two lists can be compared directly. A failed check
    // returns from this helper only: the test is marked as failed, but the calling function runs
    // on.
    QCOMPARE(got.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(got.value(it.key()) == it.value(), qPrintable(it.key() + ": " + got.value(it.key()) + " vs " + *it));
}

} // namespace

class TestRecordReplay : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recordedSessionReplaysToTheSameRunPage_data();
    void recordedSessionReplaysToTheSameRunPage();
    void malformedRecordingStopsAtItsBadLine();
    void recordButtonSaysWhereItWritesOrWhyNot();
};

void TestRecordReplay::recordedSessionReplaysToTheSameRunPage_data()
{
    QTest::addColumn<QString>("simMode");
    QTest::addColumn<bool>("serial");
    // The flag goes with the mode: it picks the transport the fixture sets up and the name
    // expected in the recording's header.
    QTest::newRow("remote network") << "relay" << false;
    QTest::newRow("serial") << "serial" << true;
}

void TestRecordReplay::recordedSessionReplaysToTheSameRunPage()
{
    QFETCH(QString, simMode);
    QFETCH(bool, serial);
    BMS_SKIP_UNLESS_PTY(serial);
    QTemporaryDir recordings;

    // Record a session.
    QString path;
    QMap<QString, QString> recorded;
    {
        SimProcess sim;
        QVERIFY(sim.start({QStringLiteral("--mode"), simMode}));
        ToolFixture recorder(configFor(recordings.path(), sim.ptyPath()));
        if (serial)
            recorder.useSerial(0);
        else
            recorder.useNetwork(sim.port(), 0);
        recorder.click(recordButton);
        QVERIFY(!recordingIn(recordings.path()).isEmpty());
        QCOMPARE(recorder.controls().caption(recordButton), QStringLiteral("Stop recording"));
        recorder.click(startStop);
        QVERIFY(recorder.tool().link().isLinkOpen());
        QVERIFY(QTest::qWaitFor([&] { return runPageFilled(recorder); }, 15000));
        // Two more polls answered, so that the recording holds repeated frames.
        const int polls = sim.received().size();
        QVERIFY(sim.waitForReceivedCount(polls + 2));
        QTest::qWait(200);
        path = recordingIn(recordings.path());
        recorder.click(recordButton);
        recorded = runPageTexts(recorder);
        QCOMPARE(recorder.controls().caption(recordButton), QStringLiteral("Record"));
        recorder.click(startStop);
    }
    QCOMPARE(QFileInfo(path).dir().path(), recordings.path());
    QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("bms-recording-")));
    const recording::Recording rec = recording::readFile(path);
    QVERIFY2(rec.isWhole(), qPrintable(rec.problemText()));
    QCOMPARE(rec.header.value(QStringLiteral("transport")), serial ? QStringLiteral("serial") : "network");
    QCOMPARE(rec.header.value(QStringLiteral("version")), QStringLiteral(BMS_TOOL_VERSION));

    // bms-tool --replay.
    {
        ToolFixture player(configFor(recordings.path()));
        player.openDebugWindow();
        QSignalSpy ended(&player.tool().link().controller().replay(), &ReplayTransport::ended);
        player.tool().startReplay(rec, 0);
        QVERIFY(player.tool().link().isLinkOpen());
        QCOMPARE(player.controls().caption(linkNote), QStringLiteral("A recording is playing"));
        QVERIFY(ended.wait(10000));
        QCOMPARE(ended.first().first().toString(), QString());
        compareTexts(runPageTexts(player), recorded);
        QCOMPARE(player.controls().caption(linkNote), QStringLiteral("The recording has played"));
        // The tool's own polls go on, into the TX log only.
        QVERIFY(QTest::qWaitFor([&] { return player.txLog().contains(QStringLiteral(",5,")); }, 5000));
        LinkController &controller = player.tool().link().controller();
        QVERIFY(controller.isReplaying() && !controller.serial().isOpen() && !controller.relay().isOpen());
        player.click(startStop);
        QVERIFY(!player.tool().link().isLinkOpen());
        QCOMPARE(player.controls().caption(linkNote), QString());
    }

    // bms-sim --replay as the far side of a live tool.
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), simMode, QStringLiteral("--replay"), path,
                       QStringLiteral("--replay-speed"), QStringLiteral("max")}));
    ToolFixture live(configFor(recordings.path(), sim.ptyPath()));
    if (serial)
        live.useSerial(0);
    else
        live.useNetwork(sim.port(), 0);
    live.click(startStop);
    QVERIFY(live.tool().link().isLinkOpen());
    qsizetype received = 0;
    for (const recording::Entry &entry : rec.entries)
        received += entry.direction == recording::Direction::Rx ? 1 : 0;
    QVERIFY(QTest::qWaitFor([&] { return live.tool().link().controller().rxCount() >= quint64(received); }, 15000));
    compareTexts(runPageTexts(live), recorded);
}

void TestRecordReplay::malformedRecordingStopsAtItsBadLine()
{
    const QByteArray text = "#bms-tool-recording\tversion=1.0.0\ttransport=network\tmode=direct\n"
                            "2026-03-04T05:06:07.000Z\tTX\tT,05F5E100,5,\\r\\n\n"
                            "2026-03-04T05:06:07.100Z\tRX\tT,05F5E100,7,09A10101,04FFFFFF,FFFFFFFF,\\r\n"
                            "2026-03-04T05:06:07.200Z\tRX\tT,05F5E100,7,09A10001\n"
                            "yesterday\tRX\tT,05F5E100,7,09A10002,00,00,\\r\n";
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("bad.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text) == text.size());
    // Closing flushes the buffered text, so that readFile() below sees all of it.
    file.close();

    ToolFixture player;
    player.openDebugWindow();
    QSignalSpy ended(&player.tool().link().controller().replay(), &ReplayTransport::ended);
    player.tool().startReplay(recording::readFile(file.fileName()), 1);
    QVERIFY(ended.wait(5000));
    QCOMPARE(player.tool().link().controller().rxCount(), quint64(2));
    QCOMPARE(player.controls().caption(bicCountLabel), QStringLiteral("4"));
    QCOMPARE(player.controls().caption(linkNote), QStringLiteral("Recording stopped at line 5"));
    QVERIFY2(player.rxLog().contains(QStringLiteral("The recording stopped at a bad entry: line 5: ")),
             qPrintable(player.rxLog()));
    // A recording that breaks off raises the alert as well as the log message, which a hidden
    // debug window would not show.
    QVERIFY(player.tool().alert().isPending());
    // The note follows the language switch.
    player.click(QStringLiteral("简体中文单选框"));
    QCOMPARE(player.controls().caption(linkNote), QStringLiteral("录制在第5行停止"));
}

// The debug window, the line below the connection column and the tooltips name the
// file; a recording that cannot start says why.
void TestRecordReplay::recordButtonSaysWhereItWritesOrWhyNot()
{
    QTemporaryDir dir;
    QFile blocker(dir.filePath(QStringLiteral("file")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The recordings folder would have to be made inside a file.
    ToolFixture tool(configFor(blocker.fileName() + QStringLiteral("/recordings")));
    tool.openDebugWindow();
    tool.click(QStringLiteral("英文单选框"));
    tool.click(recordButton);
    QVERIFY(recordingIn(blocker.fileName() + QStringLiteral("/recordings")).isEmpty());
    QCOMPARE(tool.controls().caption(recordButton), QStringLiteral("Record"));
    QVERIFY2(tool.rxLog().contains(QStringLiteral("The recording could not start: ")), qPrintable(tool.rxLog()));
    QVERIFY(tool.tool().alert().isPending());
    const QString statusLine = QStringLiteral("录制状态标签");
    QVERIFY2(tool.controls().caption(statusLine).startsWith(QStringLiteral("Recording failed: "))
                 && tool.controls().caption(statusLine).endsWith(QStringLiteral(".txt")),
             qPrintable(tool.controls().caption(statusLine)));
    QVERIFY(tool.controls().widget(recordButton)->toolTip().contains(blocker.fileName()));

    ToolFixture recording(configFor(dir.path()));
    recording.click(QStringLiteral("英文单选框"));
    QVERIFY2(recording.controls().widget(recordButton)->toolTip().contains(QDir::toNativeSeparators(dir.path())),
             qPrintable(recording.controls().widget(recordButton)->toolTip()));
    QCOMPARE(recording.controls().caption(statusLine), QString());
    recording.click(recordButton);
    QCOMPARE(recording.controls().caption(recordButton), QStringLiteral("Stop recording"));
    const QString path = recordingIn(dir.path());
    const QString file = QFileInfo(path).fileName();
    const QString nativePath = QDir::toNativeSeparators(path);
    QCOMPARE(recording.controls().widget(recordButton)->toolTip(), QStringLiteral("Recording to ") + nativePath);
    QWidget *status = recording.controls().widget(statusLine);
    QCOMPARE(status->toolTip(), QStringLiteral("Recording to ") + nativePath);
    // The line is short: it shows what fits of the file's name.
    const QString shown = recording.controls().caption(statusLine);
    QVERIFY2(shown.startsWith(QStringLiteral("Recording: ")) && shown.endsWith(QStringLiteral(".txt")),
             qPrintable(shown));
    recording.click(QStringLiteral("简体中文单选框"));
    QCOMPARE(recording.controls().caption(recordButton), QStringLiteral("停止录制"));
    QVERIFY(recording.controls().caption(statusLine).startsWith(QStringLiteral("录制中：")));
    recording.click(QStringLiteral("英文单选框"));
    recording.click(recordButton);
    QCOMPARE(recording.controls().widget(recordButton)->toolTip(), QStringLiteral("Recorded 0 lines to ") + nativePath);
    QVERIFY(recording.controls().caption(statusLine).startsWith(QStringLiteral("Recorded: ")));
}

QTEST_MAIN(TestRecordReplay)
#include "tst_recordreplay.moc"
