#include "core/params/inputchecks.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace bms {

namespace params {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit);
}

QStringView withoutMinus(QStringView text)
{
    return text.startsWith(QLatin1Char('-')) ? text.mid(1) : text;
}

// Past this magnitude a value fits no 32-bit integer; reading stops growing there,
// so a text of any length is read in one pass without overflow.
constexpr qint64 beyond32Bits = qint64(1) << 32;

qint64 leadingInteger(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        value = std::min(value * 10 + (text[i].unicode() - '0'), beyond32Bits);
    return negative ? -value : value;
}

bool fitsInt32(qint64 value)
{
    return value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max();
}

// The parts of the leading decimal number of a text, as textToSingle reads it.
struct DecimalParts {
    bool negative = false;
    std::string whole;    // digits before the point
    std::string fraction; // digits after it
    qint64 exponent = 0;  // kept within a bound far beyond any float or double
};

constexpr qint64 exponentBound = 1'000'000'000;

bool readDecimalParts(QStringView text, DecimalParts &parts)
{
    qsizetype i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        parts.negative = text[i] == QLatin1Char('-');
        ++i;
    }
    for (; i < text.size() && isDigit(text[i]); ++i)
        parts.whole += char(text[i].unicode());
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        for (++i; i < text.size() && isDigit(text[i]); ++i)
            parts.fraction += char(text[i].unicode());
    }
    if (parts.whole.empty() && parts.fraction.empty())
        return false;

    // An exponent counts only with at least one digit: "1e" and "1e+" read as 1.
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        qsizetype j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == QLatin1Char('-') || text[j] == QLatin1Char('+'))) {
            negativeExponent = text[j] == QLatin1Char('-');
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            qint64 exponent = 0;
            for (; j < text.size() && isDigit(text[j]); ++j)
                exponent = std::min(exponent * 10 + (text[j].unicode() - '0'), exponentBound);
            parts.exponent = negativeExponent ? -exponent : exponent;
        }
    }
    return true;
}

// Whether a number too far from 1 for the type lies above or below its range: the
// decimal order of its leading digit decides.
bool isBeyondTheTop(const DecimalParts &parts)
{
    const auto firstWhole = parts.whole.find_first_not_of('0');
    qint64 order;
    if (firstWhole != std::string::npos) {
        order = qint64(parts.whole.size() - firstWhole);
    } else {
        const auto firstFraction = parts.fraction.find_first_not_of('0');
        order = firstFraction == std::string::npos ? -exponentBound : -qint64(firstFraction);
    }
    return order + parts.exponent > 0;
}

template<typename Real>
Real textToReal(QStringView text)
{
    DecimalParts parts;
    if (!readDecimalParts(text, parts))
        return 0;
    // from_chars reads the C locale's form whatever the user's locale is, and
    // rounds correctly however many digits the text has.
    std::string number = parts.whole.empty() ? std::string("0") : parts.whole;
    if (!parts.fraction.empty())
        number += '.' + parts.fraction;
    if (parts.exponent != 0)
        number += 'e' + std::to_string(parts.exponent);
    Real value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        value = isBeyondTheTop(parts) ? std::numeric_limits<Real>::infinity() : Real(0);
    return parts.negative ? -value : value;
}

} // namespace

bool isSignedIntegerText(const QString &text)
{
    return isDigits(withoutMinus(text)) && fitsInt32(leadingInteger(text));
}

bool isUnsignedIntegerText(const QString &text)
{
    return isDigits(text) && fitsInt32(leadingInteger(text));
}

bool isPositiveIntegerText(const QString &text)
{
    return isUnsignedIntegerText(text) && textToInt(text) >= 1;
}

bool isDecimalText(const QString &text)
{
    const QStringView body = withoutMinus(text);
    if (body.isEmpty())
        return false;
    if (!std::all_of(body.begin(), body.end(), [](QChar c) { return isDigit(c) || c == QLatin1Char('.'); }))
        return false;
    const qsizetype point = body.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        if (body.indexOf(QLatin1Char('.'), point + 1) >= 0)
            return false;
        // The body holds only digits and this one point, so any neighbour is a digit.
        if (point == 0 || point == body.size() - 1)
            return false;
    }
    return std::isfinite(textToSingle(text));
}

bool isHexText(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        return isDigit(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
               || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
    });
}

qint32 textToInt(const QString &text)
{
    return static_cast<qint32>(std::clamp<qint64>(leadingInteger(text), std::numeric_limits<qint32>::min(),
                                                  std::numeric_limits<qint32>::max()));
}

float textToSingle(const QString &text)
{
    return textToReal<float>(text);
}

double textToDouble(const QString &text)
{
    return textToReal<double>(text);
}

QByteArray hex4(qint64 n)
{
    return QByteArray::number(static_cast<quint32>(n) & 0xFFFFu, 16).toUpper().rightJustified(4, '0');
}

QByteArray floatHex8(float x)
{
    return QByteArray::number(std::bit_cast<quint32>(x), 16).toUpper().rightJustified(8, '0');
}

QByteArray floatHex8(const QString &text)
{
    return floatHex8(textToSingle(text));
}

QString singleText(float x)
{
    if (!std::isfinite(x))
        return QString::number(x);
    const QString sign = std::signbit(x) ? QStringLiteral("-") : QString();
    if (x == 0)
        return sign + QLatin1Char('0');

    // Every digit of the value exactly (a float has at most 112 significant
    // digits), so that a true half is told from a value just below it.
    char buffer[160];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(double(x)),
                                       std::chars_format::scientific, 120);
    const std::string exact(buffer, written.ptr);
    const auto e = exact.find('e');
    const std::string digits = exact.substr(0, 1) + exact.substr(2, e - 2);
    int exponent = std::stoi(exact.substr(e + 1));

    int six = std::stoi(digits.substr(0, 6));
    if (digits[6] >= '5')
        ++six;
    if (six == 1'000'000) {
        six = 100'000;
        ++exponent;
    }
    const std::string significant = std::to_string(six);

    const auto withoutTrailingZeros = [](std::string s) {
        s.erase(s.find_last_not_of('0') + 1);
        return s;
    };
    std::string whole;
    std::string fraction;
    std::string exponentText;
    if (exponent >= -4 && exponent <= 5) {
        if (exponent >= 0) {
            whole = significant.substr(0, exponent + 1);
            fraction = significant.substr(exponent + 1);
        } else {
            whole = "0";
            fraction = std::string(-exponent - 1, '0') + significant;
        }
    } else {
        whole = significant.substr(0, 1);
        fraction = significant.substr(1);
        const std::string magnitude = std::to_string(std::abs(exponent));
        exponentText = std::string("e") + (exponent < 0 ? '-' : '+') + (magnitude.size() < 2 ? "0" : "") + magnitude;
    }
    fraction = withoutTrailingZeros(fraction);
    const std::string text = whole + (fraction.empty() ? "" : "." + fraction) + exponentText;
    return sign + QString::fromLatin1(text);
}

} // namespace params

} // namespace bms
