/*
 * Turns reply words into typed run information and keeps the latest of each kind. Each take method
 * passes its reply to the matching decoder, which touches no model state, stores the result whole
 * and only then emits its signal, so a slot reads the new value. The fault and warning flags are
 * kept twice: as received inside the status, and as copies that can be cleared on their own.
 */
#include "core/monitor/runinfomodel.h"

#include "core/protocol/runtext.h"

namespace bms {

QStringList runinfo::namesOf(const std::array<bool, 8> &bits)
{
    QStringList names;
    for (std::size_t i = 0; i < bits.size(); ++i) {
        if (bits[i])
            names << QLatin1String(categoryNames[i]);
    }
    return names;
}

QString runinfo::bitsText(const std::array<bool, 8> &bits)
{
    QString text;
    // The test runs before the decrement, so the body sees 7 down to 0 and the unsigned index
    // never wraps into it. With flags 0 and 2 set the text is "00000101".
    for (std::size_t i = bits.size(); i-- > 0;)
        text += bits[i] ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

namespace runinfo {

namespace {

constexpr quint32 mainContactorBit = 0x8000;
// Tenths of a percent in bits 0-9; bits 10-14 carry nothing.
constexpr quint32 stateOfChargeMask = 0x3FF;

constexpr quint32 estimateMinutesMask = 0x3FFF;
constexpr quint32 estimateValidBit = 0x4000;
constexpr quint32 estimateChargingBit = 0x8000;

// Bit n becomes element n, the order categoryNames uses: 0x05 sets elements 0 and 2, "BIC" and
// "Cell-T".
std::array<bool, 8> flagsOf(quint32 bits)
{
    std::array<bool, 8> flags{};
    for (int n = 0; n < 8; ++n)
        flags[n] = bits & (1u << n);
    return flags;
}

} // namespace

std::optional<double> Status::supplyVolts() const
{
    if (supplyBelowRange() || supplyAboveRange())
        return std::nullopt;
    // A byte of 55 gives 120 / 10 = 12.0 V; the ends still accepted, 15 and 235, give 8.0 V and
    // 30.0 V.
    return (supplyByte + 65) / 10.0;
}

Acceptance acceptanceOf(const ReplyWords &reply)
{
    return {runtext::floatFromHex(reply.word1), runtext::floatFromHex(reply.word2)};
}

PackMeasurements packMeasurementsOf(const ReplyWords &reply)
{
    // Current comes in word1 and voltage in word2, as in the acceptance frames, but this struct
    // declares voltage first, hence the swapped order.
    return {runtext::floatFromHex(reply.word2), runtext::floatFromHex(reply.word1)};
}

ChargeState chargeStateOf(const ReplyWords &reply)
{
    // Digits 1-4 hold the contactor flag and the charge together: 83E8 means closed, with 0x3E8 =
    // 1000 tenths, 100.0 %.
    const quint32 status = reply.w1(1, 4);
    ChargeState s;
    s.mainContactorClosed = status & mainContactorBit;
    s.stateOfCharge = static_cast<float>(status & stateOfChargeMask) / 10.0f;
    // Cell voltages arrive in millivolts: 0CE4 is 3300, so 3.3 V.
    s.maxCellVoltage = reply.w1(5, 4) / 1000.0;
    s.minCellVoltage = reply.w2(1, 4) / 1000.0;
    s.maxCellTemperature = runtext::signedByte(reply.w2(5, 2));
    s.minCellTemperature = runtext::signedByte(reply.w2(7, 2));
    return s;
}

Status statusOf(const ReplyWords &reply)
{
    Status s;
    s.faults = flagsOf(reply.w1(1, 2));
    s.warnings = flagsOf(reply.w1(3, 2));
    s.bmcTemperature = runtext::signedByte(reply.w1(5, 2));
    s.maxBoardTemperature = runtext::signedByte(reply.w1(7, 2));
    s.minBoardTemperature = runtext::signedByte(reply.w2(1, 2));
    s.supplyByte = reply.w2(7, 2);
    // The estimate sits in digits 3-6, between the board temperature and the supply byte. C05A has
    // both flags set and 0x5A = 90 minutes; the minutes are filled in even when the valid flag is
    // clear.
    const quint32 estimate = reply.w2(3, 4);
    s.estimate.valid = estimate & estimateValidBit;
    s.estimate.charging = estimate & estimateChargingBit;
    s.estimate.minutes = static_cast<int>(estimate & estimateMinutesMask);
    return s;
}

quint32 firmwareVersionOf(const ReplyWords &reply)
{
    return reply.w1(1, 8);
}

ExtremePositions extremePositionsOf(const ReplyWords &reply)
{
    return {{reply.w1(1, 2), reply.w1(3, 2)},
            {reply.w1(5, 2), reply.w1(7, 2)},
            {reply.w2(1, 2), reply.w2(3, 2)},
            {reply.w2(5, 2), reply.w2(7, 2)}};
}

ExtremeBoards extremeBoardsOf(const ReplyWords &reply)
{
    return {reply.w1(1, 2), reply.w1(3, 2)};
}

} // namespace runinfo

void RunInfoModel::takeChargeAcceptance(const ReplyWords &reply)
{
    m_chargeAcceptance = runinfo::acceptanceOf(reply);
    Q_EMIT chargeAcceptanceChanged();
}

void RunInfoModel::takeDischargeAcceptance(const ReplyWords &reply)
{
    m_dischargeAcceptance = runinfo::acceptanceOf(reply);
    Q_EMIT dischargeAcceptanceChanged();
}

void RunInfoModel::takePackMeasurements(const ReplyWords &reply)
{
    m_pack = runinfo::packMeasurementsOf(reply);
    Q_EMIT packMeasurementsChanged();
}

void RunInfoModel::takeChargeState(const ReplyWords &reply)
{
    m_chargeState = runinfo::chargeStateOf(reply);
    Q_EMIT chargeStateChanged();
}

void RunInfoModel::takeStatus(const ReplyWords &reply)
{
    m_status = runinfo::statusOf(reply);
    // Copies for the lamps, so that clearing categories leaves the received status as it was. They
    // are set before the signal, so a slot sees both agree.
    m_faults = m_status->faults;
    m_warnings = m_status->warnings;
    Q_EMIT statusChanged();
}

void RunInfoModel::takeFirmwareVersion(const ReplyWords &reply)
{
    m_firmwareVersion = runinfo::firmwareVersionOf(reply);
    Q_EMIT firmwareVersionChanged();
}

void RunInfoModel::takeExtremePositions(const ReplyWords &reply)
{
    m_extremePositions = runinfo::extremePositionsOf(reply);
    Q_EMIT extremePositionsChanged();
}

void RunInfoModel::takeExtremeBoards(const ReplyWords &reply)
{
    m_extremeBoards = runinfo::extremeBoardsOf(reply);
    Q_EMIT extremeBoardsChanged();
}

// Emits no signal; the next status frame overwrites both arrays and can set the first category
// again.
void RunInfoModel::clearFirstCategories()
{
    m_faults[0] = false;
    m_warnings[0] = false;
}

void RunInfoModel::clearCategories()
{
    m_faults.fill(false);
    m_warnings.fill(false);
}

void RunInfoModel::clearLiveValues()
{
    // The lamp arrays are left alone here, and one signal covers all five resets rather than one
    // per value.
    m_chargeAcceptance.reset();
    m_dischargeAcceptance.reset();
    m_pack.reset();
    m_chargeState.reset();
    m_status.reset();
    Q_EMIT liveValuesCleared();
}

} // namespace bms
