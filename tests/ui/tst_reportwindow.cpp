/*
 * Runs the commissioning job through its window and checks both what the user sees and what lands
 * on disk. For every test init() starts a simulator process, connects a new tool to it and makes a
 * temporary folder; openWindow() then opens the window and points it at that folder. A click on
 * the make button starts the job, which works in the event loop and reports through the window's
 * signals, so the tests wait on signal spies or on the job's phase. A template from templateWith()
 * decides whether the settings check passes.
 */
#include "app/tool.h"
#include "core/link/linkcontroller.h"
#include "export/report/commissioningtemplate.h"
#include "export/report/verification.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/controls/controls.h"
#include "ui/layout/mainwindow.h"
#include "ui/names/mainwindow.h"
#include "ui/names/report.h"
#include "ui/windows/reportwindow.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace bms;

// The commissioning report window against bms-sim: a record made over the tool's link
// into a folder of its own, its checks shown, and what stops it.
namespace {

namespace mw = names::mainwindow;
namespace rp = names::report;

// Start settings under which the window comes up in Chinese, as the expected captions require. The
// record folder's name is expected to end in the same 100000000.
const QByteArray chineseSettings = ",8000,,100000000,1,0,0,0,";

} // namespace

class TestReportWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void recordMadeOverTheLinkPassesAndVerifies();
    void closedLinkStopsTheRecord();
    void buttonGivesWayToTheScaleChoice();

private:
    // Returns null if the window does not appear, so callers check the result before they use
    // m_window.
    ReportWindow *openWindow();
    QString templateWith(const QString &chargeEndVoltage);

    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<ToolFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_work;
    // Not owned: the window is a child of the fixture's main window and goes with it.
    ReportWindow *m_window = nullptr;
};

// Runs once, before the first init(), so the test locations are in force before any tool is built.
void TestReportWindow::initTestCase()
{
    // No key of the user's signs a test's record.
    QStandardPaths::setTestModeEnabled(true);
}

void TestReportWindow::init()
{
    // The simulator has to run first, because the link is opened to the port it reports.
    m_sim = std::make_unique<SimProcess>();
    QVERIFY(m_sim->start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    m_fixture = std::make_unique<ToolFixture>(ToolConfig::defaults(), chineseSettings);
    m_work = std::make_unique<QTemporaryDir>();
    QVERIFY(m_fixture->startDirectLink(m_sim->port()));
}

void TestReportWindow::cleanup()
{
    // The pointer goes first, since the fixture's end destroys the window. The tool goes before
    // the simulator, so its peer outlives the link, and the folder goes last because the tool
    // writes into it.
    m_window = nullptr;
    m_fixture.reset();
    m_sim.reset();
    m_work.reset();
}

ReportWindow *TestReportWindow::openWindow()
{
    m_fixture->click(mw::reportButton);
    m_window = m_fixture->mainWindow().findChild<ReportWindow *>(rp::window);
    if (m_window) {
        m_window->findChild<QLineEdit *>(rp::folderEdit)->setText(m_work->filePath(QStringLiteral("records")));
        // Two seconds keep the run short.
        m_window->findChild<QSpinBox *>(rp::secondsSpin)->setValue(2);
    }
    return m_window;
}

// Two approved settings: a template need not hold every parameter.
QString TestReportWindow::templateWith(const QString &chargeEndVoltage)
{
    report::CommissioningTemplate approved;
    // Only this value differs between the tests: 3600 agrees with what the simulator reports and
    // passes, 3500 does not.
    approved.settings = {{QStringLiteral("cell.chargeEndVoltage"), QStringLiteral("mV"), chargeEndVoltage, {}, {}},
                         {QStringLiteral("pack.ratedCapacity"), QStringLiteral("Ah"), QStringLiteral("100"), {}, {}}};
    // The value is part of the file name, so two templates made in one test do not overwrite each
    // other.
    const QString path = m_work->filePath(QStringLiteral("template-%1.json").arg(chargeEndVoltage));
    QString error;
    // An empty path stands for a failed save; the error text is not passed on.
    return report::saveTemplate(path, approved, &error) ? path : QString();
}

void TestReportWindow::recordMadeOverTheLinkPassesAndVerifies()
{
    QVERIFY(openWindow());
    m_window->setTemplatePath(templateWith(QStringLiteral("3600")));
    m_window->findChild<QLineEdit *>(rp::technicianEdit)->setText(QStringLiteral("王工"));
    m_window->findChild<QCheckBox *>(rp::recordCheck)->setChecked(true);
    // Attached before the click, so the signal cannot be missed. Its argument 0 is the record
    // folder and argument 1 the overall verdict.
    QSignalSpy made(m_window, &ReportWindow::recordMade);
    m_fixture->click(rp::window + QStringLiteral("/") + rp::makeButton);
    // The button is disabled as soon as the click returns, which keeps a second job from being
    // started over the first.
    QVERIFY(!m_fixture->controls().isEnabled(rp::window + QStringLiteral("/") + rp::makeButton));
    // The job polls for itself: the tool's own poll rests meanwhile.
    QSignalSpy sent(&m_fixture->tool().link().controller(), &LinkController::lineSent);
    m_fixture->pollOnce();
    QVERIFY(sent.isEmpty());
    QVERIFY(made.wait(30000));
    // While waiting, the spy collected the lines the job sent. Cleared, it can only show that the
    // tool's own poll works again.
    sent.clear();
    m_fixture->pollOnce();
    QVERIFY(!sent.isEmpty());
    QCOMPARE(made.first().at(1).toBool(), true);

    auto *table = m_window->findChild<QTableWidget *>(rp::checksTable);
    // One row for each check; a check added to the report changes this count.
    QCOMPARE(table->rowCount(), 10);
    for (int row = 0; row < table->rowCount(); ++row)
        QCOMPARE(table->item(row, rp::resultColumn)->text(), QStringLiteral("合格"));
    QCOMPARE(m_fixture->controls().caption(rp::window + QStringLiteral("/") + rp::resultLabel),
             QStringLiteral("总体：合格"));

    const QString folder = made.first().at(0).toString();
    QVERIFY(folder.endsWith(QStringLiteral("-100000000")));
    QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("recording.txt"))));
    // Verifies the folder from what was written to disk, independent of the verdict shown in the
    // window.
    QVERIFY(report::verifyRecordFolder(folder).valid());
    QFile json(QDir(folder).filePath(QStringLiteral("record.json")));
    QVERIFY(json.open(QIODevice::ReadOnly));
    const QJsonObject record = QJsonDocument::fromJson(json.readAll()).object();
    QCOMPARE(record[QStringLiteral("identity")][QStringLiteral("technician")].toString(), QStringLiteral("王工"));
    QCOMPARE(record[QStringLiteral("identity")][QStringLiteral("link")][QStringLiteral("transport")].toString(),
             QStringLiteral("network"));

    // A template that differs: a second record, in a folder of its own, fails.
    m_window->setTemplatePath(templateWith(QStringLiteral("3500")));
    m_fixture->click(rp::window + QStringLiteral("/") + rp::makeButton);
    // The same spy serves both runs: wait() returns on the next emission, and last() then belongs
    // to the second record.
    QVERIFY(made.wait(30000));
    QCOMPARE(made.last().at(1).toBool(), false);
    QVERIFY(made.last().at(0).toString() != folder);
    // Row 0 is the settings check, the one the changed template affects. The same table is read
    // again without a new lookup, so the window must keep the widget from run to run.
    QCOMPARE(table->item(0, rp::resultColumn)->text(), QStringLiteral("不合格"));

    // The captions follow the language.
    m_fixture->click(mw::englishRadio);
    // The finished record's texts are translated in place; no new run is needed.
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Commissioning report"));
    QCOMPARE(table->item(0, rp::checkColumn)->text(), QStringLiteral("Settings match the template"));
    QCOMPARE(m_fixture->controls().caption(rp::window + QStringLiteral("/") + rp::resultLabel),
             QStringLiteral("Overall: FAIL"));
}

