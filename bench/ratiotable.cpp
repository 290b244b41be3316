/*
 * Turns finished benchmark runs into a table that sets a figure of the tool beside the same figure
 * of a baseline. The library calls ReportContext first, ReportRuns as benchmarks finish and
 * Finalize at the end; the runs are kept by name in between, because a row needs two of them and
 * one run can serve several rows. Progress goes to stderr and the table to stdout, so the table
 * can be redirected alone.
 */
#include "ratiotable.h"

#include <cmath>
#include <cstdio>
#include <iostream>

namespace bms {

namespace {

enum class Figure {
    ItemsPerSecond, // lines per second
    UsPerItem,      // microseconds per line
    RealTimeMs,     // time of one iteration
    CpuMs,          // counter cpu_ms
    ResidentMb,     // counter rss_kb
};

// measured and baseline are looked up by exact name, so renaming a benchmark means changing its
// rows too. idle/bms-tool is the measured side of two rows and the baseline of a third.
struct RatioRow {
    const char *title;
    const char *unit;
    const char *measured;
    const char *baseline;
    Figure figure;
};

// The benchmark names are those registered in benchmain.cpp.
constexpr RatioRow rows[] = {
    // title, unit, measured, baseline, figure
    {"receive pipeline, debug window closed", "lines/s", "pipeline/tool", "pipeline/cutter+splitter",
     Figure::ItemsPerSecond},
    {"receive pipeline, debug window open", "lines/s", "pipeline/tool+debug-window", "pipeline/cutter+splitter",
     Figure::ItemsPerSecond},
    {"cells read, 16 BICs vs 1, per line", "us/line", "pipeline/cells-16-bics", "pipeline/cells-1-bic",
     Figure::UsPerItem},
    {"cells read, 64 BICs vs 1, per line", "us/line", "pipeline/cells-64-bics", "pipeline/cells-1-bic",
     Figure::UsPerItem},
    {"start-up to main window shown", "ms", "startup/bms-tool", "startup/minimal", Figure::RealTimeMs},
    {"idle CPU, link open, 1000 ms polls", "ms CPU", "idle/bms-tool", "idle/minimal", Figure::CpuMs},
    {"resident memory after start", "MB", "idle/bms-tool", "idle/minimal", Figure::ResidentMb},
    {"idle CPU, charts window open on 1 h of samples", "ms CPU", "idle/bms-tool+charts", "idle/bms-tool",
     Figure::CpuMs},
    {"read all, pty paced at 9600 baud", "ms", "readall/paced-pty", "readall/wire-time", Figure::RealTimeMs},
};

// A missing counter gives NaN, which passes through the arithmetic and is printed as a dash.
double counter(const benchmark::BenchmarkReporter::Run &run, const char *name)
{
    const auto it = run.counters.find(name);
    return it == run.counters.end() ? NAN : double(it->second.value);
}

double figureOf(const benchmark::BenchmarkReporter::Run &run, Figure figure)
{
    switch (figure) {
    case Figure::ItemsPerSecond:
        return counter(run, "items_per_second");
    case Figure::UsPerItem:
        // 250000 lines/s give 1e6 / 250000 = 4 us per line.
        return 1e6 / counter(run, "items_per_second");
    case Figure::RealTimeMs:
        // The adjusted time is per iteration in the run's own unit; dividing by the units in a
        // second makes it independent of the unit registered. 250 in milliseconds gives 250 / 1e3
        // * 1e3 = 250 ms, and 2.5e8 in nanoseconds gives the same.
        return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e3;
    case Figure::CpuMs:
        return counter(run, "cpu_ms");
    case Figure::ResidentMb:
        return counter(run, "rss_kb") / 1024.0;
    }
    return NAN;
}

// How many times the baseline's cost the tool's figure is: for a rate the cost is
// its inverse.
double costRatio(double measured, double baseline, Figure figure)
{
    // A rate of 100000 lines/s against 800000 costs 8 times as much, and 300 ms against 100 ms
    // costs 3 times. A time or counter divided by a baseline of 0 is not finite and ends up as a
    // dash.
    return figure == Figure::ItemsPerSecond ? baseline / measured : measured / baseline;
}

std::string formatted(double value)
{
    if (!std::isfinite(value))
        return "-";
    char text[32];
    // 1234.6 is printed as 1235, 56.78 as 56.8 and 3.14159 as 3.14.
    std::snprintf(text, sizeof text, value >= 1000 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f", value);
    return text;
}

} // namespace

bool RatioTableReporter::ReportContext(const Context &context)
{
    std::fprintf(stderr, "bench: %d CPUs at %.0f MHz; running...\n", context.cpu_info.num_cpus,
                 context.cpu_info.cycles_per_second / 1e6);
    // Returning false would keep the library from running the benchmarks.
    return true;
}

void RatioTableReporter::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        // Repetitions add aggregates such as mean and median under the same function name, which
        // would overwrite the measured run.
        if (run.run_type != Run::RT_Iteration)
            continue;
        std::fprintf(stderr, "bench: %s done\n", run.run_name.function_name.c_str());
        // function_name lacks the suffixes the library adds for iterations or manual time, so it
        // equals the registered name. Of several repetitions the last one stays.
        m_runs[run.run_name.function_name] = run;
    }
}

void RatioTableReporter::Finalize()
{
    std::printf("%-40s %-8s %12s %12s %9s\n", "benchmark", "unit", "bms-tool", "baseline", "cost x");
    for (const RatioRow &row : rows) {
        const auto measured = m_runs.find(row.measured);
        const auto baseline = m_runs.find(row.baseline);
        if (measured == m_runs.end() || baseline == m_runs.end()) {
            std::printf("%-40s not run\n", row.title);
            continue;
        }
        for (const auto &run : {measured->second, baseline->second}) {
            if (run.error_occurred)
                std::printf("%-40s failed: %s: %s\n", row.title, run.run_name.function_name.c_str(),
                            run.error_message.c_str());
        }
        if (measured->second.error_occurred || baseline->second.error_occurred)
            continue;
        const double m = figureOf(measured->second, row.figure);
        const double b = figureOf(baseline->second, row.figure);
        std::printf("%-40s %-8s %12s %12s %9s\n", row.title, row.unit, formatted(m).c_str(), formatted(b).c_str(),
                    formatted(costRatio(m, b, row.figure)).c_str());
    }
    std::fflush(stdout);
}

} // namespace bms
