#pragma once

#include "core/monitor/replywords.h"

#include <QString>

class Tool;

// Codecs of the run-information texts.
namespace runtext {

// The 32-bit pattern of eight hex digits as an IEEE-754 single, widened to double.
double floatFromHex(const QByteArray &eightDigits);
// A two's-complement byte in two hex digits as decimal text: "FF" gives "-1".
QString signedByteText(const QByteArray &twoDigits);
// The low byte of value as a two's-complement number, -128..127.
int signedByte(quint32 value);
// v rounded half away from zero to n decimals, shown with exactly n decimals.
QString formatFixed(double v, int decimals);
// Three decimals in A or kA, and in W, kW, MW or GW, the unit chosen by the
// unrounded absolute value.
QString currentText(double amperes);
QString powerText(double watts);

// What a label shows in place of a number the BMC sent as infinity or
// not-a-number: the same "*" as before the first value.
QString noReadingText();

} // namespace runtext

// The last decoded value of every run quantity.
struct RunInfoSnapshot {
    double chargeCurrentLimit = 0;
    double chargeVoltage = 0;
    double dischargeCurrentLimit = 0;
    double dischargeVoltage = 0;
    double packVoltage = 0;
    double packCurrent = 0;
    double packPower = 0;
    float stateOfCharge = 0;
    double maxCellVoltage = 0;
    double minCellVoltage = 0;
    int maxCellTemperature = 0;
    int minCellTemperature = 0;
    int estimateMinutes = 0;
    bool relayClosed = false;
};

// Decodes the run-information frames and the three button replies of the run pages.
class RunInfo
{
public:
    explicit RunInfo(Tool &tool) : m_tool(tool) {}

    void decodeChargeAcceptance(const ReplyWords &reply);
    void decodeDischargeAcceptance(const ReplyWords &reply);
    void decodePackMeasurements(const ReplyWords &reply);
    void decodeChargeStateAndCells(const ReplyWords &reply);
    void decodeStatusAndTemperatures(const ReplyWords &reply);
    void decodeFirmwareVersion(const ReplyWords &reply);
    void decodeExtremePositions(const ReplyWords &reply);
    void decodeExtremeBoards(const ReplyWords &reply);

    // Start/Stop puts the live values back to "*".
    void resetRunInfoDisplay();

    const RunInfoSnapshot &snapshot() const { return m_snapshot; }

private:
    void showAcceptance(const ReplyWords &reply, double &currentLimit, double &voltage,
                        const char *limitLabel, const char *powerLabel);
    void toggleFreshness();

    Tool &m_tool;
    RunInfoSnapshot m_snapshot;
};

// Entry points of the routing table.
void decodeChargeAcceptance(Tool &tool, const ReplyWords &reply);
void decodeDischargeAcceptance(Tool &tool, const ReplyWords &reply);
void decodePackMeasurements(Tool &tool, const ReplyWords &reply);
void decodeChargeStateAndCells(Tool &tool, const ReplyWords &reply);
void decodeStatusAndTemperatures(Tool &tool, const ReplyWords &reply);
void decodeFirmwareVersion(Tool &tool, const ReplyWords &reply);
void decodeExtremePositions(Tool &tool, const ReplyWords &reply);
void decodeExtremeBoards(Tool &tool, const ReplyWords &reply);
