#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace bms {

// One row of the table: a figure of the tool beside the same figure of its baseline.
// Both are measured in rounds that take turns (tool, baseline, tool, baseline...), so
// that a busy moment of a shared machine falls on both; the row gives the median of
// each side, the median of the rounds' cost ratios (how many times the baseline's
// cost the tool's is) and the lowest and highest of them.
struct RowResult {
    std::string unit;
    double tool = 0;
    double baseline = 0;
    double ratio = 0;
    double low = 0;
    double high = 0;
    int rounds = 0;
    std::string note;         // more figures of the same runs, before the ratio
    std::string error;        // the row could not be measured
    bool plainFigure = false; // the tool's figure alone is the one to compare
};

// The rounds of one row. Each round adds the tool's and the baseline's figure; for a
// rate (lines a second) the cost is its inverse.
class Alternation
{
public:
    enum class Figure { Cost, Rate };

    explicit Alternation(Figure figure = Figure::Cost) : m_figure(figure) {}

    void add(double tool, double baseline);
    int rounds() const { return int(m_ratios.size()); }
    RowResult result(const std::string &unit) const;

private:
    Figure m_figure;
    std::vector<double> m_tool, m_baseline, m_ratios;
};

double median(std::vector<double> values);

// Rows print in the order they were declared; a row declared and never given a
// result prints as not run.
void declareRow(const std::string &title);
void setRow(const std::string &title, RowResult result);
void setRowError(const std::string &title, const std::string &error);

// Prints the rows at the end. Nothing is printed per benchmark, and nothing fails.
class RatioTableReporter : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context &context) override;
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;
};

} // namespace bms
