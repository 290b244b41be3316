/*
 * Takes the parameter file window through clicks and direct calls, and judges it by its table, its
 * question boxes and the status caption. init() builds a new ToolFixture for each test and links
 * it to a SimProcess, or to a silent peer for the test of a cancelled write. A test starts with
 * openWindow(), which sets the m_window pointer that the waiting, answering and table helpers use.
 * Reads and writes run in the window's job across turns of the event loop, so a test starts one,
 * waits in finishes() and then looks at the results.
 */
#include "app/tool.h"
#include "core/link/linkcontroller.h"
#include "core/params/parameterfile.h"
#include "core/params/parameterrecords.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/controls/controls.h"
#include "ui/layout/mainwindow.h"
#include "ui/names/mainwindow.h"
#include "ui/names/parameterfile.h"
#include "ui/windows/parameterfilewindow.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace bms;

// The parameter file window against bms-sim: read all into the pages, save, load a
// file and see what differs, write the ticked rows back and see them read back.
namespace {

namespace mw = names::mainwindow;
namespace pf = names::parameterfile;

// The 100000000 in here is the number the test files carry as bmcNumber and the messages name as
// the connected BMC; a change here has to be made there too. The expected texts below are Chinese,
// as these settings make the tool start.
const QByteArray chineseSettings = ",8000,,100000000,1,0,0,0,";

// The pointer from recordById() is dereferenced as it comes, so id has to be an identifier the
// parameter records hold.
const params::ParameterRecord &record(const char *id)
{
    return *params::recordById(QString::fromLatin1(id));
}

// The three parameters changed behind the file's back.
const char *const changed[] = {"cell.chargeEndVoltage", "temperature.limitLow", "signal.buzzer"};
// Entry i belongs to changed[i]. Each value differs from the one the simulator starts with (3600,
// -30 and YES), or the row would not count as different from the saved file.
const char *const changedTo[] = {"3500", "-25", "NO"};

} // namespace

class TestParameterFileWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void readSaveChangeLoadWrite();
    void loadingDuringAReadComparesWithANewRead();
    void cancelledWriteSaysWhatWasNotSent();
    void badFileIsNamedAndNothingIsShown();
    void refusedLoadLeavesNothingToWrite();
    void incompleteReadIsSavedOnlyWhenAskedAndMarked();
    void pollRestsWhileTheJobHasTheLine();
    void anotherBmcsFileWhenTickedShowsWhatDiffersAlone();
    void languageSwitchRecaptionsTheWindow();

private:
    ParameterFileWindow *openWindow();
    bool finishes();
    // Answers the question box of that name with Yes (or No); false when none came.
    bool answerYes(const QString &box, bool yes = true);
    QString status();
    QMap<QString, QString> column(int column);
    QStringList tickedIds();

    // Stays null in the test that uses the silent peer.
    std::unique_ptr<SimProcess> m_sim;
    std::unique_ptr<ToolFixture> m_fixture;
    // Borrowed: the window is a child of the main window and dies with the fixture. It is set by
    // openWindow() and null until then.
    ParameterFileWindow *m_window = nullptr;
    // Lives as long as the test object, so files written by one test are still there for the next;
    // only the fixture and the simulator are renewed.
    QTemporaryDir m_dir;
};

