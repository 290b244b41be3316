#include "bmcmodel.h"

#include "frameencoders.h"
#include "gatewaylines.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace bmssim {

namespace {

// Store rows that other answers look at.
constexpr quint32 bicCountId = 0x09A00100;
constexpr quint32 packFamilyId = 0x09A00130;
constexpr int ratedCapacitySelector = 0x00;
constexpr int ratedVoltageSelector = 0x01;
constexpr quint32 chargingBasicsId = 0x09A0FA10;
constexpr int currentSourceSelector = 0x00;
constexpr int socketSensorsSelector = 0x04;
constexpr quint32 totalCurrentRangeId = 0x09A0011C;
constexpr quint32 totalVoltageRangeId = 0x09A00118;
constexpr quint32 dcPortCurrentRangeId = 0x09A0FA18;
constexpr quint32 totalRunTimeId = 0x09A00024;
constexpr quint32 totalChargedEnergyId = 0x09A0002E;
constexpr quint32 totalDischargedEnergyId = 0x09A00038;

// The factory calibration answers carry this prefix and the item's code + 1 in the
// last digit, whatever the marker of the request.
constexpr quint32 factoryAnswerPrefix = 0x09A13000;

// Command bytes in w1 1-2.
constexpr int enterSettingMode = 0x00;
constexpr int retryStart = 0x01;
constexpr int setFullRange = 0x00;
constexpr int stepRange = 0x01;
constexpr int automaticZero = 0x00;
constexpr int manualZero = 0x01;
constexpr int setReference = 0x00;
constexpr int calibrateOneCell = 0x01;
constexpr int resetChargingFault = 0x00;

bool isBicConfigurationRequest(quint32 id)
{
    return (id & 0xFFFFF000u) == 0x09A02000u;
}

} // namespace

