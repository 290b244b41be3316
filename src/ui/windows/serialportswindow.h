#pragma once

#include "core/link/serialports.h"
#include "ui/windows/secondarywindow.h"

#include <QList>

#include <functional>

namespace bms {

// The serial items "COM1".."COM32" stay a fixed list (the settings file keeps the
// index); each item's tooltip says which device it opens and whether that device is
// there now. `deviceOf` gives the device of an item; the tooltips are written again
// each time the list opens. watchSerialItems only arms that: listing the system's
// ports takes a while, so the first tooltips are written by the caller once the
// main window is on screen.
void describeSerialItems(Controls &controls, std::function<QString(int item)> deviceOf);
void watchSerialItems(Controls &controls, std::function<QString(int item)> deviceOf);

// "串口列表" / "Serial ports": the system's serial ports (device, description, maker,
// serial number), and a button that maps the selected item of the main window's list
// to the port picked (`usePort` gets the item index and the device).
class SerialPortsWindow : public SecondaryWindow
{
    Q_OBJECT
public:
    SerialPortsWindow(Controls &controls, const QList<SerialPortEntry> &ports, int item, QString itemDevice,
                      std::function<void(int item, const QString &device)> usePort, QWidget *mainWindow);

private:
    void useSelectedPort();

    QList<SerialPortEntry> m_ports;
    int m_item;
    std::function<void(int, const QString &)> m_usePort;
};

} // namespace bms
