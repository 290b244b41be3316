// The line codecs, the run-information texts, the input checks and the encoders,
// each held to what its header promises. The first byte picks the codec; the rest
// is its text (or number). A new check or encoder is one more row in `codecChecks`.
#include "toolharness.h"

#include "core/params/inputchecks.h"
#include "core/protocol/gatewaylines.h"
#include "core/protocol/runtext.h"

#include <QByteArrayList>
#include <QString>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

using namespace bms;

namespace {

using fuzzharness::expect;

// An empty text passes too, so the callers check the length as well.
bool isUpperHex(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

bool isAnyHex(QByteArrayView text)
{
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    });
}

// Unlike the hex helpers, this refuses an empty text. Only ASCII digits pass; digits of other
// scripts do not.
bool isDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// The exact value of an integer text, read locale-free; false when the text is not
// entirely an integer that fits. (QString::toLongLong and toDouble give up on texts
// of some hundred digits, which the tool reads correctly.)
bool exactInteger(const QString &text, qint64 *value)
{
    const QByteArray ascii = text.toLatin1();
    // from_chars takes a leading minus but neither a plus nor a space, so "-5" is read and "+5"
    // gives false. Characters outside Latin-1 have become "?" by now and stop it as well.
    const auto [end, error] = std::from_chars(ascii.cbegin(), ascii.cend(), *value);
    return error == std::errc() && end == ascii.cend();
}

// The correctly rounded value of a decimal text, underflow giving zero and overflow
// an infinity. This target never builds a Qt application, so the C library stays in
// the "C" locale and reads "." as the decimal point.
bool exactDecimal(const QString &text, double *wide, float *single)
{
    const QByteArray ascii = text.toLatin1();
    char *end = nullptr;
    *wide = std::strtod(ascii.constData(), &end);
    const bool whole = end == ascii.constData() + ascii.size();
    *single = std::strtof(ascii.constData(), &end);
    // The single is read from the text again rather than narrowed from the double, because
    // rounding twice can end on a neighbouring single. Both reads must reach the end of the text.
    return whole && end == ascii.constData() + ascii.size();
}

// Takes the number from the first bytes of the input. Bytes that a short input lacks stay zero, so
// any length gives a defined value, and memcpy spares the input any alignment.
template<typename T>
T numberFrom(QByteArrayView bytes)
{
    T value{};
    std::memcpy(&value, bytes.data(), std::min(sizeof value, size_t(bytes.size())));
    return value;
}

// --- gateway line codecs ---

void checkHexByte(QByteArrayView bytes)
{
    const auto n = numberFrom<qint64>(bytes);
    const QByteArray text = gateway::hexByte(n);
    // Only the low byte counts: 0x1FF and -1 must both give "FF".
    expect(text.size() == 2 && isUpperHex(text) && gateway::parseHex(text) == (quint64(n) & 0xFF),
           "hexByte is not the low byte in two upper-case digits", bytes);
}

void checkHex8(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const QByteArray hex = gateway::hex8(text);
    expect(hex.size() == 8 && isUpperHex(hex), "hex8 is not eight upper-case digits", bytes);
    // The cast to quint32 gives negative numbers their two's-complement pattern: a leading integer
    // of -1 must come out as FFFFFFFF.
    expect(gateway::parseHex(hex) == quint32(gateway::leadingInteger(text)),
           "hex8 is not the 32-bit pattern of the leading integer", bytes);
}

void checkParseHex(QByteArrayView bytes)
{
    const quint64 value = gateway::parseHex(bytes);
    // Over-long or non-hex input must give exactly 0, not the value of its readable part. An empty
    // text passes isAnyHex and so goes on to the comparison below, where 0 is expected too.
    if (bytes.size() > 8 || !isAnyHex(bytes)) {
        expect(value == 0, "parseHex read an over-long or non-hex text", bytes);
        return;
    }
    expect(value == (bytes.isEmpty() ? 0 : bytes.toByteArray().toULongLong(nullptr, 16)),
           "parseHex differs from the hex value", bytes);
}

void checkPassword(QByteArrayView bytes)
{
    const QString password = QString::fromUtf8(bytes);
    const QByteArray words = gateway::encodePassword(password);
    const QByteArray gbk = gateway::gbkBytes(password);
    expect(words.size() == 27 && words[8] == ',' && words[17] == ',' && words[26] == ',',
           "the password is not three words each followed by a comma", bytes);
    // Without the commas 24 digits remain: two for the length, then 22 for eleven bytes. The
    // length is that of the whole password, not of the part sent, and keeps only its low byte: 300
    // bytes give 2C.
    const QByteArray digits = QByteArray(words).replace(',', "");
    expect(isUpperHex(digits) && gateway::parseHex(digits.left(2)) == (quint64(gbk.size()) & 0xFF),
           "the password words do not start with the byte length", bytes);
    const QByteArray sent = QByteArray::fromHex(digits.mid(2));
    // Short passwords are filled up with the character "0" (byte 30 hex), not with zero bytes:
    // "ab" is sent as 61 62 and nine times 30.
    const QByteArray expected = (gbk + QByteArray(11, '0')).left(gateway::passwordByteLimit);
    expect(sent == expected, "the password words do not carry its first eleven bytes", bytes);
}