// clang-format off
const BmcModel::FixedRequest BmcModel::fixedRequests[] = {
    // request ID  answer                                        store rows
    // Run monitoring and the setting-mode command
    {0x09A00100, &BmcModel::answerBicCountAndRunInformation},  // installed BIC count
    {0x09A00012, &BmcModel::answerFirmwareVersion},            // BMC firmware version
    {0x09A00042, &BmcModel::answerExtremePositions},           // where the extreme cells sit
    {0x09A00044, &BmcModel::answerExtremeBoards},              // hottest and coldest BIC board
    {0x09A00020, &BmcModel::answerRemainingEnergy},            // energy left, kWh
    {0x09A0001E, &BmcModel::answerSettingModeCommand},         // 00 setting mode, 01 retry start
    // Cell voltages
    {0x09A00174, &BmcModel::answerStoredRead},
    {0x09A00176, &BmcModel::answerStoredSave,                   0x09A00174},
    {0x09A00178, &BmcModel::answerStoredRead},
    {0x09A0017A, &BmcModel::answerStoredSave,                   0x09A00178},
    {0x09A00180, &BmcModel::answerStoredRead},
    {0x09A00182, &BmcModel::answerStoredSave,                   0x09A00180},
    // Temperatures
    {0x09A00190, &BmcModel::answerStoredRead},
    {0x09A00192, &BmcModel::answerStoredSave,                   0x09A00190},
    // BIC connection, thermistor, BIC address (the addressed BIC rows are families below)
    {0x09A00102, &BmcModel::answerStoredSave,                   0x09A00100},
    {0x09A00104, &BmcModel::answerStoredRead},
    {0x09A00106, &BmcModel::answerStoredSave,                   0x09A00104},
    {0x09A02000, &BmcModel::answerStoredRead},
    {0x09A02200, &BmcModel::answerStoredSave,                   0x09A02000},
    // Pack ratings and limits, battery type, control options
    {0x09A00130, &BmcModel::answerStoredRead},
    {0x09A00132, &BmcModel::answerStoredSave,                   0x09A00130},
    {0x09A0012C, &BmcModel::answerStoredRead},
    {0x09A0012E, &BmcModel::answerStoredSave,                   0x09A0012C},
    {0x09A00160, &BmcModel::answerStoredRead},
    {0x09A00162, &BmcModel::answerStoredSave,                   0x09A00160},
    // GB/T DC charging
    {0x09A0FA10, &BmcModel::answerStoredRead},
    {0x09A0FA12, &BmcModel::answerStoredSave,                   0x09A0FA10},
    {0x09A0FA20, &BmcModel::answerStoredRead},
    {0x09A0FA22, &BmcModel::answerStoredRead},
    {0x09A0FA24, &BmcModel::answerStoredSave,                   0x09A0FA22},
    {0x09A0FA26, &BmcModel::answerStoredRead},
    {0x09A0FA32, &BmcModel::answerDcPortCurrent},
    {0x09A0FA30, &BmcModel::answerSocketTemperatures},
    {0x09A0FA0E, &BmcModel::answerChargingFaultReset},
    // Records
    {0x09A00022, &BmcModel::answerStoredRead},
    {0x09A00024, &BmcModel::answerStoredRead},
    {0x09A00026, &BmcModel::answerStoredRead},
    {0x09A00028, &BmcModel::answerRecordClear,                  0x09A00026},
    {0x09A0002A, &BmcModel::answerStoredRead},
    {0x09A0002C, &BmcModel::answerRecordClear,                  0x09A0002A},
    {0x09A0002E, &BmcModel::answerStoredRead},
    {0x09A00030, &BmcModel::answerStoredRead},
    {0x09A00032, &BmcModel::answerRecordClear,                  0x09A00030},
    {0x09A00034, &BmcModel::answerStoredRead},
    {0x09A00036, &BmcModel::answerRecordClear,                  0x09A00034},
    {0x09A00038, &BmcModel::answerStoredRead},
    {0x09A0003A, &BmcModel::answerStoredRead},
    {0x09A0003C, &BmcModel::answerRecordClear,                  0x09A0003A},
    {0x09A0003E, &BmcModel::answerStoredRead},
    {0x09A00040, &BmcModel::answerRecordClear,                  0x09A0003E},
    // Measurement calibration
    {0x09A0011C, &BmcModel::answerStoredRead},
    {0x09A0011E, &BmcModel::answerRangeCalibration,             0x09A0011C},
    {0x09A00120, &BmcModel::answerStoredRead},
    {0x09A00122, &BmcModel::answerZeroCalibration,              0x09A00120},
    {0x09A00118, &BmcModel::answerStoredRead},
    {0x09A0011A, &BmcModel::answerRangeCalibration,             0x09A00118},
    {0x09A0FA18, &BmcModel::answerStoredRead},
    {0x09A0FA1A, &BmcModel::answerRangeCalibration,             0x09A0FA18},
    {0x09A0FA1C, &BmcModel::answerStoredRead},
    {0x09A0FA1E, &BmcModel::answerZeroCalibration,              0x09A0FA1C},
};

const BmcModel::RequestFamily BmcModel::requestFamilies[] = {
    // ID without its low byte  answer                           store rows
    {0x09A01000, &BmcModel::answerCellRead},                   // "09A010" + BIC: its cells
    {0x09A02400, &BmcModel::answerStoredRead},                 // cells of a BIC
    {0x09A02600, &BmcModel::answerStoredSave,                   0x09A02400},
    {0x09A02800, &BmcModel::answerStoredRead},                 // sensors of a BIC
    {0x09A02A00, &BmcModel::answerStoredSave,                   0x09A02800},
    {0x09A02C00, &BmcModel::answerStoredRead},                 // reference voltage of a BIC
    {0x09A02E00, &BmcModel::answerBicCalibration,               0x09A02C00},
};

const BmcModel::FactoryItem BmcModel::factoryItems[] = {
    // code after the marker, what it writes
    {0x00, &BmcModel::writeBmcNumber},          // w1 the BMC number
    {0x02, &BmcModel::writeWorkingTime},        // w1 the total run time, s
    {0x04, &BmcModel::writeChargedEnergy},      // w1 whole kWh, w2 thousandths (single)
    {0x06, &BmcModel::writeDischargedEnergy},   // w1 whole kWh, w2 thousandths (single)
};
// clang-format on

