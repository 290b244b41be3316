/*
 * Starts the tool and its baseline as child processes in turns, reads the figures each prints, and
 * turns them into table rows. runProbe() runs one child to its end; startOnce() and idleOnce()
 * make one checked result of its answer; measureStartup() and measureIdle() repeat these in
 * rounds, so that each ratio compares neighbouring runs. Failures travel up as text in the error
 * fields, and one failed measured run gives up every row of its benchmark.
 */
#include "processbench.h"

#include "probe.h"
#include "ratiotable.h"
#include "support/simprocess.h"

#include <benchmark/benchmark.h>

#include <QByteArrayList>
#include <QProcess>

#include <cstdio>
#include <string>
#include <vector>

namespace bms {

namespace {

constexpr int startupRuns = 10;
// A round holds four runs, so with a 10 s stretch and 2.5 s of settling the five rounds take at
// least 250 s.
constexpr int idleRuns = 5;
constexpr int startupTimeoutMs = 30000;
// Beyond the stretch itself: settling, start-up and exit of the probe.
constexpr int idleMarginMs = 20000;

// An empty error means the program ended normally with exit code 0; the words may still lack the
// expected keys, which valueOf() finds out.
struct ProbeRun {
    QByteArrayList words; // the probe's answer, split at blanks
    std::string error;
};

ProbeRun runProbe(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.start();
    // The wait also fails when the program could not be started, so a missing executable is
    // reported with the same words as a hung one. The second wait lets a killed child end before
    // its QProcess goes out of scope.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {{}, program.toStdString() + " did not finish"};
    }
    // Qt's notes on stderr are kept out of the table unless the probe failed.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // Only the last 300 bytes are kept, as the message goes into a single table row.
        const QByteArray notes = process.readAllStandardError().trimmed().right(300);
        return {{}, program.toStdString() + " failed: " + notes.toStdString()};
    }
    // simplified() drops the final newline and joins runs of blanks, so "shown 123" and a newline
    // give exactly two words. No output gives one empty word, which matches no key.
    return {process.readAllStandardOutput().simplified().split(' '), {}};
}

// The value after `key` in the probe's answer.
bool valueOf(const QByteArrayList &words, const char *key, qint64 *value)
{
    // Whole words are compared, and a key standing last has no value. The caller's value stays
    // untouched if the key is missing, but becomes 0 if the word after it is not a number.
    const qsizetype at = words.indexOf(key);
    if (at < 0 || at + 1 >= words.size())
        return false;
    bool ok = false;
    *value = words[at + 1].toLongLong(&ok);
    return ok;
}

struct StartRun {
    double shownMs = 0; // from the program's start to its first paint
    double exitMs = 0;  // from its start to its end
    std::string error;
};

// The start is read from this process's clock and the paint from the child's; they can be
// subtracted because the monotonic clock is common to both. A start at 5000000000 ns and a paint
// at 5180000000 ns give 180 ms. The end is read after runProbe() returns, so exitMs includes
// collecting the output.
StartRun startOnce(const QString &program)
{
    StartRun result;
    const qint64 before = probe::monotonicNanoseconds();
    const ProbeRun run = runProbe(program, {QStringLiteral("startup")}, startupTimeoutMs);
    const qint64 ended = probe::monotonicNanoseconds();
    qint64 shown = 0;
    if (!run.error.empty() || !valueOf(run.words, "shown", &shown)) {
        result.error = run.error.empty() ? "no \"shown\" from " + program.toStdString() : run.error;
        return result;
    }
    result.shownMs = double(shown - before) / 1e6;
    result.exitMs = double(ended - before) / 1e6;
    return result;
}

