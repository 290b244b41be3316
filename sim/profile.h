#pragma once

// The values the simulated BMC reports, and how they move.
//
// Deterministic profile (the default, used by tests). With BMC number 100000000
// ("05F5E100") the run-information frames read, and the tool shows:
//
//   09A10001  42C80000 43C9999A   charge acceptance 100.0 A at 403.2 V
//                                 -> "100.000A", "x403.2V=40.320kW"
//   09A10002  43160000 43C9999A   discharge acceptance 150.0 A at 403.2 V
//                                 -> "150.000A", "x403.2V=60.480kW"
//   09A10003  42C80000 43C80000   pack current 100.0 A, pack voltage 400.0 V
//                                 -> "100.000A", "400.0V", "40.000kW"
//   09A10004  81CB0D05 0CE419FB   relay closed, SOC 45.9 %, cells 3.333 V / 3.300 V,
//                                 cell temperatures 25 / -5 °C
//                                 -> "ON", "45.9%", "3.333V", "3.300V", "25", "-5"
//   09A10005  ffww1E1C 15407D46   ff = fault byte, ww = warning byte (both 00 unless
//                                 --fault-bits / --warning-bits), BMC 30 °C, hottest
//                                 BIC board 28 °C, coldest 21 °C, estimate valid and
//                                 discharging, 125 minutes, 12 V byte 0x46 = 13.5 V
//                                 -> "30", "28", "21", "预计放电可持续时间2小时5分钟", "13.5V"
//
// Answers to fixed requests:
//   09A00100 -> 09A10101  nnFFFFFF FFFFFFFF   nn = installed BIC count (04 by default)
//   09A00012 -> 09A10013  00000065 FFFFFFFF   firmware version 101
//   09A00042 -> 09A10043  extreme positions, found in the cell data below:
//                         highest cell BIC N cell 16, lowest BIC 1 cell 1,
//                         hottest sensor BIC N sensor 8, coldest BIC 1 sensor 1
//                         (N = 4: "BIC-4,Cell-16", "BIC-1,Cell-1",
//                          "BIC-4,Sensor-8", "BIC-1,Sensor-1")
//   09A00044 -> 09A10045  hottest board BIC N, coldest BIC 1 ("4#BIC", "1#BIC")
//
// Parameters, records and calibration values: the rows of parameterstore.cpp, listed
// with their answers by --help.
//
// Cells of BIC i (1..N), read with "09A010" + hexByte(i):
//   16 cells, 8 sensors; cell j (1..16) = 3300 + 10*i + j mV; balancing on for the
//   cells with j % 4 == 0 (balance bits 0x8888); sensor s (1..8) = 20 + i + s °C;
//   board temperature 25 + i °C.
//   BIC 2: 09A11102 10088888 1BFFFFFF  (16 cells, 8 sensors, board 27 °C)
//          09A11202 0CF90CFA 0CFB0CFC  (cells 1-4: 3.321V .. 3.324V)
//          09A11602 17FF18FF 19FF1AFF  (sensors 1-4: 23 .. 26)
//
// The run-information extremes above are fixed values; they are not derived from the
// cell data in the deterministic profile. The lively profile derives them.

#include <QtGlobal>

#include <array>
#include <vector>

namespace bmssim {

// Everything the run-information frames carry, in engineering units.
struct PackValues {
    float chargeCurrentLimit = 100.0f;    // A, 09A10001 word 1
    float chargeVoltage = 403.2f;         // V, 09A10001 word 2
    float dischargeCurrentLimit = 150.0f; // A, 09A10002 word 1
    float dischargeVoltage = 403.2f;      // V, 09A10002 word 2
    float packCurrent = 100.0f;           // A, 09A10003 word 1 (positive: discharging)
    float packVoltage = 400.0f;           // V, 09A10003 word 2

    bool relayClosed = true;       // 09A10004 bit 15 of the first 16 bits
    int stateOfChargeTenths = 459; // 0.1 %, 0..1023
    int maxCellMillivolts = 3333;
    int minCellMillivolts = 3300;
    int maxCellCelsius = 25;
    int minCellCelsius = -5;

    quint8 faultBits = 0x00;   // 09A10005 byte 1, one bit per fault category
    quint8 warningBits = 0x00; // 09A10005 byte 2, one bit per warning category
    int bmcCelsius = 30;
    int hottestBicCelsius = 28;
    int coldestBicCelsius = 21;
    bool estimateValid = true;
    bool estimateCharging = false; // false: the estimate is the discharge time left
    int estimateMinutes = 125;     // 0..16383
    int supplyDecivolts = 135;     // 12 V supply in 0.1 V, 65..320

    quint32 firmwareVersion = 101; // 09A10013 word 1

    std::array<int, 2> socketCelsius{30, 35}; // DC charging socket sensors, 09A1FA31
    float dcPortCurrent = 10.0f;              // A, the DC port's own sensor, 09A1FA33
    int restingSensorCounts = 32760;          // current sensors' output with no current:
                                              // what an automatic zero takes
};

constexpr int maxCellsPerBic = 16;
constexpr int maxSensorsPerBic = 8;
constexpr int maxBicCount = 64;

// One cell-monitoring board.
struct BicValues {
    int cellCount = maxCellsPerBic;
    int sensorCount = maxSensorsPerBic;
    std::array<int, maxCellsPerBic> cellMillivolts{};
    quint16 balanceBits = 0; // bit j-1 belongs to cell j
    std::array<int, maxSensorsPerBic> sensorCelsius{};
    int boardCelsius = 0;
    int referenceMillivolts = 2500; // REF of the board's measurement
};

// Deterministic cells of BIC `index` (1-based), see the formula above.
BicValues deterministicBic(int index);
std::vector<BicValues> deterministicBics(int bicCount);

} // namespace bmssim
