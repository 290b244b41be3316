/*
 * Reads the pack's parameters from the BMC, compares them with a file and writes the ticked rows
 * back. Reads and writes run through one ParameterExchange: starting one sets m_phase, and
 * onFinished() uses that phase to decide what to show. m_rows matches the table row for row, while
 * the ticks live only in the table's items. A write goes from writeTicked(), if needed by way of
 * the setting-mode question and takeReply(), to confirmAndWrite() and startWrite(). The status is
 * kept in both languages, so that a language switch can show it again.
 */
#include "ui/parameterfilewindow.h"

#include "core/protocol/gatewaylines.h"
#include "ui/language.h"
#include "ui/layout/controls.h"
#include "ui/linesender.h"
#include "ui/names/mainwindow.h"
#include "ui/names/parameterfile.h"
#include "ui/question.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace bms {

namespace {

namespace pf = names::parameterfile;

constexpr QSize windowSize(760, 520);

// The parent owns the button. Later findChild() lookups depend on the object name and use their
// result unchecked, so a control must not be created without it.
QPushButton *addButton(QWidget *parent, const QString &name, const QString &caption, QRect place)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

QString joinedCaptions(const QList<const params::ParameterRecord *> &records, bool chinese)
{
    QStringList captions;
    for (const params::ParameterRecord *record : records)
        captions.append(params::captionOf(*record, chinese));
    return captions.join(chinese ? QStringLiteral("、") : QStringLiteral(", "));
}

} // namespace

ParameterFileWindow::ParameterFileWindow(Controls &controls, ParameterFileParts parts, QWidget *mainWindow)
    : SecondaryWindow(controls, pf::window, byLanguage(controls, "Parameter file", "参数文件"), windowSize, mainWindow),
      m_parts(std::move(parts)), m_exchange([this](const params::CanRequest &request) { sendRequest(request); })
{
    // Comes first, because the progress handler and applyLanguage() look the controls up by name
    // and expect to find them.
    buildControls();
    connect(&m_exchange, &params::ParameterExchange::readSent, this, &ParameterFileWindow::onReadSent);
    connect(&m_exchange, &params::ParameterExchange::valueRead, this, &ParameterFileWindow::onValueRead);
    connect(&m_exchange, &params::ParameterExchange::finished, this, &ParameterFileWindow::onFinished);
    connect(&m_exchange, &params::ParameterExchange::progressChanged, this, [this](int done, int total) {
        auto *bar = findChild<QProgressBar *>(pf::progressBar);
        // A range of 0 to 0 would turn the bar into a busy indicator, so a total of 0 becomes a
        // maximum of 1.
        bar->setMaximum(qMax(total, 1));
        bar->setValue(done);
        bar->setFormat(QStringLiteral("%1 / %2").arg(done).arg(total));
    });
    // Its controls are reached by name once they exist.
    m_controls.addWindow(this);
    // Sets the header labels and accessible names that buildControls() leaves out. It follows
    // addWindow() because showStatus() reaches the status label through m_controls.
    applyLanguage();
}

