#pragma once

#include <QByteArray>
#include <QString>

namespace bms {

// Registers the receive-path benchmarks over the recorded replies: the tool's whole
// path and the bare line cutter with a field splitter as its baseline. An empty
// recording registers them as failed with `recordingError`.
void registerPipelineBenchmarks(const QByteArray &replies, const QString &recordingError);
// Registers the receive path over the traffic of a pack of 1, 16 and 64 BICs while
// the last BIC's cells are read (bms-sim started with that many BICs), so that the
// cost per line can be compared across pack sizes.
void registerPackScaleBenchmarks();
// Ends the tools the pipeline benchmarks built; before the application goes.
void releasePipelineBenchmarks();

} // namespace bms
