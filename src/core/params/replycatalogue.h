#pragma once

#include "core/protocol/replywords.h"

#include <span>

namespace bms {

// The reply catalogue: for every answer to a parameter, record or calibration request,
// which hex digits carry what and which label shows it. The rows are data only;
// parameterreplies.cpp holds the one routine per kind that interprets them.
namespace replies {

// Hex digits of a data word, counted from 1 at the left.
struct Digits {
    int word = 1; // 1 or 2
    int first = 1;
    int count = 0;
};

constexpr Digits w1(int first, int count)
{
    return {1, first, count};
}
constexpr Digits w2(int first, int count)
{
    return {2, first, count};
}

enum class ValueKind {
    None,               // no value: the row shows one of its texts
    Hex,                // unsigned, as decimal text
    Single,             // IEEE single, with a fixed number of decimals
    Energy,             // kWh: whole ones in word1, thousandths as a single in word2
    Signed,             // two's-complement byte
    Raw,                // the digits as they stand
    SocketTemperatures, // "1: t1,  2: t2", a sensor that does not report as "No Sensor"
};

struct Value {
    ValueKind kind = ValueKind::None;
    Digits digits{};
    int decimals = 0;
};

// One answer a reply can give. It applies when the tested digits match `pattern`:
// exact upper-case text in which '?' stands for any one character; the empty pattern
// matches whatever is left. A choice without text shows the reading's value.
struct Choice {
    const char *pattern;
    const char *english = nullptr;
    const char *chinese = nullptr; // only where the text follows the language
    bool raisesError = false;
};

// How a reply turns into the text of one label: its value, or the first of its
// choices that applies; when none applies the label keeps what it shows.
struct Reading {
    Value value{};
    Digits tested{};
    std::span<const Choice> choices{};
};

constexpr Reading hexValue(Digits d)
{
    return {{ValueKind::Hex, d}};
}
constexpr Reading singleValue(Digits d, int decimals)
{
    return {{ValueKind::Single, d, decimals}};
}
constexpr Reading energyValue()
{
    return {{ValueKind::Energy}};
}
constexpr Reading signedValue(Digits d)
{
    return {{ValueKind::Signed, d}};
}
constexpr Reading texts(Digits tested, std::span<const Choice> choices)
{
    return {{}, tested, choices};
}
constexpr Reading valueOrTexts(Reading value, Digits tested, std::span<const Choice> choices)
{
    return {value.value, tested, choices};
}

// What follows once a row has written its label.
enum class AfterStep {
    None,
    InstalledBicCount, // "09A10101": the installed BIC count, which also unlocks cell reading
    RatedEnergy,       // the rated energy from the rated capacity and voltage now shown
};

// One reply and one label. The ID is matched like a choice pattern, so a BIC or
// factory reply names its free digits with '?'. A reply listed in several rows is
// written into each of their labels, in table order.
struct ReplyRow {
    const char *id;
    Reading reading;
    const char *label;
    const char *window = nullptr; // secondary window the label lives in; the row is skipped while it is closed
    AfterStep after = AfterStep::None;
};

// A parameter of a request family, picked by the selector byte in w1 1-2.
struct FamilyMember {
    const char *selector;
    Reading reading;
    const char *label;
    AfterStep after = AfterStep::None;
};

// The answers to a family's read (selector, then value) and save (selector, then "AA").
struct ReplyFamily {
    const char *readReply;
    const char *saveReply; // nullptr: the family is read only
    std::span<const FamilyMember> members;
};

std::span<const ReplyRow> replyRows();
std::span<const ReplyFamily> replyFamilies();

} // namespace replies

} // namespace bms