void ParameterFileWindow::buildControls()
{
    const bool zh = chinese();
    QPushButton *read = addButton(this, pf::readAllButton, zh ? QStringLiteral("全部读取") : QStringLiteral("Read all"),
                                  {10, 10, 96, 26});
    QPushButton *cancel = addButton(this, pf::cancelButton, zh ? QStringLiteral("取消") : QStringLiteral("Cancel"),
                                    {112, 10, 72, 26});
    QPushButton *save = addButton(
        this, pf::saveButton, zh ? QStringLiteral("保存到文件") : QStringLiteral("Save to file"), {206, 10, 104, 26});
    QPushButton *load = addButton(this, pf::loadButton, zh ? QStringLiteral("从文件载入") : QStringLiteral("Load file"),
                                  {316, 10, 104, 26});
    QPushButton *write = addButton(
        this, pf::writeButton, zh ? QStringLiteral("写入勾选项") : QStringLiteral("Write ticked"), {426, 10, 104, 26});
    QPushButton *close = addButton(this, pf::closeButton, zh ? QStringLiteral("关闭") : QStringLiteral("Close"),
                                   {660, 484, 90, 26});
    // Cancel is enabled only while an exchange runs: startRead() and startWrite() switch it on,
    // onFinished() switches it off, and Read all and Write go the opposite way.
    cancel->setEnabled(false);

    auto *bar = new QProgressBar(this);
    bar->setObjectName(pf::progressBar);
    bar->setGeometry(544, 12, 206, 22);
    // The maximum of 1 is a placeholder until the first progress signal; the text below already
    // names the real number of records.
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setFormat(QStringLiteral("0 / %1").arg(params::packRecords().size()));
    bar->setTextVisible(true);

    auto *status = new QLabel(this);
    status->setObjectName(pf::statusLabel);
    status->setGeometry(10, 44, 740, 60);
    status->setWordWrap(true);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *table = new QTableWidget(0, 6, this);
    table->setObjectName(pf::table);
    table->setGeometry(10, 110, 740, 366);
    // The cells can't be typed into. The tick boxes still work, as they depend on the flags of
    // their items and not on the edit triggers.
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(pf::tickColumn, 28);
    table->setColumnWidth(pf::parameterColumn, 250);
    table->setColumnWidth(pf::unitColumn, 50);
    table->setColumnWidth(pf::bmcColumn, 130);
    table->setColumnWidth(pf::fileColumn, 130);

    connect(read, &QPushButton::clicked, this, &ParameterFileWindow::readAll);
    connect(cancel, &QPushButton::clicked, &m_exchange, &params::ParameterExchange::cancel);
    connect(save, &QPushButton::clicked, this, [this] { pickFile(true); });
    connect(load, &QPushButton::clicked, this, [this] { pickFile(false); });
    connect(write, &QPushButton::clicked, this, &ParameterFileWindow::writeTicked);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

bool ParameterFileWindow::chinese() const
{
    return isChineseSelected(m_controls);
}

QString ParameterFileWindow::language(const char *english, const char *chinese) const
{
    return byLanguage(m_controls, english, chinese);
}

// The box is read at each call, so the number follows what the user types. LineSender takes the
// number for outgoing lines from the same box.
quint64 ParameterFileWindow::bmcNumber() const
{
    return quint64(gateway::leadingInteger(m_controls.text(names::mainwindow::bmcNumberEdit)));
}

void ParameterFileWindow::sendRequest(const params::CanRequest &request)
{
    m_parts.sender.sendCanRequest(request.requestId, request.word1, request.word2);
}

// Each reply goes to the exchange first. After that it matters here only while a write waits for
// setting mode, which the callback in askForSettingMode() begins.
void ParameterFileWindow::takeReply(const ReplyWords &reply)
{
    m_exchange.takeReply(reply);
    // A reply with id 09A1001F whose first word starts with "00" is taken as the answer to the
    // setting-mode request; one that starts with "01" is passed over and the wait goes on. The
    // word must hold at least two characters for first(2).
    if (!m_writeWhenSettingMode || reply.replyId.view() != QByteArrayView("09A1001F")
        || reply.word1.view().first(2) != QByteArrayView("00"))
        return;
    // Cleared before acting on the answer, so that one request leads to at most one write
    // question.
    m_writeWhenSettingMode = false;
    // The state is asked for right away, so whatever keeps it must have seen this reply before
    // takeReply() is called with it.
    if (m_parts.settingModeEntered())
        confirmAndWrite();
    else
        setStatus("The BMC did not enter setting mode; nothing was written.", "BMC未能进入设定模式，未写入任何值。");
}

void ParameterFileWindow::readAll()
{
    if (!m_parts.linkOpen()) {
        setStatus("The link is not open: press Start first.", "通信未开始：请先按“开始”。");
        return;
    }
    startRead(Phase::Reading);
}

// Serves both the plain read and the read before a comparison; the phase tells onFinished() which
// of the two views to show at the end.
void ParameterFileWindow::startRead(Phase phase)
{
    // What runs now ends as cancelled, in its own phase, before the new one starts.
    m_exchange.cancel();
    // Must follow cancel(): onFinished() for the cancelled run sets m_phase back to Idle, so a
    // phase set earlier would be used up by the old run.
    m_phase = phase;
    findChild<QPushButton *>(pf::cancelButton)->setEnabled(true);
    findChild<QPushButton *>(pf::readAllButton)->setEnabled(false);
    findChild<QPushButton *>(pf::writeButton)->setEnabled(false);
    setStatus("Reading every parameter…", "正在读取全部参数…");
    // Comes last, so that buttons and status set by a finish signalled from within this call are
    // not overwritten.
    m_exchange.readAll(params::packRecords());
}

void ParameterFileWindow::onReadSent(const params::ParameterRecord &record)
{
    // As the row's own Read button does: the answer overwrites it.
    m_controls.setCaption(QString::fromUtf8(record.label), QStringLiteral("Wait"));
}

// During a write, a value that arrives is the read-back of one just sent. Values of a plain read
// are not handled here, as onFinished() takes them from the exchange all together.
void ParameterFileWindow::onValueRead(const params::ParameterRecord &record, const params::ReadValue &value)
{
    if (m_phase != Phase::Writing)
        return;
    for (Row &row : m_rows) {
        // Rows are matched by the record's address and not by its id, so rows, jobs and signals
        // have to refer to the same record objects.
        if (row.compare.record == &record) {
            row.compare.bmcValue = value.typed;
            // The outcome weighs the value wanted from the file against the value the BMC now
            // reports.
            row.outcome = params::outcomeOf(record, row.compare.fileValue, value.typed);
        }
    }
    fillTable(true);
}

void ParameterFileWindow::onFinished(bool cancelled)
{
    // Takes the phase and sets Idle in one step, so that each return below leaves the window ready
    // for the next run.
    const Phase phase = std::exchange(m_phase, Phase::Idle);
    findChild<QPushButton *>(pf::cancelButton)->setEnabled(false);
    findChild<QPushButton *>(pf::readAllButton)->setEnabled(true);
    findChild<QPushButton *>(pf::writeButton)->setEnabled(true);
    // Kept as a member because showCompare() lists these too, and it can run without a new read
    // when a file is loaded while the link is closed.
    m_unanswered = m_exchange.unanswered();

    if (phase == Phase::Writing) {
        int written = 0;
        int differ = 0;
        int unanswered = 0;
        // A job sent without a read-back answer got none; after a cancel, the jobs
        // after those sent were never sent.
        for (qsizetype job = 0; job < m_writeRows.size(); ++job) {
            // Job number and row number differ; m_writeRows translates one into the other, in the
            // order startWrite() built it.
            Row &row = m_rows[m_writeRows[job]];
            if (row.outcome)
                continue;
            // Example: of 5 jobs, 3 were sent and 2 read back before a cancel. Jobs 0 and 1
            // already have an outcome, job 2 becomes NoAnswer, and jobs 3 and 4 become Refused
            // with the reason "cancelled".
            if (job < m_exchange.sentCount()) {
                row.outcome = params::WriteOutcome::NoAnswer;
            } else {
                row.outcome = params::WriteOutcome::Refused;
                row.refusal = chinese() ? QStringLiteral("已取消") : QStringLiteral("cancelled");
            }
        }
        for (const Row &row : m_rows) {
            // Each comparison adds 1 when true. Rows without an outcome match none of the three,
            // and refused rows are not counted, so the numbers can add up to less than the ticked
            // rows.
            written += row.outcome == params::WriteOutcome::Written;
            differ += row.outcome == params::WriteOutcome::Differs;
            unanswered += row.outcome == params::WriteOutcome::NoAnswer;
        }
        // Read-backs are merged into the known values, so that parameters outside this write keep
        // the value last read for them.
        for (auto value = m_exchange.values().begin(); value != m_exchange.values().end(); ++value)
            m_bmcValues.insert(value.key(), value.value());
        fillTable(true);
        m_statusEnglish = QStringLiteral("Written: %1, differ: %2, no answer: %3%4.")
                              .arg(written)
                              .arg(differ)
                              .arg(unanswered)
                              .arg(cancelled ? QStringLiteral(" (cancelled)") : QString());
        m_statusChinese = QStringLiteral("写入成功：%1，不一致：%2，无应答：%3%4。")
                              .arg(written)
                              .arg(differ)
                              .arg(unanswered)
                              .arg(cancelled ? QStringLiteral("（已取消）") : QString());
        showStatus();
        return;
    }

    // A read, unlike a write, replaces the whole set, even when it was cancelled. saveToFile()
    // then has only what this run received.
    m_bmcValues = m_exchange.values();
    // A cancelled read falls through to the plain list, so that a partly read set is not held
    // against the file.
    if (phase == Phase::ReadingForCompare && !cancelled) {
        showCompare();
        return;
    }
    showValuesRead();
    const int total = m_exchange.total();
    const int got = int(m_bmcValues.size());
    if (cancelled) {
        m_statusEnglish = QStringLiteral("Read all cancelled: %1 of %2 read.").arg(got).arg(total);
        m_statusChinese = QStringLiteral("已取消全部读取：读取了 %1 / %2。").arg(got).arg(total);
    } else {
        m_statusEnglish = QStringLiteral("Read %1 of %2 parameters.").arg(got).arg(total);
        m_statusChinese = QStringLiteral("读取了 %1 / %2 个参数。").arg(got).arg(total);
    }
    if (!m_unanswered.isEmpty()) {
        m_statusEnglish += QStringLiteral(" No answer: ") + joinedCaptions(m_unanswered, false) + QLatin1Char('.');
        m_statusChinese += QStringLiteral("无应答：") + joinedCaptions(m_unanswered, true) + QStringLiteral("。");
    }
    showStatus();
}

void ParameterFileWindow::showValuesRead()
{
    // Takes the tick boxes and file values out of the table, and makes writeTicked() ask for a
    // file again.
    m_comparing = false;
    m_rows.clear();
    for (const params::ParameterRecord *record : params::packRecords()) {
        Row row;
        row.compare.record = record;
        // The values are keyed by the record's id. A record without one still gets its row, with
        // an empty value that the table shows as a dash.
        const auto value = m_bmcValues.constFind(QString::fromLatin1(record->id));
        if (value != m_bmcValues.constEnd())
            row.compare.bmcValue = value->typed;
        m_rows.append(row);
    }
    fillTable();
}

void ParameterFileWindow::showCompare()
{
    m_rows.clear();
    if (!m_file)
        return;
    // Must be set before fillTable(), which gives rows their tick boxes and file values only while
    // comparing.
    m_comparing = true;
    for (const params::CompareRow &compare : params::compareWithBmc(*m_file, m_bmcValues))
        m_rows.append({compare, std::nullopt, {}});
    // Called without keeping ticks, so a new comparison starts with exactly the differing rows
    // ticked.
    fillTable();
    const int differ = int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.compare.differs; }));
    m_statusEnglish =
        QStringLiteral("%1: %2 parameters, %3 differ from the BMC.").arg(m_fileName).arg(m_rows.size()).arg(differ);
    m_statusChinese = QStringLiteral("%1：%2 个参数，%3 个与BMC不同。").arg(m_fileName).arg(m_rows.size()).arg(differ);
    if (!m_unanswered.isEmpty()) {
        m_statusEnglish += QStringLiteral(" No answer: ") + joinedCaptions(m_unanswered, false) + QLatin1Char('.');
        m_statusChinese += QStringLiteral("无应答：") + joinedCaptions(m_unanswered, true) + QStringLiteral("。");
    }
    // A file can load and still have problems to report; each goes on a line of its own below the
    // summary.
    for (const QString &problem : m_fileProblems)
        m_statusEnglish += QLatin1Char('\n') + problem;
    for (const QString &problem : m_chineseFileProblems)
        m_statusChinese += QLatin1Char('\n') + problem;
    showStatus();
}

