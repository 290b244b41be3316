/*
 * Makes a commissioning record of a battery pack over the open link. makeRecord checks the link,
 * the template and the signing key, creates a folder, starts a recorder if asked and hands a setup
 * to the job. The job sends its requests through the line sender and gets the replies from
 * takeReply; its signals drive the status line and the progress bar. When it finishes, onFinished
 * writes the record folder and shows the checks. A cancel, a closed link or the window's
 * destruction ends a running job without a record.
 */
#include "ui/windows/reportwindow.h"

#include "core/link/recorder.h"
#include "core/protocol/gatewaylines.h"
#include "export/report/verification.h"
#include "export/reportrender/recordfolder.h"
#include "export/reportrender/recordpages.h"
#include "ui/binders/linesender.h"
#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"
#include "ui/names/report.h"
#include "ui/windows/windowparts.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QUrl>

namespace bms {

namespace {

namespace rp = names::report;

// The positions in buildControls are absolute within this size: the lowest buttons end at 484 + 26
// = 510 and the right column at 662 + 88 = 750, ten short of each edge.
constexpr QSize windowSize(760, 520);

using windowparts::caption;
using windowparts::place;

// The captions of the window's own labels, by object name.
// clang-format off
constexpr windowparts::TextRow captions[] = {
    {"调试模板标记标签", "模板", "Template"},
    {"选择调试模板按钮", "选择…", "Pick…"},
    {"调试人员标记标签", "调试人员", "Technician"},
    {"调试现场标记标签", "现场", "Site"},
    {"观察时间标记标签", "观察时间（秒）", "Watch for (s)"},
    {"报告文件夹标记标签", "报告文件夹", "Records folder"},
    {"选择报告文件夹按钮", "选择…", "Pick…"},
    {"同时录制通信选择框", "同时录制通信", "Record the link too"},
    {"生成调试报告按钮", "生成报告", "Make record"},
    {"取消调试报告按钮", "取消", "Cancel"},
    {"打开调试报告按钮", "打开PDF", "Open PDF"},
    {"关闭调试报告窗口按钮", "关闭", "Close"},
};
// clang-format on

} // namespace

ReportWindow::ReportWindow(Controls &controls, ReportParts parts, QWidget *mainWindow)
    : SecondaryWindow(controls, rp::window, inSelectedLanguage(controls, "调试报告", "Commissioning report"),
                      windowSize, mainWindow),
      m_parts(std::move(parts)),
      m_job([this](const params::CanRequest &r) { m_parts.sender.sendCanRequest(r.requestId, r.word1, r.word2); },
            [this] { m_parts.sender.sendLine("T," + m_parts.sender.bmcHex() + ",5,\r\n"); })
{
    // The job reaches the wire only through the two callbacks given to it above, one for CAN
    // requests and one for a text line that carries the BMC's number in hex. The controls must be
    // built before its signals are handled, since the handlers look them up by name.
    buildControls();
    connect(&m_job, &report::CommissioningJob::finished, this, &ReportWindow::onFinished);
    connect(&m_job, &report::CommissioningJob::phaseChanged, this, [this](report::CommissioningJob::Phase phase) {
        using Phase = report::CommissioningJob::Phase;
        // Other phases leave the status as it is; the end of a run is reported by onFinished or by
        // the method that cancelled it.
        if (phase == Phase::Identity)
            setStatus(QStringLiteral("正在读取主机版本、BIC数量和标定值…"),
                      QStringLiteral("Reading the firmware version, the BIC count and the calibration…"));
        else if (phase == Phase::Settings)
            setStatus(QStringLiteral("正在读取全部参数…"), QStringLiteral("Reading every parameter…"));
        else if (phase == Phase::Observation)
            setStatus(QStringLiteral("正在观察电池组：运行值、每个BIC的单体和传感器、故障…"),
                      QStringLiteral("Watching the pack: run values, cells and sensors of every BIC, faults…"));
    });
    connect(&m_job, &report::CommissioningJob::progressChanged, this, [this](int done, int total) {
        auto *bar = findChild<QProgressBar *>(rp::progressBar);
        // A progress bar whose minimum and maximum are both 0 turns into Qt's endless busy
        // animation, so a total of 0 is raised to 1.
        bar->setMaximum(qMax(total, 1));
        bar->setValue(done);
        // Observation is counted in seconds, so 12 of 60 reads "12 / 60 s" there and "12 / 60" in
        // the other phases.
        bar->setFormat(m_job.phase() == report::CommissioningJob::Phase::Observation
                           ? QStringLiteral("%1 / %2 s").arg(done).arg(total)
                           : QStringLiteral("%1 / %2").arg(done).arg(total));
    });
    m_controls.addWindow(this);
    applyLanguage();
}

// Cancels while the members and the child widgets still exist, because the end of the job can lead
// into onFinished, which uses both.
ReportWindow::~ReportWindow()
{
    if (m_job.isRunning()) {
        m_job.cancel();
        stopRecording();
    }
}

// Only names the folder, under the user's documents. Nothing is created until makeRecord needs the
// path.
QString ReportWindow::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
           + QStringLiteral("/bms-tool/commissioning");
}

