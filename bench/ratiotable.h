#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace bms {

// Collects the runs of every benchmark and prints them as one table at the end:
// each row holds a figure of the tool, the same figure of its baseline measured in
// the same run, and their ratio. Nothing is printed per run, and nothing fails.
class RatioTableReporter : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context &context) override;
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    std::map<std::string, Run> m_runs; // by the name the benchmark was registered with
};

} // namespace bms
