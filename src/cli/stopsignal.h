#pragma once

#include <functional>

class QObject;

namespace bms::cli {

// Calls `stop` on the event loop at SIGTERM (a service being stopped) and SIGINT
// (Ctrl-C), with the exit code each is documented with (0 and 130): the handler only
// writes a byte into a socket pair, which the loop reads like any other input. A
// second signal while stopping ends the program at once.
void onStopSignal(QObject *parent, std::function<void(int exitCode)> stop);

} // namespace bms::cli
