/*
 * Reads a BMC's parameters into a table, saves them to a file, compares a loaded file with the BMC
 * and writes the ticked rows back. The buttons start tasks on m_job, which sends through
 * sendRequest(), gets its answers through takeReply() and reports its end to onFinished(). The
 * results go into m_rows, and fillTable() draws the table from them, row for row. Writing needs a
 * comparison on show, an open link and a BMC in setting mode, then a confirmed question. Status
 * texts are kept in both languages, so a language change can show them again.
 */
#include "ui/windows/parameterfilewindow.h"

#include "core/protocol/gatewaylines.h"
#include "ui/binders/linesender.h"
#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"
#include "ui/names/parameterfile.h"
#include "ui/windows/question.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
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
// The rows whose value in the file differs from the BMC's.
const QColor differingRow(255, 236, 179);

// The object name is what findChild() and the name lookups of Controls go by; the parent owns the
// button.
QPushButton *addButton(QWidget *parent, const QString &name, const QString &caption, QRect place)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(place);
    return button;
}

// Two records captioned A and B give "A, B" in English and "A、B" in Chinese; an empty list gives
// an empty text.
QString joinedCaptions(const QList<const params::ParameterRecord *> &records, Language language)
{
    QStringList captions;
    for (const params::ParameterRecord *record : records)
        captions.append(params::captionOf(*record, language));
    return captions.join(inLanguage(language, "、", ", "));
}

} // namespace

ParameterFileWindow::ParameterFileWindow(Controls &controls, ParameterFileParts parts, QWidget *mainWindow)
    : SecondaryWindow(controls, pf::window, inSelectedLanguage(controls, "参数文件", "Parameter file"), windowSize,
                      mainWindow),
      m_parts(std::move(parts)), m_job([this](const params::CanRequest &request) { sendRequest(request); })
{
    buildControls();
    connect(&m_job, &params::ParameterFileJob::readSent, this, &ParameterFileWindow::onReadSent);
    connect(&m_job, &params::ParameterFileJob::finished, this, &ParameterFileWindow::onFinished);
    // The poll is held for as long as a task runs, and the buttons follow the same signal.
    // holdPolling may be left unset, so it is tested before each call; linkOpen and
    // settingModeEntered are called untested and must be set.
    connect(&m_job, &params::ParameterFileJob::runningChanged, this, [this](bool running) {
        setBusy(running);
        if (m_parts.holdPolling)
            m_parts.holdPolling(running);
    });
    connect(&m_job, &params::ParameterFileJob::rowWritten, this, [this] { fillTable(true); });
    connect(&m_job, &params::ParameterFileJob::progressChanged, this, [this](int done, int total) {
        auto *bar = findChild<QProgressBar *>(pf::progressBar);
        // Qt shows a busy animation when minimum and maximum are both 0, so an empty task gets a
        // maximum of 1.
        bar->setMaximum(qMax(total, 1));
        bar->setValue(done);
        bar->setFormat(QStringLiteral("%1 / %2").arg(done).arg(total));
    });
    // Its controls are reached by name once they exist.
    m_controls.addWindow(this);
    // Must follow addWindow(): fillTable() reads the difference box, and showStatus() sets its
    // label, by name through m_controls.
    applyLanguage();
}

// A task that is still running has held the poll, and its closing runningChanged can no longer be
// relied on to release it, so that is done here.
ParameterFileWindow::~ParameterFileWindow()
{
    // The poll goes on without the window.
    if (m_job.isRunning() && m_parts.holdPolling)
        m_parts.holdPolling(false);
}

