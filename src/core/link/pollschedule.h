#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

namespace bms {

// What the poll timer sends on a tick and how long it waits for the next: the relay
// hello until "S2" answers it, the BIC count question until it is answered, then
// the type-5 poll, or while cell reading is on the selected BIC's cell request.
namespace pollschedule {

// The period the link starts with, before the first tick.
inline constexpr int startPeriodMs = 300;
inline constexpr int fastPeriodMs = 1000;
// Once the BICs are known, the login confirmed and no cells are read.
inline constexpr int slowPeriodMs = 3000;

// The answer to the BIC count question; its first byte is the count.
inline constexpr char bicCountReplyId[] = "09A10101";

struct LinkState {
    bool relayHelloPending = false;
    bool bicCountKnown = false;
    bool loginConfirmed = false;
    bool cellReading = false; // the box ticked and the run-monitoring page in front
    int selectedBic = 1;
    // Off where a face polls by itself (bms-cli): then only the hello goes out.
    bool pollRunInfo = true;
};

struct Tick {
    QByteArrayList lines;
    int nextPeriodMs = fastPeriodMs;
};

// No lines: nothing is left to send, the timer may stop.
Tick tick(const LinkState &state, const QByteArray &bmcHex);

// "T," + bmc + ",6,09A010" + the BIC + ",FFFFFFFF,FFFFFFFF,": the cell details of one BIC.
QByteArray cellReadLine(const QByteArray &bmcHex, int bic);

} // namespace pollschedule

} // namespace bms
