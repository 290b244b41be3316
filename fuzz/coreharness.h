#pragma once

#include "core/protocol/linecutter.h"
#include "fuzzinput.h"

#include <QByteArrayView>

namespace bms {

// The line fuzzers' body without a window: the setup byte (fuzzharness::InputSetup;
// the language and debug-window bits mean nothing here), then the rest cut by the
// framing, chunk by chunk, into the core's reply dispatcher and its models. Checks
// what the cutter promises (bounded buffer, line shapes), that only the watched
// BIC's cell frames reach the cell model, and that a complete run-information set
// is reported and started afresh.
namespace fuzzharness {

void runCoreLineInput(LineCutter::Framing framing, QByteArrayView input);

} // namespace fuzzharness

} // namespace bms
