/*
 * Holds two constant tables that describe what a pack's feed can say: the run values, with a
 * reader function for each, and the fault and warning categories. PackPublisher walks the value
 * table when a model signal arrives, picks the rows of that signal's source and calls their
 * readers on the model. The same rows also produce the discovery messages, so a row added here
 * appears in both places. The readers hold no state; an empty result means that there is nothing
 * to publish at the moment.
 */
#include "export/mqtt/feedvalues.h"

#include <cmath>

namespace bms::mqtt {

namespace {

using runinfo::Acceptance;

// NaN and the infinities have no form as a JSON number, so they become "no value" here, before a
// payload is built from them. Zero and negative numbers pass unchanged.
std::optional<double> finite(double value)
{
    return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}

// Joins the two ways a value can be missing: the model has no such reply yet, or the reply holds a
// float that is not finite. read runs only when the reply is there, so the reader lambdas in the
// table may use its fields without a check of their own.
template<typename T, typename Read>
std::optional<double> from(const std::optional<T> &frame, Read read)
{
    return frame ? finite(read(*frame)) : std::nullopt;
}

// The status reply carries a single estimate with a direction flag, and the feed splits it into
// two values. With charging set and 90 minutes, timeToFull reads 90 and timeToEmpty reads nothing;
// when the direction turns, the two swap roles. At most one of them is therefore published for a
// given status.
std::optional<double> estimate(const RunInfoModel &m, bool charging)
{
    const auto &status = m.status();
    // The test for a status must stay first, since the other two look inside it.
    if (!status || !status->estimate.valid || status->estimate.charging != charging)
        return std::nullopt;
    return status->estimate.minutes;
}

// clang-format off
const FeedValue values[] = {
    // id, unit, decimals, device class, name, source, read
    {"soc", "%", 1, "battery", "State of charge", FeedSource::ChargeState,
     [](const RunInfoModel &m) { return from(m.chargeState(), [](auto &s) { return double(s.stateOfCharge); }); }},
    {"current", "A", 3, "current", "Current", FeedSource::Pack,
     [](const RunInfoModel &m) { return from(m.packMeasurements(), [](auto &p) { return p.current; }); }},
    {"voltage", "V", 3, "voltage", "Total voltage", FeedSource::Pack,
     [](const RunInfoModel &m) { return from(m.packMeasurements(), [](auto &p) { return p.voltage; }); }},
    {"power", "W", 1, "power", "Power", FeedSource::Pack,
     [](const RunInfoModel &m) { return from(m.packMeasurements(), [](auto &p) { return p.power(); }); }},
    {"cellVoltageMax", "V", 3, "voltage", "Highest cell voltage", FeedSource::ChargeState,
     [](const RunInfoModel &m) { return from(m.chargeState(), [](auto &s) { return s.maxCellVoltage; }); }},
    {"cellVoltageMin", "V", 3, "voltage", "Lowest cell voltage", FeedSource::ChargeState,
     [](const RunInfoModel &m) { return from(m.chargeState(), [](auto &s) { return s.minCellVoltage; }); }},
    {"cellTemperatureMax", "°C", 0, "temperature", "Highest cell temperature", FeedSource::ChargeState,
     [](const RunInfoModel &m) { return from(m.chargeState(), [](auto &s) { return double(s.maxCellTemperature); }); }},
    {"cellTemperatureMin", "°C", 0, "temperature", "Lowest cell temperature", FeedSource::ChargeState,
     [](const RunInfoModel &m) { return from(m.chargeState(), [](auto &s) { return double(s.minCellTemperature); }); }},
    {"mainContactor", "", 0, "", "Main contactor closed", FeedSource::ChargeState,
     [](const RunInfoModel &m) { return from(m.chargeState(), [](auto &s) { return s.mainContactorClosed ? 1.0 : 0.0; }); },
     true},
    {"chargeCurrentLimit", "A", 3, "current", "Charge current limit", FeedSource::ChargeAcceptance,
     [](const RunInfoModel &m) { return from(m.chargeAcceptance(), [](const Acceptance &a) { return a.currentLimit; }); }},
    {"chargeVoltage", "V", 1, "voltage", "Charge voltage", FeedSource::ChargeAcceptance,
     [](const RunInfoModel &m) { return from(m.chargeAcceptance(), [](const Acceptance &a) { return a.voltage; }); }},
    {"chargePowerLimit", "W", 1, "power", "Charge power limit", FeedSource::ChargeAcceptance,
     [](const RunInfoModel &m) { return from(m.chargeAcceptance(), [](const Acceptance &a) { return a.power(); }); }},
    {"dischargeCurrentLimit", "A", 3, "current", "Discharge current limit", FeedSource::DischargeAcceptance,
     [](const RunInfoModel &m) { return from(m.dischargeAcceptance(), [](const Acceptance &a) { return a.currentLimit; }); }},
    {"dischargeVoltage", "V", 1, "voltage", "Discharge voltage", FeedSource::DischargeAcceptance,
     [](const RunInfoModel &m) { return from(m.dischargeAcceptance(), [](const Acceptance &a) { return a.voltage; }); }},
    {"dischargePowerLimit", "W", 1, "power", "Discharge power limit", FeedSource::DischargeAcceptance,
     [](const RunInfoModel &m) { return from(m.dischargeAcceptance(), [](const Acceptance &a) { return a.power(); }); }},
    {"bmcTemperature", "°C", 0, "temperature", "BMC temperature", FeedSource::Status,
     [](const RunInfoModel &m) { return from(m.status(), [](auto &s) { return double(s.bmcTemperature); }); }},
    {"bicBoardTemperatureMax", "°C", 0, "temperature", "Hottest BIC board", FeedSource::Status,
     [](const RunInfoModel &m) { return from(m.status(), [](auto &s) { return double(s.maxBoardTemperature); }); }},
    {"bicBoardTemperatureMin", "°C", 0, "temperature", "Coldest BIC board", FeedSource::Status,
     [](const RunInfoModel &m) { return from(m.status(), [](auto &s) { return double(s.minBoardTemperature); }); }},
    {"supplyVoltage", "V", 1, "voltage", "12 V supply", FeedSource::Status,
     [](const RunInfoModel &m) { return m.status() ? m.status()->supplyVolts() : std::nullopt; }},
    {"timeToFull", "min", 0, "duration", "Time to full", FeedSource::Status,
     [](const RunInfoModel &m) { return estimate(m, true); }},
    {"timeToEmpty", "min", 0, "duration", "Time to empty", FeedSource::Status,
     [](const RunInfoModel &m) { return estimate(m, false); }},
    {"firmwareVersion", "", 0, "", "BMC firmware version", FeedSource::Firmware,
     [](const RunInfoModel &m) { return m.firmwareVersion() ? std::optional<double>(*m.firmwareVersion()) : std::nullopt; }},
};

// The categories in bit order, as the lamps: the fault row, then the warning row.
const FeedAlarm alarms[] = {
    // name, title, bit, warning
    {"bicCommFault", "BIC communication fault", 0, false},
    {"cellVoltageFault", "Cell voltage fault", 1, false},
    {"cellTemperatureFault", "Cell temperature fault", 2, false},
    {"pccFault", "Pre-charge fault", 3, false},
    {"insulationFault", "Insulation fault", 4, false},
    {"contactFault", "Contact fault", 5, false},
    {"parameterFault", "Parameter fault", 6, false},
    {"otherFault", "Other fault", 7, false},
    {"bicCommWarning", "BIC communication warning", 0, true},
    {"cellVoltageWarning", "Cell voltage warning", 1, true},
    {"cellTemperatureWarning", "Cell temperature warning", 2, true},
    {"pccWarning", "Pre-charge warning", 3, true},
    {"insulationWarning", "Insulation warning", 4, true},
    {"contactWarning", "Contact warning", 5, true},
    {"parameterWarning", "Parameter warning", 6, true},
    {"otherWarning", "Other warning", 7, true},
};
// clang-format on

} // namespace

// The span points at a static array, so it stays valid for the whole run of the program and
// callers may keep references to its rows. A row's id ends up in the state topic, the discovery
// topic and the unique id, so changing one breaks all three for existing subscribers.
std::span<const FeedValue> feedValues()
{
    return values;
}

// The position in this table matters beyond its order: PackPublisher keeps the last published
// states in an array of 16 and uses the row number as index. Rows 0 to 7 are the faults and 8 to
// 15 the warnings, so row 9 is cellVoltageWarning and reads bit 1 of the warnings. More than 16
// rows would run past that array.
std::span<const FeedAlarm> feedAlarms()
{
    return alarms;
}

} // namespace bms::mqtt
