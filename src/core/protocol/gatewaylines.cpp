#include "core/protocol/gatewaylines.h"

#include <array>

namespace bms {

namespace gateway {

QByteArray hexByte(qint64 n)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const auto byte = static_cast<quint32>(n) & 0xFFu;
    const char text[2] = {digits[byte >> 4], digits[byte & 0xFu]};
    return QByteArray(text, 2);
}

qint64 leadingInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    int digits = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        // Eighteen digits always fit; further digits cannot change a defined result.
        if (digits++ < 18)
            value = value * 10 + (text[i].unicode() - '0');
    }
    return negative ? -value : value;
}

QByteArray hex8(const QString &text)
{
    const auto value = static_cast<quint32>(leadingInteger(text));
    return QByteArray::number(value, 16).toUpper().rightJustified(8, '0');
}

namespace {

// Every received word goes through here: a table, not three range tests per byte.
constexpr std::array<qint8, 256> hexDigitValues = [] {
    std::array<qint8, 256> values{};
    values.fill(-1);
    for (int i = 0; i < 10; ++i)
        values['0' + i] = qint8(i);
    for (int i = 0; i < 6; ++i) {
        values['A' + i] = qint8(10 + i);
        values['a' + i] = qint8(10 + i);
    }
    return values;
}();

quint8 digitEntry(char c)
{
    return static_cast<quint8>(hexDigitValues[static_cast<unsigned char>(c)]);
}

} // namespace

// A non-digit's entry (-1) sets the high bits of the or of all entries: one test for
// the whole text instead of one per byte.
bool isHexDigits(QByteArrayView text)
{
    unsigned seen = 0;
    for (char c : text)
        seen |= digitEntry(c);
    return seen < 16;
}

quint64 parseHex(QByteArrayView text)
{
    if (text.size() > 8 || !isHexDigits(text))
        return 0;
    quint64 value = 0;
    for (char c : text)
        value = value * 16 + digitEntry(c);
    return value;
}

QByteArray encodePassword(const QString &password)
{
    const QByteArray bytes = gbkBytes(password);
    const QByteArray padded = bytes + QByteArray(17, '0');
    QByteArray out;
    out.reserve(27);
    out += hexByte(bytes.size());
    for (int i = 0; i < passwordByteLimit; ++i) {
        if (i == 3 || i == 7)
            out += ',';
        out += hexByte(static_cast<unsigned char>(padded[i]));
    }
    out += ',';
    return out;
}

QByteArray canRequestLine(const QByteArray &bmcHex, QByteArrayView requestId, QByteArrayView word1,
                          QByteArrayView word2)
{
    QByteArray line;
    line.reserve(44);
    line += "T,";
    line += bmcHex;
    line += ",6,";
    line += requestId;
    line += ',';
    line += word1;
    line += ',';
    line += word2;
    line += ",\r\n";
    return line;
}

} // namespace gateway

} // namespace bms
