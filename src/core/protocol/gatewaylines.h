#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <array>

namespace bms {

// Codecs of the gateway line protocol. Lines on the wire are bytes; every line the
// tool writes is "T,<bmc>,<type>,<fields>," followed by CR LF.
namespace gateway {

inline constexpr int passwordByteLimit = 11;

// The low byte of n as two upper-case hex digits (300 gives "2C", -1 gives "FF").
QByteArray hexByte(qint64 n);

// The leading decimal integer of the text (blanks skipped, optional sign, digits up
// to the first non-digit; none gives 0) as eight upper-case hex digits of its 32-bit
// two's complement: "100000000" gives "05F5E100", "-1" gives "FFFFFFFF".
QByteArray hex8(const QString &text);

// The leading decimal integer as hex8 reads it, widened: digits past what 64 bits
// hold are ignored. Used where a decimal text field is taken "as for hex8".
qint64 leadingInteger(const QString &text);

// Whether every byte is a hex digit in either case (the empty text is).
bool isHexDigits(QByteArrayView text);

// Hex digits (either case, at most eight) as an unsigned value; an over-long or
// non-hex text gives 0, the empty text gives 0.
quint64 parseHex(QByteArrayView text);

// The password as three eight-digit hex words, each followed by ",": the first carries
// the byte length and bytes 1-3, the others bytes 4-7 and 8-11; unused bytes are the
// character "0" (30). Bytes are GBK. Bytes past the eleventh are not sent.
QByteArray encodePassword(const QString &password);

// GBK bytes of a text; a character GBK cannot hold makes `ok` false.
QByteArray gbkBytes(const QString &text, bool *ok = nullptr);
QString fromGbk(QByteArrayView bytes);

// The first six fields of a line as the protocol reads them: the line's own fields
// first, the terminator staying on the last one, then "0" for any further field.
// Views into the line, which outlives them.
struct LineFields {
    static constexpr int read = 6;
    std::array<QByteArrayView, read> parts;
    int count = 0;

    explicit LineFields(QByteArrayView line)
    {
        qsizetype start = 0;
        while (count < read) {
            const qsizetype comma = line.indexOf(',', start);
            if (comma < 0) {
                parts[count++] = line.sliced(start);
                return;
            }
            parts[count++] = line.sliced(start, comma - start);
            start = comma + 1;
        }
    }

    // Field n, counted from 1 ("T" is field 1).
    QByteArrayView operator[](int n) const { return n <= count ? parts[n - 1] : QByteArrayView("0"); }
};

// "T," + bmc + "," + type + "," + fields + ",\r\n" for a request; fields may be empty.
QByteArray canRequestLine(const QByteArray &bmcHex, QByteArrayView requestId, QByteArrayView word1,
                          QByteArrayView word2);

} // namespace gateway

} // namespace bms
