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

bool serialDeviceExists(const QString &device)
{
    if (device.isEmpty())
        return false;
    if (QFileInfo::exists(device))
        return true;
    const auto available = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : available) {
        if (info.portName() == device || info.systemLocation() == device)
            return true;
    }
    return false;
}

} // namespace bms
