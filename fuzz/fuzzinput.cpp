/*
 * Turns a setup byte into settings, cuts the remaining bytes into lines and stops the process when
 * a check fails. The settings fix the chunk size, each chunk is fed to one cutter that carries
 * unfinished lines over, and every line is checked before the caller's handler sees it.
 */
#include "fuzzinput.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace bms {

namespace fuzzharness {

InputSetup InputSetup::fromByte(quint8 byte, qsizetype inputSize)
{
    InputSetup setup;
    setup.chinese = byte & 0x01;
    setup.cellReading = byte & 0x02;
    setup.selectedBic = 1 + ((byte >> 2) & 0x03);
    setup.debugWindowOpen = (byte & 0x10) && inputSize <= debugWindowInputLimit;
    const int chunkCode = byte >> 5;
    if (chunkCode > 0) {
        // Rounds up so the chunk limit holds: 1000 bytes after the setup byte need chunks of at
        // least 8, giving 125.
        const qsizetype fewestBytes = (inputSize - 1 + maxChunks - 1) / maxChunks;
        setup.chunkBytes = qMax<qsizetype>(chunkCode * chunkCode * chunkCode, fewestBytes);
    }
    return setup;
}

namespace {

bool isCutLine(LineCutter::Framing framing, QByteArrayView line)
{
    // The two extra bytes leave room for the line ending.
    if (line.contains('\0') || line.size() > LineCutter::maxLineBytes + 2)
        return false;
    if (framing == LineCutter::Framing::Relay)
        return line.endsWith('\r');
    const QByteArrayView body = line.chopped(2);
    return line.endsWith("\r\n") && !body.contains('\r') && !body.contains('\n');
}

} // namespace

void cutIntoLines(LineCutter::Framing framing, const InputSetup &setup, QByteArrayView input,
                  const LineCutter::LineHandler &onLine)
{
    // The input must hold at least its setup byte, so callers return early on an empty one.
    const QByteArrayView bytes = input.sliced(1);
    LineCutter cutter(framing);
    // Made once: a handler converted for every chunk would cost an allocation per
    // chunk, and chunks may be a single byte.
    const LineCutter::LineHandler checkedLine = [&](QByteArrayView line) {
        expect(isCutLine(framing, line), "the cutter handed over a line of the wrong shape", input);
        onLine(line);
    };
    const LineCutter::OverflowHandler onOverflow = [] {};
    // At least 1, so the step is never zero.
    const qsizetype chunk = setup.chunkBytes > 0 ? setup.chunkBytes : qMax<qsizetype>(bytes.size(), 1);
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        cutter.feed(bytes.sliced(at, qMin(chunk, bytes.size() - at)), checkedLine, onOverflow);
        expect(cutter.pendingBytes() <= LineCutter::maxLineBytes, "the cutter holds more than a line", input);
    }
}

void fail(const char *what, QByteArrayView input)
{
    std::fprintf(stderr, "bms-fuzz: %s\ninput (%lld bytes): %s\n", what, static_cast<long long>(input.size()),
                 input.toByteArray().toHex().left(400).constData());
    // Aborting makes libFuzzer report a crash and keep the input; the message shows only its first
    // 200 bytes.
    std::abort();
}

} // namespace fuzzharness

} // namespace bms
