/*
 * Times a read of every pack parameter over bms-sim's serial line paced at 9600 baud and sets each
 * run beside the time its bytes need on the wire. measureReadAll starts a simulator, calls one of
 * two reader functions three times and hands the pairs of milliseconds to the ratio table. The
 * first reader drives the core's exchange itself and counts bytes; the second clicks through the
 * tool's window and takes its byte count from coreWireBytes. The core's read therefore has to
 * succeed earlier in the same process, or the window's row becomes an error.
 */
#include "readallbench.h"

#include "app/tool.h"
#include "core/link/linkcontroller.h"
#include "core/monitor/replydispatcher.h"
#include "core/params/parameterexchange.h"
#include "core/protocol/gatewaylines.h"
#include "ratiotable.h"
#include "support/simprocess.h"
#include "support/toolfixture.h"
#include "ui/binders/connectioncolumn.h"
#include "ui/names/mainwindow.h"
#include "ui/names/parameterfile.h"
#include "ui/windows/parameterfilewindow.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace bms {

namespace {

constexpr int baud = 9600;
// One start bit, eight data bits and two stop bits make 11.
constexpr double bitsPerByte = 11; // 8N2
// Hexadecimal for 100000000, the number the window's read types in decimal; both readers address
// the same pack.
const QByteArray bmcHex = "05F5E100";

constexpr int readRuns = 3;
// The bytes of the core's last read, both ways.
qint64 coreWireBytes = 0;

struct ReadAll {
    bool complete = false;
    qint64 wireBytes = 0;
    double seconds = 0;
};

ReadAll readAllOnce(const QString &pty)
{
    ReadAll result;
    // Cleared first so that a failed core read leaves zero, which the window's read reports as an
    // error, not an older count.
    coreWireBytes = 0;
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
    // Replies travel from the link through the dispatcher to the exchange, and each line is
    // counted here even if it turns out not to answer a parameter request.
    QObject::connect(&link, &LinkController::lineReceived, &link, [&](const QByteArray &line) {
        result.wireBytes += line.size(); // with its CR LF
        dispatcher.dispatchReplyLine(line);
    });
    QObject::connect(&dispatcher, &ReplyDispatcher::canReplyReceived, &exchange,
                     [&](const ReplyWords &reply) { exchange.takeReply(reply); });
    QEventLoop loop;
    QObject::connect(&exchange, &params::ParameterExchange::finished, &loop, &QEventLoop::quit);
    // After two minutes the loop quits with the exchange still running, which makes the result
    // incomplete.
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    exchange.readAll(params::packRecords());
    // A read that has already finished has emitted its signal before the loop runs, and entering
    // the loop then would block until the timeout.
    if (exchange.isRunning())
        loop.exec();
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    result.complete = !exchange.isRunning() && exchange.unanswered().isEmpty();
    if (result.complete)
        coreWireBytes = result.wireBytes;
    link.close();
    return result;
}

// The same read from the parameter file window's "Read all" in the running tool over
// the same paced line, while the tool polls as it does for its user. Its baseline is
// the wire time of the read's own lines, as the core's read measured them: the polls
// that share the line count as the window's cost.
ReadAll readAllInTheWindow(const QString &pty)
{
    ReadAll result;
    ToolConfig config = ToolConfig::defaults();
    config.serialDevices[0] = pty;
    ToolFixture fixture(config);
    fixture.useSerial(0);
    fixture.controls().setText(QStringLiteral("BMC编号编辑框"), QStringLiteral("100000000"));
    fixture.click(names::mainwindow::startStopButton);
    LinkController &link = fixture.tool().link().controller();
    if (!fixture.tool().link().isLinkOpen())
        return result;
    // The link settles first: the BIC count asked and answered.
    QElapsedTimer settle;
    settle.start();
    // Ends at the first received traffic or after ten seconds, and the read goes ahead in both
    // cases.
    while (link.rxCount() == 0 && settle.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    auto *window = fixture.openWith<ParameterFileWindow>(names::mainwindow::parameterFileButton,
                                                         names::parameterfile::window);
    if (!window)
        return result;
    QEventLoop loop;
    QObject::connect(&window->job(), &params::ParameterFileJob::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);
    QElapsedTimer clock;
    clock.start();
    fixture.click(names::parameterfile::readAllButton);
    if (window->job().isRunning())
        loop.exec();
    result.seconds = double(clock.nsecsElapsed()) / 1e9;
    result.complete = !window->job().isRunning() && window->job().unanswered().isEmpty();
    result.wireBytes = coreWireBytes;
    fixture.click(names::mainwindow::startStopButton);
    return result;
}

// For example, 960 bytes are 10560 bits, which take 1.1 s at 9600 baud.
double wireSeconds(qint64 bytes)
{
    return double(bytes) * bitsPerByte / baud;
}

void measureReadAll(benchmark::State &state, const std::string &title, ReadAll (*read)(const QString &pty))
{
    for (auto _ : state) {
        // Manual timing needs some value for each iteration; the measured times go to the ratio
        // table instead.
        state.SetIterationTime(1);
        SimProcess sim;
        if (!sim.start({QStringLiteral("--mode"), QStringLiteral("serial"), QStringLiteral("--serial-baud"),
                        QString::number(baud)})) {
            setRowError(title, "bms-sim did not start");
            return;
        }
        Alternation rows;
        for (int run = 0; run < readRuns; ++run) {
            const ReadAll result = read(sim.ptyPath());
            // One bad run gives up the whole row, so a row never averages fewer than readRuns
            // reads.
            if (!result.complete || result.wireBytes == 0) {
                setRowError(title, result.complete ? "no read through the core measured the wire time"
                                                   : "the read did not get every answer");
                return;
            }
            rows.add(result.seconds * 1e3, wireSeconds(result.wireBytes) * 1e3);
        }
        setRow(title, rows.result("ms"));
    }
}

} // namespace

void registerReadAllBenchmarks()
{
    // Registered ahead of the window's benchmark because that one needs the byte count this one
    // leaves behind. One iteration is enough, as it already holds readRuns reads.
    benchmark::RegisterBenchmark("readall/core", measureReadAll, std::string("read all, pty paced at 9600 baud"),
                                 &readAllOnce)
        ->Iterations(1)
        ->UseManualTime();
    benchmark::RegisterBenchmark("readall/window", measureReadAll,
                                 std::string("read all in the window at 9600 baud vs wire time"), &readAllInTheWindow)
        ->Iterations(1)
        ->UseManualTime();
}

} // namespace bms
