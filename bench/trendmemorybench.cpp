/*
 * Measures the heap that a day of trend samples occupies, as the difference between two allocator
 * readings around filling a RunTrends, and hands it to the ratio table through setRow.
 */
#include "trendmemorybench.h"

#include "core/monitor/runinfomodel.h"
#include "core/monitor/trends.h"
#include "ratiotable.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

namespace bms {

namespace {

constexpr int daySeconds = 24 * 3600;

double heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    // Large blocks are mapped separately and counted in hblkhd, not in uordblks, so both are
    // needed.
    return double(info.uordblks) + double(info.hblkhd);
}

void measureTrendMemory(benchmark::State &state)
{
    const std::string title = "trend memory for 24 h, MB";
    for (auto _ : state) {
        RunInfoModel model;
        model.takePackMeasurements({"09A10003", "42C80000", "43C80000"});
        model.takeChargeState({"09A10004", "83E80D05", "0CE41EF6"});
        // Read after the model has its values, so that only the trends' own memory is counted.
        const double before = heapBytes();
        {
            RunTrends trends(model);
            for (int second = 0; second < daySeconds; ++second)
                trends.sample(qint64(second) * 1000);
            RowResult row;
            row.unit = "MB";
            row.tool = (heapBytes() - before) / 1e6; // MB of 10^6 bytes
            row.plainFigure = true;
            row.note = std::to_string(trends.series(Trend::Current).size()) + " sample sets";
            setRow(title, row);
        }
        // Manual timing needs a time for each iteration; this one is fixed and measures nothing.
        state.SetIterationTime(1);
    }
}

} // namespace

void registerTrendMemoryBenchmark()
{
    benchmark::RegisterBenchmark("trend-memory", measureTrendMemory)->Iterations(1)->UseManualTime();
}

} // namespace bms