void checkGbk(QByteArrayView bytes)
{
    // Decoding arbitrary bytes has no expected result here; the call is made so that the fuzzer
    // runs the decoder on malformed input.
    const QString decoded = gateway::fromGbk(bytes);
    const QString text = QString::fromUtf8(bytes);
    bool ok = false;
    const QByteArray encoded = gateway::gbkBytes(text, &ok);
    // A text with characters that GBK cannot hold does not survive the round trip, so it is
    // compared only when the encoder reports success.
    if (ok)
        expect(gateway::fromGbk(encoded) == text, "GBK bytes do not decode to their text", bytes);
    (void)decoded;
}

void checkRequestLine(QByteArrayView bytes)
{
    // Commas in the input become spaces, so that the six counted below are the line's own
    // separators. The input is split at semicolons into the four arguments, and value() gives an
    // empty one for each that is missing.
    const QList<QByteArray> parts = bytes.toByteArray().replace(',', ' ').split(';');
    const QByteArray line = gateway::canRequestLine(parts.value(0), parts.value(1), parts.value(2), parts.value(3));
    expect(line.startsWith("T,") && line.endsWith(",\r\n") && line.count(',') == 6,
           "a request line is not T,<bmc>,6,<id>,<word1>,<word2>, CR LF", bytes);
}

// --- run-information texts ---

void checkFloatFromHex(QByteArrayView bytes)
{
    // The bytes are written out as digits in input order, so 42 C8 00 00 becomes "42C80000", which
    // is 100.0. Fewer than four bytes give fewer digits, read as a smaller number.
    const QByteArray digits = bytes.toByteArray().toHex().left(8).toUpper();
    const double value = runtext::floatFromHex(digits);
    const float expected = std::bit_cast<float>(quint32(digits.toULongLong(nullptr, 16)));
    // NaN never equals itself, so two NaNs are accepted as a match before the values are compared.
    expect((std::isnan(value) && std::isnan(expected)) || value == double(expected),
           "floatFromHex is not the single of the bit pattern", bytes);
}

void checkSignedByte(QByteArrayView bytes)
{
    const QByteArray digits = bytes.toByteArray().toHex().left(2);
    const int value = runtext::signedByteText(digits).toInt();
    // The range check is needed beside the cast: for F6 both -10 and 246 would become the same
    // quint8, but only -10 is right.
    expect(value >= -128 && value <= 127 && quint8(value) == quint8(digits.toUInt(nullptr, 16)),
           "signedByteText is not the two's-complement byte", bytes);
}

void checkFixedAndUnits(QByteArrayView bytes)
{
    const auto value = numberFrom<double>(bytes);
    // The first eight bytes are the value, and a ninth, if there is one, picks 0 to 7 decimals.
    const int decimals = bytes.size() > 8 ? quint8(bytes[8]) % 8 : 3;
    const QString text = runtext::formatFixed(value, decimals);
    if (!std::isfinite(value)) {
        expect(text == runtext::noReadingText(), "a non-finite value shows a number", bytes);
        return;
    }
    bool ok = false;
    const double back = text.toDouble(&ok);
    const double step = std::pow(10.0, -decimals);
    // Rounding may move the value by half a step, so 1.2344 shown as 1.234 is within the 0.0005
    // allowed for three decimals. The relative term covers the limited precision of large doubles.
    expect(ok && std::abs(back - value) <= step / 2 + std::abs(value) * 1e-15,
           "formatFixed is not the value rounded to its decimals", bytes);
    // A small negative value such as -0.0001 at three decimals must not appear as "-0.000".
    expect(!text.startsWith(QLatin1Char('-')) || back != 0, "formatFixed shows a negative zero", bytes);
    for (const QString &withUnit : {runtext::currentText(value), runtext::powerText(value)})
        expect(!withUnit.isEmpty() && withUnit.back().isLetter(), "a current or power text has no unit", bytes);
}

// --- parameter input checks and encoders ---