void measureStartup(benchmark::State &state, const QString &tool, const QString &sameWidgets)
{
    const std::string shownRow = "start-up to first paint vs same widgets";
    const std::string exitRow = "start to exit vs same widgets";
    for (auto _ : state) {
        // One unmeasured start of each puts the programs and their libraries in the
        // page cache.
        startOnce(tool);
        // The results of both warm-up starts are dropped; a program that keeps failing is reported
        // by the first measured round.
        startOnce(sameWidgets);
        Alternation shown;
        Alternation exit;
        std::vector<double> toolTeardown, sameTeardown;
        for (int round = 0; round < startupRuns; ++round) {
            const StartRun t = startOnce(tool);
            const StartRun b = startOnce(sameWidgets);
            for (const StartRun *run : {&t, &b}) {
                // The rounds gathered so far are discarded too: a row holds either all its rounds
                // or an error.
                if (!run->error.empty()) {
                    setRowError(shownRow, run->error);
                    setRowError(exitRow, run->error);
                    state.SetIterationTime(1);
                    return;
                }
            }
            shown.add(t.shownMs, b.shownMs);
            exit.add(t.exitMs, b.exitMs);
            // The time from first paint to exit, such as 240 - 180 = 60 ms, kept per side because
            // the row's ratio covers the whole run.
            toolTeardown.push_back(t.exitMs - t.shownMs);
            sameTeardown.push_back(b.exitMs - b.shownMs);
        }
        setRow(shownRow, shown.result("ms"));
        RowResult exitResult = exit.result("ms");
        char note[64];
        std::snprintf(note, sizeof note, "after paint %.1f vs %.1f ms", median(toolTeardown), median(sameTeardown));
        exitResult.note = note;
        setRow(exitRow, exitResult);
        // A nominal time for the library, which expects one under UseManualTime; the real figures
        // went to the table through setRow().
        state.SetIterationTime(1);
    }
}

struct IdleRun {
    double cpuMs = 0;
    double wakeupsPerSecond = 0;
    double residentMb = 0;
    qint64 samples = 0; // trend sample sets taken, the tool only
    std::string error;
    // The charts redraw once a sample set, and a 10 s stretch holds nine or ten of them
    // as the poll falls: the charts rows compare the CPU a set costs.
    double cpuMsPerSample() const { return samples > 0 ? cpuMs / double(samples) : 0; }
};

// The simulator belongs to this one run and stays in scope until the probe has ended. Its port
// follows the seconds on the command line, with the extra words after it; without a simulator,
// extra is ignored.
IdleRun idleOnce(const QString &program, bool withSim, int seconds, const QStringList &extra = {})
{
    IdleRun result;
    SimProcess sim;
    QStringList arguments{QStringLiteral("idle"), QString::number(seconds)};
    if (withSim) {
        if (!sim.start({QStringLiteral("--mode"), QStringLiteral("direct")})) {
            result.error = "bms-sim did not start";
            return result;
        }
        arguments << QString::number(sim.port()) << extra;
    }
    // A 10 s stretch gives the probe 30000 ms in all.
    const ProbeRun run = runProbe(program, arguments, seconds * 1000 + idleMarginMs);
    qint64 cpuUs = 0;
    qint64 wakeups = 0;
    qint64 rssKb = 0;
    qint64 lines = 0;
    if (!run.error.empty() || !valueOf(run.words, "cpu_us", &cpuUs) || !valueOf(run.words, "wakeups", &wakeups)
        || !valueOf(run.words, "rss_kb", &rssKb) || !valueOf(run.words, "lines", &lines)
        || !valueOf(run.words, "samples", &result.samples)) {
        result.error = run.error.empty() ? "no figures from " + program.toStdString() : run.error;
        return result;
    }
    // Without traffic the tool would have been measured doing nothing, and its low figures would
    // pass for a good result.
    if (withSim && lines == 0) {
        result.error = "the tool received nothing from bms-sim";
        return result;
    }
    // This also keeps the 0 that cpuMsPerSample() returns without samples from becoming a divisor
    // in the charts rows.
    if (withSim && result.samples == 0) {
        result.error = "the tool took no trend samples from bms-sim's replies";
        return result;
    }
    result.cpuMs = double(cpuUs) / 1000;
    result.wakeupsPerSecond = double(wakeups) / seconds;
    result.residentMb = double(rssKb) / 1024;
    return result;
}