void ParameterFileWindow::buildControls()
{
    const Language language = selectedLanguage(m_controls);
    QPushButton *read = addButton(this, pf::readAllButton, inLanguage(language, "全部读取", "Read all"),
                                  {10, 10, 96, 26});
    QPushButton *cancel = addButton(this, pf::cancelButton, inLanguage(language, "取消", "Cancel"), {112, 10, 72, 26});
    QPushButton *save = addButton(this, pf::saveButton, inLanguage(language, "保存到文件", "Save to file"),
                                  {206, 10, 104, 26});
    QPushButton *load = addButton(this, pf::loadButton, inLanguage(language, "从文件载入", "Load file"),
                                  {316, 10, 104, 26});
    QPushButton *write = addButton(this, pf::writeButton, inLanguage(language, "写入勾选项", "Write ticked"),
                                   {426, 10, 104, 26});
    QPushButton *close = addButton(this, pf::closeButton, inLanguage(language, "关闭", "Close"), {660, 484, 90, 26});
    // No task runs yet; setBusy() turns this button on and off together with the tasks.
    cancel->setEnabled(false);

    // Applying one pack's settings to another is the everyday commissioning job, but
    // never by accident: a file of another BMC is refused unless this is ticked.
    auto *anyBmc = new QCheckBox(inLanguage(language, "写入到其他BMC", "Apply to another BMC"), this);
    anyBmc->setObjectName(pf::anyBmcCheck);
    anyBmc->setGeometry(10, 486, 240, 22);
    auto *onlyDifferences = new QCheckBox(inLanguage(language, "只显示不同项", "Only differences"), this);
    onlyDifferences->setObjectName(pf::onlyDifferencesCheck);
    onlyDifferences->setGeometry(260, 486, 240, 22);
    // The filter only redraws the same rows, so the user's ticks are carried over.
    connect(onlyDifferences, &QCheckBox::toggled, this, [this] { fillTable(true); });

    auto *bar = new QProgressBar(this);
    bar->setObjectName(pf::progressBar);
    bar->setGeometry(544, 12, 206, 22);
    // A range of 0 to 1 keeps the bar still before the first task, while its text already names
    // the number of parameters.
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
    // Values cannot be typed into the cells. The tick boxes still work, as they depend on the
    // flags that fillTable() gives each item.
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
    // Cancel goes straight to the job; the status text for it comes later, through onFinished().
    connect(cancel, &QPushButton::clicked, &m_job, &params::ParameterFileJob::cancel);
    connect(save, &QPushButton::clicked, this, [this] { pickFile(true); });
    connect(load, &QPushButton::clicked, this, [this] { pickFile(false); });
    connect(write, &QPushButton::clicked, this, &ParameterFileWindow::writeTicked);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

// For texts shown once, such as questions and dialog titles. Status texts go through setStatus()
// instead, which keeps both languages.
QString ParameterFileWindow::bilingual(const char *chinese, const char *english) const
{
    return inSelectedLanguage(m_controls, chinese, english);
}

// Read from the main window's edit box at each call, so a number changed after a file was loaded
// counts in the later question, comparison note and saved file.
quint64 ParameterFileWindow::bmcNumber() const
{
    return quint64(gateway::leadingInteger(m_controls.text(names::mainwindow::bmcNumberEdit)));
}

void ParameterFileWindow::sendRequest(const params::CanRequest &request)
{
    m_parts.sender.sendCanRequest(request.requestId, request.word1, request.word2);
}

void ParameterFileWindow::takeReply(const ReplyWords &reply)
{
    m_job.takeReply(reply);
}

void ParameterFileWindow::linkClosed()
{
    m_job.linkLost();
}

// Save and Load stay enabled during a task: saving uses the values read so far, and loadFile()
// cancels the task first.
void ParameterFileWindow::setBusy(bool busy)
{
    findChild<QPushButton *>(pf::cancelButton)->setEnabled(busy);
    findChild<QPushButton *>(pf::readAllButton)->setEnabled(!busy);
    findChild<QPushButton *>(pf::writeButton)->setEnabled(!busy);
}

// The table keeps its present rows during the read; onFinished() replaces them when the task ends.
void ParameterFileWindow::readAll()
{
    if (!m_parts.linkOpen()) {
        setStatus("通信未开始：请先按“开始”。", "The link is not open: press Start first.");
        return;
    }
    setStatus("正在读取全部参数…", "Reading every parameter…");
    m_job.readAll();
}

void ParameterFileWindow::onReadSent(const params::ParameterRecord &record)
{
    // As the row's own Read button does: the answer overwrites it.
    m_controls.setCaption(QString::fromUtf8(record.label), QStringLiteral("Wait"));
}

// Each task ends here once, and the task decides what follows: a read or comparison fills the
// table, setting mode leads on to the write question, and a write reports its outcomes.
void ParameterFileWindow::onFinished(params::ParameterFileJob::Task task, params::ParameterFileJob::End end)
{
    using Task = params::ParameterFileJob::Task;
    using End = params::ParameterFileJob::End;
    switch (task) {
    case Task::ReadAll:
        showValuesRead();
        reportRead(end);
        return;
    case Task::Compare:
        if (end == End::Done) {
            showCompare();
            return;
        }
        // A comparison that was cut short falls back to the plain values read. This clears
        // m_comparing, so writeTicked() refuses to write from a half-read BMC.
        showValuesRead();
        reportRead(end);
        return;
    case Task::SettingMode:
        if (end == End::Done) {
            // The write that had to wait for setting mode goes on from here, with the ticks as
            // they are now.
            confirmAndWrite();
            return;
        }
        if (end == End::SettingModeRefused || end == End::SettingModeNoAnswer)
            setStatus("BMC未能进入设定模式，未写入任何值。",
                      "The BMC did not enter setting mode; nothing was written.");
        else if (end == End::LinkLost)
            setStatus("BMC进入设定模式前通信已断开，未写入任何值。",
                      "The link closed before the BMC entered setting mode; nothing was written.");
        return;
    case Task::Write:
        reportWrite(end);
        return;
    case Task::Idle:
        return;
    }
}

// The count read is the total less the missing ones: 40 records with 3 missing give "Read 37 of
// 40". The parameters listed by name come from unanswered(), which is a separate list.
void ParameterFileWindow::reportRead(params::ParameterFileJob::End end)
{
    const int total = int(params::packRecords().size());
    const int got = total - int(m_job.missing().size());
    if (end == params::ParameterFileJob::End::Cancelled) {
        setStatus(QStringLiteral("已取消全部读取：读取了 %1 / %2。").arg(got).arg(total),
                  QStringLiteral("Read all cancelled: %1 of %2 read.").arg(got).arg(total));
    } else if (end == params::ParameterFileJob::End::LinkLost) {
        setStatus(QStringLiteral("读取时通信断开：读取了 %1 / %2。").arg(got).arg(total),
                  QStringLiteral("The link closed during the read: %1 of %2 read.").arg(got).arg(total));
    } else {
        setStatus(QStringLiteral("读取了 %1 / %2 个参数。").arg(got).arg(total),
                  QStringLiteral("Read %1 of %2 parameters.").arg(got).arg(total));
    }
    if (!m_job.unanswered().isEmpty())
        appendStatus(
            QStringLiteral("无应答：") + joinedCaptions(m_job.unanswered(), Language::Chinese) + QStringLiteral("。"),
            QStringLiteral(" No answer: ") + joinedCaptions(m_job.unanswered(), Language::English) + QLatin1Char('.'));
}

void ParameterFileWindow::reportWrite(params::ParameterFileJob::End end)
{
    using params::WriteOutcome;
    for (const params::WriteRow &written : m_job.writeRows()) {
        // Job rows hold only the ticked parameters, so they are matched to the table rows by
        // record pointer, not by position.
        for (Row &row : m_rows) {
            if (row.compare.record != written.record)
                continue;
            row.outcome = written.outcome;
            // Without a read-back the earlier BMC value stays on show; an unanswered row is not
            // blanked.
            if (written.readBack)
                row.compare.bmcValue = written.readBack;
        }
    }
    fillTable(true);
    // Confirmed first, then what went out without a confirmation, then what never went.
    QList<const params::ParameterRecord *> confirmed, unconfirmed, unsent;
    // Each row lands in exactly one group, and a row refused or without an outcome counts as not
    // sent. Five rows with three Written, one NoAnswer and one Refused report 3, 1 and 1.
    for (const params::WriteRow &row : m_job.writeRows()) {
        if (row.outcome == WriteOutcome::Written)
            confirmed.append(row.record);
        else if (row.outcome == WriteOutcome::Differs || row.outcome == WriteOutcome::NoAnswer)
            unconfirmed.append(row.record);
        else
            unsent.append(row.record);
    }
    const bool lost = end == params::ParameterFileJob::End::LinkLost;
    const bool cancelled = end == params::ParameterFileJob::End::Cancelled;
    setStatus(QStringLiteral("写入并确认：%1，已发送未确认：%2，未发送：%3%4。")
                  .arg(confirmed.size())
                  .arg(unconfirmed.size())
                  .arg(unsent.size())
                  .arg(lost        ? QStringLiteral("（通信已断开）")
                       : cancelled ? QStringLiteral("（已取消）")
                                   : QString()),
              QStringLiteral("Written and confirmed: %1, sent but not confirmed: %2, not sent: %3%4.")
                  .arg(confirmed.size())
                  .arg(unconfirmed.size())
                  .arg(unsent.size())
                  .arg(lost        ? QStringLiteral(" (the link closed)")
                       : cancelled ? QStringLiteral(" (cancelled)")
                                   : QString()));
    // Adds one line per group and nothing for an empty group. Both texts go into a single arg()
    // call, so a percent sign in a caption is not taken for a placeholder.
    const auto list = [this](const char *chinese, const char *english,
                             const QList<const params::ParameterRecord *> &records) {
        if (!records.isEmpty())
            appendStatus(
                QStringLiteral("\n%1：%2").arg(QString::fromUtf8(chinese), joinedCaptions(records, Language::Chinese)),
                QStringLiteral("\n%1: %2").arg(QLatin1String(english), joinedCaptions(records, Language::English)));
    };
    // The names are listed only when the write was cut short; after a full run the result column
    // of the table tells each row's outcome.
    if (lost || cancelled) {
        list("写入并确认", "Written and confirmed", confirmed);
        list("已发送未确认", "Sent but not confirmed", unconfirmed);
        list("未发送", "Not sent", unsent);
    }
}

// Makes one row for each pack record, whether it was read or not, so the table shows gaps too.
// Clearing m_comparing also removes the tick boxes and empties the file column.
void ParameterFileWindow::showValuesRead()
{
    m_comparing = false;
    m_rows.clear();
    for (const params::ParameterRecord *record : params::packRecords()) {
        Row row;
        row.compare.record = record;
        const auto value = m_job.values().constFind(QString::fromLatin1(record->id));
        // A record without a value keeps an empty bmcValue, which fillTable() shows as a dash.
        if (value != m_job.values().constEnd())
            row.compare.bmcValue = value->typed;
        m_rows.append(row);
    }
    fillTable();
}

// Reached after a fresh read of the BMC, or directly from loadFile() when there is no link. In the
// second case m_job.values() still holds what was read last.
void ParameterFileWindow::showCompare()
{
    m_rows.clear();
    if (!m_file)
        return;
    m_comparing = true;
    for (const params::CompareRow &compare : params::compareWithBmc(*m_file, m_job.values()))
        m_rows.append({compare, std::nullopt});
    // The ticks are not carried over: these are new rows, and each starts ticked exactly when it
    // differs.
    fillTable();
    const int differ = int(std::count_if(m_rows.begin(), m_rows.end(), [](const Row &r) { return r.compare.differs; }));
    setStatus(QStringLiteral("%1：%2 个参数，%3 个与BMC不同。").arg(m_fileName).arg(m_rows.size()).arg(differ),
              QStringLiteral("%1: %2 parameters, %3 %4 from the BMC.")
                  .arg(m_fileName)
                  .arg(m_rows.size())
                  .arg(differ)
                  .arg(differ == 1 ? QStringLiteral("differs") : QStringLiteral("differ")));
    // The numbers can differ when the file was loaded with the other-BMC box ticked, or when the
    // number in the main window was changed since.
    if (m_file->bmcNumber != bmcNumber())
        appendStatus(
            QStringLiteral("该文件属于BMC %1，将写入BMC %2。").arg(m_file->bmcNumber).arg(bmcNumber()),
            QStringLiteral(" The file is BMC %1's; it is applied to BMC %2.").arg(m_file->bmcNumber).arg(bmcNumber()));
    if (!m_job.unanswered().isEmpty())
        appendStatus(
            QStringLiteral("无应答：") + joinedCaptions(m_job.unanswered(), Language::Chinese) + QStringLiteral("。"),
            QStringLiteral(" No answer: ") + joinedCaptions(m_job.unanswered(), Language::English) + QLatin1Char('.'));
    // The problems come as one list per language, so each loop adds to one status text and passes
    // an empty string for the other.
    for (const QString &problem : m_fileProblems)
        appendStatus({}, QLatin1Char('\n') + problem);
    for (const QString &problem : m_chineseFileProblems)
        appendStatus(QLatin1Char('\n') + problem, {});
}

// Going back to the values read clears m_comparing as well, so writeTicked() asks for a file
// again.
void ParameterFileWindow::forgetFile()
{
    // Nothing of a file refused, or of the one before it, stays to be written.
    m_file.reset();
    m_fileName.clear();
    showValuesRead();
    // With nothing read, showValuesRead() would leave a full table of dashes, so the rows are
    // removed.
    if (m_job.values().isEmpty()) {
        m_rows.clear();
        fillTable();
    }
}

// Rebuilds every cell from m_rows. The table's items are the only store of the ticks, so they must
// be collected before setItem() deletes the old items. Pass keepTicks only when m_rows still holds
// the same parameters in the same order, as ticks are carried over by position.
void ParameterFileWindow::fillTable(bool keepTicks)
{
    auto *table = findChild<QTableWidget *>(pf::table);
    const Language language = selectedLanguage(m_controls);
    const bool onlyDifferences = m_controls.isChecked(pf::window + QLatin1Char('/') + pf::onlyDifferencesCheck);
    // Ticks the user changed are kept while the rows stay the same.
    QList<Qt::CheckState> ticks;
    // The row count is the only check made here; with a different count the old ticks are dropped
    // and the defaults apply.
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
            // With no ticks to carry over, a row is ticked when file and BMC differ: 3.65 against
            // 3.60 is ticked, equal values are not.
            tick->setCheckState(ticks.isEmpty() ? (row.compare.differs ? Qt::Checked : Qt::Unchecked) : ticks[i]);
        } else {
            // An item without a check state draws no box, so outside a comparison no row can be
            // ticked.
            tick->setFlags(Qt::ItemIsEnabled);
        }
        QString result;
        // The reason is worked out again from the file value, in the language now selected, as the
        // row stores only the outcome.
        if (row.outcome == params::WriteOutcome::Refused)
            result = params::outcomeText(*row.outcome, language) + QStringLiteral(": ")
                     + params::refusalOf(record, row.compare.fileValue, language);
        else if (row.outcome == params::WriteOutcome::NotSent)
            result = params::outcomeText(*row.outcome, language) + QStringLiteral(": ")
                     + inLanguage(language, "已取消", "cancelled");
        else if (row.outcome)
            result = params::outcomeText(*row.outcome, language);
        // These five texts fill columns 1 to 5, hence the column + 1 below; their order must match
        // the header labels in applyLanguage().
        const QStringList cells{params::captionOf(record, language), QString::fromUtf8(record.unit),
                                row.compare.bmcValue.value_or(QStringLiteral("—")),
                                m_comparing ? row.compare.fileValue : QString(), result};
        table->setItem(i, pf::tickColumn, tick);
        for (int column = 0; column < cells.size(); ++column)
            table->setItem(i, column + 1, new QTableWidgetItem(cells[column]));
        const bool differs = m_comparing && row.compare.differs;
        if (differs) {
            // Runs one past the texts, to column 5, so that the tick cell in column 0 is coloured
            // too.
            for (int column = 0; column <= cells.size(); ++column)
                table->item(i, column)->setBackground(differingRow);
        }
        // Hiding changes only the view: a hidden row keeps its tick, and tickedRows() still
        // returns it.
        table->setRowHidden(i, onlyDifferences && !differs);
    }
    // Set at each fill because the heading names the loaded file, and applyLanguage() puts the
    // general heading back just before it fills the table.
    table->setHorizontalHeaderItem(
        pf::fileColumn,
        new QTableWidgetItem(
            m_fileName.isEmpty()
                ? inLanguage(language, "文件中的值", "Value in the file")
                : inLanguage(language, "%1 中的值", "Value in %1").arg(QFileInfo(m_fileName).fileName())));
}

