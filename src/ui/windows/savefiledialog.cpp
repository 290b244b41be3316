/*
 * Sets up Qt's own save dialog and returns at once; the chosen path arrives later through the
 * callback.
 */
#include "ui/windows/savefiledialog.h"

#include <QFileDialog>
#include <QFileInfo>

namespace bms {

void openSaveFileDialog(QWidget *parent, const QString &title, const QString &filter, const QString &suffix,
                        const QString &suggested, std::function<void(const QString &path)> chosen)
{
    auto *dialog = new QFileDialog(parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setNameFilter(filter);
    dialog->setDefaultSuffix(suffix);
    dialog->setDirectory(QFileInfo(suggested).absolutePath());
    dialog->selectFile(QFileInfo(suggested).fileName());
    // With the dialog as its context, the connection goes when the dialog does. Cancelling emits
    // no fileSelected, so the callback is then not run.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, std::move(chosen));
    dialog->open();
}

} // namespace bms
