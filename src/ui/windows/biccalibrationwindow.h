#pragma once

#include "ui/windows/secondarywindow.h"

namespace bms {

class CellPanel;
struct RequestParts;

// "BIC校准": reads and sets the reference voltage REF of a BIC, or calibrates one of
// its cells with a measured voltage. It works on the BIC whose cell details the main
// window received last, and mirrors the cell view's BIC numbers every 100 ms.
class BicCalibrationWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    BicCalibrationWindow(RequestParts &requests, CellPanel &cellPanel, QWidget *mainWindow);
    ~BicCalibrationWindow() override;

    // One tick of `与主窗口IC详情状态同步时钟`: the main window's live and planned BIC
    // numbers into this window's labels of the same names.
    void syncWithCellView();

private:
    // This window's control of a name the main window also has.
    QString own(const QString &name) const;
    void wireCellViewButtons();

    CellPanel &m_cellPanel;
};

} // namespace bms
