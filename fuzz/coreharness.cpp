#include "coreharness.h"

#include "core/monitor/replydispatcher.h"
#include "core/protocol/gatewaylines.h"
#include "fuzzinput.h"

#include <algorithm>

namespace fuzzharness {

namespace {

bool isCutLine(LineCutter::Framing framing, const QByteArray &line)
{
    if (line.contains('\0') || line.size() > LineCutter::maxLineBytes + 2)
        return false;
    if (framing == LineCutter::Framing::Relay)
        return line.endsWith('\r');
    const QByteArray body = line.chopped(2);
    return line.endsWith("\r\n") && !body.contains('\r') && !body.contains('\n');
}

} // namespace

void runCoreLineInput(LineCutter::Framing framing, QByteArrayView input)
{
    if (input.isEmpty())
        return;
    const InputSetup setup = InputSetup::fromByte(quint8(input[0]), input.size());
    const QByteArrayView bytes = input.sliced(1);

    // Fresh models for every input: they are cheap, and no input sees another's values.
    RunInfoModel runInfo;
    CellDetailModel cells;
    ReplyDispatcher dispatcher(runInfo, cells);
    const QByteArray watched = gateway::hexByte(setup.selectedBic);
    dispatcher.setCellFrameFilter(
        [&](QByteArrayView bicDigits) { return setup.cellReading && bicDigits == QByteArrayView(watched); });
    dispatcher.setRouteObserver([&](const RouteRow &row) {
        if (row.test == RouteTest::Prefix5)
            expect(setup.cellReading, "a cell frame went through with cell reading off", input);
    });
    QObject::connect(&cells, &CellDetailModel::summaryChanged, [&] {
        expect(cells.detail().bic && *cells.detail().bic == quint32(setup.selectedBic),
               "a summary frame of another BIC reached the cell model", input);
    });
    QObject::connect(&dispatcher, &ReplyDispatcher::runInfoSetCompleted, [&] {
        const auto &received = dispatcher.runInfoReceived();
        expect(std::none_of(received.begin(), received.end(), [](bool b) { return b; }),
               "a complete run-information set was not started afresh", input);
    });

    LineCutter cutter(framing);
    // Made once: a handler converted for every chunk would cost an allocation per
    // chunk, and chunks may be a single byte.
    const LineCutter::LineHandler onLine = [&](const QByteArray &line) {
        expect(isCutLine(framing, line), "the cutter handed over a line of the wrong shape", input);
        dispatcher.dispatchReplyLine(line);
    };
    const LineCutter::OverflowHandler onOverflow = [] {};
    const qsizetype chunk = setup.chunkBytes > 0 ? setup.chunkBytes : qMax<qsizetype>(bytes.size(), 1);
    for (qsizetype at = 0; at < bytes.size(); at += chunk) {
        cutter.feed(bytes.sliced(at, qMin(chunk, bytes.size() - at)), onLine, onOverflow);
        expect(cutter.pendingBytes() <= LineCutter::maxLineBytes, "the cutter holds more than a line", input);
    }
    const auto &received = dispatcher.runInfoReceived();
    expect(!std::all_of(received.begin(), received.end(), [](bool b) { return b; }),
           "all five run-information frames are marked but no set was reported", input);
}

} // namespace fuzzharness
