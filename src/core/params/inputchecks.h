#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace bms {

// The checks a typed value must pass before it is sent, and the encoders that turn
// it into hex digits of a data word. The checks are pure functions of one text;
// "digit" means one of the ten characters "0" to "9", nothing else.
//
// A text that passes a check can also be read by the conversion behind it: an
// integer that does not fit 32 bits, or a decimal whose single-precision value is
// infinite, is refused, so that no wrapped or infinite value reaches the controller.
namespace params {

// An optional "-" followed by one or more digits; leading zeros are fine ("007", "-0").
bool isSignedIntegerText(const QString &text);
// One or more digits.
bool isUnsignedIntegerText(const QString &text);
// One or more digits whose value is at least 1 ("01" passes, "0" and "00" do not).
bool isPositiveIntegerText(const QString &text);
// An optional "-", then digits with at most one "."; a "." needs a digit directly
// on each side ("12.5" passes, ".5" and "5." do not).
bool isDecimalText(const QString &text);
// Every character one of "0"-"9", "A"-"F", "a"-"f".
bool isHexText(const QString &text);

// The leading decimal integer of the text: blanks skipped, an optional sign, digits
// up to the first non-digit; 0 when there are no digits. A value beyond 32 bits
// stops at the nearest 32-bit limit (the checks above refuse such text).
qint32 textToInt(const QString &text);

// The value of the longest leading part of the text that reads as a decimal number
// (blanks skipped, optional sign, digits, optional point and fraction, optional
// exponent), correctly rounded; 0 when there is none. Words such as "inf" or "nan"
// are not numbers here. A number too large for the type gives an infinity, which
// isDecimalText refuses.
float textToSingle(const QString &text);
double textToDouble(const QString &text);

// Four upper-case hex digits of the low 16 bits: 3650 gives "0E42", -1 gives "FFFF".
QByteArray hex4(qint64 n);

// Eight upper-case hex digits of the IEEE-754 single-precision encoding: 1 gives
// "3F800000", 3.2 gives "404CCCCD". A text is first read with textToSingle.
QByteArray floatHex8(float x);
QByteArray floatHex8(const QString &text);

// x with six significant digits, halves rounded away from zero, in the general
// format: fixed notation for decimal exponents -4 to 5, otherwise exponent
// notation, trailing zeros dropped ("1", "0.00915555", "1.23457e+06"). Computed
// values are sent as floatHex8(singleText(x)), rounded to what the text shows.
QString singleText(float x);

} // namespace params

} // namespace bms
