/*
 * Starts and ends a recording of the link from one button, and keeps the button's caption and the
 * log in step with the recorder. A press goes through toggle() with a timestamped path, the
 * context menu goes through pickFile() with a chosen one, and both start in startAt(). A recording
 * ends through stop() or through the recorder's failed signal, and either way the button is
 * captioned again.
 */
#include "ui/linkrecording.h"

#include "core/alert.h"
#include "ui/debugwindow.h"
#include "ui/language.h"
#include "ui/layout/controls.h"
#include "ui/names/mainwindow.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMenu>

namespace bms {

namespace mw = names::mainwindow;

// The owner is the QObject parent, so it deletes this object; it is also the parent of the file
// dialog.
LinkRecording::LinkRecording(const Parts &parts, Setup setup, QWidget *owner)
    : QObject(owner), m_controls(parts.controls), m_log(parts.log), m_alert(parts.alert), m_setup(std::move(setup)),
      m_recorder(parts.link, this)
{
    // A failure can come without a press, so the caption has to be refreshed here too.
    connect(&m_recorder, &Recorder::failed, this, [this](const QString &reason) {
        m_log.logReceived(QStringLiteral("The recording ended: %1\r\n").arg(reason));
        m_alert.raise();
        recaption();
    });
    wireButton(owner);
}

void LinkRecording::wireButton(QWidget *owner)
{
    auto *button = qobject_cast<QAbstractButton *>(m_controls.widget(mw::recordButton));
    if (!button)
        return;
    connect(button, &QAbstractButton::clicked, this, &LinkRecording::toggle);
    button->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(button, &QWidget::customContextMenuRequested, this, [this, button, owner](const QPoint &at) {
        auto *menu = new QMenu(button);
        // popup() returns at once, so the menu has to delete itself when it closes.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(byLanguage(m_controls, "Record to file…", "录制到文件…"), this,
                        [this, owner] { pickFile(owner); });
        menu->popup(button->mapToGlobal(at));
    });
}

// Not modal and no nested event loop: the link goes on while the user picks.
void LinkRecording::pickFile(QWidget *owner)
{
    auto *dialog = new QFileDialog(owner, byLanguage(m_controls, "Record to file", "录制到文件"),
                                   timestampedPath(QDateTime::currentDateTime()));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString &path) { startAt(path); });
    dialog->open();
}

QString LinkRecording::timestampedPath(const QDateTime &now) const
{
    // The name resolves to the second, so two starts within one second give the same path.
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
    const QByteArray header = recording::headerLine(m_setup.version, m_setup.linkSettings());
    if (!m_recorder.start(path, header, &failure)) {
        m_log.logReceived(QStringLiteral("The recording could not start: %1\r\n").arg(failure));
        m_alert.raise();
        recaption();
        return false;
    }
    m_log.logNote(QStringLiteral("Recording the link to %1\r\n").arg(path));
    recaption();
    return true;
}

void LinkRecording::stop()
{
    if (!isRecording())
        return;
    // Path and count are taken before the recorder stops, so the log line does not depend on what
    // it keeps afterwards.
    const QString path = m_recorder.path();
    const int entries = m_recorder.entryCount();
    m_recorder.stop();
    m_log.logNote(QStringLiteral("Recording ended: %1 lines in %2\r\n").arg(entries).arg(path));
    recaption();
}

void LinkRecording::recaption()
{
    m_controls.setCaption(mw::recordButton, isRecording() ? byLanguage(m_controls, "Stop recording", "停止录制")
                                                          : byLanguage(m_controls, "Record", "录制"));
}

} // namespace bms
