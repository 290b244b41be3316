#pragma once

#include <QString>

class QObject;

namespace bms {

class Controls;
class DebugLog;
struct ToolConfig;

// The choices the tool config keeps for the next start: the scale, the serial item
// map and the "Reconnect" check box. A choice the file cannot take is kept for this
// run only, with a note in the debug window saying why.
class ConfigKeeper
{
public:
    ConfigKeeper(ToolConfig &config, DebugLog &log) : m_config(config), m_log(log) {}

    // The scale combo at the scale the tool runs at; picking one keeps it.
    void wireScaleCombo(Controls &controls, QObject *context);
    void keepSerialDevice(int item, const QString &device);
    void keepReconnect(bool ticked);

private:
    ToolConfig &m_config;
    DebugLog &m_log;
};

} // namespace bms
