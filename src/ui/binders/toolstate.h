#pragma once

#include <QtGlobal>

#include <array>

namespace bms {

// The flags and counters the parts of the tool share. Everything runs on the one
// UI thread, one handler at a time, so these are plain values.
struct ToolState {
    // Traffic.
    quint64 txCount = 0;
    bool txActivity = false;
    bool txFlash = false;
    bool rxFlash = false;

    // Freshness flags turned into one-tick flashes by the status refresh tick.
    bool runInfoComplete = false;
    bool bicInfoReceived = false;
    std::array<bool, 6> cellGroupReceived{};

    // How long the pending alert has been shown, and the error prompt open.
    int errorTickCount = 0;
    int promptTickCount = 0;

    bool flashPhase = false;
    bool newVersionAvailable = false;

    // The last raw request of the command debug page; its reply is that ID plus one.
    qint64 lastDebugRequestId = -2;
};

} // namespace bms
