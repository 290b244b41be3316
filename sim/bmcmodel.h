#pragma once

// The simulated BMC with its BICs: answers CAN requests by request ID (run information,
// cells, parameters, records, calibration) and the type-5 poll with the run-information
// frames.

#include "canframe.h"
#include "lively.h"
#include "parameterstore.h"
#include "profile.h"

#include <QList>

#include <optional>

namespace bmssim {

enum class Profile { Deterministic, Lively };

struct BmcSetup {
    int bicCount = 4;
    Profile profile = Profile::Deterministic;
    quint8 faultBits = 0;
    quint8 warningBits = 0;
    quint32 livelySeed = 1;
    bool settingModeAlways = false; // as if the BMC's setting button were held down
    // The first six digits of the factory calibration request IDs this BMC accepts
    // (the installation's factory marker); none: factory calibration is not answered.
    std::optional<quint32> factoryMarker = std::nullopt;
    // The fault and warning bits are reported from the poll after this many polls on,
    // so that a condition can arise while the far side is being watched.
    int faultAfterPolls = 0;
    // Cells moved off the deterministic values: BIC (1-based), cell (1-based), mV added.
    struct CellOffset {
        int bic = 0;
        int cell = 0;
        int millivolts = 0;
    };
    QList<CellOffset> cellOffsets = {};
};

class BmcModel
{
public:
    explicit BmcModel(const BmcSetup &setup);

    // The frames that answer one type-6 request; empty when the BMC stays silent
    // (unknown request ID or selector, BIC outside 1..N, data words that are not eight
    // hex digits each).
    QList<CanFrame> answerRequest(QByteArrayView requestId, QByteArrayView word1, QByteArrayView word2);

    // The frames that answer a type-5 poll: the five run-information frames.
    QList<CanFrame> answerPoll();

    // Setting mode, entered by the setting-mode command, lasts until the connection
    // that entered it ends; a new connection finds the BMC out of it.
    void beginConnection() { m_settingMode = false; }
    bool inSettingMode() const { return m_settingModeAlways || m_settingMode; }

    // A measured cell voltage a BIC takes for a calibration.
    static constexpr Range calibratedCellMillivolts{1, 5000};
    // The BMC numbers a factory calibration may write: nine decimal digits.
    static constexpr Range bmcNumbers{100000000, 999999999};

    // The BMC number a factory calibration wrote; every line sent carries it from then on.
    std::optional<quint32> calibratedBmcNumber() const { return m_calibratedBmcNumber; }

    // What the BMC measures: the pack's values as its measurement ranges read them, so
    // that a range calibration shows in what it reports.
    PackValues measuredPack() const;

    int bicCount() const { return int(m_bics.size()); }
    const PackValues &pack() const { return m_pack; }
    const std::vector<BicValues> &bics() const { return m_bics; }
    const ParameterStore &parameters() const { return m_parameters; }

private:
    struct Request {
        quint32 id;
        quint32 word1;
        quint32 word2;
        quint32 storedAs; // the read ID of the store rows the request reads or writes
    };
    using Answer = QList<CanFrame> (BmcModel::*)(const Request &);

    // Requests answered by a single ID. storedAs 0: the request ID itself.
    struct FixedRequest {
        quint32 requestId;
        Answer answer;
        quint32 storedAs = 0;
    };
    // Requests whose ID carries a BIC in its low byte; storedAs without the low byte.
    struct RequestFamily {
        quint32 idWithoutLowByte;
        Answer answer;
        quint32 storedAs = 0;
    };
    static const FixedRequest fixedRequests[];
    static const RequestFamily requestFamilies[];

    // Factory calibration items, by the code after the factory marker.
    using FactoryWrite = bool (BmcModel::*)(const Request &);
    struct FactoryItem {
        int code;
        FactoryWrite write;
    };
    static const FactoryItem factoryItems[];

    QList<CanFrame> answerBicCountAndRunInformation(const Request &request);
    QList<CanFrame> answerFirmwareVersion(const Request &request);
    QList<CanFrame> answerExtremePositions(const Request &request);
    QList<CanFrame> answerExtremeBoards(const Request &request);
    QList<CanFrame> answerRemainingEnergy(const Request &request);
    QList<CanFrame> answerSettingModeCommand(const Request &request);
    QList<CanFrame> answerStoredRead(const Request &request);
    QList<CanFrame> answerStoredSave(const Request &request);
    QList<CanFrame> answerRecordClear(const Request &request);
    QList<CanFrame> answerRangeCalibration(const Request &request);
    QList<CanFrame> answerZeroCalibration(const Request &request);
    QList<CanFrame> answerBicCalibration(const Request &request);
    QList<CanFrame> answerSocketTemperatures(const Request &request);
    QList<CanFrame> answerDcPortCurrent(const Request &request);
    QList<CanFrame> answerChargingFaultReset(const Request &request);
    QList<CanFrame> answerCellRead(const Request &request);
    QList<CanFrame> answerFactoryCalibration(const Request &request);
    bool writeBmcNumber(const Request &request);
    bool writeWorkingTime(const Request &request);
    bool writeChargedEnergy(const Request &request);
    bool writeDischargedEnergy(const Request &request);
    bool writeEnergy(quint32 recordId, const Request &request);
    double rangeGain(quint32 rangeId) const;

    QList<CanFrame> answerSave(const Request &request, const ParameterRow &row, BicValues *bic,
                               std::optional<double> value);
    bool mayChange(const ParameterRow &row) const;
    BicValues *addressedBic(const Request &request);
    int answeringBicCount() const;
    double storedValue(const ParameterRow &row, const BicValues *bic) const;
    void store(const ParameterRow &row, BicValues *bic, double value);
    static CanFrame withReplyId(const Request &request, CanFrame words);
    void advanceOnePoll();

    PackValues m_pack;
    std::vector<BicValues> m_bics;
    ParameterStore m_parameters;
    std::optional<LivelyDrift> m_drift;
    bool m_settingModeAlways = false;
    bool m_settingMode = false;
    quint8 m_faultBits = 0;
    quint8 m_warningBits = 0;
    int m_faultAfterPolls = 0;
    int m_polls = 0;
    std::optional<quint32> m_factoryMarker;
    std::optional<quint32> m_calibratedBmcNumber;
};

} // namespace bmssim
