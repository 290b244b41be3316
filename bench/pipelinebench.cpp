#include "pipelinebench.h"

#include "core/protocol/linecutter.h"
#include "ratiotable.h"
#include "simrecording.h"
#include "support/toolfixture.h"
#include "ui/controls/controls.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bms {

namespace {

const QString cellReadCheck = QStringLiteral("读取单体信息选择框");
const QString liveBicLabel = QStringLiteral("实时返回的BIC编号标签");

// The tool's receive path as Link runs it for a TCP block: cut into lines, each
// dispatched to its decoder, which writes the labels (held for the block, as for a
// block of the link's); then the events that follow (repaints, the status tick) are
// processed, as the event loop would.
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
        {
            const Controls::CaptionHold block(m_fixture.controls());
            m_cutter.feed(
                m_replies,
                [&](QByteArrayView line) {
                    m_fixture.tool().session().takeReceivedLine(line.toByteArray());
                    ++lines;
                },
                [] {});
        }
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

// Each round runs each side this long; the rows take turns between the two sides, so
// that a busy moment of the machine falls on both rather than on one row.
constexpr double sliceSeconds = 0.25;
constexpr int rounds = 12;

// Lines a second over one slice of `feed` (one pass over the replies, giving its lines).
template<typename Feed>
double linesPerSecond(Feed feed)
{
    QElapsedTimer clock;
    clock.start();
    qint64 lines = 0;
    do {
        lines += feed();
    } while (clock.nsecsElapsed() < qint64(sliceSeconds * 1e9));
    return double(lines) / (double(clock.nsecsElapsed()) / 1e9);
}

class BareCutter
{
public:
    explicit BareCutter(const QByteArray &replies) : m_replies(replies) {}

    qint64 feedOnce()
    {
        qint64 lines = 0;
        m_cutter.feed(
            m_replies,
            [&](QByteArrayView line) {
                m_fields += line.toByteArray().split(',').size();
                ++lines;
            },
            [] {});
        benchmark::DoNotOptimize(m_fields);
        return lines;
    }

private:
    QByteArray m_replies;
    LineCutter m_cutter{LineCutter::Framing::Relay};
    qsizetype m_fields = 0;
};

template<typename Tool, typename Baseline>
void alternate(benchmark::State &state, const std::string &title, Tool tool, Baseline baseline)
{
    for (auto _ : state) {
        Alternation rows(Alternation::Figure::Rate);
        linesPerSecond(tool); // warms both sides up
        linesPerSecond(baseline);
        for (int round = 0; round < rounds; ++round) {
            const double t = linesPerSecond(tool);
            rows.add(t, linesPerSecond(baseline));
        }
        setRow(title, rows.result("lines/s"));
        state.SetIterationTime(1);
    }
}

void registerFailed(const std::string &title, const QString &error)
{
    declareRow(title);
    setRowError(title, error.toStdString());
}

void registerRow(const std::string &title, std::function<void(benchmark::State &)> run)
{
    declareRow(title);
    benchmark::RegisterBenchmark(title.c_str(), std::move(run))->Iterations(1)->UseManualTime();
}

} // namespace

void registerPipelineBenchmarks(const QByteArray &replies, const QString &recordingError)
{
    const std::string closed = "receive pipeline, debug window closed";
    const std::string open = "receive pipeline, debug window open";
    if (replies.isEmpty()) {
        for (const std::string &title : {closed, open})
            registerFailed(title, recordingError);
        return;
    }
    auto cutter = std::make_shared<BareCutter>(replies);
    for (const bool debugWindowOpen : {false, true}) {
        pipelines.push_back(std::make_unique<ToolPipeline>(replies, debugWindowOpen));
        ToolPipeline *tool = pipelines.back().get();
        registerRow(debugWindowOpen ? open : closed, [=](benchmark::State &state) {
            alternate(
                state, debugWindowOpen ? open : closed, [tool] { return tool->feedOnce(); },
                [cutter] { return cutter->feedOnce(); });
        });
    }
}

void registerPackScaleBenchmarks()
{
    // Each pack's cost per line against that of a pack of one BIC, from the same
    // recording plan: the last BIC's cells read, as a user watching it.
    std::vector<int> bics{1, 16, 64};
    std::vector<ToolPipeline *> packs;
    for (const int count : bics) {
        SimRecordingPlan plan;
        plan.rounds = 20;
        plan.bics = count;
        plan.fixedReads = false;
        plan.watchedBic = count;
        QString error;
        const QByteArray replies = recordSimReplies(plan, &error);
        if (replies.isEmpty()) {
            for (const int larger : {16, 64}) {
                if (count == 1 || count == larger)
                    registerFailed("cells read, " + std::to_string(larger) + " BICs vs 1", error);
            }
            packs.push_back(nullptr);
            continue;
        }
        pipelines.push_back(std::make_unique<ToolPipeline>(replies, false, count));
        packs.push_back(pipelines.back().get());
    }
    for (std::size_t i = 1; i < bics.size(); ++i) {
        ToolPipeline *pack = packs[i];
        ToolPipeline *single = packs[0];
        if (!pack || !single)
            continue;
        const int count = bics[i];
        const std::string title = "cells read, " + std::to_string(count) + " BICs vs 1";
        registerRow(title, [=](benchmark::State &state) {
            // The first pass shows that the watched BIC's cell frames reach the cell
            // panel rather than being dropped.
            for (const auto &[pipeline, bic] : {std::pair{pack, count}, std::pair{single, 1}}) {
                pipeline->feedOnce();
                if (pipeline->liveBic() != QString::number(bic)) {
                    setRowError(title, "the cells of BIC " + std::to_string(bic)
                                           + " were not shown; the panel shows BIC "
                                           + pipeline->liveBic().toStdString());
                    for (auto _ : state)
                        state.SetIterationTime(1);
                    return;
                }
            }
            alternate(
                state, title, [pack] { return pack->feedOnce(); }, [single] { return single->feedOnce(); });
        });
    }
}

void releasePipelineBenchmarks()
{
    pipelines.clear();
}

} // namespace bms
