// Bytes from the serial adapter cut by the serial framing into the core's reply
// dispatcher and models, without a window. Input: see fuzzharness::InputSetup.
#include "coreharness.h"

#include <cstddef>
#include <cstdint>

using namespace bms;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzharness::runCoreLineInput(LineCutter::Framing::Serial,
                                  QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    return 0;
}
