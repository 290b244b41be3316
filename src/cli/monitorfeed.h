#pragma once

#include "cli/run.h"

namespace bms::cli {

// "monitor --mqtt URL ...", before the link opens: reads the feed's options and, with
// --mqtt, starts publishing the monitored pack, its status topic being the connection's
// last will. An exit code when the options are wrong, otherwise -1.
int prepareMonitorFeed(Run &run);

// The monitor's poll period: --interval, 1 s without it.
int monitorPeriodMs(const Run &run);

} // namespace bms::cli