BmcModel::BmcModel(const BmcSetup &setup)
    : m_bics(deterministicBics(setup.bicCount)), m_settingModeAlways(setup.settingModeAlways),
      m_factoryMarker(setup.factoryMarker)
{
    m_faultBits = setup.faultBits;
    m_warningBits = setup.warningBits;
    m_faultAfterPolls = setup.faultAfterPolls;
    if (m_faultAfterPolls == 0) {
        m_pack.faultBits = setup.faultBits;
        m_pack.warningBits = setup.warningBits;
    }
    for (const BmcSetup::CellOffset &offset : setup.cellOffsets) {
        if (offset.bic >= 1 && offset.bic <= int(m_bics.size()) && offset.cell >= 1 && offset.cell <= maxCellsPerBic) {
            int &cell = m_bics[offset.bic - 1].cellMillivolts[offset.cell - 1];
            cell = std::clamp(cell + offset.millivolts, 0, 0xFFFF);
        }
    }
    m_parameters.set(*ParameterStore::row(bicCountId), setup.bicCount);
    for (const ParameterRow &row : ParameterStore::rows())
        if (row.bicField)
            for (BicValues &bic : m_bics)
                bic.*row.bicField = int(row.defaultValue);
    if (setup.profile == Profile::Lively)
        m_drift.emplace(m_pack, m_bics, setup.livelySeed);
}

QList<CanFrame> BmcModel::answerRequest(QByteArrayView requestId, QByteArrayView word1, QByteArrayView word2)
{
    const auto id = parseHexWord(requestId);
    const auto w1 = parseHexWord(word1);
    const auto w2 = parseHexWord(word2);
    if (!id || !w1 || !w2)
        return {};
    for (const FixedRequest &entry : fixedRequests)
        if (entry.requestId == *id)
            return (this->*entry.answer)({*id, *w1, *w2, entry.storedAs ? entry.storedAs : entry.requestId});
    for (const RequestFamily &entry : requestFamilies)
        if (entry.idWithoutLowByte == (*id & ~0xFFu))
            return (this->*entry.answer)({*id, *w1, *w2, entry.storedAs ? entry.storedAs : entry.idWithoutLowByte});
    if (m_factoryMarker && *m_factoryMarker == (*id >> 8))
        return answerFactoryCalibration({*id, *w1, *w2, 0});
    return {};
}

QList<CanFrame> BmcModel::answerPoll()
{
    if (m_faultAfterPolls > 0 && ++m_polls > m_faultAfterPolls) {
        m_pack.faultBits = m_faultBits;
        m_pack.warningBits = m_warningBits;
        m_faultAfterPolls = 0;
    }
    advanceOnePoll();
    return runInformationFrames(measuredPack());
}

PackValues BmcModel::measuredPack() const
{
    PackValues measured = m_pack;
    measured.packCurrent = float(measured.packCurrent * rangeGain(totalCurrentRangeId));
    measured.packVoltage = float(measured.packVoltage * rangeGain(totalVoltageRangeId));
    measured.dcPortCurrent = float(measured.dcPortCurrent * rangeGain(dcPortCurrentRangeId));
    return measured;
}

// A range per count that differs from the one the sensor needs scales every reading.
double BmcModel::rangeGain(quint32 rangeId) const
{
    const ParameterRow *row = ParameterStore::row(rangeId);
    return row ? m_parameters.value(*row) / row->defaultValue : 1.0;
}

// The tool asks for the BIC count on every poll tick until it knows it, so the run
// information goes with the answer.
QList<CanFrame> BmcModel::answerBicCountAndRunInformation(const Request &request)
{
    return answerStoredRead(request) + answerPoll();
}

QList<CanFrame> BmcModel::answerFirmwareVersion(const Request &request)
{
    return {withReplyId(request, firmwareVersionWords(m_pack.firmwareVersion))};
}

QList<CanFrame> BmcModel::answerExtremePositions(const Request &request)
{
    return {withReplyId(request, extremePositionWords(findExtremePositions(m_bics)))};
}

QList<CanFrame> BmcModel::answerExtremeBoards(const Request &request)
{
    return {withReplyId(request, extremeBoardWords(findExtremePositions(m_bics)))};
}

// What is left of the rated energy at the present state of charge.
QList<CanFrame> BmcModel::answerRemainingEnergy(const Request &request)
{
    const double ratedKwh = m_parameters.value(packFamilyId, ratedCapacitySelector)
                            * m_parameters.value(packFamilyId, ratedVoltageSelector) / 1000.0;
    const double kwh = ratedKwh * m_pack.stateOfChargeTenths / 1000.0;
    return {withReplyId(request, {{}, floatHex(float(kwh)), unusedWord()})};
}