void ReportWindow::buildControls()
{
    caption(this, QStringLiteral("调试模板标记标签"), {10, 10, 110, 24});
    auto *templateEdit = place<QLineEdit>(this, rp::templateEdit, {126, 10, 530, 24});
    // The path gets in through setTemplatePath and cannot be typed.
    templateEdit->setReadOnly(true);
    auto *pickTemplate = place<QPushButton>(this, rp::templateButton, {662, 9, 88, 26});

    caption(this, QStringLiteral("调试人员标记标签"), {10, 42, 110, 24});
    place<QLineEdit>(this, rp::technicianEdit, {126, 42, 200, 24})->setMaxLength(80);
    caption(this, QStringLiteral("调试现场标记标签"), {330, 42, 60, 24});
    place<QLineEdit>(this, rp::siteEdit, {396, 42, 180, 24})->setMaxLength(120);
    caption(this, QStringLiteral("观察时间标记标签"), {580, 42, 100, 24});
    auto *seconds = place<QSpinBox>(this, rp::secondsSpin, {686, 42, 64, 24});
    // From one second to one hour, with one minute as the starting value.
    seconds->setRange(1, 3600);
    seconds->setValue(60);

    caption(this, QStringLiteral("报告文件夹标记标签"), {10, 74, 110, 24});
    place<QLineEdit>(this, rp::folderEdit, {126, 74, 530, 24})->setText(QDir::toNativeSeparators(defaultFolder()));
    auto *pickFolder = place<QPushButton>(this, rp::folderButton, {662, 73, 88, 26});

    place<QCheckBox>(this, rp::recordCheck, {126, 104, 260, 24});
    auto *make = place<QPushButton>(this, rp::makeButton, {10, 134, 110, 26});
    auto *cancel = place<QPushButton>(this, rp::cancelButton, {126, 134, 80, 26});
    cancel->setEnabled(false);
    auto *bar = place<QProgressBar>(this, rp::progressBar, {216, 136, 300, 22});
    bar->setRange(0, 1);
    bar->setValue(0);
    bar->setTextVisible(true);
    // An empty format keeps Qt's default percentage off the idle bar; the first progress signal
    // sets a real one.
    bar->setFormat(QString());
    auto *result = place<QLabel>(this, rp::resultLabel, {526, 132, 224, 30});
    result->setAlignment(Qt::AlignCenter);
    QFont big = result->font();
    big.setBold(true);
    // Scaled from the label's own font, so it follows the font in use: 10 points become 14.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    result->setFont(big);

    auto *status = place<QLabel>(this, rp::statusLabel, {10, 166, 740, 44});
    status->setWordWrap(true);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *table = place<QTableWidget>(this, rp::checksTable, {10, 214, 740, 262});
    table->setColumnCount(4);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->hide();
    // The ten checks fit without scrolling.
    table->verticalHeader()->setDefaultSectionSize(22);
    // The fixed widths take 250 + 110 + 250 = 610 of the table's 740, and the last column
    // stretches over what remains.
    table->horizontalHeader()->setStretchLastSection(true);
    table->setColumnWidth(rp::checkColumn, 250);
    table->setColumnWidth(rp::thresholdColumn, 110);
    table->setColumnWidth(rp::measuredColumn, 250);

    auto *open = place<QPushButton>(this, rp::openButton, {10, 484, 110, 26});
    open->setEnabled(false);
    auto *close = place<QPushButton>(this, rp::closeButton, {660, 484, 90, 26});

    connect(pickTemplate, &QPushButton::clicked, this, &ReportWindow::pickTemplate);
    connect(pickFolder, &QPushButton::clicked, this, &ReportWindow::pickFolder);
    connect(make, &QPushButton::clicked, this, &ReportWindow::makeRecord);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_job.cancel();
        stopRecording();
        setStatus(QStringLiteral("已取消：没有生成报告。"), QStringLiteral("Cancelled: no record was made."));
    });
    connect(open, &QPushButton::clicked, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QDir(m_folder).filePath(QLatin1String(report::recordPdfName))));
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

