/*
 * Ties one button and one status label to the run log, so that the same button starts and stops
 * logging. A start goes through the file chooser, whose callback hands the picked path to
 * startAt(), while a stop goes straight to the log. No logging flag is kept here: showState() asks
 * the log afresh after a start, a stop, a written row, a failure or a language switch. Failures
 * leave as translated text through errorMessage().
 */
#include "ui/binders/datalogview.h"

#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>

namespace bms {

namespace {

namespace mw = names::mainwindow;

} // namespace

DataLogView::DataLogView(Controls &controls, RunLog &log, std::function<QString()> bmcNumber, QWidget *dialogParent)
    : m_controls(controls), m_log(log), m_bmcNumber(std::move(bmcNumber)), m_dialogParent(dialogParent)
{
    // The chooser used until setFileChooser() replaces it. The title is looked up when the dialog
    // opens, so it follows a language switch.
    m_chooseFile = [this](QWidget *parent, const QString &suggested, std::function<void(const QString &)> chosen) {
        openSaveFileDialog(parent, inSelectedLanguage(m_controls, "记录数据", "Log data"),
                           QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"), suggested, std::move(chosen));
    };
    connect(&log, &RunLog::rowWritten, this, &DataLogView::showState);
    // The button and label are refreshed before the signal goes out, so a receiver that waits on a
    // message box does not leave the old state on screen.
    connect(&log, &RunLog::failed, this, [this](const QString &reason) {
        showState();
        Q_EMIT errorMessage(inSelectedLanguage(m_controls, "数据记录已停止：无法写入 %1（%2）。",
                                               "Logging stopped: %1 could not be written (%2).")
                                .arg(QDir::toNativeSeparators(m_log.path()), reason));
    });
    showState();
}

void DataLogView::toggle()
{
    if (m_log.isLogging())
        stop();
    else
        start();
}

void DataLogView::start()
{
    // The default folder may not exist yet; the dialog opens in it.
    QDir().mkpath(m_folder);
    const QString suggested = RunLog::freshFileName(m_folder, QDateTime::currentDateTime(), m_bmcNumber());
    m_chooseFile(m_dialogParent, suggested, [this](const QString &path) { startAt(path); });
}

void DataLogView::startAt(const QString &path)
{
    // The answer comes through a callback, so logging may have begun between the question and the
    // answer; the running log is then left alone.
    if (path.isEmpty() || m_log.isLogging())
        return;
    QString error;
    if (!m_log.start(path, selectedLanguage(m_controls), &error)) {
        Q_EMIT errorMessage(inSelectedLanguage(m_controls, "无法开始数据记录：无法创建 %1（%2）。",
                                               "Logging could not start: %1 could not be made (%2).")
                                .arg(QDir::toNativeSeparators(path), error));
        return;
    }
    // Reached only after a successful start, so a path that could not be opened does not change
    // the folder suggested next time.
    m_folder = QFileInfo(path).absolutePath();
    showState();
}

void DataLogView::stop()
{
    m_log.stop();
    showState();
}

void DataLogView::retranslate()
{
    showState();
}

void DataLogView::showState()
{
    const bool logging = m_log.isLogging();
    m_controls.setCaption(mw::logDataButton, logging ? inSelectedLanguage(m_controls, "停止记录", "Stop logging")
                                                     : inSelectedLanguage(m_controls, "记录数据", "Log data"));
    auto *label = qobject_cast<QLabel *>(m_controls.widget(mw::loggingStatusLabel));
    if (!label)
        return;
    if (!logging) {
        label->clear();
        label->setAccessibleName(QString());
        return;
    }
    // The name of the file; its folder is the one chosen when logging started.
    const QString rows = QString::number(m_log.rowsWritten());
    // The two-argument arg() fills both places in one pass, so a file name that itself contains
    // "%2" does not swallow the row count.
    const QString shown = inSelectedLanguage(m_controls, "记录中：%1，%2 行", "Logging: %1, %2 rows")
                              .arg(QFileInfo(m_log.path()).fileName(), rows);
    label->setText(label->fontMetrics().elidedText(shown, Qt::ElideMiddle, label->width()));
    // A screen reader gets the whole line, not what fits.
    label->setAccessibleName(shown);
}

} // namespace bms