void ParameterFileWindow::fillTable(bool keepTicks)
{
    auto *table = findChild<QTableWidget *>(pf::table);
    const bool zh = chinese();
    // Ticks the user changed are kept while the rows stay the same.
    QList<Qt::CheckState> ticks;
    // The row count is the only test for unchanged rows. A caller that has put other rows into
    // m_rows must therefore leave keepTicks off, as showValuesRead() and showCompare() do.
    if (keepTicks && table->rowCount() == m_rows.size()) {
        for (int i = 0; i < table->rowCount(); ++i)
            ticks.append(table->item(i, pf::tickColumn) ? table->item(i, pf::tickColumn)->checkState() : Qt::Unchecked);
    }
    table->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows[i];
        const params::ParameterRecord &record = *row.compare.record;
        auto *tick = new QTableWidgetItem;
        if (m_comparing) {
            tick->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
            // An empty list means that no ticks were kept, and then the difference decides.
            // Otherwise ticks[i] belongs to row i, as the counts are equal.
            tick->setCheckState(ticks.isEmpty() ? (row.compare.differs ? Qt::Checked : Qt::Unchecked) : ticks[i]);
        } else {
            // With no check state set, the item shows no box and its checkState() reads as
            // Unchecked, so tickedCount() gives 0 for a plain list.
            tick->setFlags(Qt::ItemIsEnabled);
        }
        QString result;
        // Only a refusal carries a reason, which is added after the outcome's own text.
        if (row.outcome)
            result = row.outcome == params::WriteOutcome::Refused
                         ? params::outcomeText(*row.outcome, zh) + QStringLiteral(": ") + row.refusal
                         : params::outcomeText(*row.outcome, zh);
        const QStringList cells{params::captionOf(record, zh), QString::fromUtf8(record.unit),
                                row.compare.bmcValue.value_or(QStringLiteral("—")),
                                m_comparing ? row.compare.fileValue : QString(), result};
        // The table takes ownership of the item and deletes the one it replaces, so refilling does
        // not pile up items.
        table->setItem(i, pf::tickColumn, tick);
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(i, column + 1, new QTableWidgetItem(cells[column]));
    }
}

