#pragma once

namespace bms {

// Registers the heap that a day of trend samples takes (one sample set a second), as
// the tool keeps them for the charts window.
void registerTrendMemoryBenchmark();

} // namespace bms
