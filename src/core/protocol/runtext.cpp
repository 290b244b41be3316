#include "core/protocol/runtext.h"

#include "core/protocol/gatewaylines.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

namespace bms {

namespace runtext {

namespace {

struct UnitStep {
    double size;
    const char *unit;
};

// Largest unit first; the unit is chosen on the unrounded absolute value.
constexpr UnitStep powerUnits[] = {
    {1e9, "GW"},
    {1e6, "MW"},
    {1e3, "kW"},
    {1, "W"},
};

constexpr UnitStep currentUnits[] = {
    {1e3, "kA"},
    {1, "A"},
};

QString withUnitStep(double value, std::span<const UnitStep> steps)
{
    if (!std::isfinite(value))
        return noReadingText();
    const auto step = std::find_if(steps.begin(), steps.end() - 1,
                                   [&](const UnitStep &s) { return std::abs(value) >= s.size; });
    return formatFixed(value / step->size, 3) + QLatin1String(step->unit);
}

// `whole` / 10^decimals with exactly `decimals` digits after the point; zero shows
// no sign.
QString fixedDigits(std::int64_t whole, int decimals)
{
    char text[40];
    char *end = text + sizeof text;
    char *p = end;
    const bool negative = whole < 0;
    auto magnitude = static_cast<std::uint64_t>(negative ? -whole : whole);
    for (int i = 0; i < decimals; ++i) {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (decimals > 0)
        *--p = '.';
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

} // namespace

QString noReadingText()
{
    // The label holds no number rather than "inf" or "nan"; the run-info lamp and
    // the freshness colours still show that frames arrive.
    return QStringLiteral("*");
}

double floatFromHex(QByteArrayView eightDigits)
{
    const auto bits = static_cast<quint32>(gateway::parseHex(eightDigits));
    return std::bit_cast<float>(bits);
}

QString signedByteText(const QByteArray &twoDigits)
{
    return QString::number(signedByte(static_cast<quint32>(gateway::parseHex(twoDigits))));
}

int signedByte(quint32 value)
{
    return static_cast<std::int8_t>(value & 0xFF);
}

QString formatFixed(double v, int decimals)
{
    if (!std::isfinite(v))
        return noReadingText();
    decimals = std::clamp(decimals, 0, 15);
    const double scale = std::pow(10.0, decimals);
    const double scaled = v * scale;
    // Rounded here, half away from zero, while the scaled value still has a
    // fraction; past 2^52 a double holds whole numbers only.
    if (std::abs(scaled) < 0x1p52) {
        const double whole = std::round(scaled);
        // The labels of every frame pass here: their digits are written from the
        // whole number directly, which is what QString::number gives for whole / scale
        // as long as the quotient's error stays far below half a last digit.
        if (std::abs(whole) < 1e15)
            return fixedDigits(static_cast<std::int64_t>(whole), decimals);
        // A value that rounds to zero shows no sign: "0.000", not "-0.000".
        v = whole == 0 ? 0.0 : whole / scale;
    }
    return QString::number(v, 'f', decimals);
}

QString currentText(double amperes)
{
    return withUnitStep(amperes, currentUnits);
}

QString powerText(double watts)
{
    return withUnitStep(watts, powerUnits);
}

} // namespace runtext

} // namespace bms
