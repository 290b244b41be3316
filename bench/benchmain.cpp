// bms-bench: every benchmark of the tool against its baseline, measured in the same
// run and printed as one table (ratiotable.cpp). Figures only: the exit code is 0
// whatever they are.
#include "pipelinebench.h"
#include "processbench.h"
#include "ratiotable.h"
#include "readallbench.h"
#ifdef BMS_HAS_SITE_BENCH
#include "sitebench.h"
#endif
#include "simrecording.h"
#include "trendmemorybench.h"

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

    // The rows in the order they print, whatever order they run in.
    for (const char *row : {
             "receive pipeline, debug window closed",
             "receive pipeline, debug window open",
             "start-up to first paint vs same widgets",
             "start to exit vs same widgets",
             "resident memory vs same widgets",
             "idle CPU vs same widgets",
             "charts window open on 1 h vs without",
             "charts window on 24 h vs on 1 h",
             "trend memory for 24 h, MB",
             "read all in the window at 9600 baud vs wire time",
             "cells read, 16 BICs vs 1",
             "cells read, 64 BICs vs 1",
             "read all, pty paced at 9600 baud",
             "site of 100 packs at 1 s polls: CPU, % of a core",
             "site of 100 packs: resident memory per pack, MB",
             "site: reply to subscriber, p99, ms",
         })
        declareRow(row);

    QString recordingError;
    const QByteArray replies = recordSimReplies(SimRecordingPlan{}, &recordingError);
    registerPipelineBenchmarks(replies, recordingError);
    registerPackScaleBenchmarks();
    registerProcessBenchmarks(idleSeconds);
    registerTrendMemoryBenchmark();
    registerReadAllBenchmarks();
#ifdef BMS_HAS_SITE_BENCH
    registerSiteBenchmark();
#endif

    RatioTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    releasePipelineBenchmarks();
    return 0;
}