QString ReportWindow::bilingual(const char *chinese, const char *english) const
{
    return inSelectedLanguage(m_controls, chinese, english);
}

// Read from the main window's box on each call, so the record carries the number that stands there
// when the run begins.
quint64 ReportWindow::bmcNumber() const
{
    return quint64(gateway::leadingInteger(m_controls.text(names::mainwindow::bmcNumberEdit)));
}

void ReportWindow::applyLanguage()
{
    const Language language = selectedLanguage(m_controls);
    setWindowTitle(bilingual("调试报告", "Commissioning report"));
    windowparts::writeCaptions(*this, captions, language, windowparts::AccessibleName::WithoutEllipsis);
    findChild<QLineEdit *>(rp::templateEdit)->setAccessibleName(bilingual("模板文件", "Template file"));
    findChild<QLineEdit *>(rp::technicianEdit)->setAccessibleName(bilingual("调试人员", "Technician"));
    findChild<QLineEdit *>(rp::siteEdit)->setAccessibleName(bilingual("现场", "Site"));
    findChild<QSpinBox *>(rp::secondsSpin)->setAccessibleName(bilingual("观察时间（秒）", "Watch for, seconds"));
    findChild<QLineEdit *>(rp::folderEdit)->setAccessibleName(bilingual("报告文件夹", "Records folder"));
    findChild<QProgressBar *>(rp::progressBar)->setAccessibleName(bilingual("进度", "Progress"));
    findChild<QLabel *>(rp::statusLabel)->setAccessibleName(bilingual("状态", "Status"));
    findChild<QLabel *>(rp::resultLabel)->setAccessibleName(bilingual("总体结果", "Overall result"));
    auto *table = findChild<QTableWidget *>(rp::checksTable);
    table->setAccessibleName(bilingual("检查项", "Checks"));
    table->setHorizontalHeaderLabels({bilingual("检查", "Check"), bilingual("限值", "Threshold"),
                                      bilingual("测量值", "Measured"), bilingual("结果", "Result")});
    // The status and the checks are written again from what was kept: both language versions of
    // the status, and the record itself for the table, whose texts are made for one language at a
    // time.
    setStatus(m_statusChinese, m_statusEnglish);
    if (m_shown)
        showChecks(*m_shown);
}

void ReportWindow::setStatus(const QString &chinese, const QString &english)
{
    m_statusEnglish = english;
    m_statusChinese = chinese;
    findChild<QLabel *>(rp::statusLabel)->setText(inLanguage(selectedLanguage(m_controls), chinese, english));
}

// makeRecord calls this with true and onFinished with false, so the buttons and the hold on the
// poll change together.
void ReportWindow::setBusy(bool busy)
{
    for (const QString &name : {rp::makeButton, rp::templateButton, rp::folderButton, rp::openButton})
        findChild<QWidget *>(name)->setEnabled(!busy);
    // The loop above would turn Open on whenever the window is idle, so this line sets it again:
    // it needs a folder and a record on show. After a cancelled run it stays off, because
    // makeRecord has dropped the earlier record.
    findChild<QWidget *>(rp::openButton)->setEnabled(!busy && !m_folder.isEmpty() && m_shown);
    findChild<QWidget *>(rp::cancelButton)->setEnabled(busy);
    // The hold is optional, and calling an empty std::function would throw.
    if (m_parts.holdPolling)
        m_parts.holdPolling(busy);
}

// Only shows the path. The file is read and checked in makeRecord, so changes made to it after
// picking still count.
void ReportWindow::setTemplatePath(const QString &path)
{
    findChild<QLineEdit *>(rp::templateEdit)->setText(QDir::toNativeSeparators(path));
}