int ParameterFileWindow::tickedCount() const
{
    auto *table = findChild<QTableWidget *>(pf::table);
    int count = 0;
    for (int i = 0; i < table->rowCount(); ++i)
        count += table->item(i, pf::tickColumn) && table->item(i, pf::tickColumn)->checkState() == Qt::Checked;
    return count;
}

// Saves the values last read from the BMC, not those of a loaded file, and needs no open link for
// it.
void ParameterFileWindow::saveToFile(const QString &path)
{
    if (m_bmcValues.isEmpty()) {
        setStatus("Nothing has been read yet: press Read all first.", "尚未读取任何参数：请先按“全部读取”。");
        return;
    }
    const params::ParameterFile file = params::fileOfValues(params::packRecords(), m_bmcValues, bmcNumber(),
                                                            m_parts.toolVersion, chinese());
    QString error;
    if (!params::saveParameterFile(path, file, &error)) {
        m_statusEnglish = QStringLiteral("Not saved: ") + error;
        m_statusChinese = QStringLiteral("未能保存：") + error;
    } else {
        m_statusEnglish = QStringLiteral("%1 parameters saved to %2.").arg(file.entries.size()).arg(path);
        m_statusChinese = QStringLiteral("已将 %1 个参数保存到 %2。").arg(file.entries.size()).arg(path);
    }
    showStatus();
}

