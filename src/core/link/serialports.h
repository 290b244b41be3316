#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace bms {

// A serial port the system offers now, as the port list shows it.
struct SerialPortEntry {
    QString device; // what the tool opens: /dev/ttyUSB0, COM3, ...
    QString description;
    QString manufacturer;
    QString serialNumber;
};

// The system's serial ports (QSerialPortInfo), in its order.
QList<SerialPortEntry> systemSerialPorts();

// The names and device paths of the listed ports, read once for a batch of
// serialDeviceExists questions: listing the ports reads the system each time.
QStringList listedSerialPortNames();

// Whether a device path or port name can be opened now as far as one can tell
// without opening it: a listed port, or a device file that exists (a pseudo-terminal
// is not listed but is a file).
bool serialDeviceExists(const QString &device, const QStringList &listed);

} // namespace bms
