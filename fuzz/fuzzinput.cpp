#include "fuzzinput.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>

namespace fuzzharness {

InputSetup InputSetup::fromByte(quint8 byte, qsizetype inputSize)
{
    InputSetup setup;
    setup.chinese = byte & 0x01;
    setup.cellReading = byte & 0x02;
    setup.selectedBic = 1 + ((byte >> 2) & 0x03);
    setup.debugWindowOpen = (byte & 0x10) && inputSize <= debugWindowInputLimit;
    const int chunkCode = byte >> 5;
    setup.chunkBytes = chunkCode * chunkCode * chunkCode;
    return setup;
}

void expect(bool holds, const char *what, QByteArrayView input)
{
    if (holds)
        return;
    std::fprintf(stderr, "bms-fuzz: %s\ninput (%lld bytes): %s\n", what, static_cast<long long>(input.size()),
                 input.toByteArray().toHex().left(400).constData());
    std::abort();
}

} // namespace fuzzharness