void ParameterFileWindow::loadFile(const QString &path)
{
    const params::LoadedFile loaded = params::loadParameterFile(path, bmcNumber());
    // A read or write still running ends first, on the rows it began with.
    m_exchange.cancel();
    m_fileProblems = loaded.problems;
    m_chineseFileProblems = loaded.chineseProblems;
    // The cancelled run has written its own status by now, so the failure text set here is the one
    // that stays. m_file and m_fileName keep the file loaded before.
    if (!loaded.file) {
        m_statusEnglish = QStringLiteral("Not loaded: ") + loaded.problems.join(QLatin1Char('\n'));
        m_statusChinese = QStringLiteral("未能载入：") + loaded.chineseProblems.join(QLatin1Char('\n'));
        showStatus();
        return;
    }
    // File and name are stored before the read starts, because showCompare() runs later from
    // onFinished() and takes both from these members.
    m_file = loaded.file;
    m_fileName = path;
    // The BMC is read again: another client or the pages may have changed it since.
    // Without a link the last values read stand for it.
    if (m_parts.linkOpen()) {
        startRead(Phase::ReadingForCompare);
        return;
    }
    showCompare();
}

// Checks in turn for a comparison, a tick, an open link and setting mode. The first three stop
// with a status text and send nothing; a missing setting mode leads to a question instead.
void ParameterFileWindow::writeTicked()
{
    if (!m_comparing || m_rows.isEmpty()) {
        setStatus("Load a file first.", "请先从文件载入。");
        return;
    }
    if (tickedCount() == 0) {
        setStatus("No row is ticked.", "没有勾选任何一行。");
        return;
    }
    if (!m_parts.linkOpen()) {
        setStatus("The link is not open: press Start first.", "通信未开始：请先按“开始”。");
        return;
    }
    if (!m_parts.settingModeEntered()) {
        askForSettingMode();
        return;
    }
    confirmAndWrite();
}

