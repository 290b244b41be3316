#pragma once

#include "core/protocol/replywords.h"

#include <QByteArrayView>

#include <span>

namespace bms {

// Where a routed reply goes: a decoder of the run-information or cell model, or the
// dispatcher's parameterReply signal for whoever shows parameter replies.
enum class RouteDecoder {
    ChargeAcceptance,
    DischargeAcceptance,
    PackMeasurements,
    ChargeStateAndCells,
    StatusAndTemperatures,
    FirmwareVersion,
    ExtremePositions,
    ExtremeBoards,
    CellFrame,
    ParameterReply,
};

// How a routing row tests the reply ID: whole and case-sensitive, or by its first
// five or six characters.
enum class RouteTest { Exact, Prefix5, Prefix6 };

struct RouteRow {
    int number;
    RouteTest test;
    const char *id;
    int runInfoFrame; // 1..5: the run-information frame it marks received; 0: none
    RouteDecoder decoder;
    const char *leadingDisplay; // the first control its value is shown in
};

// The routing table: every reply ID the tool understands and the decoder that owns it.
std::span<const RouteRow> routingTable();

bool routeMatches(const RouteRow &row, QByteArrayView replyId);
// The first row of the table that matches the reply ID, as a scan from the top would
// find it; none when no row does. Exact IDs are looked up, not compared one by one.
const RouteRow *findRoute(QByteArrayView replyId);

} // namespace bms
