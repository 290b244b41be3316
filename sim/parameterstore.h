#pragma once

// The BMC's parameters and records as the parameter pages and the data query page reach
// them: one row per parameter with the request that reads it, its selector, its default,
// the range a save must hold and where its value sits in the data words.

#include "canframe.h"
#include "profile.h"

#include <optional>
#include <span>
#include <vector>

namespace bmssim {

// Where a value sits in the two data words; a read answer and a save request put it at
// the same place. "sel" is the selector byte in w1 1-2; unused bytes are FF.
enum class WordLayout {
    Byte,               // w1 1-2, unsigned
    Word16,             // w1 1-4, unsigned
    Seconds,            // w1 1-8, unsigned 32 bits
    Single,             // w1 1-8, IEEE-754 single
    Energy,             // w1 1-8 whole kWh, w2 1-8 the thousandths of a kWh as a single
    ChargerState,       // w1 1-2 "01" (the charger has reported), w1 3-4 the value
    SelectorByte,       // sel, w1 3-4 unsigned
    SelectorSignedByte, // sel, w1 3-4 two's complement
    SelectorWord16,     // sel, w1 3-6 unsigned
    SelectorSingle,     // sel, w2 1-8 single
    SelectorReported,   // sel, w1 3-4 "01" (the charger has reported), w2 1-8 single
};

bool isFamilyLayout(WordLayout layout);

// The values a save may hold; the BMC refuses anything else.
struct Range {
    double lowest;
    double highest;
    bool lowestExcluded = false; // "greater than lowest", for singles
    int alsoAllowed = -1;        // one more valid value outside lowest..highest
};

bool accepts(const Range &range, double value);

constexpr int noSelector = -1;

struct ParameterRow {
    quint32 readId; // the request that reads the value
    int selector;   // noSelector: the request ID names the parameter alone
    WordLayout layout;
    double defaultValue;
    Range range;              // what a save must hold; empty for read-only values
    bool needsSettingMode;    // a save outside setting mode is refused
    int BicValues::*bicField; // addressed rows: the value lives in the addressed BIC
    const char *meaning;      // for --help
};

// The value a save request carries, or nothing when the words do not hold a save of
// this row (a read-only row, a command byte the row does not know).
std::optional<double> savedValue(const ParameterRow &row, quint32 word1, quint32 word2);

// The words of a read answer (the reply ID is left empty).
CanFrame valueWords(const ParameterRow &row, double value);

// The words that acknowledge ("AA") or refuse ("55") a save: families answer with the
// selector byte first.
CanFrame saveAnswerWords(const ParameterRow &row, bool accepted);

constexpr quint8 acknowledgedByte = 0xAA;
constexpr quint8 refusedByte = 0x55;

// The data byte n (1..4) of a word, most significant first.
constexpr int dataByte(quint32 word, int n)
{
    return int((word >> (8 * (4 - n))) & 0xFFu);
}
// The 16 bits of data bytes n and n + 1.
constexpr int word16At(quint32 word, int n)
{
    return dataByte(word, n) << 8 | dataByte(word, n + 1);
}

class ParameterStore
{
public:
    ParameterStore();

    static std::span<const ParameterRow> rows();

    // The row read by `readId`; for a family the row of the selector in w1 1-2.
    // Nothing for a selector the family does not have.
    static const ParameterRow *rowFor(quint32 readId, quint32 word1);
    static const ParameterRow *row(quint32 readId, int selector = noSelector);

    // Values of the rows without a bicField.
    double value(const ParameterRow &row) const;
    double value(quint32 readId, int selector = noSelector) const;
    void set(const ParameterRow &row, double value);

private:
    static std::size_t indexOf(const ParameterRow &row);

    std::vector<double> m_values;
};

} // namespace bmssim
