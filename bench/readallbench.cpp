/*
 * Times a read of the pack's parameters over a simulated serial line and compares it with the time
 * its bytes alone would need on the wire. readAllOnce joins the exchange, the link and the
 * dispatcher into a loop: a request goes out as a line, the answer comes back through the
 * dispatcher, and the exchange takes it. The bytes counted on the way are left in lastWireBytes,
 * from which the baseline is computed, so the measured benchmark has to run first.
 */
#include "readallbench.h"

#include "core/link/linkcontroller.h"
#include "core/monitor/replydispatcher.h"
#include "core/params/parameterexchange.h"
#include "core/protocol/gatewaylines.h"
#include "support/simprocess.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace bms {

namespace {

// Paces the simulator and also divides the baseline's bits, so both sides of the comparison follow
// this one value.
constexpr int baud = 9600;
constexpr double bitsPerByte = 11; // 8N2
const QByteArray bmcHex = "05F5E100";

// The bytes of the last measured read, both ways; the baseline's wire time.
qint64 lastWireBytes = 0;

struct ReadAll {
    bool complete = false;
    qint64 wireBytes = 0;
    double seconds = 0;
};

ReadAll readAllOnce(const QString &pty)
{
    ReadAll result;
    RunInfoModel runInfo;
    CellDetailModel cells;
    ReplyDispatcher dispatcher(runInfo, cells);
    LinkController link;
    if (!link.openSerial(pty))
        return result;
    params::ParameterExchange exchange([&](const params::CanRequest &request) {
        const QByteArray line = gateway::canRequestLine(bmcHex, request.requestId, request.word1, request.word2);
        result.wireBytes += line.size();
        link.sendLine(line, LinkController::Outgoing::Unchanged);
    });
    QObject::connect(&link, &LinkController::lineReceived, &link, [&](const QByteArray &line) {
        result.wireBytes += line.size(); // with its CR LF
        dispatcher.dispatchReplyLine(line);
    });
    QObject::connect(&dispatcher, &ReplyDispatcher::canReplyReceived, &exchange,
                     [&](const ReplyWords &reply) { exchange.takeReply(reply); });
    QEventLoop loop;
    QObject::connect(&exchange, &params::ParameterExchange::finished, &loop, &QEventLoop::quit);
    // Ends a read that gets stuck after 120 s; the exchange is then still running, and the result
    // counts as incomplete.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    exchange.readAll(params::packRecords());
    // quit() has no effect on a loop that is not running yet, so if the exchange had already
    // finished inside readAll(), exec() would wait for the timeout.
    if (exchange.isRunning())
        loop.exec();
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    result.complete = !exchange.isRunning() && exchange.unanswered().isEmpty();
    link.close();
    return result;
}

void pacedPty(benchmark::State &state)
{
    SimProcess sim;
    if (!sim.start({QStringLiteral("--mode"), QStringLiteral("serial"), QStringLiteral("--serial-baud"),
                    QString::number(baud)})) {
        state.SkipWithError("bms-sim did not start");
        return;
    }
    for (auto _ : state) {
        const ReadAll read = readAllOnce(sim.ptyPath());
        if (!read.complete) {
            state.SkipWithError("the read did not get every answer");
            return;
        }
        // Set only after a complete read, so the baseline rests on the last one that got all its
        // answers.
        lastWireBytes = read.wireBytes;
        state.SetIterationTime(read.seconds);
    }
}

// Requests and answers are added up as if sent one after the other: 4800 bytes take 4800 * 11 /
// 9600 = 5.5 s.
void wireTime(benchmark::State &state)
{
    if (lastWireBytes == 0) {
        state.SkipWithError("no read measured");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(double(lastWireBytes) * bitsPerByte / baud);
}

} // namespace

// Benchmarks run in the order they are registered, so wire-time has to stay behind paced-pty,
// whose byte count it needs.
void registerReadAllBenchmarks()
{
    benchmark::RegisterBenchmark("readall/paced-pty", pacedPty)->UseManualTime()->Iterations(3);
    benchmark::RegisterBenchmark("readall/wire-time", wireTime)->UseManualTime()->Iterations(1);
}

} // namespace bms
