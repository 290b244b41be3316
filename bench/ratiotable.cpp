/*
 * Collects benchmark results in tables shared by the whole process and prints them once at the
 * end. Benchmarks feed paired figures to an Alternation, whose result() condenses them into a row,
 * and setRow() or setRowError() files that row under its title. Finalize() then walks the titles
 * in declared order and looks each one up. There is no locking, so rows are to be filed from one
 * thread.
 */
#include "ratiotable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

namespace bms {

namespace {

// Kept apart from the results because the map sorts by title and would lose the declared order.
std::vector<std::string> &rowOrder()
{
    static std::vector<std::string> order;
    return order;
}

std::map<std::string, RowResult> &rowResults()
{
    static std::map<std::string, RowResult> results;
    return results;
}

// Fewer decimals as values grow: 1234.6 gives 1235, 56.78 gives 56.8 and 1.234 gives 1.23.
// Infinity and NAN, such as the median of nothing, give a dash.
std::string formatted(double value)
{
    if (!std::isfinite(value))
        return "-";
    char text[32];
    std::snprintf(text, sizeof text, value >= 1000 ? "%.0f" : value >= 10 ? "%.1f" : "%.2f", value);
    return text;
}

} // namespace

// Takes a copy because it sorts. An even count averages the middle two: 4, 1, 3, 2 give 2.5.
double median(std::vector<double> values)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Above 1 the tool costs more, whichever the figure: rates of 200 against 800 lines/s give 4, as
// do times of 8 against 2 ms.
void Alternation::add(double tool, double baseline)
{
    m_tool.push_back(tool);
    m_baseline.push_back(baseline);
    m_ratios.push_back(m_figure == Figure::Rate ? baseline / tool : tool / baseline);
}

RowResult Alternation::result(const std::string &unit) const
{
    RowResult row;
    row.unit = unit;
    row.tool = median(m_tool);
    row.baseline = median(m_baseline);
    // The median of the ratios, not the ratio of the medians: tool 10, 20, 30 against baseline 10,
    // 10, 30 gives 1, where the medians alone would give 2.
    row.ratio = median(m_ratios);
    row.rounds = rounds();
    // With no rounds there is no element to point at, so low and high stay 0.
    if (!m_ratios.empty()) {
        const auto [low, high] = std::minmax_element(m_ratios.begin(), m_ratios.end());
        row.low = *low;
        row.high = *high;
    }
    return row;
}

void declareRow(const std::string &title)
{
    if (std::find(rowOrder().begin(), rowOrder().end(), title) == rowOrder().end())
        rowOrder().push_back(title);
}

// A later result for the same title replaces the earlier one, while the row keeps its place.
void setRow(const std::string &title, RowResult result)
{
    declareRow(title);
    rowResults()[title] = std::move(result);
}

void setRowError(const std::string &title, const std::string &error)
{
    RowResult row;
    row.error = error;
    setRow(title, std::move(row));
}

bool RatioTableReporter::ReportContext(const Context &context)
{
    // Progress goes to stderr, so that stdout holds the table alone.
    std::fprintf(stderr, "bench: %d CPUs at %.0f MHz; running...\n", context.cpu_info.num_cpus,
                 context.cpu_info.cycles_per_second / 1e6);
    return true;
}

void RatioTableReporter::ReportRuns(const std::vector<Run> &runs)
{
    for (const Run &run : runs) {
        if (run.run_type == Run::RT_Iteration)
            std::fprintf(stderr, "bench: %s done\n", run.run_name.function_name.c_str());
    }
}

void RatioTableReporter::Finalize()
{
    std::printf("%-50s %-9s %10s %10s %6s %-13s %-28s %8s\n", "benchmark", "unit", "bms-tool", "baseline", "rounds",
                "range", "more", "cost x");
    for (const std::string &title : rowOrder()) {
        const auto found = rowResults().find(title);
        if (found == rowResults().end()) {
            std::printf("%-50s not run\n", title.c_str());
            continue;
        }
        const RowResult &row = found->second;
        if (!row.error.empty()) {
            std::printf("%-50s failed: %s\n", title.c_str(), row.error.c_str());
            continue;
        }
        // There is no ratio here, so the last column repeats the tool's own figure.
        if (row.plainFigure) {
            std::printf("%-50s %-9s %10s %10s %6s %-13s %-28s %8s\n", title.c_str(), row.unit.c_str(),
                        formatted(row.tool).c_str(), "-", "-", "-", row.note.c_str(), formatted(row.tool).c_str());
            continue;
        }
        const std::string range = formatted(row.low) + "-" + formatted(row.high);
        std::printf("%-50s %-9s %10s %10s %6d %-13s %-28s %8s\n", title.c_str(), row.unit.c_str(),
                    formatted(row.tool).c_str(), formatted(row.baseline).c_str(), row.rounds, range.c_str(),
                    row.note.c_str(), formatted(row.ratio).c_str());
    }
    std::fflush(stdout);
}

} // namespace bms
