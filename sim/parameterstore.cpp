/*
 * Holds the table of BMC parameters, translates their values to and from the two data words of a
 * frame, and stores one current value for each row. For a read, rowFor() finds the row and
 * valueWords() encodes its stored value. For a save, savedValue() decodes the words, accepts()
 * judges the number, set() stores it and saveAnswerWords() builds the reply; the caller has to
 * keep that order, because set() checks nothing. The rows are constant and shared, while each
 * ParameterStore has its own values, tied to the rows by table position.
 */
#include "parameterstore.h"

#include "frameencoders.h"

#include <bit>
#include <cmath>
#include <limits>

namespace bmssim {

namespace {

// Works as an upper end because accepts() refuses infinite values before it compares, so every
// finite number lies below it.
constexpr double unbounded = std::numeric_limits<double>::infinity();

// Both ends belong to the range.
constexpr Range from(double lowest, double highest)
{
    return {lowest, highest};
}
// The lowest value itself is excluded and there is no upper end; rangeText() relies on that
// pairing when it prints only "> lowest".
constexpr Range above(double lowest)
{
    return {lowest, unbounded, true};
}
// No number is both at least 1 and at most 0, so accepts() refuses every save, and rangeText()
// takes the inverted ends as its sign for "read only".
constexpr Range readOnly{1, 0};

// Zero is refused; the upper end is the most that a 16-bit field can carry.
constexpr Range millivolts = from(1, 0xFFFF);
// Lies within -128..127, so each allowed temperature fits the signed byte it travels in.
constexpr Range protectionCelsius = from(-100, 120);
constexpr Range celsiusDifference = from(0, 127); // "0 or more" in a signed byte
constexpr Range positiveSingle = above(0.0000001);
constexpr Range positiveRange = above(0);
constexpr Range noOrYes = from(0, 1);
// Counts around 32768, the middle of the 16-bit range and the default zero of both current
// sensors.
constexpr Range sensorZero = from(20000, 40000);

// Names for the needsSettingMode column, so that a table row does not show a bare true or false.
constexpr bool settingMode = true;
constexpr bool anyMode = false;

} // namespace

// Page by page as the tool's parameter pages, then the records, the measurement
// calibration and the BIC calibration. Families list their selectors in the pages' row
// order. The row of a BIC field gives the default of every BIC.
// clang-format off
const ParameterRow parameterRows[] = {
    // read ID   selector    layout                           default     range              saves need   BIC field  meaning
    // Cell voltage limits
    {0x09A00174, noSelector, WordLayout::Word16,              3650,       millivolts,        settingMode, nullptr, "highest cell voltage limit, mV"},
    {0x09A00178, noSelector, WordLayout::Word16,              2500,       millivolts,        settingMode, nullptr, "lowest cell voltage limit, mV"},
    // Cell voltage family
    {0x09A00180, 0x00,       WordLayout::SelectorWord16,      3600,       millivolts,        settingMode, nullptr, "charge end voltage, mV"},
    {0x09A00180, 0x01,       WordLayout::SelectorWord16,      3400,       millivolts,        settingMode, nullptr, "charge resume voltage, mV"},
    {0x09A00180, 0x02,       WordLayout::SelectorWord16,      3500,       millivolts,        settingMode, nullptr, "reduced-current charge voltage, mV"},
    {0x09A00180, 0x03,       WordLayout::SelectorWord16,      2900,       millivolts,        settingMode, nullptr, "reduced-current discharge voltage, mV"},
    {0x09A00180, 0x04,       WordLayout::SelectorWord16,      3000,       millivolts,        settingMode, nullptr, "discharge resume voltage, mV"},
    {0x09A00180, 0x05,       WordLayout::SelectorWord16,      2800,       millivolts,        settingMode, nullptr, "discharge end voltage, mV"},
    {0x09A00180, 0x06,       WordLayout::SelectorWord16,      30,         millivolts,        settingMode, nullptr, "balancing start difference, mV"},
    {0x09A00180, 0x07,       WordLayout::SelectorWord16,      3350,       millivolts,        settingMode, nullptr, "balancing start voltage, mV"},
    // Temperature family
    {0x09A00190, 0x00,       WordLayout::SelectorSignedByte,  65,         protectionCelsius, settingMode, nullptr, "limit high temperature, C"},
    {0x09A00190, 0x01,       WordLayout::SelectorSignedByte,  -30,        protectionCelsius, settingMode, nullptr, "limit low temperature, C"},
    {0x09A00190, 0x02,       WordLayout::SelectorSignedByte,  55,         protectionCelsius, settingMode, nullptr, "charge high temperature, C"},
    {0x09A00190, 0x03,       WordLayout::SelectorSignedByte,  50,         protectionCelsius, settingMode, nullptr, "reduced-current charge high, C"},
    {0x09A00190, 0x04,       WordLayout::SelectorSignedByte,  10,         protectionCelsius, settingMode, nullptr, "reduced-current charge low, C"},
    {0x09A00190, 0x05,       WordLayout::SelectorSignedByte,  0,          protectionCelsius, settingMode, nullptr, "charge low temperature, C"},
    {0x09A00190, 0x06,       WordLayout::SelectorSignedByte,  60,         protectionCelsius, settingMode, nullptr, "discharge high temperature, C"},
    {0x09A00190, 0x07,       WordLayout::SelectorSignedByte,  55,         protectionCelsius, settingMode, nullptr, "reduced-current discharge high, C"},
    {0x09A00190, 0x08,       WordLayout::SelectorSignedByte,  -10,        protectionCelsius, settingMode, nullptr, "reduced-current discharge low, C"},
    {0x09A00190, 0x09,       WordLayout::SelectorSignedByte,  -20,        protectionCelsius, settingMode, nullptr, "discharge low temperature, C"},
    {0x09A00190, 0x0A,       WordLayout::SelectorSignedByte,  5,          celsiusDifference, settingMode, nullptr, "temperature recovery hysteresis, C"},
    {0x09A00190, 0x0B,       WordLayout::SelectorSignedByte,  15,         celsiusDifference, settingMode, nullptr, "balancing temperature difference, C"},
    // BIC connection, thermistor and BIC configuration
    {0x09A00100, noSelector, WordLayout::Byte,                4,          from(1, 253),      settingMode, nullptr, "installed BIC count (default --bics)"},
    {0x09A00104, noSelector, WordLayout::Byte,                1,          from(0, 255),      settingMode, nullptr, "thermistor type"},
    {0x09A02000, noSelector, WordLayout::Byte,                1,          from(1, 255),      settingMode, nullptr, "BIC address"},
    {0x09A02400, noSelector, WordLayout::Byte,                16,         from(1, maxCellsPerBic),   settingMode, &BicValues::cellCount,   "cells of the addressed BIC"},
    {0x09A02800, noSelector, WordLayout::Byte,                8,          from(0, maxSensorsPerBic), settingMode, &BicValues::sensorCount, "temperature sensors of the addressed BIC"},
    // Pack ratings and limits
    {0x09A00130, 0x00,       WordLayout::SelectorSingle,      100.0,      positiveSingle,    settingMode, nullptr, "rated capacity, Ah"},
    {0x09A00130, 0x01,       WordLayout::SelectorSingle,      403.2,      positiveSingle,    settingMode, nullptr, "rated total voltage, V"},
    {0x09A00130, 0x02,       WordLayout::SelectorSingle,      453.6,      positiveSingle,    settingMode, nullptr, "highest charge total voltage, V"},
    {0x09A00130, 0x03,       WordLayout::SelectorSingle,      100.0,      positiveSingle,    settingMode, nullptr, "largest charge current, A"},
    {0x09A00130, 0x04,       WordLayout::SelectorSingle,      5.0,        positiveSingle,    settingMode, nullptr, "smallest charge current, A"},
    {0x09A00130, 0x05,       WordLayout::SelectorSingle,      352.8,      positiveSingle,    settingMode, nullptr, "lowest discharge total voltage, V"},
    {0x09A00130, 0x06,       WordLayout::SelectorSingle,      150.0,      positiveSingle,    settingMode, nullptr, "largest discharge current, A"},
    {0x09A00130, 0x07,       WordLayout::SelectorSingle,      5.0,        positiveSingle,    settingMode, nullptr, "smallest discharge current, A"},
    // Battery type: the types 01..08, or FF
    {0x09A0012C, noSelector, WordLayout::Byte,                0x03,       {1, 8, false, 0xFF}, settingMode, nullptr, "battery type"},
    // Control options and optional modules, 0 = NO (Turn ON/OFF), 1 = YES (Only Turn ON)
    {0x09A00160, 0x00,       WordLayout::SelectorByte,        1,          noOrYes,           settingMode, nullptr, "discharge switched on automatically"},
    {0x09A00160, 0x01,       WordLayout::SelectorByte,        0,          noOrYes,           settingMode, nullptr, "discharge wake-up signal"},
    {0x09A00160, 0x05,       WordLayout::SelectorByte,        1,          noOrYes,           settingMode, nullptr, "buzzer on"},
    {0x09A00160, 0x02,       WordLayout::SelectorByte,        1,          noOrYes,           settingMode, nullptr, "pre-charge control module installed"},
    {0x09A00160, 0x03,       WordLayout::SelectorByte,        0,          noOrYes,           settingMode, nullptr, "leakage detection module installed"},
    {0x09A00160, 0x04,       WordLayout::SelectorByte,        0,          noOrYes,           settingMode, nullptr, "contactor weld detection module installed"},
    // GB/T DC charging, basic settings
    {0x09A0FA10, 0x00,       WordLayout::SelectorByte,        2,          from(0, 2),        settingMode, nullptr, "current source: 0 charger, 1 own sensor, 2 BMC"},
    {0x09A0FA10, 0x01,       WordLayout::SelectorByte,        98,         from(0, 100),      settingMode, nullptr, "highest SOC reported to the charger, %"},
    {0x09A0FA10, 0x02,       WordLayout::SelectorByte,        90,         from(0, 95),       settingMode, nullptr, "charging socket protection temperature, C"},
    {0x09A0FA10, 0x03,       WordLayout::SelectorByte,        80,         from(0, 95),       settingMode, nullptr, "charging socket warning temperature, C"},
    {0x09A0FA10, 0x04,       WordLayout::SelectorByte,        2,          from(0, 2),        settingMode, nullptr, "charging socket sensors"},
    // GB/T DC charging, what the charger reports
    {0x09A0FA20, 0x00,       WordLayout::SelectorReported,    750.0,      readOnly,          anyMode,     nullptr, "charger highest output voltage, V"},
    {0x09A0FA20, 0x01,       WordLayout::SelectorReported,    200.0,      readOnly,          anyMode,     nullptr, "charger lowest output voltage, V"},
    {0x09A0FA20, 0x02,       WordLayout::SelectorReported,    250.0,      readOnly,          anyMode,     nullptr, "charger largest output current, A"},
    {0x09A0FA20, 0x03,       WordLayout::SelectorReported,    2.0,        readOnly,          anyMode,     nullptr, "charger smallest output current, A"},
    {0x09A0FA20, 0x04,       WordLayout::SelectorReported,    410.5,      readOnly,          anyMode,     nullptr, "charger output voltage now, V"},
    {0x09A0FA20, 0x05,       WordLayout::SelectorReported,    20.0,       readOnly,          anyMode,     nullptr, "charger output current now, A"},
    {0x09A0FA22, noSelector, WordLayout::ChargerState,        1,          noOrYes,           anyMode,     nullptr, "charger 0 paused, 1 continuing"},
    {0x09A0FA26, noSelector, WordLayout::Single,              12.5,       readOnly,          anyMode,     nullptr, "charger 12 V supply, V"},
    // Records; the subtotals are cleared to 0
    {0x09A00022, noSelector, WordLayout::Seconds,             3725,       readOnly,          anyMode,     nullptr, "this run's time, s"},
    {0x09A00024, noSelector, WordLayout::Seconds,             1234567,    readOnly,          anyMode,     nullptr, "BMS total run time, s"},
    {0x09A00026, noSelector, WordLayout::Seconds,             86400,      readOnly,          anyMode,     nullptr, "run time subtotal 1, s"},
    {0x09A0002A, noSelector, WordLayout::Seconds,             3600,       readOnly,          anyMode,     nullptr, "run time subtotal 2, s"},
    {0x09A0002E, noSelector, WordLayout::Energy,              12345.5,    readOnly,          anyMode,     nullptr, "total charged energy, kWh"},
    {0x09A00030, noSelector, WordLayout::Energy,              1234.25,    readOnly,          anyMode,     nullptr, "charged energy subtotal 1, kWh"},
    {0x09A00034, noSelector, WordLayout::Energy,              10.5,       readOnly,          anyMode,     nullptr, "charged energy subtotal 2, kWh"},
    {0x09A00038, noSelector, WordLayout::Energy,              11876.75,   readOnly,          anyMode,     nullptr, "total discharged energy, kWh"},
    {0x09A0003A, noSelector, WordLayout::Energy,              987.125,    readOnly,          anyMode,     nullptr, "discharged energy subtotal 1, kWh"},
    {0x09A0003E, noSelector, WordLayout::Energy,              8.375,      readOnly,          anyMode,     nullptr, "discharged energy subtotal 2, kWh"},
    // Measurement calibration: ranges (full scale per count) and sensor zeros
    {0x09A0011C, noSelector, WordLayout::Single,              0.00915555, positiveRange,     settingMode, nullptr, "total current range, A per count"},
    {0x09A00120, noSelector, WordLayout::Word16,              32768,      sensorZero,        settingMode, nullptr, "total current sensor zero"},
    {0x09A00118, noSelector, WordLayout::Single,              0.0061799,  positiveRange,     settingMode, nullptr, "total voltage range, V per count"},
    {0x09A0FA18, noSelector, WordLayout::Single,              0.00915555, positiveRange,     settingMode, nullptr, "DC port current range, A per count"},
    {0x09A0FA1C, noSelector, WordLayout::Word16,              32768,      sensorZero,        settingMode, nullptr, "DC port current sensor zero"},
    // BIC calibration: reference voltage of the addressed BIC
    {0x09A02C00, noSelector, WordLayout::Word16,              2500,       from(2485, 2515),  settingMode, &BicValues::referenceMillivolts, "reference voltage of the addressed BIC, mV"},
};
// clang-format on

bool isFamilyLayout(WordLayout layout)
{
    // Has to name each layout whose frames begin with the selector, because saveAnswerWords() uses
    // this to place its mark in byte 2 instead of byte 1. A new selector layout that is not added
    // here drops into the default case and gets the wrong kind of answer.
    switch (layout) {
    case WordLayout::SelectorByte:
    case WordLayout::SelectorSignedByte:
    case WordLayout::SelectorWord16:
    case WordLayout::SelectorSingle:
    case WordLayout::SelectorReported:
        return true;
    default:
        return false;
    }
}

bool accepts(const Range &range, double value)
{
    // Singles arrive as raw bits, so a save can carry anything: FFFFFFFF decodes to NaN and
    // 7F800000 to infinity. Without this test infinity would pass a range made by above(), since
    // it is not greater than the infinite upper end.
    if (!std::isfinite(value))
        return false;
    // One extra value outside the range; a negative alsoAllowed means there is none. The battery
    // type takes 1 to 8 or FF, so 255 is accepted here, while 9 goes on and fails against the
    // upper end.
    if (range.alsoAllowed >= 0 && value == range.alsoAllowed)
        return true;
    // Decides the border case: a measurement range of 0 is refused because its lowest value is
    // excluded, while a sensor zero of exactly 20000 is accepted.
    const bool aboveLowest = range.lowestExcluded ? value > range.lowest : value >= range.lowest;
    return aboveLowest && value <= range.highest;
}

namespace {

// Reinterprets the bits and does not convert the number: 0x42C80000 gives 100.0, where an ordinary
// cast would give 1120403456.
float singleOf(quint32 word)
{
    return std::bit_cast<float>(word);
}
// Two's complement for one byte: 0x41 stays 65, and 0xF6, which is 246, becomes 246 - 256 = -10.
int signedByte(int byte)
{
    return byte >= 0x80 ? byte - 0x100 : byte;
}

// The same marker twice, as text for valueWords() and as a number for savedValue(); the two have
// to change together.
constexpr char reportedByte[] = "01";
constexpr int reportedValue = 0x01;

} // namespace

// Reads the value from the place where valueWords() writes it, so a change to a layout has to be
// made in both functions. The result is not checked against the range; that is left to accepts().
// An empty result means the words hold no value that can be saved for this layout.
std::optional<double> savedValue(const ParameterRow &row, quint32 word1, quint32 word2)
{
    switch (row.layout) {
    case WordLayout::Byte:
        return dataByte(word1, 1);
    case WordLayout::Word16:
        return word16At(word1, 1);
    case WordLayout::SelectorByte:
        return dataByte(word1, 2);
    case WordLayout::SelectorSignedByte:
        // Without the sign conversion -10 C, sent as F6, would count as 246 and fail the
        // temperature range.
        return signedByte(dataByte(word1, 2));
    case WordLayout::SelectorWord16:
        // Byte 1 is the selector, so the number starts at byte 2: 000E10FF is selector 00 with
        // 0E10, which is 3600 mV.
        return word16At(word1, 2);
    case WordLayout::SelectorSingle:
        // A single needs all four bytes of a word, and the selector already occupies the first
        // word, so the value travels in the second.
        return singleOf(word2);
    case WordLayout::ChargerState:
        // Byte 1 has to be the marker 01 before byte 2 counts: 0100FFFF saves 0, paused, while
        // 0000FFFF yields no value at all.
        if (dataByte(word1, 1) != reportedValue)
            return std::nullopt;
        return dataByte(word1, 2);
    case WordLayout::Seconds:
    case WordLayout::Single:
    case WordLayout::Energy:
    case WordLayout::SelectorReported:
        // Values in these layouts are not saved in the form they are read. Records and reported
        // values have a read-only range, and the help describes the range calibrations as requests
        // with a command byte in word 1 and the number in word 2.
        break;
    }
    return std::nullopt;
}

// Builds the data words only; the ID stays empty for the caller to fill in. Bytes without a
// meaning are sent as FF. The value is not checked against the width of its field, so it has to be
// in range already.
CanFrame valueWords(const ParameterRow &row, double value)
{
    // Computed for each row, but only the selector layouts below use it.
    const QByteArray sel = hexByte(row.selector);
    // Rounds to the nearest integer, so that a result of floating-point arithmetic just below 3600
    // is not sent as 3599.
    const int whole = int(std::lround(value));
    switch (row.layout) {
    case WordLayout::Byte:
        return {{}, hexByte(whole) + "FFFFFF", unusedWord()};
    case WordLayout::Word16:
        return {{}, hexWord16(whole) + "FFFF", unusedWord()};
    case WordLayout::Seconds:
        // Converted straight to 32 unsigned bits instead of going through the int above, whose
        // range ends at 2147483647. Unlike the rounded layouts, this one drops a fraction of a
        // second.
        return {{}, hexWord32(quint32(value)), unusedWord()};
    case WordLayout::Single:
        return {{}, floatHex(float(value)), unusedWord()};
    case WordLayout::Energy: {
        // Splits the energy into whole kWh and thousandths: 12345.5 gives 12345 as an integer in
        // word 1 and 0.5 x 1000 = 500.0 as a single in word 2. One single for the whole amount
        // would lose small steps once the total grows large.
        const double kwh = std::floor(value);
        return {{}, hexWord32(quint32(kwh)), floatHex(float((value - kwh) * 1000.0))};
    }
    case WordLayout::ChargerState:
        return {{}, reportedByte + hexByte(whole) + "FFFF", unusedWord()};
    case WordLayout::SelectorByte:
    case WordLayout::SelectorSignedByte:
        return {{}, sel + hexByte(whole) + "FFFF", unusedWord()};
    case WordLayout::SelectorWord16:
        return {{}, sel + hexWord16(whole) + "FF", unusedWord()};
    case WordLayout::SelectorSingle:
        return {{}, sel + "FFFFFF", floatHex(float(value))};
    case WordLayout::SelectorReported:
        // The marker follows the selector, and the number has the second word to itself: charger
        // output voltage, selector 04, is sent as 0401FFFF with 410.5 as a single.
        return {{}, sel + reportedByte + "FFFF", floatHex(float(value))};
    }
    return {};
}

// A family answer repeats the selector before the mark, so the receiver can tell which of the
// values sharing an ID was saved. Selector 06 is answered 06AAFFFF when accepted and 0655FFFF when
// refused; a row without a selector gets AAFFFFFF or 55FFFFFF.
CanFrame saveAnswerWords(const ParameterRow &row, bool accepted)
{
    const QByteArray mark = hexByte(accepted ? acknowledgedByte : refusedByte);
    if (isFamilyLayout(row.layout))
        return {{}, hexByte(row.selector) + mark + "FFFF", unusedWord()};
    return {{}, mark + "FFFFFF", unusedWord()};
}

// Adds one value for each row in table order. indexOf() depends on that order, so no row may be
// skipped here.
ParameterStore::ParameterStore()
{
    for (const ParameterRow &row : rows())
        m_values.push_back(row.defaultValue);
}

// The same array for all stores. Take references to its elements and not copies, because value()
// and set() find the stored number by the address of the row.
std::span<const ParameterRow> ParameterStore::rows()
{
    return parameterRows;
}

// Finds the row for a request from its read ID and, for a family, the selector in the first byte
// of word 1: 09A00190 with 0AFFFFFF gives the temperature recovery hysteresis. Returns null if
// neither lookup succeeds.
const ParameterRow *ParameterStore::rowFor(quint32 readId, quint32 word1)
{
    // The ID is tried without a selector first, since word 1 means nothing in a read of such a
    // parameter. This works because no ID in the table has both kinds of rows; if one did, its
    // family rows could not be reached from here.
    if (const ParameterRow *single = row(readId))
        return single;
    return row(readId, dataByte(word1, 1));
}

const ParameterRow *ParameterStore::row(quint32 readId, int selector)
{
    // Compares the full ID, and the first match wins, so a second row with the same ID and
    // selector would never be found. BIC rows are listed with the ending 00: 09A02402 matches
    // nothing until the caller has cleared the BIC number.
    for (const ParameterRow &row : rows())
        if (row.readId == readId && row.selector == selector)
            return &row;
    return nullptr;
}

double ParameterStore::value(const ParameterRow &row) const
{
    return m_values[indexOf(row)];
}

// An unknown ID or selector gives 0.0, which cannot be told from a stored zero; use row() first
// where the difference matters.
double ParameterStore::value(quint32 readId, int selector) const
{
    const ParameterRow *found = row(readId, selector);
    return found ? value(*found) : 0.0;
}

// Stores any number for any row, read-only ones included, so a save from the link has to pass
// accepts() beforehand. The missing check is also what allows a read-only subtotal to be set to 0.
void ParameterStore::set(const ParameterRow &row, double value)
{
    m_values[indexOf(row)] = value;
}

// The distance from the start of the table is the index into m_values. The reference therefore has
// to point into parameterRows itself, as those from rows(), row() and rowFor() do; a copy of a
// row, though equal in content, would give a meaningless index.
std::size_t ParameterStore::indexOf(const ParameterRow &row)
{
    return std::size_t(&row - parameterRows);
}

} // namespace bmssim