std::string wakeupNote(const std::vector<double> &tool, const std::vector<double> &baseline)
{
    char note[64];
    std::snprintf(note, sizeof note, "wakeups/s %.1f vs %.1f", median(tool), median(baseline));
    return note;
}

// The idle rows take turns in each round: the tool, its window alone, the tool with the
// charts window on an hour of samples and on a day of them. Each ratio is taken
// between runs of the same round; the charts rows between the CPU a sample set costs.
void measureIdle(benchmark::State &state, const QString &tool, const QString &sameWidgets, int seconds)
{
    const std::string memoryRow = "resident memory vs same widgets";
    const std::string cpuRow = "idle CPU vs same widgets";
    const std::string chartsRow = "charts window open on 1 h vs without";
    const std::string dayRow = "charts window on 24 h vs on 1 h";
    for (auto _ : state) {
        Alternation memory, cpu, charts, day;
        std::vector<double> toolWakeups, sameWakeups, chartsWakeups, dayWakeups;
        for (int round = 0; round < idleRuns; ++round) {
            // The runs are shared between rows: t is the tool side of the first two rows and the
            // baseline of the charts row, while c is the tool side of the charts row and the
            // baseline of the day row.
            const IdleRun t = idleOnce(tool, true, seconds);
            const IdleRun b = idleOnce(sameWidgets, false, seconds);
            const IdleRun c = idleOnce(tool, true, seconds, {QStringLiteral("charts"), QStringLiteral("1")});
            const IdleRun d = idleOnce(tool, true, seconds, {QStringLiteral("charts"), QStringLiteral("24")});
            for (const IdleRun *run : {&t, &b, &c, &d}) {
                if (!run->error.empty()) {
                    for (const std::string &row : {memoryRow, cpuRow, chartsRow, dayRow})
                        setRowError(row, run->error);
                    state.SetIterationTime(1);
                    return;
                }
            }
            memory.add(t.residentMb, b.residentMb);
            cpu.add(t.cpuMs, b.cpuMs);
            // With 900 ms over 9 sample sets against 500 ms over 10, the round's ratio is 100 / 50
            // = 2, whereas the plain CPU times would give 1.8.
            charts.add(c.cpuMsPerSample(), t.cpuMsPerSample());
            day.add(d.cpuMsPerSample(), c.cpuMsPerSample());
            toolWakeups.push_back(t.wakeupsPerSecond);
            sameWakeups.push_back(b.wakeupsPerSecond);
            chartsWakeups.push_back(c.wakeupsPerSecond);
            dayWakeups.push_back(d.wakeupsPerSecond);
        }
        setRow(memoryRow, memory.result("MB"));
        RowResult row = cpu.result("ms CPU");
        row.note = wakeupNote(toolWakeups, sameWakeups);
        setRow(cpuRow, row);
        // Assigning a new result replaces the whole row, so the previous note does not carry over.
        row = charts.result("ms/sample");
        row.note = wakeupNote(chartsWakeups, toolWakeups);
        setRow(chartsRow, row);
        row = day.result("ms/sample");
        row.note = wakeupNote(dayWakeups, chartsWakeups);
        setRow(dayRow, row);
        state.SetIterationTime(1);
    }
}

} // namespace

void registerProcessBenchmarks(int idleSeconds)
{
    const QString tool = QStringLiteral(BMS_BENCH_PROBE);
    const QString sameWidgets = QStringLiteral(BMS_BENCH_SAMEWIDGETS);
    // One iteration is enough, since the function runs its own rounds. Its rows are found by
    // title: a title that differs from the one declared in main() would print as an extra row at
    // the end, leaving the declared one as not run.
    benchmark::RegisterBenchmark("startup", measureStartup, tool, sameWidgets)->Iterations(1)->UseManualTime();
    benchmark::RegisterBenchmark("idle", measureIdle, tool, sameWidgets, idleSeconds)->Iterations(1)->UseManualTime();
}

} // namespace bms
