// bms-sim: the far side of the BMS link for tests, demos and training.

#include "bmcmodel.h"
#include "farsidesession.h"
#include "options.h"
#include "replayplayer.h"
#include "tcpfront.h"
#include "trace.h"

#if BMS_SIM_SERIAL
#include "ptyfront.h"
#include "quitonsignal.h"
#endif

#include <QCoreApplication>
#include <QRandomGenerator>

#include <csignal>
#include <cstdio>

namespace {

using namespace bmssim;

constexpr int exitBadCommandLine = 2;
// Covers a recording that cannot be read as well as a port or pseudo-terminal that cannot be
// opened.
constexpr int exitCannotOpen = 1;

int runTcp(const SimOptions &options, BmcModel &bmc, RelayAccount &account, const Trace &trace)
{
    TcpFront front(linkSetupFor(options), bmc, account, trace);
    QString error;
    if (!front.listen(options.port, &error)) {
        std::fprintf(stderr, "bms-sim: cannot listen on port %u: %s\n", options.port, qPrintable(error));
        return exitCannotOpen;
    }
    // Prints the port of the front, not the one in the options: with --port 0 the number is known
    // only once listen() has succeeded, and a client has to learn it from this line.
    Trace::printLine("bms-sim: listening on 127.0.0.1:" + QByteArray::number(front.port()));
    return QCoreApplication::exec();
}

#if BMS_SIM_SERIAL
int runSerial(const SimOptions &options, BmcModel &bmc, RelayAccount &account, const Trace &trace)
{
    PtyFront front(linkSetupFor(options), bmc, account, trace);
    QString error;
    if (!front.open(&error)) {
        std::fprintf(stderr, "bms-sim: cannot open a pseudo-terminal: %s\n", qPrintable(error));
        return exitCannotOpen;
    }
    Trace::printLine("bms-sim: serial on " + front.slavePath().toLocal8Bit());
    return QCoreApplication::exec();
}
#endif

} // namespace

int main(int argc, char *argv[])
{
#ifdef SIGPIPE
    // A client that goes away while we write must not end the simulator.
    std::signal(SIGPIPE, SIG_IGN);
#endif

    QCoreApplication app(argc, argv);
    const ParsedOptions parsed = parseOptions(QCoreApplication::arguments());
    if (parsed.helpRequested) {
        std::fputs(helpText().constData(), stdout);
        return 0;
    }
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "bms-sim: %s\n(see bms-sim --help)\n", qPrintable(parsed.error));
        return exitBadCommandLine;
    }

    SimOptions options = parsed.options;
    if (!options.replayPath.isEmpty()) {
        auto replies = std::make_shared<RecordedReplies>();
        QString error;
        if (!readRecordedReplies(options.replayPath, replies.get(), &error)) {
            std::fprintf(stderr, "bms-sim: %s\n", qPrintable(error));
            return exitCannotOpen;
        }
        // A bad entry is reported but does not end the run, unlike a file that cannot be read at
        // all.
        if (replies->badLine > 0)
            std::fprintf(stderr, "bms-sim: the recording stops at its bad entry, line %d: %s\n", replies->badLine,
                         qPrintable(replies->problem));
        // Moves the pointer away, so it has to come after the last look at badLine and problem.
        options.replay = {std::move(replies), options.replaySpeed};
    }
    // A fresh seed for each run, drawn here and not in parseOptions, whose result thus depends on
    // the arguments alone. It must be set before the BmcModel is built from options.bmc.
    options.bmc.livelySeed = QRandomGenerator::global()->generate();
    BmcModel bmc(options.bmc);
    RelayAccount account(options.password);
    const Trace trace(options.trace);
#if BMS_SIM_SERIAL
    // Stands before the mode test, so that in builds with serial support it covers the TCP modes
    // too.
    quitOnTerminationSignals(&app);
    if (options.mode == LinkMode::Serial)
        return runSerial(options, bmc, account, trace);
#endif
    // Relay and direct both end up here. Builds without serial support cannot arrive with
    // LinkMode::Serial, because readOptions turns that mode into an error.
    return runTcp(options, bmc, account, trace);
}
