#pragma once

#include "core/protocol/linecutter.h"

#include <QByteArrayView>
#include <QtGlobal>

namespace bms {

namespace fuzzharness {

// The first byte of a line-fuzzer input: how the tool stands when the lines arrive
// and how the bytes are cut into received chunks.
//   bit 0      Chinese selected (else English)
//   bit 1      cell reading on
//   bits 2-3   the selected BIC, 1..4
//   bit 4      the debug window open, for inputs up to debugWindowInputLimit bytes
//              (each logged line re-lays out the whole log area, which on long
//              inputs would slow the fuzzer to a few inputs per second)
//   bits 5-7   chunk size: 0 = all bytes in one chunk, n = chunks of n * n * n bytes,
//              but never more than maxChunks chunks (a line split at every byte is
//              as well tried on a short input, and on a long one the calls per
//              chunk, not the tool, would take the fuzzer's time: at 512 chunks a
//              fifth of the line fuzzers' time went to feeding 2-byte chunks)
// fuzz/make-corpus lists the setups its seeds use.
struct InputSetup {
    bool chinese = false;
    bool cellReading = false;
    int selectedBic = 1;
    bool debugWindowOpen = false;
    qsizetype chunkBytes = 0; // 0: one chunk

    static InputSetup fromByte(quint8 byte, qsizetype inputSize);
};

inline constexpr qsizetype debugWindowInputLimit = 1024;
inline constexpr qsizetype maxChunks = 128;

// The input after its setup byte cut by the framing, chunk by chunk as the setup says,
// each line handed to `onLine`. Checks what the cutter promises: every line has the
// framing's shape, and the cutter never holds more than a line.
void cutIntoLines(LineCutter::Framing framing, const InputSetup &setup, QByteArrayView input,
                  const LineCutter::LineHandler &onLine);

// Stops the fuzzer with a message and the input.
[[noreturn]] void fail(const char *what, QByteArrayView input);

// Stops the fuzzer when a property that must hold does not. Inline: it runs for every
// chunk and every line.
inline void expect(bool holds, const char *what, QByteArrayView input)
{
    if (!holds)
        fail(what, input);
}

} // namespace fuzzharness

} // namespace bms