// Qt Test calls this before each test function, and a failed QVERIFY in here keeps that test
// function from running.
void TestParameterFileWindow::init()
{
    m_fixture = std::make_unique<ToolFixture>(ToolConfig::defaults(), chineseSettings);
    // A BMC that answers nothing, for the rows that get no answer: the fixture's peer,
    // which sends only what the test gives it.
    if (QByteArray(QTest::currentTestFunction()) == "cancelledWriteSaysWhatWasNotSent") {
        QVERIFY(m_fixture->openPeerLink(ToolFixture::Ticks::Running));
        return;
    }
    m_sim = std::make_unique<SimProcess>();
    QVERIFY(m_sim->start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    // Polling is held before the link opens, so that the poll's requests do not mix with those of
    // the job. A test that wants a poll asks for a single one with pollOnce().
    m_fixture->holdPolling();
    // The port is known only from the started simulator, which is why the link comes last.
    QVERIFY(m_fixture->startDirectLink(m_sim->port()));
}

// Clears the borrowed pointer first, then drops the fixture with its end of the link, and last the
// simulator that the link talks to.
void TestParameterFileWindow::cleanup()
{
    m_window = nullptr;
    m_fixture.reset();
    m_sim.reset();
}

// Returns null when the button is hidden or the click has made no such window; the callers'
// QVERIFY turns that into a failure before m_window is used.
ParameterFileWindow *TestParameterFileWindow::openWindow()
{
    if (!m_fixture->controls().isVisible(mw::parameterFileButton))
        return nullptr;
    m_fixture->click(mw::parameterFileButton);
    m_window = m_fixture->mainWindow().findChild<ParameterFileWindow *>(pf::window);
    return m_window;
}

// A job that is already over gives true at once, because its finished signal would not come again;
// otherwise the wait lasts up to 20 seconds. True means that the job has ended, not that it
// succeeded, and it is also the answer when no job was started.
bool TestParameterFileWindow::finishes()
{
    QSignalSpy finished(&m_window->job(), &params::ParameterFileJob::finished);
    return !m_window->job().isRunning() || finished.wait(20000);
}

// Controls inside the window are addressed as window name, slash, control name.
QString TestParameterFileWindow::status()
{
    return m_fixture->controls().caption(pf::window + QStringLiteral("/") + pf::statusLabel);
}

bool TestParameterFileWindow::answerYes(const QString &box, bool yes)
{
    QMessageBox *question = nullptr;
    // The box may come up on a later turn of the event loop, so it is looked up again until it is
    // there and visible. The last lookup stays in question for the click below.
    const bool shown = QTest::qWaitFor([&] {
        question = m_window->findChild<QMessageBox *>(box);
        return question && question->isVisible();
    });
    if (!shown)
        return false;
    question->button(yes ? QMessageBox::Yes : QMessageBox::No)->click();
    return true;
}

// The cells of a column by the parameter's identifier.
QMap<QString, QString> TestParameterFileWindow::column(int column)
{
    auto *table = m_window->findChild<QTableWidget *>(pf::table);
    QMap<QString, QString> cells;
    // Rows are matched by the Chinese parameter name, so this works only while the table shows
    // Chinese names. A row that matches no record is left out, and an empty table gives an empty
    // map.
    for (int row = 0; row < table->rowCount(); ++row) {
        for (const params::ParameterRecord *r : params::packRecords()) {
            if (table->item(row, pf::parameterColumn)->text() == QString::fromUtf8(r->chinese))
                cells.insert(QString::fromLatin1(r->id), table->item(row, column)->text());
        }
    }
    return cells;
}

// The identifiers come in the order of the table's rows, so a comparison with a list checks the
// order as well as the set.
QStringList TestParameterFileWindow::tickedIds()
{
    auto *table = m_window->findChild<QTableWidget *>(pf::table);
    QStringList ids;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, pf::tickColumn)->checkState() != Qt::Checked)
            continue;
        for (const params::ParameterRecord *r : params::packRecords()) {
            if (table->item(row, pf::parameterColumn)->text() == QString::fromUtf8(r->chinese))
                ids.append(QString::fromLatin1(r->id));
        }
    }
    return ids;
}