// The dialog runs without blocking the window's caller and deletes itself on closing; when it is
// cancelled, the earlier template stays.
void ReportWindow::pickTemplate()
{
    auto *dialog = new QFileDialog(this, bilingual("调试模板", "Commissioning template"));
    dialog->setObjectName(rp::templateDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setNameFilter(bilingual("模板 (*.json)", "Templates (*.json)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    connect(dialog, &QFileDialog::fileSelected, this, &ReportWindow::setTemplatePath);
    dialog->open();
}

void ReportWindow::pickFolder()
{
    auto *dialog = new QFileDialog(this, bilingual("报告文件夹", "Records folder"));
    dialog->setObjectName(rp::folderDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // In directory mode fileSelected delivers the chosen folder.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) {
        findChild<QLineEdit *>(rp::folderEdit)->setText(QDir::toNativeSeparators(path));
    });
    dialog->open();
}

// Each refusal returns before setBusy(true), so it leaves the poll and the buttons untouched. The
// folder is made only after the link, the template and the key have passed, so those refusals
// leave nothing on disk.
void ReportWindow::makeRecord()
{
    if (m_job.isRunning())
        return;
    // The signal carries the English text whatever language the window shows.
    const auto refuse = [this](const QString &chinese, const QString &english) {
        setStatus(chinese, english);
        findChild<QLabel *>(rp::resultLabel)->clear();
        Q_EMIT recordFailed(english);
    };
    if (!m_parts.linkOpen()) {
        refuse(QStringLiteral("请先打开连接（开始）：报告要通过连接生成。"),
               QStringLiteral("Open the link first (Start): the record is made over it."));
        return;
    }
    const QString templatePath = QDir::fromNativeSeparators(findChild<QLineEdit *>(rp::templateEdit)->text());
    const report::LoadedTemplate loaded = report::loadTemplate(templatePath);
    // With no path given, the loader's own problems are left out, so the user reads just the
    // request to pick a template.
    if (templatePath.isEmpty() || !loaded.commissioningTemplate || !loaded.problems.isEmpty()) {
        const QString problems = templatePath.isEmpty() ? QString() : loaded.problems.join(QLatin1Char('\n'));
        refuse(QStringLiteral("请先选择可用的模板（bms-cli report template 可生成）。") + problems,
               QStringLiteral("Pick a template first (bms-cli report template makes one). ") + problems);
        return;
    }
    // The key is loaded afresh for each record. Without a key file the record is made unsigned; a
    // file that exists but cannot be loaded refuses the run, so a signature does not go missing
    // unnoticed.
    m_signer.reset();
    const QString keyPath = report::signingKeyPath();
    if (QFileInfo::exists(keyPath)) {
        QString error;
        m_signer = report::loadSigner(keyPath, &error);
        if (!m_signer) {
            refuse(error, error);
            return;
        }
    }
    // A folder of its own for each record, named by the time and the BMC.
    const QString parent = QDir::fromNativeSeparators(findChild<QLineEdit *>(rp::folderEdit)->text());
    m_folder = QDir(parent).filePath(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-"))
                                     + QString::number(bmcNumber()));
    // mkpath also succeeds on a folder that exists, and two runs for one BMC within the same
    // second get the same name. The test for the record's JSON file keeps the second from writing
    // over a finished record.
    if (!QDir().mkpath(m_folder) || QFileInfo::exists(QDir(m_folder).filePath(QLatin1String(report::recordJsonName)))) {
        refuse(QStringLiteral("%1：无法创建报告文件夹").arg(m_folder),
               QStringLiteral("%1: cannot make the record's folder").arg(m_folder));
        return;
    }
    // The recorder starts before the job, so the recording covers the run from its first request.
    // If it cannot start, the run is refused rather than made without the recording that was asked
    // for.
    if (findChild<QCheckBox *>(rp::recordCheck)->isChecked()) {
        m_recorder = std::make_unique<Recorder>(m_parts.link);
        QString failure;
        if (!m_recorder->start(QDir(m_folder).filePath(QLatin1String(report::recordingName)),
                               recording::headerLine(m_parts.toolVersion, m_parts.linkSettings()), &failure)) {
            m_recorder.reset();
            refuse(failure, failure);
            return;
        }
    }
    // The last refusal is behind, so the earlier record goes now. A run that is cancelled or fails
    // then cannot leave old checks on show as if they were its own.
    m_shown.reset();
    findChild<QTableWidget *>(rp::checksTable)->setRowCount(0);
    findChild<QLabel *>(rp::resultLabel)->clear();
    report::JobSetup setup;
    setup.approved = *loaded.commissioningTemplate;
    // The template is recorded by its file name and a SHA-256 hash of the file, so the record ties
    // itself to the exact content and not to a place on this computer.
    setup.templateFile = {QFileInfo(templatePath).fileName(), report::sha256OfFile(templatePath)};
    setup.bmc = bmcNumber();
    setup.toolVersion = m_parts.toolVersion;
    setup.technician = findChild<QLineEdit *>(rp::technicianEdit)->text().trimmed();
    setup.site = findChild<QLineEdit *>(rp::siteEdit)->text().trimmed();
    setup.link = m_parts.linkSettings();
    setup.observationSeconds = findChild<QSpinBox *>(rp::secondsSpin)->value();
    // Comes before the start so that the poll is already held when the job sends its first
    // request, and so that the release in onFinished cannot come before the hold.
    setBusy(true);
    m_job.start(setup);
}

// Replies are passed on without a filter, also while no job is running.
void ReportWindow::takeReply(const ReplyWords &reply)
{
    m_job.takeReply(reply);
}

// With no job running it returns early, so the status of the last record stays readable.
void ReportWindow::linkClosed()
{
    if (!m_job.isRunning())
        return;
    m_job.cancel();
    stopRecording();
    setStatus(QStringLiteral("连接已关闭：没有生成报告。"), QStringLiteral("The link closed: no record was made."));
}

// Stops the recorder but does not discard it, which is left to onFinished. The pointer is null
// when no recording was asked for or when onFinished has already run.
void ReportWindow::stopRecording()
{
    if (m_recorder)
        m_recorder->stop();
}

void ReportWindow::onFinished(bool cancelled)
{
    // Has to be asked before the recorder is stopped. If it is no longer recording by now, the
    // record names no recording file.
    const bool recorded = m_recorder && m_recorder->isRecording();
    stopRecording();
    m_recorder.reset();
    setBusy(false);
    // The method that cancelled writes its own status, so nothing is shown here and no signal goes
    // out.
    if (cancelled)
        return;
    report::CommissioningRecord record = m_job.record();
    if (recorded)
        record.recording = report::FileFact{QLatin1String(report::recordingName), {}};
    QString error;
    // The folder is written in the language selected at this moment; a later switch changes only
    // the window. On failure m_shown stays empty, so Open PDF remains off.
    if (!report::writeRecordFolder(record, m_job.parameterFile(), m_folder, selectedLanguage(m_controls),
                                   m_signer ? &*m_signer : nullptr, &error)) {
        setStatus(error, error);
        Q_EMIT recordFailed(error);
        return;
    }
    m_shown = record;
    showChecks(record);
    // setBusy(false) ran before m_shown was set and therefore left this button off.
    findChild<QWidget *>(rp::openButton)->setEnabled(true);
    // An empty fingerprint stands for a record without a signer and selects the "not signed"
    // wording below.
    const QString signature = m_signer ? report::keyFingerprint(m_signer->publicKey()) : QString();
    setStatus(QStringLiteral("报告已写入 %1%2。")
                  .arg(QDir::toNativeSeparators(m_folder),
                       signature.isEmpty() ? QStringLiteral("，未签名") : QStringLiteral("，签名密钥 ") + signature),
              QStringLiteral("Record written to %1%2.")
                  .arg(QDir::toNativeSeparators(m_folder), signature.isEmpty()
                                                               ? QStringLiteral(", not signed")
                                                               : QStringLiteral(", signed with ") + signature));
    Q_EMIT recordMade(m_folder, record.pass);
}

// Rebuilds the whole table, for a new record and again after a language switch. The table owns its
// items and deletes those that setItem replaces, so repeated calls do not pile them up.
void ReportWindow::showChecks(const report::CommissioningRecord &record)
{
    const Language language = selectedLanguage(m_controls);
    auto *table = findChild<QTableWidget *>(rp::checksTable);
    table->setRowCount(int(record.checks.size()));
    for (int i = 0; i < record.checks.size(); ++i) {
        const report::Check &check = record.checks[i];
        // The order of these texts is the order of the columns, since the index below serves as
        // the column number. A changed order must also match the header labels and
        // rp::resultColumn.
        const QStringList texts{report::checkName(check.id, language), report::checkThresholdText(check, language),
                                report::checkMeasuredText(check), report::resultText(check.pass, language)};
        for (int column = 0; column < texts.size(); ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            if (column == rp::resultColumn)
                item->setForeground(check.pass ? QColor(0x1a, 0x7f, 0x37) : QColor(0xc6, 0x28, 0x28));
            table->setItem(i, column, item);
        }
    }
    auto *result = findChild<QLabel *>(rp::resultLabel);
    result->setText(bilingual("总体：", "Overall: ") + report::resultText(record.pass, language));
    QPalette palette = result->palette();
    // The same green and red as in the result column, chosen here by the overall result and not by
    // a single check.
    palette.setColor(QPalette::WindowText, record.pass ? QColor(0x1a, 0x7f, 0x37) : QColor(0xc6, 0x28, 0x28));
    result->setPalette(palette);
}

} // namespace bms
