#pragma once

#include "cli/run.h"

#include <span>

namespace bms::cli {

// The commissioning record: "report" makes one over the link; "report template",
// "report keygen" and "report verify" work on files alone.
std::span<const Subcommand> reportSubcommands();

} // namespace bms::cli
