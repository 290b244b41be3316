#pragma once

// Encoders for the data words the BMC sends. Digit positions in the comments are
// 1-based hex-digit positions in the eight-digit word, most significant first.

#include "canframe.h"
#include "profile.h"

#include <QList>

namespace bmssim {

QByteArray hexByte(int value);         // low byte, two digits: 10 -> "0A"
QByteArray hexWord16(int value);       // low 16 bits, four digits: 3333 -> "0D05"
QByteArray hexWord32(quint32 value);   // eight digits
QByteArray signedByteHex(int celsius); // two's complement byte: -5 -> "FB"
QByteArray floatHex(float value);      // IEEE-754 single bit pattern: 100.0 -> "42C80000"
QByteArray unusedWord();               // "FFFFFFFF"

// Run information, frames 09A10001 .. 09A10005.
CanFrame chargeAcceptanceFrame(const PackValues &pack);
CanFrame dischargeAcceptanceFrame(const PackValues &pack);
CanFrame packMeasurementFrame(const PackValues &pack);
CanFrame chargeStateFrame(const PackValues &pack);
CanFrame statusFrame(const PackValues &pack);
QList<CanFrame> runInformationFrames(const PackValues &pack);

// Where the extreme cells and sensors sit; BIC, cell and sensor numbers are 1-based.
struct ExtremePositions {
    int highestCellBic = 0, highestCell = 0;
    int lowestCellBic = 0, lowestCell = 0;
    int hottestSensorBic = 0, hottestSensor = 0;
    int coldestSensorBic = 0, coldestSensor = 0;
    int hottestBoardBic = 0, coldestBoardBic = 0;
};
ExtremePositions findExtremePositions(const std::vector<BicValues> &bics);

// Words of the answers to fixed requests (the reply ID comes from the request).
// w1 1-2 the command's selector byte, 3-4 "AA": the command is carried out.
CanFrame commandDoneWords(int selector);
// w1 1-2 the sensors that report (0..2), 3-4 and 5-6 their temperatures as signed
// bytes, FF where no sensor reports.
CanFrame socketTemperatureWords(int sensorCount, const std::array<int, 2> &celsius);
// w1 1-2 the current source setting (01: the port's own sensor), w2 the port's current
// (single, A) whatever the source.
CanFrame dcPortCurrentWords(int currentSource, float current);
CanFrame firmwareVersionWords(quint32 version);
CanFrame extremePositionWords(const ExtremePositions &where);
CanFrame extremeBoardWords(const ExtremePositions &where);

// The seven frames "09A11" + k + hexByte(index), k = 1..7, of one BIC.
QList<CanFrame> cellFrames(int bicIndex, const BicValues &bic);

} // namespace bmssim
