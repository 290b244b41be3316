#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace bms {

// Codecs of the run-information texts.
namespace runtext {

// The 32-bit pattern of eight hex digits as an IEEE-754 single, widened to double.
double floatFromHex(QByteArrayView eightDigits);
// A two's-complement byte in two hex digits as decimal text: "FF" gives "-1".
QString signedByteText(const QByteArray &twoDigits);
// The low byte of value as a two's-complement number, -128..127.
int signedByte(quint32 value);
// v rounded half away from zero to n decimals, shown with exactly n decimals.
QString formatFixed(double v, int decimals);
// Three decimals in A or kA, and in W, kW, MW or GW, the unit chosen by the
// unrounded absolute value.
QString currentText(double amperes);
QString powerText(double watts);

// What a label shows in place of a number the BMC sent as infinity or
// not-a-number: the same "*" as before the first value.
QString noReadingText();

} // namespace runtext

} // namespace bms