void TestReportWindow::closedLinkStopsTheRecord()
{
    QVERIFY(openWindow());
    m_window->setTemplatePath(templateWith(QStringLiteral("3600")));
    QSignalSpy phases(&m_window->job(), &report::CommissioningJob::phaseChanged);
    m_fixture->click(rp::window + QStringLiteral("/") + rp::makeButton);
    // Waits until the job is under way, so that closing the link interrupts real work and not
    // merely the start.
    QTRY_VERIFY_WITH_TIMEOUT(m_window->job().phase() == report::CommissioningJob::Phase::Observation, 20000);
    m_fixture->click(mw::startStopButton);
    // No waiting here: the job has to stop within the click that closes the link.
    QVERIFY(!m_window->job().isRunning());
    QCOMPARE(m_fixture->controls().caption(rp::window + QStringLiteral("/") + rp::statusLabel),
             QStringLiteral("连接已关闭：没有生成报告。"));
    // A folder may already have been chosen, but an interrupted job must not leave a record in it.
    QVERIFY(!QFile::exists(QDir(m_window->recordFolder()).filePath(QStringLiteral("record.json"))));

    // Without a link nothing starts.
    QSignalSpy failed(m_window, &ReportWindow::recordFailed);
    m_fixture->click(rp::window + QStringLiteral("/") + rp::makeButton);
    // The failure is reported during the click itself, so the spy is read without a wait.
    QCOMPARE(failed.count(), 1);
    QVERIFY(!m_window->job().isRunning());
}

void TestReportWindow::buttonGivesWayToTheScaleChoice()
{
    auto *tabs = qobject_cast<QTabWidget *>(m_fixture->controls().widget(mw::mainTabs));
    QVERIFY(m_fixture->controls().isVisible(mw::reportButton));
    // The button and the scale choice are visible in turn: the about page shows the choice, and
    // going back to the first page brings the button back.
    tabs->setCurrentIndex(mw::aboutPage);
    QVERIFY(!m_fixture->controls().isVisible(mw::reportButton));
    QVERIFY(m_fixture->controls().isVisible(mw::scaleCombo));
    tabs->setCurrentIndex(0);
    QVERIFY(m_fixture->controls().isVisible(mw::reportButton));
}

QTEST_MAIN(TestReportWindow)
#include "tst_reportwindow.moc"
