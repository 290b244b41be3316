#pragma once

#include <limits>
#include <span>
#include <string>

namespace bms {

// The shape of a request row: the action a button runs, the request ID, the layout of
// the two data words, the control it reads with its check and range, and the display
// labels that show "Wait" until the answer comes.
namespace params {

// The confirmation code of the guarded buttons. It is printed on the hint labels
// beside them: it guards against a slip of the hand, not against anyone.
inline constexpr char confirmationCode[] = "795";

enum class Action {
    Read,        // "Wait" into the labels, send the row's fixed words
    Save,        // read and check the source, "Wait", send the value in its word
    Guarded,     // send the fixed words only when the confirmation box holds the code
    SettingMode, // the waiting text into the label, send the fixed words
    Computed,    // work the row's formula out from its sources, "Wait", send the result
    Nothing,     // the button sends nothing
};

// The check the source must pass; the row's range follows it.
enum class Check {
    None,
    SignedInteger,   // isSignedIntegerText, range on textToInt
    UnsignedInteger, // isUnsignedIntegerText, range on textToInt
    PositiveInteger, // isPositiveIntegerText, range on textToInt
    Decimal,         // isDecimalText, range on textToSingle
    Selection,       // a combo box item is selected, range on its index
    Number,          // isDecimalText, range on textToDouble; its integer part is sent
};

// What a data word carries after its lead digits. Whatever the word leaves unused
// is filler "FF", so a word is lead + value + as many "F" as make eight digits.
enum class Encoding {
    None,         // the lead alone
    Byte,         // hexByte(textToInt(text)): one byte, negative values as two's complement
    Word16,       // hex4(textToInt(text)): two bytes
    Single,       // floatHex8(text): four bytes
    Index,        // hexByte(selected index)
    ItemText,     // the text of the selected item, which is itself hex digits
    MeasuredCell, // hex4(textToInt(second source)) + hexByte(textToInt(first source) - 1)
    Computed,     // floatHex8(singleText(the row's formula)): four bytes
};

struct WordLayout {
    const char *lead; // fixed hex digits: a selector byte, a command word, or nothing
    Encoding value;
};

// The values a save accepts, after its check: low to high, the low end open or not.
struct Range {
    double low;
    double high;
    bool lowOpen;
};

inline constexpr double unbounded = std::numeric_limits<double>::infinity();
inline constexpr Range anyValue{-unbounded, unbounded, false};
constexpr Range between(double low, double high)
{
    return {low, high, false};
}
constexpr Range atLeast(double low)
{
    return {low, unbounded, false};
}
constexpr Range atMost(double high)
{
    return {-unbounded, high, false};
}
constexpr Range above(double low)
{
    return {low, unbounded, true};
}

// How the request ID is made.
enum class Address {
    Fixed,         // the row's ID as it stands
    BicTarget,     // the row's six digits + the BIC picked on the page "BIC" (see bicTarget)
    CalibratedBic, // the row's six digits + the BIC that last sent its cell details (see calibratedBicLabel)
};

// The values a Computed row works out from its sources, each rounded to single
// precision and sent as floatHex8(singleText(value)).
enum class Formula {
    None,
    StepUp,       // 1 + the step fraction of the selected step item
    StepDown,     // 1 - the step fraction
    CurrentRange, // sensor A/mV x the model's full scale in mV / 32767
    VoltageRange, // ((extension + RA + RB) / RB) x 5 V / 65535
};

struct RequestRow {
    const char *button;
    Action action;
    const char *requestId;
    WordLayout word1;
    WordLayout word2;
    const char *source; // edit or combo box(es) of a save or a formula, separated by '|';
                        // the confirmation box of a guarded button
    Check check;
    Range range;
    const char *labels; // display labels receiving "Wait", separated by '|'
    Address address = Address::Fixed;
    const char *items = "";          // ItemText: the source combo box's items, separated by '|'
    const char *hint = "";           // Guarded: the hint label that shows the confirmation code
    bool logsRefusal = false;        // Guarded: a wrong code is also reported in the debug window
    Formula formula = Formula::None; // Computed: what word2 carries
};

// Hex digits the value of a word takes.
constexpr std::size_t valueDigits(Encoding value)
{
    switch (value) {
    case Encoding::None:
        return 0;
    case Encoding::Byte:
    case Encoding::Index:
    case Encoding::ItemText:
        return 2;
    case Encoding::Word16:
        return 4;
    case Encoding::MeasuredCell:
        return 6;
    case Encoding::Single:
    case Encoding::Computed:
        return 8;
    }
    return 9;
}

constexpr bool fitsOneWord(const WordLayout &word)
{
    return std::char_traits<char>::length(word.lead) + valueDigits(word.value) <= 8;
}

// Every row can be sent as it stands: IDs of eight digits (six for the addressed
// rows, whose BIC adds two), words within eight digits, a source where a row reads
// one, a formula exactly where a row computes one. The catalogues assert this for
// every row, so a row that breaks it fails the build, not a click.
constexpr bool isWellFormed(const RequestRow &row)
{
    const auto length = [](const char *text) { return std::char_traits<char>::length(text); };
    if (row.action == Action::Nothing)
        return length(row.requestId) == 0;
    const std::size_t idLength = row.address == Address::Fixed ? 8 : 6;
    const bool readsSource = row.action == Action::Save || row.action == Action::Guarded
                             || row.action == Action::Computed;
    const bool computes = row.action == Action::Computed;
    return length(row.requestId) == idLength && fitsOneWord(row.word1) && fitsOneWord(row.word2)
           && (length(row.source) > 0) == readsSource && length(row.labels) > 0
           && (row.formula != Formula::None) == computes && (row.word2.value == Encoding::Computed) == computes;
}

// The BIC target of the addressed rows: while the check box is ticked, the address
// box must pass isPositiveIntegerText and its value is the target; unticked the
// target is "00" and the box is not read.
inline constexpr char bicTargetCheck[] = "指定BIC地址选择框";
inline constexpr char bicTargetEdit[] = "指定BIC地址编辑框";

// The calibrated BIC: the main window's label of the BIC that last sent its cell
// details, read at the click; it must pass isSignedIntegerText.
inline constexpr char calibratedBicLabel[] = "实时返回的BIC编号标签";

// Word layouts the rows share.
constexpr WordLayout fixedWord(const char *word)
{
    return {word, Encoding::None};
}

inline constexpr WordLayout filler = fixedWord("FFFFFFFF");

// Single-parameter saves of two bytes in mV, one byte, and the pack family's single.
inline constexpr WordLayout word16 = {"", Encoding::Word16};
inline constexpr WordLayout byteWord = {"", Encoding::Byte};
inline constexpr WordLayout singleWord = {"", Encoding::Single};
// A choice whose item text is itself the hex digits sent.
inline constexpr WordLayout itemTextWord = {"", Encoding::ItemText};

// Family saves: the selector byte, then the value.
constexpr WordLayout selWord16(const char *sel)
{
    return {sel, Encoding::Word16};
}
constexpr WordLayout selByte(const char *sel)
{
    return {sel, Encoding::Byte};
}
constexpr WordLayout selIndex(const char *sel)
{
    return {sel, Encoding::Index};
}

// A save whose value must be greater than this is a decimal parameter.
inline constexpr Range positiveDecimal = above(0.0000001);
inline constexpr Range temperatureRange = between(-100, 120);

} // namespace params

} // namespace bms