// Retrying the start has nothing to restart in the simulator; it is only acknowledged.
QList<CanFrame> BmcModel::answerSettingModeCommand(const Request &request)
{
    const int command = dataByte(request.word1, 1);
    if (command == enterSettingMode)
        m_settingMode = true;
    else if (command != retryStart)
        return {};
    return {withReplyId(request, commandDoneWords(command))};
}

QList<CanFrame> BmcModel::answerStoredRead(const Request &request)
{
    const ParameterRow *row = ParameterStore::rowFor(request.storedAs, request.word1);
    if (!row)
        return {};
    const BicValues *bic = row->bicField ? addressedBic(request) : nullptr;
    if (row->bicField && !bic)
        return {};
    return {withReplyId(request, valueWords(*row, storedValue(*row, bic)))};
}

QList<CanFrame> BmcModel::answerStoredSave(const Request &request)
{
    const ParameterRow *row = ParameterStore::rowFor(request.storedAs, request.word1);
    if (!row)
        return {};
    BicValues *bic = row->bicField ? addressedBic(request) : nullptr;
    if (row->bicField && !bic)
        return {};
    return answerSave(request, *row, bic, savedValue(*row, request.word1, request.word2));
}

// Clearing a record needs no setting mode: the tool guards it with its confirmation code.
QList<CanFrame> BmcModel::answerRecordClear(const Request &request)
{
    const ParameterRow *row = ParameterStore::row(request.storedAs);
    if (!row)
        return {};
    m_parameters.set(*row, 0);
    return {withReplyId(request, saveAnswerWords(*row, true))};
}

// w1 1-2 00: w2 is the new range; 01: w2 is a multiplier for the present range.
QList<CanFrame> BmcModel::answerRangeCalibration(const Request &request)
{
    const ParameterRow *row = ParameterStore::row(request.storedAs);
    if (!row)
        return {};
    const float word2 = std::bit_cast<float>(request.word2);
    switch (dataByte(request.word1, 1)) {
    case setFullRange:
        return answerSave(request, *row, nullptr, word2);
    case stepRange:
        return answerSave(request, *row, nullptr, float(m_parameters.value(*row)) * word2);
    default:
        return {};
    }
}

// w1 1-2 00: take the zero from the sensor now; 01: w1 3-6 is the zero.
QList<CanFrame> BmcModel::answerZeroCalibration(const Request &request)
{
    const ParameterRow *row = ParameterStore::row(request.storedAs);
    if (!row)
        return {};
    switch (dataByte(request.word1, 1)) {
    case automaticZero:
        return answerSave(request, *row, nullptr, m_pack.restingSensorCounts);
    case manualZero:
        return answerSave(request, *row, nullptr, word16At(request.word1, 2));
    default:
        return {};
    }
}

// w1 1-2 00: w1 3-6 is the new reference voltage; 01: w1 3-6 is the measured voltage of
// the cell w1 7-8 (counted from 0), which the BIC then reports for that cell.
QList<CanFrame> BmcModel::answerBicCalibration(const Request &request)
{
    BicValues *bic = addressedBic(request);
    if (!bic)
        return {};
    const ParameterRow *row = ParameterStore::row(request.storedAs);
    if (!row)
        return {};
    const int millivolts = word16At(request.word1, 2);
    switch (dataByte(request.word1, 1)) {
    case setReference:
        return answerSave(request, *row, bic, millivolts);
    case calibrateOneCell: {
        const int cell = dataByte(request.word1, 4);
        const bool accepted = mayChange(*row) && cell < std::min(bic->cellCount, maxCellsPerBic)
                              && accepts(calibratedCellMillivolts, millivolts);
        if (accepted)
            bic->cellMillivolts[cell] = millivolts;
        return {withReplyId(request, saveAnswerWords(*row, accepted))};
    }
    default:
        return {};
    }
}

QList<CanFrame> BmcModel::answerSocketTemperatures(const Request &request)
{
    const int sensors = int(m_parameters.value(chargingBasicsId, socketSensorsSelector));
    return {withReplyId(request, socketTemperatureWords(sensors, m_pack.socketCelsius))};
}

