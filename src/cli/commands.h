#pragma once

#include "cli/run.h"

#include <span>

namespace bms::cli {

// Every subcommand of bms-cli, its own and the commissioning record's.
std::span<const Subcommand> subcommands();

} // namespace bms::cli
