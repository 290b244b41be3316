#pragma once

namespace bms {

// Registers the read-all benchmarks over bms-sim's pseudo-terminal paced as a 9600
// baud line, each beside its baseline, the wire time of the lines the read took at 11
// bits a byte: every parameter of the pack read through the core's exchange, and
// through the parameter file window's "Read all" in the running tool.
void registerReadAllBenchmarks();

} // namespace bms
