/*
 * Opens a message box that deletes itself and turns its finished signal into a call of the
 * callback.
 */
#include "ui/windows/question.h"

#include <QMessageBox>

namespace bms {

void askYesNo(QWidget *parent, const QString &objectName, const QString &title, const QString &text,
              std::function<void()> onYes)
{
    auto *box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box->setObjectName(objectName);
    box->setDefaultButton(QMessageBox::No);
    box->setEscapeButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // The callback is moved into the handler, so it lives as long as the box does.
    QObject::connect(box, &QMessageBox::finished, box, [onYes = std::move(onYes)](int result) {
        if (result == QMessageBox::Yes)
            onYes();
    });
    box->open();
}

} // namespace bms
