#pragma once

#include "core/protocol/linecutter.h"

#include <QByteArrayView>
#include <QtGlobal>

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

// The first byte of a line-fuzzer input: how the tool stands when the lines arrive
// and how the bytes are cut into received chunks.
//   bit 0      Chinese selected (else English)
//   bit 1      cell reading on
//   bits 2-3   the selected BIC, 1..4
//   bit 4      the debug window open, for inputs up to debugWindowInputLimit bytes
//              (each logged line re-lays out the whole log area, which on long
//              inputs would slow the fuzzer to a few inputs per second)
//   bits 5-7   chunk size: 0 = all bytes in one chunk, n = chunks of n * n * n bytes
// fuzz/make-corpus lists the setups its seeds use.
struct InputSetup {
    bool chinese = false;
    bool cellReading = false;
    int selectedBic = 1;
    bool debugWindowOpen = false;
    qsizetype chunkBytes = 0;  // 0: one chunk

    static InputSetup fromByte(quint8 byte, qsizetype inputSize);
};

inline constexpr qsizetype debugWindowInputLimit = 1024;

// Puts the shared state back to a fresh start and applies the setup.
void beginInput(const InputSetup &setup);
// One status refresh tick and one flash tick, then the events they caused
// (repaints, windows opened and closed).
void finishInput();

// The body of the two line fuzzers: the setup byte, then the rest cut into lines by
// the framing, chunk by chunk, each line dispatched as Link dispatches it. Checks
// what the cutter promises (bounded buffer, line shapes) and that the link, which
// cannot open here, never reads as open.
void runLineInput(LineCutter::Framing framing, QByteArrayView input);

// Stops the fuzzer with a message when a property that must hold does not.
void expect(bool holds, const char *what, QByteArrayView input);

} // namespace fuzzharness
