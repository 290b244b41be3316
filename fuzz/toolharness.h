#pragma once

#include "core/protocol/linecutter.h"
#include "fuzzinput.h"

#include <QByteArrayView>
#include <QtGlobal>

namespace bms {

class Tool;

// The real tool for a fuzzer, built once per fuzzing process: the main window and
// the two calibration windows on the offscreen platform, and the debug window while
// an input asks for it (then every received line is logged). The link settings name
// a serial device that does not exist, so a line that toggles the link (a rejected
// password, a confirmed password change) fails to open it at once instead of
// blocking on a connect. The timers are stopped; finishInput() runs their ticks, so
// an input always runs the same way.
namespace fuzzharness {

Tool &tool();

// Puts the shared state back to a fresh start and applies the setup.
void beginInput(const InputSetup &setup);
// One status refresh tick and one flash tick, then the events they caused
// (repaints, windows opened and closed).
void finishInput();

// The body of the line fuzzers that drive the windows: the setup byte, then the rest
// cut into lines by the framing, chunk by chunk, each line dispatched as the tool
// dispatches a received line. Checks what the cutter promises (bounded buffer, line
// shapes) and that the link, which cannot open here, never reads as open.
void runLineInput(LineCutter::Framing framing, QByteArrayView input);

} // namespace fuzzharness

} // namespace bms