// Table rows and m_rows belong together by position, so fillTable() must have run since m_rows
// last changed. The result is a copy that later ticks do not alter; its last two fields start
// empty.
QList<params::WriteRow> ParameterFileWindow::tickedRows() const
{
    auto *table = findChild<QTableWidget *>(pf::table);
    QList<params::WriteRow> rows;
    for (int i = 0; i < m_rows.size() && i < table->rowCount(); ++i) {
        if (table->item(i, pf::tickColumn) && table->item(i, pf::tickColumn)->checkState() == Qt::Checked)
            rows.append({m_rows[i].compare.record, m_rows[i].compare.fileValue, m_rows[i].compare.bmcValue,
                         std::nullopt, std::nullopt});
    }
    return rows;
}

// A complete read is saved at once, and a partial one only after a question. With 3 of 40 missing,
// it offers to save the 37 that were read.
void ParameterFileWindow::saveToFile(const QString &path)
{
    if (m_job.values().isEmpty()) {
        setStatus("尚未读取任何参数：请先按“全部读取”。", "Nothing has been read yet: press Read all first.");
        return;
    }
    const int missing = int(m_job.missing().size());
    if (missing == 0) {
        save(path);
        return;
    }
    const int total = int(params::packRecords().size());
    askYesNo(this, pf::incompleteSaveQuestion, bilingual("参数文件", "Parameter file"),
             bilingual("%1 个参数（共 %2 个）未读到。仍然保存读到的 %3 个吗？文件将标记为不完整。",
                       "%1 of %2 parameters were not read. Save the %3 read anyway? The file "
                       "will be marked incomplete.")
                 .arg(missing)
                 .arg(total)
                 .arg(total - missing),
             [this, path] { save(path); });
}

