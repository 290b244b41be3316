// Any file through the recording reader (bms-tool --replay reads what a customer sent).
// What it reads must write back and read back the same: header, times, directions and
// line bytes, with nothing lost between the recorder and the replay.
#include "core/link/recording.h"
#include "fuzzinput.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

using namespace bms;

namespace {

recording::Recording readBytes(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return recording::read(buffer);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using fuzzharness::expect;
    const QByteArrayView input(reinterpret_cast<const char *>(data), qsizetype(size));
    const recording::Recording first = readBytes(input.toByteArray());
    expect(first.isWhole() || first.problemLine >= 1, "a bad recording names no line", input);
    expect(first.problemLine <= 1 || first.entries.size() <= first.problemLine - 2, "entries read past the bad line",
           input);
    if (first.problemLine == 1)
        return 0;

    QByteArray again = recording::headerLine(first.header.value(QStringLiteral("version")), first.header) + '\n';
    for (const recording::Entry &entry : first.entries)
        again += recording::entryLine(entry) + '\n';
    const recording::Recording second = readBytes(again);
    expect(second.isWhole(), "what was read does not write back as a whole recording", input);
    expect(second.header == first.header || first.header.value(QStringLiteral("version")).isEmpty(),
           "the header does not read back the same", input);
    expect(second.entries.size() == first.entries.size(), "entries lost in the round trip", input);
    for (qsizetype i = 0; i < first.entries.size() && i < second.entries.size(); ++i) {
        const recording::Entry &a = first.entries[i];
        const recording::Entry &b = second.entries[i];
        expect(a.time == b.time && a.direction == b.direction && a.line == b.line,
               "an entry does not read back the same", input);
    }
    return 0;
}