// The answer arrives through the callback, so nothing has been sent when this returns. The
// callback only requests setting mode; takeReply() carries the write on.
void ParameterFileWindow::askForSettingMode()
{
    askYesNo(this, pf::settingModeQuestion, language("Parameter file", "参数文件"),
             language("The BMC has not confirmed setting mode, so it would refuse the values. Send the setting-mode "
                      "command now? Writing goes on once the BMC confirms it.",
                      "BMC尚未确认进入设定模式，写入的值会被拒绝。现在发送进入设定模式的指令吗？BMC确认后继续写入。"),
             [this] {
                 // Set before the request goes out, so that takeReply() is already waiting however
                 // soon the reply comes.
                 m_writeWhenSettingMode = true;
                 setStatus("Setting-mode command sent; waiting for the BMC.",
                           "已发送进入设定模式的指令，等待BMC应答。");
                 // Sent directly and not as a job of m_exchange, so it causes no progress or
                 // finished signal; takeReply() has to recognise the answer itself.
                 sendRequest(params::SettingModeWatch::request());
             });
}

// Sorts the ticked rows into sendable and refused before asking, so that the question names the
// number that can go out: with 5 rows ticked and 2 refused it asks about 3. It relies on
// fillTable() having given each row a tick item.
void ParameterFileWindow::confirmAndWrite()
{
    auto *table = findChild<QTableWidget *>(pf::table);
    int sendable = 0;
    for (int i = 0; i < m_rows.size(); ++i) {
        Row &row = m_rows[i];
        // Results of an earlier write are cleared on every row, ticked or not, because
        // startWrite() skips a row that has an outcome.
        row.outcome.reset();
        row.refusal.clear();
        if (table->item(i, pf::tickColumn)->checkState() != Qt::Checked)
            continue;
        row.refusal = params::refusalOf(*row.compare.record, row.compare.fileValue, chinese());
        if (row.refusal.isEmpty())
            ++sendable;
        else
            row.outcome = params::WriteOutcome::Refused;
    }
    // Shows the refusals and their reasons before the question appears, and keeps the ticks as
    // they are.
    fillTable(true);
    if (sendable == 0) {
        setStatus("No ticked value can be sent.", "勾选的值都不能发送。");
        return;
    }
    // The markers are filled by number, not by position: 3 values for BMC 12 put 3 into %1 and 12
    // into %2, although the Chinese text names the BMC first.
    askYesNo(this, pf::writeQuestion, language("Parameter file", "参数文件"),
             language("Write %1 values that change to BMC %2?", "将向BMC %2 写入 %1 个改变的值，确定吗？")
                 .arg(sendable)
                 .arg(bmcNumber()),
             [this] { startWrite(); });
}

