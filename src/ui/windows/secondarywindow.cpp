/*
 * Gives secondary windows their shared life cycle: sized, centred, fitted to the screen and
 * registered with Controls on construction, taken out again on destruction.
 */
#include "ui/windows/secondarywindow.h"

#include "ui/controls/controls.h"
#include "ui/widgets/paintpacer.h"
#include "ui/windows/screenfit.h"

namespace bms {

SecondaryWindow::SecondaryWindow(Controls &controls, const QString &objectName, const QString &title, QSize size,
                                 QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window), m_controls(controls)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    resize(size);
    move(centredOver(mainWindow->frameGeometry(), mainWindow->size(), size));
    keepOnScreen(this, mainWindow);
    m_controls.addWindow(this);
    PaintPacer::pace(this);
}

SecondaryWindow::~SecondaryWindow()
{
    m_controls.removeWindow(this);
}

QPoint SecondaryWindow::centredOver(const QRect &mainFrame, QSize mainSize, QSize size)
{
    // A main window at x 100 and 1000 wide puts a 560 wide one at 100 + 440 / 2 = 320.
    return QPoint(mainFrame.x() + (mainSize.width() - size.width()) / 2,
                  mainFrame.y() + (mainSize.height() - size.height()) / 2);
}

} // namespace bms
