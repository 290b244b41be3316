/*
 * Measures other programs by starting them and parsing the words they print. runProbe runs a
 * program to its end and hands back either its answer or an error text; the two measuring
 * functions turn that into benchmark iterations whose time they set themselves. Start-up is
 * reported as iteration time, while the idle figures travel as counters that the ratio table looks
 * up by name. A failed run skips its own benchmark with a message and leaves the others to run.
 */
#include "processbench.h"

#include "probe.h"
#include "support/simprocess.h"

#include <benchmark/benchmark.h>

#include <QByteArrayList>
#include <QProcess>

#include <string>

namespace bms {

namespace {

constexpr int startupRuns = 10;
constexpr int startupTimeoutMs = 30000;
// Beyond the stretch itself: settling, start-up and exit of the probe.
constexpr int idleMarginMs = 20000;

struct ProbeRun {
    QByteArrayList words; // the probe's answer, split at blanks
    std::string error;
};

// Blocks until the program ends or the timeout passes. A program that cannot be started is
// reported as not finished too, since waitForFinished() also returns false for it. Callers test
// error before they use words.
ProbeRun runProbe(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {{}, program.toStdString() + " did not finish"};
    }
    // Qt's notes on stderr are kept out of the table unless the probe failed.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QByteArray notes = process.readAllStandardError().trimmed().right(300);
        return {{}, program.toStdString() + " failed: " + notes.toStdString()};
    }
    return {process.readAllStandardOutput().simplified().split(' '), {}};
}

// The value after `key` in the probe's answer.
bool valueOf(const QByteArrayList &words, const char *key, qint64 *value)
{
    const qsizetype at = words.indexOf(key);
    if (at < 0 || at + 1 >= words.size())
        return false;
    bool ok = false;
    *value = words[at + 1].toLongLong(&ok);
    return ok;
}

void measureStartup(benchmark::State &state, const QString &program)
{
    // One unmeasured start puts the program and its libraries in the page cache.
    runProbe(program, {QStringLiteral("startup")}, startupTimeoutMs);
    for (auto _ : state) {
        // Read here before the process exists, and in the probe after its first paint, from the
        // same monotonic clock. The difference covers process creation and loading but not the
        // probe's exit: 5.0 s and 5.3 s give 0.3 s.
        const qint64 before = probe::monotonicNanoseconds();
        const ProbeRun run = runProbe(program, {QStringLiteral("startup")}, startupTimeoutMs);
        qint64 shown = 0;
        if (!run.error.empty() || !valueOf(run.words, "shown", &shown)) {
            state.SkipWithError(run.error.empty() ? "no \"shown\" from the probe" : run.error.c_str());
            break;
        }
        state.SetIterationTime(double(shown - before) / 1e9);
    }
}

void measureIdle(benchmark::State &state, const QString &program, bool withSim, int seconds,
                 const QString &extra = QString())
{
    for (auto _ : state) {
        SimProcess sim;
        QStringList arguments{QStringLiteral("idle"), QString::number(seconds)};
        if (withSim) {
            if (!sim.start({QStringLiteral("--mode"), QStringLiteral("direct")})) {
                state.SkipWithError("bms-sim did not start");
                break;
            }
            arguments << QString::number(sim.port());
            if (!extra.isEmpty())
                arguments << extra;
        }
        // For a stretch of 10 seconds the limit is 10 * 1000 + 20000 = 30000 ms.
        const ProbeRun run = runProbe(program, arguments, seconds * 1000 + idleMarginMs);
        qint64 cpuMs = 0;
        qint64 rssKb = 0;
        qint64 lines = 0;
        if (!run.error.empty() || !valueOf(run.words, "cpu_ms", &cpuMs) || !valueOf(run.words, "rss_kb", &rssKb)
            || !valueOf(run.words, "lines", &lines)) {
            state.SkipWithError(run.error.empty() ? "no figures from the probe" : run.error.c_str());
            break;
        }
        // Without the simulator zero lines is the expected answer. With it, zero means that no
        // traffic came in, and the CPU figure would be that of a tool with nothing to do.
        if (withSim && lines == 0) {
            state.SkipWithError("the tool received nothing from bms-sim");
            break;
        }
        // The stretch has a fixed length, so this time says nothing about cost; the counters hold
        // the result.
        state.SetIterationTime(seconds);
        state.counters["cpu_ms"] = double(cpuMs);
        state.counters["rss_kb"] = double(rssKb);
        state.counters["lines"] = double(lines);
    }
}

} // namespace

// The names have to match those in the rows of ratiotable.cpp, or the row is printed as not run.
void registerProcessBenchmarks(int idleSeconds)
{
    const QString tool = QStringLiteral(BMS_BENCH_PROBE);
    const QString minimal = QStringLiteral(BMS_BENCH_MINIMAL);
    benchmark::RegisterBenchmark("startup/bms-tool", measureStartup, tool)
        ->Iterations(startupRuns)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("startup/minimal", measureStartup, minimal)
        ->Iterations(startupRuns)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("idle/bms-tool", measureIdle, tool, true, idleSeconds, QString())
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("idle/bms-tool+charts", measureIdle, tool, true, idleSeconds, QStringLiteral("charts"))
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("idle/minimal", measureIdle, minimal, false, idleSeconds, QString())
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

} // namespace bms