void ParameterFileWindow::startWrite()
{
    // The old run has to end before m_writeRows is cleared, since onFinished() still looks up the
    // rows of its jobs there.
    m_exchange.cancel();
    auto *table = findChild<QTableWidget *>(pf::table);
    QList<params::ExchangeJob> jobs;
    m_writeRows.clear();
    for (int i = 0; i < m_rows.size(); ++i) {
        const Row &row = m_rows[i];
        // An outcome at this point is the Refused that confirmAndWrite() set, so such a row is
        // left out although it is ticked.
        if (table->item(i, pf::tickColumn)->checkState() != Qt::Checked || row.outcome)
            continue;
        jobs.append({row.compare.record, params::saveRequestOf(*row.compare.record, row.compare.fileValue)});
        // Appended together with the job, which keeps both lists in the same order and of the same
        // length. If rows 0, 2 and 5 are sent, the list is 0, 2, 5 and job 1 belongs to row 2.
        m_writeRows.append(i);
    }
    // Set before start(), so that onValueRead() treats the values that come in as read-backs.
    m_phase = Phase::Writing;
    findChild<QPushButton *>(pf::cancelButton)->setEnabled(true);
    findChild<QPushButton *>(pf::readAllButton)->setEnabled(false);
    findChild<QPushButton *>(pf::writeButton)->setEnabled(false);
    setStatus("Writing the ticked values…", "正在写入勾选的值…");
    m_exchange.start(jobs);
}

void ParameterFileWindow::pickFile(bool forSaving)
{
    auto *dialog = new QFileDialog(this, forSaving ? language("Save to file", "保存到文件")
                                                   : language("Load file", "从文件载入"));
    dialog->setObjectName(pf::fileDialog);
    // The dialog deletes itself on closing, and each call makes a new one in the language chosen
    // at that time.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilter(language("Parameter files (*.json)", "参数文件 (*.json)"));
    // A name typed without an ending gets one: "pack" becomes "pack.json".
    dialog->setDefaultSuffix(QStringLiteral("json"));
    if (forSaving) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // Proposes a name from the BMC number, for example bmc-12.json for 12.
        dialog->selectFile(QStringLiteral("bmc-%1.json").arg(bmcNumber()));
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    // The signal comes only when a file has been accepted, so closing the dialog without a choice
    // changes nothing.
    connect(dialog, &QFileDialog::fileSelected, this,
            [this, forSaving](const QString &path) { forSaving ? saveToFile(path) : loadFile(path); });
    // Returns at once; the work goes on in the handler above when a file is picked.
    dialog->open();
}

void ParameterFileWindow::setStatus(const QString &english, const QString &chinese)
{
    m_statusEnglish = english;
    m_statusChinese = chinese;
    showStatus();
}

void ParameterFileWindow::showStatus()
{
    m_controls.setCaption(pf::statusLabel, chinese() ? m_statusChinese : m_statusEnglish);
}

void ParameterFileWindow::applyLanguage()
{
    const bool zh = chinese();
    auto *table = findChild<QTableWidget *>(pf::table);
    table->setHorizontalHeaderLabels({QString(), zh ? QStringLiteral("参数") : QStringLiteral("Parameter"),
                                      zh ? QStringLiteral("单位") : QStringLiteral("Unit"),
                                      zh ? QStringLiteral("BMC中的值") : QStringLiteral("Value on the BMC"),
                                      zh ? QStringLiteral("文件中的值") : QStringLiteral("Value in the file"),
                                      zh ? QStringLiteral("结果") : QStringLiteral("Result")});
    table->setAccessibleName(zh ? QStringLiteral("参数比较表") : QStringLiteral("Parameter comparison"));
    auto *bar = findChild<QProgressBar *>(pf::progressBar);
    bar->setAccessibleName(zh ? QStringLiteral("全部读取进度") : QStringLiteral("Read all progress"));
    bar->setAccessibleDescription(zh ? QStringLiteral("已读取的参数数 / 参数总数")
                                     : QStringLiteral("Parameters read / parameters in all"));
    findChild<QLabel *>(pf::statusLabel)->setAccessibleName(zh ? QStringLiteral("状态") : QStringLiteral("Status"));
    // Parameter captions and outcome texts depend on the language too, so the cells are built
    // again from m_rows, with the user's ticks kept.
    fillTable(true);
    showStatus();
}

} // namespace bms
