/*
 * Checks how reply digits become numbers and how numbers become label text. One table drives five
 * functions: small helpers add rows tagged with a Codec, and apply picks the function and the
 * columns it needs. A second test compares formatFixed with a reference built on QString::number
 * over many magnitudes, with a fixed random seed so that each run sees the same values.
 */
#include "core/protocol/runtext.h"

#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <limits>

using namespace bms;

using namespace runtext;

namespace {

enum class Codec { FloatFromHex, SignedByteText, FormatFixed, CurrentText, PowerText };

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// All helpers end here, so the column order is kept in one place; it must match the addColumn
// calls in codecs_data.
void addRow(const char *name, Codec codec, const QByteArray &digits, double value, int decimals,
            const QString &expected)
{
    QTest::newRow(name) << codec << digits << value << decimals << expected;
}

// floatFromHex results are compared as round-trip text, so a widening that loses
// or invents bits shows.
void floatRow(const char *name, const QByteArray &digits, const char *expected)
{
    addRow(name, Codec::FloatFromHex, digits, 0, 0, QString::fromLatin1(expected));
}

void signedByteRow(const char *name, const QByteArray &digits, const char *expected)
{
    addRow(name, Codec::SignedByteText, digits, 0, 0, QString::fromLatin1(expected));
}

void fixedRow(const char *name, double value, int decimals, const char *expected)
{
    addRow(name, Codec::FormatFixed, {}, value, decimals, QString::fromLatin1(expected));
}

void currentRow(const char *name, double amperes, const char *expected)
{
    addRow(name, Codec::CurrentText, {}, amperes, 0, QString::fromLatin1(expected));
}

void powerRow(const char *name, double watts, const char *expected)
{
    addRow(name, Codec::PowerText, {}, watts, 0, QString::fromLatin1(expected));
}

// Each codec reads just its own columns; the helpers fill the rest with zero or empty values.
QString apply(Codec codec, const QByteArray &digits, double value, int decimals)
{
    switch (codec) {
    case Codec::FloatFromHex:
        // Seventeen significant digits identify a double uniquely, so two different results cannot
        // print alike.
        return QString::number(floatFromHex(digits), 'g', 17);
    case Codec::SignedByteText:
        return signedByteText(digits);
    case Codec::FormatFixed:
        return formatFixed(value, decimals);
    case Codec::CurrentText:
        return currentText(value);
    case Codec::PowerText:
        return powerText(value);
    }
    return {};
}

} // namespace

// The macro specialises a Qt template, so it has to stand outside every namespace, though Codec
// itself is in one.
Q_DECLARE_METATYPE(Codec)

class TestRunText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void codecs_data();
    void codecs();
    void fixedTextIsQtsFixedFormatting();
};

