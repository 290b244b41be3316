#pragma once

#include "core/protocol/replywords.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <optional>

namespace bms {

// The run information as numbers: what the five run-information frames and the
// firmware, extreme-position and extreme-board replies last said. A quantity the BMC
// has not sent since Start/Stop has no value (std::nullopt); a float the BMC sent as
// infinity or NaN stays as it came, and whoever shows it decides what that means.
namespace runinfo {

// 09A10001 and 09A10002: what the pack accepts when charging or discharging.
struct Acceptance {
    double currentLimit = 0;                                // A
    double voltage = 0;                                     // V
    double power() const { return currentLimit * voltage; } // W
    bool operator==(const Acceptance &) const = default;
};

// 09A10003: the pack's terminals.
struct PackMeasurements {
    double voltage = 0;                                // V
    double current = 0;                                // A
    double power() const { return current * voltage; } // W
    bool operator==(const PackMeasurements &) const = default;
};

// 09A10004: state of charge, main contactor and the cell extremes.
struct ChargeState {
    bool mainContactorClosed = false;
    float stateOfCharge = 0;    // %, in tenths, 102.3 at most
    double maxCellVoltage = 0;  // V
    double minCellVoltage = 0;  // V
    int maxCellTemperature = 0; // °C
    int minCellTemperature = 0; // °C
    bool operator==(const ChargeState &) const = default;
};

// The fault and warning categories by bit, as the lamps name them.
inline constexpr const char *categoryNames[8] = {"BIC", "Cell-V", "Cell-T", "PCC", "INSUL", "Contact", "Set", "Other"};

// The names of the categories set, in bit order.
QStringList namesOf(const std::array<bool, 8> &bits);
// The eight bits as binary digits, most significant (Other) first, BIC last.
QString bitsText(const std::array<bool, 8> &bits);

// The time estimate of 09A10005: minutes until full or until empty.
struct TimeEstimate {
    bool valid = false;
    bool charging = false;
    int minutes = 0;
    bool operator==(const TimeEstimate &) const = default;
};

// 09A10005: fault and warning categories, board temperatures, the 12 V supply and
// the time estimate.
struct Status {
    std::array<bool, 8> faults{}; // in bit order, as the fault lamps
    std::array<bool, 8> warnings{};
    int bmcTemperature = 0;      // °C
    int maxBoardTemperature = 0; // °C, the hottest BIC board
    int minBoardTemperature = 0; // °C
    quint32 supplyByte = 0;      // the 12 V supply: (byte + 65) / 10 V, see supplyVolts()
    TimeEstimate estimate;

    // The 12 V supply in V; below 8 V and above 30 V the byte only says which side.
    std::optional<double> supplyVolts() const;
    bool supplyBelowRange() const { return supplyByte < 15; }
    bool supplyAboveRange() const { return supplyByte > 235; }
    bool operator==(const Status &) const = default;
};

// One place in the pack: a BIC and a cell or sensor on it.
struct Position {
    quint32 bic = 0;
    quint32 index = 0;
};

// 09A10043: where the extremes are.
struct ExtremePositions {
    Position maxCellVoltage;
    Position minCellVoltage;
    Position maxTemperature;
    Position minTemperature;
};

// 09A10045: the hottest and the coldest BIC board.
struct ExtremeBoards {
    quint32 hottest = 0;
    quint32 coldest = 0;
};

// The frames' decoding, one pure function per frame.
Acceptance acceptanceOf(const ReplyWords &reply);
PackMeasurements packMeasurementsOf(const ReplyWords &reply);
ChargeState chargeStateOf(const ReplyWords &reply);
Status statusOf(const ReplyWords &reply);
quint32 firmwareVersionOf(const ReplyWords &reply);
ExtremePositions extremePositionsOf(const ReplyWords &reply);
ExtremeBoards extremeBoardsOf(const ReplyWords &reply);

} // namespace runinfo

class RunInfoModel : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Frame handlers: decode, keep, tell.
    void takeChargeAcceptance(const ReplyWords &reply);
    void takeDischargeAcceptance(const ReplyWords &reply);
    void takePackMeasurements(const ReplyWords &reply);
    void takeChargeState(const ReplyWords &reply);
    void takeStatus(const ReplyWords &reply);
    void takeFirmwareVersion(const ReplyWords &reply);
    void takeExtremePositions(const ReplyWords &reply);
    void takeExtremeBoards(const ReplyWords &reply);

    const std::optional<runinfo::Acceptance> &chargeAcceptance() const { return m_chargeAcceptance; }
    const std::optional<runinfo::Acceptance> &dischargeAcceptance() const { return m_dischargeAcceptance; }
    const std::optional<runinfo::PackMeasurements> &packMeasurements() const { return m_pack; }
    const std::optional<runinfo::ChargeState> &chargeState() const { return m_chargeState; }
    const std::optional<runinfo::Status> &status() const { return m_status; }
    const std::optional<quint32> &firmwareVersion() const { return m_firmwareVersion; }
    const std::optional<runinfo::ExtremePositions> &extremePositions() const { return m_extremePositions; }
    const std::optional<runinfo::ExtremeBoards> &extremeBoards() const { return m_extremeBoards; }

    // The fault and warning categories the lamps blink for: those of the last status
    // frame, except that Start/Stop clears the first of each (clearFirstCategories).
    const std::array<bool, 8> &faults() const { return m_faults; }
    const std::array<bool, 8> &warnings() const { return m_warnings; }
    void clearFirstCategories();
    // No category flagged, as at start.
    void clearCategories();

    // Start/Stop: the live values are gone until the next frames. The firmware
    // version and the extremes' places are answers to buttons and stay.
    void clearLiveValues();

Q_SIGNALS:
    void chargeAcceptanceChanged();
    void dischargeAcceptanceChanged();
    void packMeasurementsChanged();
    void chargeStateChanged();
    void statusChanged();
    void firmwareVersionChanged();
    void extremePositionsChanged();
    void extremeBoardsChanged();
    void liveValuesCleared();

private:
    std::optional<runinfo::Acceptance> m_chargeAcceptance;
    std::optional<runinfo::Acceptance> m_dischargeAcceptance;
    std::optional<runinfo::PackMeasurements> m_pack;
    std::optional<runinfo::ChargeState> m_chargeState;
    std::optional<runinfo::Status> m_status;
    std::optional<quint32> m_firmwareVersion;
    std::optional<runinfo::ExtremePositions> m_extremePositions;
    std::optional<runinfo::ExtremeBoards> m_extremeBoards;
    std::array<bool, 8> m_faults{};
    std::array<bool, 8> m_warnings{};
};

} // namespace bms
