/*
 * Runs one input through the reply dispatcher and two models built for that call, with no window.
 * The setup byte sets the cell filter, and the remaining bytes are cut into lines that go straight
 * to the dispatcher. Callbacks hooked up before the first line check each result as it happens,
 * and a last check runs once the bytes are used up.
 */
#include "coreharness.h"

#include "core/monitor/replydispatcher.h"
#include "core/protocol/gatewaylines.h"
#include "fuzzinput.h"

#include <algorithm>

namespace bms {

namespace fuzzharness {

void runCoreLineInput(LineCutter::Framing framing, QByteArrayView input)
{
    if (input.isEmpty())
        return;
    const InputSetup setup = InputSetup::fromByte(quint8(input[0]), input.size());

    // Fresh models for every input: they are cheap, and no input sees another's values.
    RunInfoModel runInfo;
    CellDetailModel cells;
    ReplyDispatcher dispatcher(runInfo, cells);
    // The filter holds a reference to this text, so it must live until the last line has been
    // dispatched.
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
    // When the signal arrives all marks must already be cleared, not just some.
    QObject::connect(&dispatcher, &ReplyDispatcher::runInfoSetCompleted, [&] {
        const auto &received = dispatcher.runInfoReceived();
        expect(std::none_of(received.begin(), received.end(), [](bool b) { return b; }),
               "a complete run-information set was not started afresh", input);
    });

    cutIntoLines(framing, setup, input, [&](QByteArrayView line) { dispatcher.dispatchReplyLine(line); });
    // A full set clears its marks on completion, so five marks left here mean the signal never
    // came.
    const auto &received = dispatcher.runInfoReceived();
    expect(!std::all_of(received.begin(), received.end(), [](bool b) { return b; }),
           "all five run-information frames are marked but no set was reported", input);
}

} // namespace fuzzharness

} // namespace bms