void ParameterFileWindow::save(const QString &path)
{
    // The file is put together at this moment, after any question, so it carries the BMC number
    // then in the main window.
    const params::ParameterFile file = m_job.fileOfRead(bmcNumber(), m_parts.toolVersion);
    QString error;
    if (!params::saveParameterFile(path, file, &error)) {
        setStatus(QStringLiteral("未能保存：") + error, QStringLiteral("Not saved: ") + error);
    } else if (file.missing.isEmpty()) {
        setStatus(QStringLiteral("已将 %1 个参数保存到 %2。").arg(file.entries.size()).arg(path),
                  QStringLiteral("%1 parameters saved to %2.").arg(file.entries.size()).arg(path));
    } else {
        setStatus(QStringLiteral("已将 %1 个参数保存到 %2，标记为不完整：缺少 %3 个。")
                      .arg(file.entries.size())
                      .arg(path)
                      .arg(file.missing.size()),
                  QStringLiteral("%1 parameters saved to %2, marked incomplete: %3 missing.")
                      .arg(file.entries.size())
                      .arg(path)
                      .arg(file.missing.size()));
    }
}

// Checks the file first, then either starts a fresh read to compare with or compares at once. A
// file that is refused also drops the one loaded before it.
void ParameterFileWindow::loadFile(const QString &path)
{
    const bool anyBmc = m_controls.isChecked(pf::window + QLatin1Char('/') + pf::anyBmcCheck);
    // An empty number means that a file of any BMC is accepted; otherwise the file is checked
    // against the number in the main window.
    const params::LoadedFile loaded = params::loadParameterFile(path, anyBmc ? std::nullopt
                                                                             : std::optional<quint64>(bmcNumber()));
    // A read or write still running ends first, on the rows it began with.
    m_job.cancel();
    // Kept in members because the comparison may end much later; showCompare() adds them below its
    // summary.
    m_fileProblems = loaded.notes + loaded.problems;
    m_chineseFileProblems = loaded.chineseNotes + loaded.chineseProblems;
    if (!loaded.file) {
        forgetFile();
        setStatus(QStringLiteral("未能载入：") + loaded.chineseProblems.join(QLatin1Char('\n')),
                  QStringLiteral("Not loaded: ") + loaded.problems.join(QLatin1Char('\n')));
        return;
    }
    m_file = loaded.file;
    m_fileName = path;
    // The BMC is read again: another client or the pages may have changed it since.
    // Without a link the last values read stand for it.
    if (m_parts.linkOpen()) {
        setStatus("正在读取全部参数…", "Reading every parameter…");
        // The table changes only when this read ends, through onFinished() and showCompare().
        m_job.compareWith(*m_file);
        return;
    }
    showCompare();
}

