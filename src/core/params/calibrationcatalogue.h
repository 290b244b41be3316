#pragma once

#include "core/params/requestcatalogue.h"

#include <QString>

#include <optional>
#include <span>

namespace bms {

// The calibration requests: the measurement calibration of the total current, the
// total voltage and the DC charging port current (page "功率表" and the GB/T sub-page
// "基础设置"), the rows of the BIC calibration window and of the factory calibration
// window, and the arithmetic behind the computed values.
namespace params {

// Rows of the main window's three measurement calibration groups.
std::span<const RequestRow> measurementCalibrationRequests();

// Rows of the BIC calibration window, wired when it opens; they address the BIC whose
// cell details the main window received last.
std::span<const RequestRow> bicCalibrationRequests();

// A factory calibration: the request ID is the factory marker text followed by the
// code; word1 is hex8 of the word1 boxes' texts joined, word2 floatHex8 of the word2
// box (or filler). Every box of the row must pass its test, otherwise the answer label
// shows "Error".
enum class BoxTest {
    ThreeBytes, // exactly three characters: one part of the nine-digit BMC number
    NotEmpty,
};

struct FactoryCalibrationRow {
    const char *button;
    const char *code;
    const char *word1Boxes; // separated by '|'
    const char *word2Box;   // empty: word2 is "FFFFFFFF"
    BoxTest test;
    const char *label; // the row's answer label
};

std::span<const FactoryCalibrationRow> factoryCalibrationRows();

// The step fraction of a step combo box's selected item ("0.01%" to "10%"); 0 when
// nothing is selected.
float stepFraction(int index);

// The full scale in mV of the current shunt the model combo box selects; 0 when
// nothing is selected.
double modelFullScale(int index);

// The computed values, in single precision; none when the inputs fail their checks or
// the value does not fit single precision.
std::optional<float> stepMultiplier(int stepIndex, bool increase);
std::optional<float> currentRange(int modelIndex, const QString &sensorText);
std::optional<float> voltageRange(const QString &extensionText, const QString &raText, const QString &rbText);

} // namespace params

} // namespace bms