QList<CanFrame> BmcModel::answerDcPortCurrent(const Request &request)
{
    const int source = int(m_parameters.value(chargingBasicsId, currentSourceSelector));
    return {withReplyId(request, dcPortCurrentWords(source, measuredPack().dcPortCurrent))};
}

QList<CanFrame> BmcModel::answerChargingFaultReset(const Request &request)
{
    if (dataByte(request.word1, 1) != resetChargingFault)
        return {};
    return {withReplyId(request, commandDoneWords(resetChargingFault))};
}

QList<CanFrame> BmcModel::answerCellRead(const Request &request)
{
    const int bicIndex = int(request.id & 0xFFu);
    if (bicIndex < 1 || bicIndex > answeringBicCount())
        return {};
    advanceOnePoll();
    return cellFrames(bicIndex, m_bics[bicIndex - 1]);
}

// Factory calibration needs no setting mode: the marker is its guard. A value the BMC
// cannot take is refused with 55.
QList<CanFrame> BmcModel::answerFactoryCalibration(const Request &request)
{
    const int code = int(request.id & 0xFFu);
    for (const FactoryItem &item : factoryItems) {
        if (item.code != code)
            continue;
        const bool accepted = (this->*item.write)(request);
        const QByteArray mark = hexByte(accepted ? acknowledgedByte : refusedByte);
        return {{hexWord32(factoryAnswerPrefix | quint32(code + 1)), mark + "FFFFFF", unusedWord()}};
    }
    return {};
}

bool BmcModel::writeBmcNumber(const Request &request)
{
    if (!accepts(bmcNumbers, request.word1))
        return false;
    m_calibratedBmcNumber = request.word1;
    return true;
}

bool BmcModel::writeWorkingTime(const Request &request)
{
    m_parameters.set(*ParameterStore::row(totalRunTimeId), request.word1);
    return true;
}

bool BmcModel::writeChargedEnergy(const Request &request)
{
    return writeEnergy(totalChargedEnergyId, request);
}

bool BmcModel::writeDischargedEnergy(const Request &request)
{
    return writeEnergy(totalDischargedEnergyId, request);
}

// The same layout as the record's read answer: whole kWh, then thousandths of a kWh.
bool BmcModel::writeEnergy(quint32 recordId, const Request &request)
{
    const float thousandths = std::bit_cast<float>(request.word2);
    if (!std::isfinite(thousandths) || thousandths < 0)
        return false;
    m_parameters.set(*ParameterStore::row(recordId), request.word1 + thousandths / 1000.0);
    return true;
}

QList<CanFrame> BmcModel::answerSave(const Request &request, const ParameterRow &row, BicValues *bic,
                                     std::optional<double> value)
{
    if (!value)
        return {};
    const bool accepted = mayChange(row) && accepts(row.range, *value);
    if (accepted)
        store(row, bic, *value);
    return {withReplyId(request, saveAnswerWords(row, accepted))};
}

bool BmcModel::mayChange(const ParameterRow &row) const
{
    return !row.needsSettingMode || inSettingMode();
}

// The low byte of the request ID names the BIC; 00 (no address) reaches BIC 1.
BicValues *BmcModel::addressedBic(const Request &request)
{
    const int index = std::max(1, int(request.id & 0xFFu));
    return index <= answeringBicCount() ? &m_bics[index - 1] : nullptr;
}

// Only the installed BICs that are there answer.
int BmcModel::answeringBicCount() const
{
    return std::min(int(m_parameters.value(bicCountId)), bicCount());
}

double BmcModel::storedValue(const ParameterRow &row, const BicValues *bic) const
{
    return bic ? bic->*row.bicField : m_parameters.value(row);
}

void BmcModel::store(const ParameterRow &row, BicValues *bic, double value)
{
    if (bic)
        bic->*row.bicField = int(value);
    else
        m_parameters.set(row, value);
}

CanFrame BmcModel::withReplyId(const Request &request, CanFrame words)
{
    words.id = isBicConfigurationRequest(request.id) ? bicConfigurationReplyIdFor(request.id) : replyIdFor(request.id);
    return words;
}

void BmcModel::advanceOnePoll()
{
    if (m_drift)
        m_drift->step(m_pack, m_bics);
}

} // namespace bmssim