// The checks go from the user's own input to the link and then to the BMC's mode, so the first
// thing to put right is the one named. Nothing is sent before all of them pass and the question is
// answered.
void ParameterFileWindow::writeTicked()
{
    if (!m_comparing || m_rows.isEmpty()) {
        setStatus("请先从文件载入。", "Load a file first.");
        return;
    }
    if (tickedRows().isEmpty()) {
        setStatus("没有勾选任何一行。", "No row is ticked.");
        return;
    }
    if (!m_parts.linkOpen()) {
        setStatus("通信未开始：请先按“开始”。", "The link is not open: press Start first.");
        return;
    }
    // Reset for each attempt, so the write question mentions setting mode only if this attempt
    // sent the command.
    m_settingModeSent = false;
    if (!m_parts.settingModeEntered()) {
        askForSettingMode();
        return;
    }
    confirmAndWrite();
}

// Returns at once. After a yes the path runs through the job's SettingMode task and onFinished()
// to confirmAndWrite().
void ParameterFileWindow::askForSettingMode()
{
    askYesNo(this, pf::settingModeQuestion, bilingual("参数文件", "Parameter file"),
             bilingual("BMC尚未确认进入设定模式，写入的值会被拒绝。现在发送进入设定模式的指令吗？BMC确认后继续写入。",
                       "The BMC has not confirmed setting mode, so it would refuse the values. Send the setting-mode "
                       "command now? Writing goes on once the BMC confirms it."),
             [this] {
                 // The flag and the status are set before the task starts, as its end may change
                 // the status and lead to the question that reads the flag.
                 m_settingModeSent = true;
                 setStatus("已发送进入设定模式的指令，等待BMC应答。",
                           "Setting-mode command sent; waiting for the BMC.");
                 m_job.enterSettingMode();
             });
}

