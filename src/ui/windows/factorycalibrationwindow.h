#pragma once

#include "ui/windows/secondarywindow.h"

namespace bms {

struct RequestParts;

// "出厂参数标定": writes the BMC number, the cumulative working time and the cumulative
// charge and discharge energy into a BMC. Its requests carry the factory marker text
// as the first part of their IDs; their answers land here while the window is open.
class FactoryCalibrationWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    FactoryCalibrationWindow(RequestParts &requests, QWidget *mainWindow);
};

} // namespace bms
