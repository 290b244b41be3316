#pragma once

namespace bms {

// Registers the benchmarks that start programs: start-up to the main window shown,
// and the idle cost (CPU time over a fixed stretch, resident size after start), of
// the tool (bms-bench-probe, linked to bms-sim for the idle stretch) and of a minimal
// Qt Widgets program (bms-bench-minimal) as the baseline.
void registerProcessBenchmarks(int idleSeconds);

} // namespace bms
