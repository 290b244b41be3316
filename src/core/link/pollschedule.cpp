/*
 * Picks the lines for one poll tick and the wait after it from the link state alone, keeping
 * nothing between calls. The hello and one poll line can go out in the same tick.
 */
#include "core/link/pollschedule.h"

#include "core/protocol/gatewaylines.h"

namespace bms {

namespace pollschedule {

QByteArray cellReadLine(const QByteArray &bmcHex, int bic)
{
    return "T," + bmcHex + ",6,09A010" + gateway::hexByte(bic) + ",FFFFFFFF,FFFFFFFF,\r\n";
}

Tick tick(const LinkState &state, const QByteArray &bmcHex)
{
    Tick t;
    if (state.relayHelloPending)
        t.lines.append("T," + bmcHex + ",1,\r\n");
    if (!state.pollRunInfo)
        return t;
    if (!state.bicCountKnown)
        t.lines.append(gateway::canRequestLine(bmcHex, "09A00100", "FFFFFFFF", "FFFFFFFF"));
    else if (state.cellReading)
        t.lines.append(cellReadLine(bmcHex, state.selectedBic));
    else
        t.lines.append("T," + bmcHex + ",5,\r\n");
    // With the BIC count known but the login unconfirmed, the wait stays at 1000 ms.
    const bool slow = !state.cellReading && state.bicCountKnown && state.loginConfirmed;
    t.nextPeriodMs = slow ? slowPeriodMs : fastPeriodMs;
    return t;
}

} // namespace pollschedule

} // namespace bms
