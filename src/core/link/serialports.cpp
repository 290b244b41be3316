/*
 * Listing reads the system on every call, while the existence check takes its list from the caller
 * and adds one look at the file system.
 */
#include "core/link/serialports.h"

#include <QFileInfo>
#include <QSerialPortInfo>

namespace bms {

QList<SerialPortEntry> systemSerialPorts()
{
    QList<SerialPortEntry> ports;
    const auto available = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : available)
        ports.append({info.systemLocation(), info.description(), info.manufacturer(), info.serialNumber()});
    return ports;
}

QStringList listedSerialPortNames()
{
    QStringList names;
    const auto available = QSerialPortInfo::availablePorts();
    // Both forms go in, so "ttyUSB0" is found as well as "/dev/ttyUSB0".
    for (const QSerialPortInfo &info : available)
        names << info.portName() << info.systemLocation();
    return names;
}

bool serialDeviceExists(const QString &device, const QStringList &listed)
{
    // A device found in the list needs no file lookup.
    return !device.isEmpty() && (listed.contains(device) || QFileInfo::exists(device));
}

} // namespace bms