// One full cycle in which each step rests on the one before. The charge end voltage shows it: 3600
// is read and saved, 3500 is set on the simulator, the file's 3600 is found to differ, is written,
// and is read back.
void TestParameterFileWindow::readSaveChangeLoadWrite()
{
    QVERIFY(openWindow());
    Controls &c = m_fixture->controls();
    const int total = int(params::packRecords().size());

    // Read all: the progress, the pages' labels, the table.
    m_fixture->click(pf::window + QStringLiteral("/") + pf::readAllButton);
    QVERIFY(finishes());
    // arg() fills both places marked %1, so the text says that as many values were read as there
    // are records.
    QCOMPARE(m_window->findChild<QProgressBar *>(pf::progressBar)->format(), QStringLiteral("%1 / %1").arg(total));
    QTRY_COMPARE(c.caption(QStringLiteral("充电终止电压显示标签")), QStringLiteral("3600"));
    QCOMPARE(c.caption(QStringLiteral("额定总电压显示标签")), QStringLiteral("403.2"));
    QCOMPARE(column(pf::bmcColumn).value(QStringLiteral("temperature.limitLow")), QStringLiteral("-30"));
    QCOMPARE(c.caption(pf::window + QStringLiteral("/") + pf::statusLabel),
             QStringLiteral("读取了 %1 / %1 个参数。").arg(total));

    // Saved through the button's file dialog.
    const QString path = m_dir.filePath(QStringLiteral("pack.json"));
    // The click has to return while the dialog is still open. A dialog that ran its own event loop
    // inside the click would hold the test here.
    m_fixture->click(pf::window + QStringLiteral("/") + pf::saveButton);
    auto *dialog = m_window->findChild<QFileDialog *>(pf::fileDialog);
    QVERIFY(dialog && dialog->isVisible());
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    dialog->selectFile(path);
    // accept() is protected in QFileDialog and public in QDialog, hence the cast; being virtual,
    // it still runs the file dialog's own version.
    static_cast<QDialog *>(dialog)->accept(); // as its Save button does
    QVERIFY(QFile::exists(path));
    QCOMPARE(c.caption(pf::window + QStringLiteral("/") + pf::statusLabel),
             QStringLiteral("已将 %1 个参数保存到 %2。").arg(total).arg(path));

    // Three parameters change on the BMC, in a setting mode that ends with the link.
    m_fixture->sendRequest("09A0001E", "00FFFFFF", "FFFFFFFF");
    // Sent straight over the link as a request id and two data words, so the window has no part in
    // the change and its table still holds the old values.
    for (int i = 0; i < 3; ++i) {
        const auto save = params::saveRequestOf(record(changed[i]), QString::fromLatin1(changedTo[i]));
        m_fixture->sendRequest(save->requestId, save->word1, save->word2);
    }
    // The buzzer is the last of the three requests, so its answer is awaited before the link is
    // closed under them.
    QTRY_COMPARE(c.caption(QStringLiteral("是否打开蜂鸣器显示标签")), QStringLiteral("Done"));
    // The first click closes the link and the second opens it again. Setting mode is gone after
    // that, which is what brings up the setting mode question further down.
    m_fixture->click(mw::startStopButton);
    m_fixture->click(mw::startStopButton);
    QVERIFY(m_fixture->tool().link().isLinkOpen());

    // Loading reads the BMC again and ticks exactly the three.
    m_window->loadFile(path);
    // Relies on loadFile() having started its read by the time it returns; with no job running,
    // finishes() would be true at once and the table would be read too early.
    QVERIFY(finishes());
    QCOMPARE(tickedIds(), (QStringList{QStringLiteral("cell.chargeEndVoltage"), QStringLiteral("temperature.limitLow"),
                                       QStringLiteral("signal.buzzer")}));
    QCOMPARE(column(pf::bmcColumn).value(QStringLiteral("cell.chargeEndVoltage")), QStringLiteral("3500"));
    QCOMPARE(column(pf::fileColumn).value(QStringLiteral("cell.chargeEndVoltage")), QStringLiteral("3600"));

    // Outside setting mode the window offers the command first, then asks to write.
    m_fixture->click(pf::window + QStringLiteral("/") + pf::writeButton);
    QVERIFY(answerYes(pf::settingModeQuestion));
    QMessageBox *confirm = nullptr;
    QVERIFY(QTest::qWaitFor([&] { return (confirm = m_window->findChild<QMessageBox *>(pf::writeQuestion)); }));
    // Each line goes from the BMC's value to the file's value. The closing paragraph belongs to a
    // write that had to send the setting mode command first; where the mode was confirmed
    // beforehand, as in anotherBmcsFileWhenTickedShowsWhatDiffersAlone(), the text ends with the
    // values.
    QCOMPARE(confirm->text(), QStringLiteral("将文件 pack.json 中的 3 个值写入BMC 100000000：\n"
                                             "充电终止电压: 3500 mV → 3600 mV\n"
                                             "极限低温保护: -25 °C → -30 °C\n"
                                             "是否打开蜂鸣器: NO → YES\n\n"
                                             "选“否”则不写入任何值；BMC已按指令进入设定模式，并保持在设定模式。"));
    QVERIFY(answerYes(pf::writeQuestion));
    // The write may begin on a later turn than the click on Yes. Without this wait finishes()
    // could find no job running and return before anything was written.
    QVERIFY(QTest::qWaitFor([&] { return m_window->job().isRunning(); }));
    QVERIFY(finishes());
    const QMap<QString, QString> results = column(pf::resultColumn);
    for (const char *id : changed)
        QCOMPARE(results.value(QString::fromLatin1(id)), QStringLiteral("写入成功"));
    // A row without a tick was not part of the write and keeps an empty result.
    QCOMPARE(results.value(QStringLiteral("pack.ratedVoltage")), QString());

    // The BMC holds the file's values again.
    m_window->readAll();
    QVERIFY(finishes());
    QCOMPARE(c.caption(QStringLiteral("充电终止电压显示标签")), QStringLiteral("3600"));
    QCOMPARE(c.caption(QStringLiteral("极限低温保护显示标签")), QStringLiteral("-30"));
    QCOMPARE(c.caption(QStringLiteral("是否打开蜂鸣器显示标签")), QStringLiteral("YES"));
}

