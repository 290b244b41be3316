#include "pipelinebench.h"

#include "core/protocol/linecutter.h"
#include "simrecording.h"
#include "support/toolfixture.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <memory>
#include <vector>

namespace bms {

namespace {

const QString cellReadCheck = QStringLiteral("读取单体信息选择框");
const QString liveBicLabel = QStringLiteral("实时返回的BIC编号标签");

// The tool's receive path as Link runs it for a TCP block: cut into lines, each
// dispatched to its decoder, which writes the labels; then the events that follow
// (repaints, the status tick) are processed, as the event loop would.
class ToolPipeline
{
public:
    ToolPipeline(const QByteArray &replies, bool debugWindowOpen, int watchedBic = 1) : m_replies(replies)
    {
        if (debugWindowOpen)
            m_fixture.openDebugWindow();
        // Cell frames of BIC 1 reach the cell decoder; those of other BICs are dropped
        // by the dispatcher, as while a user watches one BIC.
        m_fixture.controls().setEnabled(cellReadCheck, true);
        m_fixture.controls().setChecked(cellReadCheck, true);
        m_fixture.tool().bicNavigation().select(watchedBic);
    }

    qint64 feedOnce()
    {
        qint64 lines = 0;
        m_cutter.feed(
            m_replies,
            [&](QByteArrayView line) {
                m_fixture.tool().dispatchReplyLine(line.toByteArray());
                ++lines;
            },
            [] {});
        QCoreApplication::processEvents();
        return lines;
    }

    // The BIC whose cell frames the tool decoded last, as the cell panel shows it.
    QString liveBic() { return m_fixture.controls().caption(liveBicLabel); }

private:
    QByteArray m_replies;
    ToolFixture m_fixture;
    LineCutter m_cutter{LineCutter::Framing::Relay};
};

std::vector<std::unique_ptr<ToolPipeline>> pipelines;

// Half a second per row, the library's default, gave ratios 8x to 15x between runs
// on a shared machine; two seconds keep the rows within about a tenth.
constexpr double pipelineSeconds = 2.0;

void runToolPipeline(benchmark::State &state, ToolPipeline *pipeline)
{
    qint64 lines = 0;
    for (auto _ : state)
        lines += pipeline->feedOnce();
    state.SetItemsProcessed(lines);
}

// As runToolPipeline, once the first pass has shown that the watched BIC's cell
// frames reach the cell panel rather than being dropped.
void runPackPipeline(benchmark::State &state, ToolPipeline *pipeline, int watchedBic)
{
    pipeline->feedOnce();
    if (pipeline->liveBic() != QString::number(watchedBic)) {
        const std::string error = "the cells of BIC " + std::to_string(watchedBic)
                                  + " were not shown; the panel shows BIC " + pipeline->liveBic().toStdString();
        state.SkipWithError(error.c_str());
        for (auto _ : state) {
        }
        return;
    }
    runToolPipeline(state, pipeline);
}

void runBareCutter(benchmark::State &state, const QByteArray &replies)
{
    LineCutter cutter(LineCutter::Framing::Relay);
    qint64 lines = 0;
    qsizetype fields = 0;
    for (auto _ : state) {
        cutter.feed(
            replies,
            [&](QByteArrayView line) {
                fields += line.toByteArray().split(',').size();
                ++lines;
            },
            [] {});
        benchmark::DoNotOptimize(fields);
    }
    state.SetItemsProcessed(lines);
}

void registerFailed(const char *name, const QString &error)
{
    const std::string message = error.toStdString();
    benchmark::RegisterBenchmark(name, [message](benchmark::State &state) {
        state.SkipWithError(message.c_str());
        for (auto _ : state) {
        }
    });
}

} // namespace

void registerPipelineBenchmarks(const QByteArray &replies, const QString &recordingError)
{
    const char *tool = "pipeline/tool";
    const char *toolWithLog = "pipeline/tool+debug-window";
    const char *baseline = "pipeline/cutter+splitter";
    if (replies.isEmpty()) {
        for (const char *name : {tool, toolWithLog, baseline})
            registerFailed(name, recordingError);
        return;
    }
    pipelines.push_back(std::make_unique<ToolPipeline>(replies, false));
    benchmark::RegisterBenchmark(tool, runToolPipeline, pipelines.back().get())->MinTime(pipelineSeconds);
    pipelines.push_back(std::make_unique<ToolPipeline>(replies, true));
    benchmark::RegisterBenchmark(toolWithLog, runToolPipeline, pipelines.back().get())->MinTime(pipelineSeconds);
    benchmark::RegisterBenchmark(baseline, runBareCutter, replies)->MinTime(pipelineSeconds);
}

void registerPackScaleBenchmarks()
{
    const struct {
        int bics;
        const char *name;
    } packs[] = {{1, "pipeline/cells-1-bic"}, {16, "pipeline/cells-16-bics"}, {64, "pipeline/cells-64-bics"}};
    for (const auto &pack : packs) {
        SimRecordingPlan plan;
        plan.rounds = 20;
        plan.bics = pack.bics;
        plan.fixedReads = false;
        plan.watchedBic = pack.bics;
        QString error;
        const QByteArray replies = recordSimReplies(plan, &error);
        if (replies.isEmpty()) {
            registerFailed(pack.name, error);
            continue;
        }
        pipelines.push_back(std::make_unique<ToolPipeline>(replies, false, pack.bics));
        benchmark::RegisterBenchmark(pack.name, runPackPipeline, pipelines.back().get(), pack.bics)
            ->MinTime(pipelineSeconds);
    }
}

void releasePipelineBenchmarks()
{
    pipelines.clear();
}

} // namespace bms