void checkIntegerTexts(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    const bool isSigned = params::isSignedIntegerText(text);
    const bool isUnsigned = params::isUnsignedIntegerText(text);
    const bool isPositive = params::isPositiveIntegerText(text);
    const bool isDecimal = params::isDecimalText(text);
    const qint32 value = params::textToInt(text);
    // Each "!a || b" reads as "a implies b". Together they nest the checks: positive texts are
    // unsigned, unsigned ones are signed, and signed ones are decimal.
    expect(!isUnsigned || isSigned, "an unsigned integer text is not a signed one", bytes);
    expect(!isPositive || (isUnsigned && value >= 1), "a positive integer text is not at least 1", bytes);
    expect(!isSigned || isDecimal, "an integer text is not a decimal text", bytes);
    if (isSigned) {
        qint64 exact = 0;
        // The exact value is read in 64 bits and compared with a 32-bit one, so a text such as
        // "2147483648" must fail the signed check instead of passing and wrapping round.
        expect(exactInteger(text, &exact) && exact == value, "a passing integer text does not read as its value",
               bytes);
    }
    if (isUnsigned)
        expect(isDigits(text) && value >= 0, "an unsigned integer text has more than digits", bytes);
}

void checkDecimalTexts(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    // Nothing is promised about the value of a text that the check refuses.
    if (!params::isDecimalText(text))
        return;
    const float single = params::textToSingle(text);
    const double wide = params::textToDouble(text);
    // Both widths must be finite, so the check has to refuse a number that fits a double but is
    // too large for a single.
    expect(std::isfinite(single) && std::isfinite(wide), "a passing decimal text reads as infinite", bytes);
    double exact = 0;
    float exactSingle = 0;
    expect(exactDecimal(text, &exact, &exactSingle) && wide == exact, "textToDouble differs from the decimal value",
           bytes);
    expect(single == exactSingle, "textToSingle is not the nearest single", bytes);
    const QByteArray hex = params::floatHex8(text);
    expect(hex.size() == 8 && isUpperHex(hex) && std::bit_cast<float>(quint32(hex.toULongLong(nullptr, 16))) == single,
           "floatHex8 of a text is not the single's encoding", bytes);
}

void checkHexText(QByteArrayView bytes)
{
    const QString text = QString::fromUtf8(bytes);
    // Invalid UTF-8 turns into replacement characters, and the bytes then no longer stand for the
    // text. The second condition lets such input through, since the two sides would be judging
    // different characters.
    expect(params::isHexText(text) == isAnyHex(bytes.toByteArray()) || text.toUtf8() != bytes,
           "isHexText differs from every character being a hex digit", bytes);
}

void checkHex4(QByteArrayView bytes)
{
    const auto n = numberFrom<qint64>(bytes);
    const QByteArray hex = params::hex4(n);
    // Higher bits are dropped: 70000 is 11170 hex and must give "1170".
    expect(hex.size() == 4 && isUpperHex(hex) && gateway::parseHex(hex) == (quint64(n) & 0xFFFF),
           "hex4 is not the low 16 bits in four upper-case digits", bytes);
}

void checkSingleText(QByteArrayView bytes)
{
    const auto x = numberFrom<float>(bytes);
    const QByteArray hex = params::floatHex8(x);
    // Compared as bits and before the finite check, so that NaN and infinity patterns are covered
    // too.
    expect(hex.size() == 8 && isUpperHex(hex) && quint32(hex.toULongLong(nullptr, 16)) == std::bit_cast<quint32>(x),
           "floatHex8 is not the single's encoding", bytes);
    if (!std::isfinite(x))
        return;
    const QString text = params::singleText(x);
    const float back = params::textToSingle(text);
    // The relative part allows for six significant digits: 123456.7 written as 123457 is 0.3 off,
    // where about 1.2 is allowed. The small constant keeps the bound above zero for values next to
    // zero.
    expect(std::abs(double(back) - double(x)) <= std::abs(double(x)) * 1e-5 + 1e-38,
           "singleText does not read back as its value to six digits", bytes);
}

// One row of the table; the function gets the input without the byte that picked it, and that rest
// may be empty.
struct CodecCheck {
    const char *name;
    void (*check)(QByteArrayView bytes);
};

// The position of a row decides which first bytes select it, so a new row changes what saved
// inputs run, even when added at the end, because the modulus changes.
constexpr CodecCheck codecChecks[] = {
    {"hexByte", checkHexByte},
    {"hex8", checkHex8},
    {"parseHex", checkParseHex},
    {"encodePassword", checkPassword},
    {"GBK", checkGbk},
    {"canRequestLine", checkRequestLine},
    {"floatFromHex", checkFloatFromHex},
    {"signedByteText", checkSignedByte},
    {"formatFixed", checkFixedAndUnits},
    {"integer checks", checkIntegerTexts},
    {"decimal check", checkDecimalTexts},
    {"isHexText", checkHexText},
    {"hex4", checkHex4},
    {"singleText", checkSingleText},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::span<const CodecCheck> checks(codecChecks);
    // The remainder maps every first byte to a row: with 14 rows, 0 and 14 both pick hexByte, and
    // 16 picks parseHex.
    const CodecCheck &row = checks[data[0] % checks.size()];
    row.check(QByteArrayView(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    return 0;
}