void TestRunText::codecs_data()
{
    QTest::addColumn<Codec>("codec");
    QTest::addColumn<QByteArray>("digits");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");

    floatRow("float 100", "42C80000", "100");
    floatRow("float 400", "43C80000", "400");
    floatRow("float negative", "C2C80000", "-100");
    // The nearest single to 0.1 is slightly larger, and widening must keep exactly that value
    // instead of tidying it to 0.1.
    floatRow("float 0.1 widened as single", "3DCCCCCD", "0.10000000149011612");
    floatRow("float largest single", "7F7FFFFF", "3.4028234663852886e+38");
    floatRow("float smallest subnormal", "00000001", "1.4012984643248171e-45");
    floatRow("float infinity passes through", "7F800000", "inf");
    floatRow("float minus infinity passes through", "FF800000", "-inf");
    floatRow("float not-a-number passes through", "7FC00000", "nan");
    floatRow("float lower-case digits", "42c80000", "100");
    floatRow("float not hex reads as zero", "42C8000G", "0");

    signedByteRow("byte 00", "00", "0");
    signedByteRow("byte 7F", "7F", "127");
    signedByteRow("byte 80", "80", "-128");
    signedByteRow("byte FF", "FF", "-1");
    // E7 is 231, and 231 - 256 is -25. The sign comes in from 80 upwards.
    signedByteRow("byte E7", "E7", "-25");
    signedByteRow("byte not hex", "G1", "0");
    signedByteRow("byte empty", "", "0");

    fixedRow("fixed pads decimals", 1.5, 3, "1.500");
    fixedRow("fixed no decimals", 7.0, 0, "7");
    // Halves go away from zero; rounding to even would give 2 here.
    fixedRow("fixed tie away from zero", 2.5, 0, "3");
    fixedRow("fixed negative tie away from zero", -2.5, 0, "-3");
    // 0.125 has an exact binary form, so this is a true tie and not a matter of representation.
    fixedRow("fixed tie in the decimals", 0.125, 2, "0.13");
    fixedRow("fixed negative tie in the decimals", -0.125, 2, "-0.13");
    fixedRow("fixed single-precision voltage tie", 403.25, 1, "403.3");
    fixedRow("fixed below tie", 0.1249, 2, "0.12");
    fixedRow("fixed rounds up into the next digit", 999.9996, 3, "1000.000");
    // A value that rounds to zero loses its minus sign, so a label cannot show "-0.000".
    fixedRow("fixed negative rounding to zero has no sign", -0.0004, 3, "0.000");
    fixedRow("fixed negative zero has no sign", -0.0, 1, "0.0");
    fixedRow("fixed no thousands separator", 1234567.891, 2, "1234567.89");
    fixedRow("fixed huge value without exponent", 1e20, 1, "100000000000000000000.0");
    // Infinities and not-a-number become a bare "*", and the current and power texts below then
    // carry no unit either.
    fixedRow("fixed infinity", infinity, 1, "*");
    fixedRow("fixed not a number", notANumber, 3, "*");

    currentRow("current amperes", 100, "100.000A");
    currentRow("current zero", 0, "0.000A");
    currentRow("current just below kA", -999.9, "-999.900A");
    currentRow("current exactly 1000 A", 1000, "1.000kA");
    currentRow("current negative kA", -1500, "-1.500kA");
    // 999.9996 is below 1000, so the unit stays A, and rounding then gives 1000.000A instead of
    // 1.000kA. The power text follows the same order.
    currentRow("current unit chosen before rounding", 999.9996, "1000.000A");
    currentRow("current infinity", -infinity, "*");
    currentRow("current not a number", notANumber, "*");

    powerRow("power watts", 500, "500.000W");
    powerRow("power exactly 1000 W", 1000, "1.000kW");
    powerRow("power unit chosen before rounding", 999.9996, "1000.000W");
    powerRow("power 40 kW", 40000, "40.000kW");
    // The unit is picked by magnitude: -2.5e6 W has the size for MW and keeps its sign.
    powerRow("power negative by its absolute value", -2.5e6, "-2.500MW");
    powerRow("power exactly 1 MW", 1e6, "1.000MW");
    powerRow("power GW", 1e9, "1.000GW");
    // GW is the largest unit, so 5e12 W is written as 5000 GW.
    powerRow("power beyond GW stays GW", 5e12, "5000.000GW");
    powerRow("power infinity", infinity, "*");
    powerRow("power not a number", notANumber, "*");
}

void TestRunText::codecs()
{
    QFETCH(Codec, codec);
    QFETCH(QByteArray, digits);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(apply(codec, digits, value, decimals), expected);
}

// The labels' fixed-point text is written digit by digit; it must be exactly what
// QString::number gives for the value rounded half away from zero, over the whole
// range of magnitudes and decimals the labels and the parameter pages use.
void TestRunText::fixedTextIsQtsFixedFormatting()
{
    // Scales, rounds half away from zero, then scales back. The comparison with 0 also holds for
    // -0.0, which is replaced by 0.0 so that no sign is printed.
    const auto reference = [](double v, int decimals) {
        const double scale = std::pow(10.0, decimals);
        const double whole = std::round(v * scale);
        return QString::number(whole == 0 ? 0.0 : whole / scale, 'f', decimals);
    };
    QRandomGenerator random(20261222);
    for (int decimals = 0; decimals <= 6; ++decimals) {
        for (int i = 0; i < 20000; ++i) {
            // The exponent runs from -4 to 15.6 - decimals. Scaled by 10^decimals, a value stays
            // below 10^15.6, about 4.0e15, and so under 2^53, where a double still holds every
            // whole number.
            const double magnitude = std::pow(10.0, -4.0 + random.generateDouble() * (19.6 - decimals));
            const double v = (random.bounded(2) ? -1 : 1) * random.bounded(1.0) * magnitude;
            QCOMPARE(formatFixed(v, decimals), reference(v, decimals));
        }
        // Edge values the random ones would hardly hit. 2.675 is stored just below the tie, yet
        // times 100 it becomes 267.5, so two decimals give 2.68; 0.0004999 rounds to zero at
        // three.
        for (double v : {0.0, -0.0, 0.5, -0.5, 0.0004999, -0.0004999, 2.675, 1e14, -1e14, 999999999.9995}) {
            QCOMPARE(formatFixed(v, decimals), reference(v, decimals));
        }
    }
}

QTEST_APPLESS_MAIN(TestRunText)
#include "tst_runtext.moc"
