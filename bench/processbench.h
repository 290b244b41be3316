#pragma once

namespace bms {

// Registers the benchmarks that start programs: start-up to the main window's first
// paint and to the program's end, and the idle cost (CPU time and wakeups over a fixed
// stretch, resident size after start), of the tool (bms-bench-probe, linked to bms-sim
// for the idle stretch) against its main window alone (bms-bench-samewidgets, showing
// the same poll and flashes from a timer); and the idle cost of the charts window.
void registerProcessBenchmarks(int idleSeconds);

} // namespace bms
