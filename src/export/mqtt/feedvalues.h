#pragma once

#include "core/monitor/runinfomodel.h"

#include <optional>
#include <span>

namespace bms::mqtt {

// Which reply of the run information a value comes from: the model's change signal
// that publishes it.
enum class FeedSource { ChargeAcceptance, DischargeAcceptance, Pack, ChargeState, Status, Firmware };

// One run value of the feed: its topic id (stable: dashboards and databases are keyed
// by it), unit, decimals, Home Assistant device class and name, and how it is read
// from the model. read() gives nothing when the BMC did not send the value, or sent
// one that says no number (the 12 V supply beyond its range, an estimate not valid,
// a float that is not finite): then nothing is published.
struct FeedValue {
    const char *id;
    const char *unit;
    int decimals;
    const char *deviceClass; // "" for none
    const char *name;
    FeedSource source;
    std::optional<double> (*read)(const RunInfoModel &model);
    bool isFlag = false; // published as true/false
};

std::span<const FeedValue> feedValues();

// One fault or warning category by name, in bit order: "bicCommFault",
// "cellVoltageWarning", ...
struct FeedAlarm {
    const char *name;
    const char *title;
    int bit;
    bool warning;
};

std::span<const FeedAlarm> feedAlarms();

} // namespace bms::mqtt
