/*
 * Drives the session's recorder from one button and reports the result on the button, a status
 * label and the debug log. A press of the button and a file picked from its context menu both lead
 * to startAt(); a second press, or the recorder's failed signal, ends the recording. Each path
 * stores the outcome and its details first and calls recaption() last. The button's caption
 * follows the recorder itself, while the tooltips and status line follow m_outcome. The recorder
 * is held by reference from the session, which must outlive its use here.
 */
#include "ui/binders/linkrecording.h"

#include "core/alert.h"
#include "core/link/linksession.h"
#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"
#include "ui/windows/debugwindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>

namespace bms {

namespace mw = names::mainwindow;

LinkRecording::LinkRecording(const Parts &parts, Setup setup, QWidget *owner)
    : QObject(owner), m_controls(parts.controls), m_log(parts.log), m_alert(parts.alert), m_setup(std::move(setup)),
      m_recorder(parts.session.recorder())
{
    // m_path is left as it was, so the status line still names the file whose recording failed.
    connect(&m_recorder, &Recorder::failed, this, [this](const QString &reason) {
        m_log.logReceived(QStringLiteral("The recording ended: %1\r\n").arg(reason));
        m_alert.raise();
        m_outcome = Outcome::Failed;
        m_failure = reason;
        recaption();
    });
    wireButton(owner);
}

void LinkRecording::wireButton(QWidget *owner)
{
    auto *button = qobject_cast<QAbstractButton *>(m_controls.widget(mw::recordButton));
    // Without the button nothing is wired, but toggle(), startAt() and stop() still work when
    // called directly.
    if (!button)
        return;
    connect(button, &QAbstractButton::clicked, this, &LinkRecording::toggle);
    // With this policy a right-click emits customContextMenuRequested, which the connection below
    // relies on.
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this, [this, button, owner](const QPoint &at) {
        auto *menu = new QMenu(button);
        // A new menu is made at each right-click; without this attribute the closed ones would
        // pile up as children of the button.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(inSelectedLanguage(m_controls, "录制到文件…", "Record to file…"), this,
                        [this, owner] { pickFile(owner); });
        menu->popup(button->mapToGlobal(at));
    });
}

// Not modal and no nested event loop: the link goes on while the user picks.
void LinkRecording::pickFile(QWidget *owner)
{
    // The path passed as the directory includes a file name, so the dialog opens in the recordings
    // folder with the timestamped name already filled in.
    auto *dialog = new QFileDialog(owner, inSelectedLanguage(m_controls, "录制到文件", "Record to file"),
                                   timestampedPath(QDateTime::currentDateTime()));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    // Qt's own dialog speaks the language the tool shows.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Emitted only when a file is accepted, so a cancelled dialog changes nothing.
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) { startAt(path); });
    dialog->open();
}

QString LinkRecording::timestampedPath(const QDateTime &now) const
{
    // The fields run from year down to second, so names sort in time order; a start at 14:07:09
    // ends in "-140709.txt".
    return m_setup.folder
           + QStringLiteral("/bms-recording-%1.txt").arg(now.toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

void LinkRecording::toggle()
{
    if (isRecording())
        stop();
    else
        startAt(timestampedPath(QDateTime::currentDateTime()));
}

bool LinkRecording::startAt(const QString &path)
{
    QString failure;
    // The settings are fetched at each start, not kept from construction, so the header describes
    // the link as it is set now.
    const QByteArray header = recording::headerLine(m_setup.version, m_setup.linkSettings());
    // Stored before the attempt, so that a failed start can name its file in the status line and
    // tooltips.
    m_path = path;
    if (!m_recorder.start(path, header, &failure)) {
        m_log.logReceived(QStringLiteral("The recording could not start: %1\r\n").arg(failure));
        m_alert.raise();
        m_outcome = Outcome::Failed;
        m_failure = failure;
        recaption();
        return false;
    }
    m_outcome = Outcome::Recording;
    m_log.logNote(QStringLiteral("Recording the link to %1\r\n").arg(path));
    recaption();
    return true;
}

void LinkRecording::stop()
{
    if (!isRecording())
        return;
    // Path and count are read before the recorder stops, so the note and status line do not depend
    // on what it keeps afterwards.
    const QString path = m_recorder.path();
    const int entries = m_recorder.entryCount();
    m_recorder.stop();
    m_outcome = Outcome::Recorded;
    m_entries = entries;
    m_log.logNote(QStringLiteral("Recording ended: %1 lines in %2\r\n").arg(entries).arg(path));
    recaption();
}

void LinkRecording::recaption()
{
    m_controls.setCaption(mw::recordButton, isRecording() ? inSelectedLanguage(m_controls, "停止录制", "Stop recording")
                                                          : inSelectedLanguage(m_controls, "录制", "Record"));
    showWhere();
}

void LinkRecording::showWhere()
{
    const QString path = QDir::toNativeSeparators(m_path);
    const QString file = QFileInfo(m_path).fileName();
    QString state;
    QString full;
    switch (m_outcome) {
    case Outcome::None:
        // With no recording yet, the state stays empty: the label below is blanked, while the
        // button's tooltip explains what a press will do.
        full = inSelectedLanguage(m_controls, "将链路的每一行录制到 %1（右键：选择文件）",
                                  "Records every line of the link into %1 (right-click: choose the file)")
                   .arg(QDir::toNativeSeparators(m_setup.folder));
        break;
    case Outcome::Recording:
        state = inSelectedLanguage(m_controls, "录制中：", "Recording: ");
        full = inSelectedLanguage(m_controls, "正在录制到 %1", "Recording to %1").arg(path);
        break;
    case Outcome::Recorded:
        state = inSelectedLanguage(m_controls, "已录制：", "Recorded: ");
        // The path goes in last, so a percent sign in it cannot be taken for a place still to be
        // filled.
        full = inSelectedLanguage(m_controls, "已录制 %1 行到 %2", "Recorded %1 lines to %2").arg(m_entries).arg(path);
        break;
    case Outcome::Failed:
        state = inSelectedLanguage(m_controls, "录制失败：", "Recording failed: ");
        full = inSelectedLanguage(m_controls, "录制到 %1 失败：%2", "Recording to %1 failed: %2").arg(path, m_failure);
        break;
    }
    // Done ahead of the label, so the button gets its tooltip even when the label is absent.
    if (auto *button = m_controls.widget(mw::recordButton))
        button->setToolTip(full);
    auto *label = qobject_cast<QLabel *>(m_controls.widget(mw::recordingStatusLabel));
    if (!label)
        return;
    // The line shows the state and as much of the file name's end (its time) as fits;
    // the full path is in its tooltip and, for a screen reader, its name.
    const QFontMetrics metrics = label->fontMetrics();
    // The state is never shortened; the file name gets what is left. With a label 200 pixels wide
    // and a state of 70, the name has 130.
    const int room = label->width() - metrics.horizontalAdvance(state);
    label->setText(state.isEmpty() ? QString() : state + metrics.elidedText(file, Qt::ElideLeft, room));
    label->setToolTip(state.isEmpty() ? QString() : full);
    label->setAccessibleName(state.isEmpty() ? QString() : full);
    label->setAccessibleDescription(inSelectedLanguage(m_controls, "录制：录制按钮正在写或最后写的文件",
                                                       "Recording: the file the Record button writes, or wrote last"));
}

} // namespace bms
