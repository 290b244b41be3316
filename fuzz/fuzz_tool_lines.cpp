// Bytes from the relay (TCP) cut by the relay framing into the reply dispatcher,
// every decoder and the real windows.
// Input: see fuzzharness::InputSetup.
#include "toolharness.h"

#include <cstddef>
#include <cstdint>

using namespace bms;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzharness::runLineInput(LineCutter::Framing::Relay,
                              QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
