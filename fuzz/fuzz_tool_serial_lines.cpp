// Bytes from the serial adapter cut by the serial framing into the reply dispatcher,
// every decoder and the real windows: serial lines reach them ending in CR LF.
// Input: see fuzzharness::InputSetup.
#include "toolharness.h"

#include <cstddef>
#include <cstdint>

using namespace bms;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzharness::runLineInput(LineCutter::Framing::Serial,
                              QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
