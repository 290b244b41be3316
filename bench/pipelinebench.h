#pragma once

#include <QByteArray>
#include <QString>

namespace bms {

// Registers the receive-path benchmarks over the recorded replies: the tool's whole
// path and the bare line cutter with a field splitter as its baseline. An empty
// recording registers them as failed with `recordingError`.
void registerPipelineBenchmarks(const QByteArray &replies, const QString &recordingError);
// Ends the tools the pipeline benchmarks built; before the application goes.
void releasePipelineBenchmarks();

} // namespace bms