void TestParameterFileWindow::loadingDuringAReadComparesWithANewRead()
{
    QVERIFY(openWindow());
    params::ParameterFile file;
    file.bmcNumber = 100000000;
    file.entries.append({QStringLiteral("cell.chargeEndVoltage"), {}, QStringLiteral("3600"), {}, {}});
    file.entries.append({QStringLiteral("signal.buzzer"), {}, QStringLiteral("NO"), {}, {}});
    const QString path = m_dir.filePath(QStringLiteral("two.json"));
    QVERIFY(params::saveParameterFile(path, file, nullptr));
    m_window->readAll();
    // The load has to fall into a running read, or the test would show nothing about the overlap.
    QVERIFY(m_window->job().isRunning());
    m_window->loadFile(path);
    QVERIFY(finishes());
    // The simulator holds 3600 and YES, the file 3600 and NO, so the buzzer alone differs. A
    // comparison with the half-done first read could have ticked the voltage too.
    QCOMPARE(tickedIds(), QStringList{QStringLiteral("signal.buzzer")});
    QCOMPARE(column(pf::bmcColumn).value(QStringLiteral("signal.buzzer")), QStringLiteral("YES"));
}

void TestParameterFileWindow::cancelledWriteSaysWhatWasNotSent()
{
    QVERIFY(openWindow());
    // None of the five reads gets an answer, so each has to run into its timeout; 20 ms keeps that
    // short.
    m_window->job().setTimeoutMs(20);
    // Five values; the BMC answers none, but has confirmed setting mode.
    params::ParameterFile file;
    file.bmcNumber = 100000000;
    for (const char *id : {"cell.chargeEndVoltage", "cell.chargeResumeVoltage", "temperature.limitHigh",
                           "pack.ratedCapacity", "signal.buzzer"}) {
        const params::ParameterRecord &r = record(id);
        // A Choice parameter takes one of its texts, here YES; the others take a number.
        file.entries.append({QString::fromLatin1(id), {}, r.type == params::ValueType::Choice ? "YES" : "50", {}, {}});
    }
    const QString path = m_dir.filePath(QStringLiteral("five.json"));
    QVERIFY(params::saveParameterFile(path, file, nullptr));
    // 05F5E100 is 100000000 in hexadecimal, the number of the connected BMC. With this line fed
    // in, writeTicked() goes straight to the write question instead of offering the command.
    QVERIFY(m_fixture->feed("T,05F5E100,7,09A1001F,00AAFFFF,FFFFFFFF,"));

    m_window->loadFile(path);
    QVERIFY(finishes());
    QCOMPARE(tickedIds().size(), 5); // no answer from the BMC: every row to be written
    const QString status = m_fixture->controls().caption(pf::window + QStringLiteral("/") + pf::statusLabel);
    QVERIFY2(status.startsWith(QStringLiteral("%1：5 个参数，5 个与BMC不同。无应答：最高极限电压、").arg(path)),
             qPrintable(status));
    QCOMPARE(column(pf::bmcColumn).value(QStringLiteral("signal.buzzer")), QStringLiteral("—"));
    m_window->writeTicked();
    QVERIFY(answerYes(pf::writeQuestion));
    QVERIFY(QTest::qWaitFor([&] { return m_window->job().isRunning(); }));
    m_fixture->click(pf::window + QStringLiteral("/") + pf::cancelButton);
    // Read right after the click without finishes(), so the cancel itself has to fill in the
    // results.
    const QMap<QString, QString> results = column(pf::resultColumn);
    // A save and its read-back are two of the three requests outstanding at most: one
    // value was in flight, the others were never sent.
    QCOMPARE(results.value(QStringLiteral("cell.chargeEndVoltage")), QStringLiteral("无应答"));
    QCOMPARE(results.value(QStringLiteral("cell.chargeResumeVoltage")), QStringLiteral("未发送: 已取消"));
    QCOMPARE(results.value(QStringLiteral("temperature.limitHigh")), QStringLiteral("未发送: 已取消"));
    QCOMPARE(results.value(QStringLiteral("pack.ratedCapacity")), QStringLiteral("未发送: 已取消"));
    QCOMPARE(results.value(QStringLiteral("signal.buzzer")), QStringLiteral("未发送: 已取消"));
}

