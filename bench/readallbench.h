#pragma once

namespace bms {

// Registers the read-all benchmark: every parameter of the pack read through the
// core's exchange over bms-sim's pseudo-terminal paced as a 9600 baud line, beside
// its baseline, the wire time of the same request and answer lines at 11 bits a byte.
void registerReadAllBenchmarks();

} // namespace bms