// Lists every ticked row in one question, with its change or the reason it cannot be sent, and
// writes only after a yes. The ticks are read again here because they may have changed during the
// wait for setting mode.
void ParameterFileWindow::confirmAndWrite()
{
    const Language language = selectedLanguage(m_controls);
    QList<params::WriteRow> rows = tickedRows();
    QStringList changes;
    int sendable = 0;
    for (params::WriteRow &row : rows) {
        const params::ParameterRecord &record = *row.record;
        // An empty unit adds no trailing space; the pointer itself must not be null.
        const QString unit = *record.unit ? QLatin1Char(' ') + QString::fromUtf8(record.unit) : QString();
        const QString refusal = params::refusalOf(record, row.value, language);
        // A refused row is listed with its reason and left out of the count, but it stays in rows
        // and is handed to the job with the others.
        if (!refusal.isEmpty()) {
            changes.append(QStringLiteral("%1: %2 (%3)").arg(params::captionOf(record, language), row.value, refusal));
            continue;
        }
        ++sendable;
        // A value of 3.60 V with 3.65 in the file reads "3.60 V → 3.65 V" after the caption; a
        // value never read shows a dash in place of the number.
        changes.append(QStringLiteral("%1: %2 → %3")
                           .arg(params::captionOf(record, language), row.before.value_or(QStringLiteral("—")) + unit,
                                row.value + unit));
    }
    // No question is asked when it could change nothing. Old outcomes are cleared first, so only
    // the rows ticked now show as refused. An empty selection, possible after the wait for setting
    // mode, ends here too.
    if (sendable == 0) {
        for (Row &row : m_rows)
            row.outcome.reset();
        for (const params::WriteRow &row : rows) {
            for (Row &shown : m_rows) {
                if (shown.compare.record == row.record)
                    shown.outcome = params::WriteOutcome::Refused;
            }
        }
        fillTable(true);
        setStatus("勾选的值都不能发送。", "No ticked value can be sent.");
        return;
    }
    const QString fileName = QFileInfo(m_fileName).fileName();
    const bool otherBmc = m_file && m_file->bmcNumber != bmcNumber();
    // In Chinese the full-width brackets of the BMC note part it from the words around it,
    // so no space follows them.
    const QString chineseAfterName = otherBmc ? QStringLiteral("（BMC %1）").arg(m_file->bmcNumber)
                                              : QStringLiteral(" ");
    const QString englishAfterName = otherBmc ? QStringLiteral(" (BMC %1)").arg(m_file->bmcNumber) : QString();
    const QString count = QString::number(sendable);
    // For two values of a file from BMC 7 going to BMC 9, the English line reads "Write 2 values
    // from bmc-7.json (BMC 7) to BMC 9:". The single arg() call keeps a percent sign in the file
    // name from being replaced.
    QString text = language == Language::Chinese
                       ? QStringLiteral("将文件 %1%2中的 %3 个值写入BMC %4：")
                             .arg(fileName, chineseAfterName, count, QString::number(bmcNumber()))
                       : QStringLiteral("Write %1 %2 from %3%4 to BMC %5:")
                             .arg(count, sendable == 1 ? QStringLiteral("value") : QStringLiteral("values"), fileName,
                                  englishAfterName, QString::number(bmcNumber()));
    text += QLatin1Char('\n') + changes.join(QLatin1Char('\n'));
    if (m_settingModeSent)
        text += inLanguage(language, "\n\n选“否”则不写入任何值；BMC已按指令进入设定模式，并保持在设定模式。",
                           "\n\nNo writes nothing; the BMC stays in setting mode, as it was told.");
    // The rows are captured by value, so what is written is what the question listed, even if
    // ticks or table rows change while it is open.
    askYesNo(this, pf::writeQuestion, bilingual("参数文件", "Parameter file"), text, [this, rows] {
        // The status and the cleared outcomes come before write(), so they cannot overwrite what
        // the job reports.
        setStatus("正在写入勾选的值…", "Writing the ticked values…");
        for (Row &row : m_rows)
            row.outcome.reset();
        fillTable(true);
        m_job.write(rows);
    });
}

