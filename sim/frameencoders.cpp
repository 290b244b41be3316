#include "frameencoders.h"

#include <algorithm>
#include <bit>
#include <climits>

namespace bmssim {

namespace {

QByteArray upperHex(quint32 value, int digits)
{
    return QByteArray::number(value, 16).toUpper().rightJustified(digits, '0');
}

constexpr char unusedByte[] = "FF";

// Sensor temperatures take digits 1-2 and 5-6 of a word; 3-4 and 7-8 are unused.
QByteArray sensorPairWord(int first, int second)
{
    return signedByteHex(first) + unusedByte + signedByteHex(second) + unusedByte;
}

QByteArray cellPairWord(int first, int second)
{
    return hexWord16(first) + hexWord16(second);
}

int clamp16(int value)
{
    return std::clamp(value, 0, 0xFFFF);
}

} // namespace

QByteArray hexByte(int value)
{
    return upperHex(quint32(value) & 0xFFu, 2);
}
QByteArray hexWord16(int value)
{
    return upperHex(quint32(value) & 0xFFFFu, 4);
}
QByteArray hexWord32(quint32 value)
{
    return upperHex(value, 8);
}
QByteArray signedByteHex(int celsius)
{
    return hexByte(std::clamp(celsius, -128, 127));
}
QByteArray floatHex(float value)
{
    return hexWord32(std::bit_cast<quint32>(value));
}
QByteArray unusedWord()
{
    return QByteArrayLiteral("FFFFFFFF");
}

// 09A10001: w1 1-8 current limit (float, A), w2 1-8 voltage (float, V).
CanFrame chargeAcceptanceFrame(const PackValues &pack)
{
    return {"09A10001", floatHex(pack.chargeCurrentLimit), floatHex(pack.chargeVoltage)};
}

// 09A10002: the same layout for discharging.
CanFrame dischargeAcceptanceFrame(const PackValues &pack)
{
    return {"09A10002", floatHex(pack.dischargeCurrentLimit), floatHex(pack.dischargeVoltage)};
}

// 09A10003: w1 1-8 pack current (float, A), w2 1-8 pack voltage (float, V).
CanFrame packMeasurementFrame(const PackValues &pack)
{
    return {"09A10003", floatHex(pack.packCurrent), floatHex(pack.packVoltage)};
}

// 09A10004: w1 1-4 relay (bit 15) and SOC in 0.1 % (bits 0-9), w1 5-8 highest cell mV,
// w2 1-4 lowest cell mV, w2 5-6 highest cell temperature, w2 7-8 lowest (signed bytes).
CanFrame chargeStateFrame(const PackValues &pack)
{
    const int relayAndSoc = (pack.relayClosed ? 0x8000 : 0) | (pack.stateOfChargeTenths & 0x3FF);
    return {"09A10004", hexWord16(relayAndSoc) + hexWord16(clamp16(pack.maxCellMillivolts)),
            hexWord16(clamp16(pack.minCellMillivolts)) + signedByteHex(pack.maxCellCelsius)
                + signedByteHex(pack.minCellCelsius)};
}

// 09A10005: w1 1-2 fault bits, 3-4 warning bits, 5-6 BMC temperature, 7-8 hottest BIC
// board; w2 1-2 coldest BIC board, 3-6 time estimate (bits 0-13 minutes, bit 14 valid,
// bit 15 charging), 7-8 12 V supply byte x with supply = (x + 65) / 10 V.
CanFrame statusFrame(const PackValues &pack)
{
    const int timeWord = (pack.estimateCharging ? 0x8000 : 0) | (pack.estimateValid ? 0x4000 : 0)
                         | (pack.estimateMinutes & 0x3FFF);
    const int supplyByte = std::clamp(pack.supplyDecivolts - 65, 0, 0xFF);
    return {"09A10005",
            hexByte(pack.faultBits) + hexByte(pack.warningBits) + signedByteHex(pack.bmcCelsius)
                + signedByteHex(pack.hottestBicCelsius),
            signedByteHex(pack.coldestBicCelsius) + hexWord16(timeWord) + hexByte(supplyByte)};
}

QList<CanFrame> runInformationFrames(const PackValues &pack)
{
    return {chargeAcceptanceFrame(pack), dischargeAcceptanceFrame(pack), packMeasurementFrame(pack),
            chargeStateFrame(pack), statusFrame(pack)};
}

ExtremePositions findExtremePositions(const std::vector<BicValues> &bics)
{
    ExtremePositions where;
    int highestMv = INT_MIN, lowestMv = INT_MAX, hottest = INT_MIN, coldest = INT_MAX;
    int hottestBoard = INT_MIN, coldestBoard = INT_MAX;
    for (int b = 0; b < int(bics.size()); ++b) {
        const BicValues &bic = bics[b];
        const int bicNumber = b + 1;
        for (int c = 0; c < std::min(bic.cellCount, maxCellsPerBic); ++c) {
            const int mv = bic.cellMillivolts[c];
            if (mv > highestMv) {
                highestMv = mv;
                where.highestCellBic = bicNumber;
                where.highestCell = c + 1;
            }
            if (mv < lowestMv) {
                lowestMv = mv;
                where.lowestCellBic = bicNumber;
                where.lowestCell = c + 1;
            }
        }
        for (int s = 0; s < std::min(bic.sensorCount, maxSensorsPerBic); ++s) {
            const int t = bic.sensorCelsius[s];
            if (t > hottest) {
                hottest = t;
                where.hottestSensorBic = bicNumber;
                where.hottestSensor = s + 1;
            }
            if (t < coldest) {
                coldest = t;
                where.coldestSensorBic = bicNumber;
                where.coldestSensor = s + 1;
            }
        }
        if (bic.boardCelsius > hottestBoard) {
            hottestBoard = bic.boardCelsius;
            where.hottestBoardBic = bicNumber;
        }
        if (bic.boardCelsius < coldestBoard) {
            coldestBoard = bic.boardCelsius;
            where.coldestBoardBic = bicNumber;
        }
    }
    return where;
}

CanFrame commandDoneWords(int selector)
{
    return {{}, hexByte(selector) + "AAFFFF", unusedWord()};
}

CanFrame socketTemperatureWords(int sensorCount, const std::array<int, 2> &celsius)
{
    const auto sensorByte = [&](int sensor) -> QByteArray {
        return sensor < sensorCount ? signedByteHex(celsius[sensor]) : QByteArray(unusedByte);
    };
    return {{}, hexByte(sensorCount) + sensorByte(0) + sensorByte(1) + unusedByte, unusedWord()};
}

CanFrame dcPortCurrentWords(int currentSource, float current)
{
    return {{}, hexByte(currentSource) + "FFFFFF", floatHex(current)};
}

// w1 1-8 the version as an unsigned 32-bit number.
CanFrame firmwareVersionWords(quint32 version)
{
    return {{}, hexWord32(version), unusedWord()};
}

// w1: BIC and cell of the highest, then of the lowest cell voltage;
// w2: BIC and sensor of the highest, then of the lowest temperature; one byte each.
CanFrame extremePositionWords(const ExtremePositions &where)
{
    return {{},
            hexByte(where.highestCellBic) + hexByte(where.highestCell) + hexByte(where.lowestCellBic)
                + hexByte(where.lowestCell),
            hexByte(where.hottestSensorBic) + hexByte(where.hottestSensor) + hexByte(where.coldestSensorBic)
                + hexByte(where.coldestSensor)};
}

// w1 1-2 hottest BIC board, 3-4 coldest, the rest unused.
CanFrame extremeBoardWords(const ExtremePositions &where)
{
    return {{}, hexByte(where.hottestBoardBic) + hexByte(where.coldestBoardBic) + "FFFF", unusedWord()};
}

// k = 1: w1 cell count, sensor count, balance bits (16); w2 1-2 board temperature.
// k = 2..5: four cells in mV, two per word, cells 4(k-1)-3 .. 4(k-1).
// k = 6, 7: sensors 1-4 and 5-8, signed bytes in digits 1-2 and 5-6 of each word.
QList<CanFrame> cellFrames(int bicIndex, const BicValues &bic)
{
    const QByteArray hh = hexByte(bicIndex);
    const auto id = [&hh](char kind) { return QByteArray("09A11") + kind + hh; };
    const auto &mv = bic.cellMillivolts;
    const auto &t = bic.sensorCelsius;

    QList<CanFrame> frames;
    frames.append({id('1'), hexByte(bic.cellCount) + hexByte(bic.sensorCount) + hexWord16(bic.balanceBits),
                   signedByteHex(bic.boardCelsius) + "FFFFFF"});
    for (int group = 0; group < 4; ++group) {
        const int first = group * 4;
        frames.append({id(char('2' + group)), cellPairWord(mv[first], mv[first + 1]),
                       cellPairWord(mv[first + 2], mv[first + 3])});
    }
    for (int group = 0; group < 2; ++group) {
        const int first = group * 4;
        frames.append({id(char('6' + group)), sensorPairWord(t[first], t[first + 1]),
                       sensorPairWord(t[first + 2], t[first + 3])});
    }
    return frames;
}

} // namespace bmssim
