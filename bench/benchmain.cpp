// bms-bench: every benchmark of the tool against its baseline, measured in the same
// run and printed as one table (ratiotable.cpp). Figures only: the exit code is 0
// whatever they are.
#include "pipelinebench.h"
#include "processbench.h"
#include "ratiotable.h"
#include "readallbench.h"
#include "simrecording.h"

#include <benchmark/benchmark.h>

#include <QApplication>

using namespace bms;

namespace {

constexpr int idleSeconds = 10;

} // namespace

int main(int argc, char *argv[])
{
    // The tools under measurement run offscreen, with no credential store (the
    // user's keyring is never touched) and no tool config of the user's.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    qputenv("BMS_TOOL_CONFIG", "/nonexistent/bms-tool.ini");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QString recordingError;
    const QByteArray replies = recordSimReplies(SimRecordingPlan{}, &recordingError);
    registerPipelineBenchmarks(replies, recordingError);
    registerPackScaleBenchmarks();
    registerProcessBenchmarks(idleSeconds);
    registerReadAllBenchmarks();

    RatioTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    releasePipelineBenchmarks();
    return 0;
}