// The dialog is opened without blocking and deletes itself when closed. A chosen path comes back
// through fileSelected, and a cancelled dialog calls neither handler.
void ParameterFileWindow::pickFile(bool forSaving)
{
    auto *dialog = new QFileDialog(this, forSaving ? bilingual("保存到文件", "Save to file")
                                                   : bilingual("从文件载入", "Load file"));
    dialog->setObjectName(pf::fileDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilter(bilingual("参数文件 (*.json)", "Parameter files (*.json)"));
    // A name typed without an extension gets one: "pack" becomes "pack.json".
    dialog->setDefaultSuffix(QStringLiteral("json"));
    if (forSaving) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        // BMC 12 is offered as "bmc-12.json"; the user may change the name.
        dialog->selectFile(QStringLiteral("bmc-%1.json").arg(bmcNumber()));
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    connect(dialog, &QFileDialog::fileSelected, this,
            [this, forSaving](const QString &path) { forSaving ? saveToFile(path) : loadFile(path); });
    dialog->open();
}

// Replaces both texts, whichever language is on show; appendStatus() then adds to them.
void ParameterFileWindow::setStatus(const QString &chinese, const QString &english)
{
    m_statusEnglish = english;
    m_statusChinese = chinese;
    showStatus();
}

// Callers bring their own separator, which is why English additions start with a space or a line
// break. An empty text leaves that language unchanged.
void ParameterFileWindow::appendStatus(const QString &chinese, const QString &english)
{
    m_statusEnglish += english;
    m_statusChinese += chinese;
    showStatus();
}

void ParameterFileWindow::showStatus()
{
    m_controls.setCaption(pf::statusLabel, inLanguage(selectedLanguage(m_controls), m_statusChinese, m_statusEnglish));
}

// Sets the texts that depend on the language and then redraws the table and the status from stored
// data, so ticks, outcomes and the last message survive a change of language.
void ParameterFileWindow::applyLanguage()
{
    const Language language = selectedLanguage(m_controls);
    auto *table = findChild<QTableWidget *>(pf::table);
    table->setHorizontalHeaderLabels(
        {QString(), inLanguage(language, "参数", "Parameter"), inLanguage(language, "单位", "Unit"),
         inLanguage(language, "BMC中的值", "Value on the BMC"), inLanguage(language, "文件中的值", "Value in the file"),
         inLanguage(language, "结果", "Result")});
    table->setAccessibleName(inLanguage(language, "参数比较表", "Parameter comparison"));
    auto *bar = findChild<QProgressBar *>(pf::progressBar);
    bar->setAccessibleName(inLanguage(language, "全部读取进度", "Read all progress"));
    bar->setAccessibleDescription(
        inLanguage(language, "已读取的参数数 / 参数总数", "Parameters read / parameters in all"));
    // The status line's text is its accessible name; what it is, its description.
    findChild<QLabel *>(pf::statusLabel)
        ->setAccessibleDescription(inLanguage(language, "参数文件状态", "Parameter file status"));
    // Comes after the header labels, since it replaces the general file heading with the name of
    // the loaded file.
    fillTable(true);
    showStatus();
}

} // namespace bms