void TestParameterFileWindow::badFileIsNamedAndNothingIsShown()
{
    QVERIFY(openWindow());
    const QString path = m_dir.filePath(QStringLiteral("other.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The format name and version are the same as a good file's would be for this window; the BMC
    // number is what the refusal is about.
    file.write(
        "{\"format\": \"bms-parameter-file\", \"formatVersion\": 1, \"bmc\": \"100000001\", \"parameters\": []}");
    file.close();
    // A read would report progress, so a count of zero at the end shows that the refused file did
    // not start one.
    QSignalSpy started(&m_window->job(), &params::ParameterFileJob::progressChanged);
    m_window->loadFile(path);
    QCOMPARE(m_fixture->controls().caption(pf::window + QStringLiteral("/") + pf::statusLabel),
             QStringLiteral("未能载入：%1：该文件属于BMC 100000001，不是BMC 100000000").arg(path));
    QCOMPARE(started.size(), 0);
    QCOMPARE(m_window->findChild<QTableWidget *>(pf::table)->rowCount(), 0);
}

// A file refused after one that was shown leaves nothing of the first to be written.
void TestParameterFileWindow::refusedLoadLeavesNothingToWrite()
{
    QVERIFY(openWindow());
    params::ParameterFile file;
    file.bmcNumber = 100000000;
    file.entries.append({QStringLiteral("signal.buzzer"), {}, QStringLiteral("NO"), {}, {}});
    const QString good = m_dir.filePath(QStringLiteral("good.json"));
    QVERIFY(params::saveParameterFile(good, file, nullptr));
    // The same entry under another BMC number, so the number is the reason for the refusal and not
    // the content.
    file.bmcNumber = 100000001;
    const QString other = m_dir.filePath(QStringLiteral("other.json"));
    QVERIFY(params::saveParameterFile(other, file, nullptr));

    m_window->loadFile(good);
    QVERIFY(finishes());
    QCOMPARE(tickedIds(), QStringList{QStringLiteral("signal.buzzer")});
    m_window->loadFile(other);
    QVERIFY(status().startsWith(QStringLiteral("未能载入：")));
    QVERIFY(tickedIds().isEmpty());
    // Holds for a cleared table, where the loop has nothing to visit, as well as for rows left
    // with empty file cells.
    for (const QString &cell : column(pf::fileColumn))
        QCOMPARE(cell, QString());
    m_window->writeTicked();
    QCOMPARE(status(), QStringLiteral("请先从文件载入。"));
    // The lookup would find a hidden box too, so no question was even prepared.
    QVERIFY(!m_window->findChild<QMessageBox *>(pf::writeQuestion));
}

// A read cut short is saved only when the question with the count is answered Yes,
// and the file says it is incomplete.
void TestParameterFileWindow::incompleteReadIsSavedOnlyWhenAskedAndMarked()
{
    QVERIFY(openWindow());
    int read = 0;
    connect(&m_window->job(), &params::ParameterFileJob::valueRead, m_window, [&] {
        // Tested with == because the connection stays in place: the read that loadFile() starts at
        // the end counts on from 18, to 19 and beyond, and must not be cancelled again.
        if (++read == 18)
            m_window->job().cancel();
    });
    m_window->readAll();
    QVERIFY(finishes());
    const int total = int(params::packRecords().size());
    QCOMPARE(status(), QStringLiteral("已取消全部读取：读取了 18 / %1。").arg(total));

    const QString path = m_dir.filePath(QStringLiteral("part.json"));
    m_window->saveToFile(path);
    auto *question = m_window->findChild<QMessageBox *>(pf::incompleteSaveQuestion);
    QVERIFY(question);
    QCOMPARE(question->text(),
             QStringLiteral("%1 个参数（共 %2 个）未读到。仍然保存读到的 18 个吗？文件将标记为不完整。")
                 .arg(total - 18)
                 .arg(total));
    QVERIFY(answerYes(pf::incompleteSaveQuestion, false));
    // Answering No must leave no file at all, not even an empty one. The same path is then used
    // for the Yes case.
    QVERIFY(!QFile::exists(path));

    m_window->saveToFile(path);
    QVERIFY(answerYes(pf::incompleteSaveQuestion));
    QCOMPARE(status(), QStringLiteral("已将 18 个参数保存到 %1，标记为不完整：缺少 %2 个。").arg(path).arg(total - 18));
    // Read back without the window, so the mark is checked in the file itself and not in what the
    // window remembers.
    const params::LoadedFile loaded = params::loadParameterFile(path);
    QVERIFY(loaded.file);
    QCOMPARE(loaded.file->missing.size(), total - 18);
    m_window->loadFile(path);
    QVERIFY(finishes());
    QVERIFY2(status().contains(QStringLiteral("文件不完整")), qPrintable(status()));
}

// The poll's lines would share the line with the job's: it sends nothing while a task
// runs, and goes on after it.
void TestParameterFileWindow::pollRestsWhileTheJobHasTheLine()
{
    QVERIFY(openWindow());
    QSignalSpy sent(&m_fixture->tool().link().controller(), &LinkController::lineSent);
    m_window->readAll();
    QVERIFY(m_window->job().isRunning());
    // The spy counts the lines of the job and of the poll alike, so the count before the poll is
    // the measure: it must stay the same across pollOnce().
    const qsizetype byTheJob = sent.size();
    m_fixture->pollOnce();
    QCOMPARE(sent.size(), byTheJob);
    QVERIFY(finishes());
    // Drops the job's lines; what is counted from here on comes from the poll.
    sent.clear();
    m_fixture->pollOnce();
    QVERIFY(!sent.isEmpty());
}

// Another pack's settings applied on purpose: the confirmation names both BMCs; the
// rows that differ are highlighted and can be shown alone; the column names the file.
void TestParameterFileWindow::anotherBmcsFileWhenTickedShowsWhatDiffersAlone()
{
    QVERIFY(openWindow());
    params::ParameterFile file;
    file.bmcNumber = 100000001;
    file.entries.append({QStringLiteral("cell.chargeEndVoltage"), {}, QStringLiteral("3600"), {}, {}});
    file.entries.append({QStringLiteral("signal.buzzer"), {}, QStringLiteral("NO"), {}, {}});
    const QString path = m_dir.filePath(QStringLiteral("pack-a.json"));
    QVERIFY(params::saveParameterFile(path, file, nullptr));
    // Without this tick the file is refused, as badFileIsNamedAndNothingIsShown() checks for the
    // same number.
    m_fixture->click(pf::window + QStringLiteral("/") + pf::anyBmcCheck);
    m_window->loadFile(path);
    QVERIFY(finishes());
    QVERIFY2(status().endsWith(QStringLiteral("该文件属于BMC 100000001，将写入BMC 100000000。")), qPrintable(status()));
    auto *table = m_window->findChild<QTableWidget *>(pf::table);
    QCOMPARE(table->horizontalHeaderItem(pf::fileColumn)->text(), QStringLiteral("pack-a.json 中的值"));
    QCOMPARE(table->rowCount(), 2);
    // Row 0 is the voltage, 3600 on both sides; row 1 is the buzzer, YES against NO. The highlight
    // has to cover the cells of row 1 and leave row 0 in another colour.
    QCOMPARE(table->item(1, pf::parameterColumn)->background(), table->item(1, pf::fileColumn)->background());
    QVERIFY(table->item(1, pf::parameterColumn)->background() != table->item(0, pf::parameterColumn)->background());
    m_fixture->click(pf::window + QStringLiteral("/") + pf::onlyDifferencesCheck);
    QVERIFY(table->isRowHidden(0));
    QVERIFY(!table->isRowHidden(1));

    // The BMC confirms setting mode.
    const QString settingModeAnswer = QStringLiteral("BMC响应设定模式命令的标签");
    // Overwrites the label with a marker, so that any new caption shows that an answer has come,
    // whatever its wording.
    m_fixture->controls().setCaption(settingModeAnswer, QStringLiteral("*"));
    m_fixture->sendRequest("09A0001E", "00FFFFFF", "FFFFFFFF");
    QTRY_VERIFY(m_fixture->controls().caption(settingModeAnswer) != QStringLiteral("*"));
    m_window->writeTicked();
    // Looked up without waiting: with setting mode confirmed, the question has to be there when
    // writeTicked() returns.
    auto *confirm = m_window->findChild<QMessageBox *>(pf::writeQuestion);
    QVERIFY(confirm);
    QCOMPARE(
        confirm->text(),
        QStringLiteral("将文件 pack-a.json（BMC 100000001）中的 1 个值写入BMC 100000000：\n是否打开蜂鸣器: YES → NO"));
    // Closes the box without starting a write.
    QVERIFY(answerYes(pf::writeQuestion, false));
}

void TestParameterFileWindow::languageSwitchRecaptionsTheWindow()
{
    QVERIFY(openWindow());
    Controls &c = m_fixture->controls();
    QCOMPARE(c.caption(pf::window + QStringLiteral("/") + pf::readAllButton), QStringLiteral("全部读取"));
    m_fixture->click(mw::englishRadio);
    // The captions are compared right after the click, so the switch has to reach the open window
    // before the click returns.
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Parameter file"));
    QCOMPARE(c.caption(pf::window + QStringLiteral("/") + pf::readAllButton), QStringLiteral("Read all"));
    QCOMPARE(c.caption(pf::window + QStringLiteral("/") + pf::writeButton), QStringLiteral("Write ticked"));
    auto *table = m_window->findChild<QTableWidget *>(pf::table);
    QCOMPARE(table->horizontalHeaderItem(pf::bmcColumn)->text(), QStringLiteral("Value on the BMC"));
    // The status line is composed at run time, so a read in English shows that such texts follow
    // the language too, not just the fixed captions.
    m_window->readAll();
    QVERIFY(finishes());
    QCOMPARE(c.caption(pf::window + QStringLiteral("/") + pf::statusLabel),
             QStringLiteral("Read %1 of %1 parameters.").arg(params::packRecords().size()));
    m_fixture->click(mw::chineseRadio);
    QCOMPARE(c.caption(pf::window + QStringLiteral("/") + pf::readAllButton), QStringLiteral("全部读取"));
    QCOMPARE(table->horizontalHeaderItem(pf::bmcColumn)->text(), QStringLiteral("BMC中的值"));
}

// The test class has its Q_OBJECT in this source file and not in a header, so the generated moc
// code has to be included after it.
QTEST_MAIN(TestParameterFileWindow)
#include "tst_parameterfilewindow.moc"
