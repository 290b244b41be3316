#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace bms {

// Replies recorded from bms-sim over TCP (direct mode), as the bytes arrived: the
// answers to one read of every fixed reply ID of the routing table (BIC count with
// the run information, firmware version, extreme positions, parameters, records),
// then the run-information frames of each poll and the cell frames of every BIC.
// The benchmarks feed these bytes to the receive path; the fuzzers' seed corpus is
// cut from them.
struct SimRecordingPlan {
    int rounds = 10; // polls, each followed by one cell read per BIC
    int bics = 4;
    bool lively = true;     // moving values, so that labels really change
    bool fixedReads = true; // one read per fixed reply ID of the routing table
    // Above 0: the BIC count question first, and each round reads this BIC's cells
    // only, as the tool polls while a user watches it; 0: every BIC's.
    int watchedBic = 0;
    QStringList simOptions; // more bms-sim options, a fault option say
};

// Empty, with `error` set, when bms-sim could not be started or sent nothing.
QByteArray recordSimReplies(const SimRecordingPlan &plan, QString *error);

} // namespace bms
