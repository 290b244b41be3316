#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace bms {

class Controls;

// A non-modal window of the main window: created when its opener runs, centred over
// the main window as it then stands (moved into the screen where that place is off
// it), destroyed when closed or with the main window.
// Its controls are reachable by name while it is open.
class SecondaryWindow : public QWidget
{
    Q_OBJECT
public:
    SecondaryWindow(Controls &controls, const QString &objectName, const QString &title, QSize size,
                    QWidget *mainWindow);
    ~SecondaryWindow() override;

    // left = main left + (main width - width) / 2, and likewise the top.
    static QPoint centredOver(const QRect &mainFrame, QSize mainSize, QSize size);

    // Captions written by the window itself in the language the main window shows now;
    // a window whose captions all come from the language tables needs none.
    virtual void retranslate() {}

    // Opens the window held in `slot`, or brings it forward if it is already open; null
    // where `make` gives none.
    template<typename Make>
    static SecondaryWindow *open(QPointer<SecondaryWindow> &slot, Make make)
    {
        if (!slot) {
            slot = make();
            if (slot)
                slot->show();
        } else {
            slot->show();
            slot->raise();
            slot->activateWindow();
        }
        return slot;
    }

protected:
    Controls &m_controls;
};

} // namespace bms
