/*
 * Checks how typed parameter text is judged, converted to numbers and turned into the hex digits
 * of a request. The is...Text checks are strict and only accept or refuse, while the textTo...
 * functions are lenient: they read as far as the text makes sense and give 0 when nothing does.
 * hex4 and floatHex8 write the digits, and singleText shortens a computed value to six significant
 * digits before it takes the same way. The tests are tables that call these functions directly and
 * need no application object.
 */
#include "core/params/inputchecks.h"

#include <QTest>

#include <bit>
#include <cmath>

using namespace bms;

using namespace params;

namespace {

// A plain enum that converts to int, so the table can keep it in an int column without a metatype;
// checkAcceptsOrRefuses() casts it back.
enum Check { Signed, Unsigned, Positive, Decimal, Hex };

bool runCheck(Check check, const QString &text)
{
    switch (check) {
    case Signed:
        return isSignedIntegerText(text);
    case Unsigned:
        return isUnsignedIntegerText(text);
    case Positive:
        return isPositiveIntegerText(text);
    case Decimal:
        return isDecimalText(text);
    case Hex:
        return isHexText(text);
    }
    return false;
}

quint32 bitsOf(float x)
{
    // Comparing bits tells 0.0 from -0.0, which compare equal as floats, and shows an error of a
    // single step.
    return std::bit_cast<quint32>(x);
}

} // namespace

class TestInputChecks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // A slot ending in _data fills the table for the slot of the same name without the ending; the
    // two names have to change together.
    void checkAcceptsOrRefuses_data();
    void checkAcceptsOrRefuses();
    void textToIntCases_data();
    void textToIntCases();
    void textToSingleCases_data();
    void textToSingleCases();
    void textToDoubleReadsLikeSingleInDoublePrecision();
    void hex4Cases_data();
    void hex4Cases();
    void floatHex8Cases_data();
    void floatHex8Cases();
    void singleTextCases_data();
    void singleTextCases();
    void computedValuesReachTheWireRoundedToSixDigits_data();
    void computedValuesReachTheWireRoundedToSixDigits();
};

void TestInputChecks::checkAcceptsOrRefuses_data()
{
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    const auto row = [](Check check, const char *name, const QString &text, bool accepted) {
        QTest::newRow(name) << int(check) << text << accepted;
    };
    // Forty nines are almost 1e40: too large for a 64-bit integer and also beyond the largest
    // single, about 3.4e38.
    const QString fortyNines(40, QLatin1Char('9'));

    row(Signed, "signed: 0", "0", true);
    row(Signed, "signed: -5", "-5", true);
    row(Signed, "signed: 42", "42", true);
    row(Signed, "signed: leading zeros", "007", true);
    row(Signed, "signed: minus zero", "-0", true);
    row(Signed, "signed: empty", "", false);
    row(Signed, "signed: lone minus", "-", false);
    row(Signed, "signed: plus sign", "+5", false);
    row(Signed, "signed: leading blank", " 5", false);
    row(Signed, "signed: trailing blank", "5 ", false);
    row(Signed, "signed: point", "1.0", false);
    row(Signed, "signed: exponent", "1e3", false);
    row(Signed, "signed: two minus signs", "--1", false);
    // Unicode counts this character as a digit, so a test like QChar::isDigit would let it
    // through; only 0 to 9 may pass.
    row(Signed, "signed: full-width digit", QStringLiteral("１"), false);
    row(Signed, "signed: 2^31 - 1", "2147483647", true);
    row(Signed, "signed: 2^31 does not fit 32 bits", "2147483648", false);
    row(Signed, "signed: -2^31", "-2147483648", true);
    row(Signed, "signed: -2^31 - 1", "-2147483649", false);
    row(Signed, "signed: forty digits", fortyNines, false);
    // The limit applies to the value and not to the length: 25 characters, but the number is 42.
    row(Signed, "signed: many leading zeros, small value", "0000000000000000000000042", true);

    row(Unsigned, "unsigned: 0", "0", true);
    row(Unsigned, "unsigned: -5 is a number but signed", "-5", false);
    row(Unsigned, "unsigned: empty", "", false);
    // Refused although 32 unsigned bits could hold it: the upper limit is that of a signed number,
    // 2147483647, in all three integer checks.
    row(Unsigned, "unsigned: 2^31", "2147483648", false);

    row(Positive, "positive: 0", "0", false);
    // Judged by value, so 00 fails like 0 while 001 passes as 1.
    row(Positive, "positive: 00", "00", false);
    row(Positive, "positive: -1", "-1", false);
    row(Positive, "positive: 1", "1", true);
    row(Positive, "positive: 001", "001", true);
    row(Positive, "positive: 2^31", "2147483648", false);

    row(Decimal, "decimal: 12.5", "12.5", true);
    row(Decimal, "decimal: -0.5", "-0.5", true);
    row(Decimal, "decimal: 7", "7", true);
    row(Decimal, "decimal: -7", "-7", true);
    row(Decimal, "decimal: 007.10", "007.10", true);
    row(Decimal, "decimal: -12.25", "-12.25", true);
    // Digits are required on both sides of the point here, although textToSingle reads .5 and 5.
    // without trouble.
    row(Decimal, "decimal: .5", ".5", false);
    row(Decimal, "decimal: 5.", "5.", false);
    row(Decimal, "decimal: -.5", "-.5", false);
    row(Decimal, "decimal: two points", "1.2.3", false);
    row(Decimal, "decimal: comma", "1,5", false);
    row(Decimal, "decimal: exponent", "1e3", false);
    row(Decimal, "decimal: plus sign", "+5", false);
    row(Decimal, "decimal: two minus signs", "--1", false);
    row(Decimal, "decimal: lone minus", "-", false);
    row(Decimal, "decimal: empty", "", false);
    row(Decimal, "decimal: leading blank", " 1.5", false);
    // The largest finite single written out in full; it has to pass, so the range limit includes
    // it.
    row(Decimal, "decimal: largest single", "340282346638528859811704183484516925440", true);
    row(Decimal, "decimal: beyond single precision", fortyNines, false);
    row(Decimal, "decimal: negative beyond single precision", QLatin1Char('-') + fortyNines, false);
    // Only overflow is refused. A value that vanishes in single precision is still accepted and
    // later converts to 0.
    row(Decimal, "decimal: too small for single is zero", "0." + QString(60, QLatin1Char('0')) + "1", true);

    row(Hex, "hex: both cases", "09a0FA1e", true);
    row(Hex, "hex: G", "12G4", false);
    row(Hex, "hex: prefix", "0x12", false);
    row(Hex, "hex: blank", "12 4", false);
    // The check looks for a wrong character and finds none in empty text, so acceptance says
    // nothing about the length.
    row(Hex, "hex: empty holds no wrong byte", "", true);
}

void TestInputChecks::checkAcceptsOrRefuses()
{
    QFETCH(int, check);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QCOMPARE(runCheck(Check(check), text), accepted);
}

void TestInputChecks::textToIntCases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint32>("value");
    QTest::newRow("plain") << "3650" << 3650;
    QTest::newRow("negative") << "-20" << -20;
    // Leading blanks and a plus sign are read here, while isSignedIntegerText refuses both.
    QTest::newRow("leading blanks and a plus sign") << "  +7" << 7;
    QTest::newRow("digits up to the first non-digit") << "12ab" << 12;
    // The fraction is cut off, not rounded: 30000.7 gives 30000, not 30001.
    QTest::newRow("decimal text gives its whole part") << "30000.7" << 30000;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("lone minus") << "-" << 0;
    QTest::newRow("no leading digits") << "a12" << 0;
    QTest::newRow("2^31 - 1") << "2147483647" << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
    // take a wider type.
    QTest::newRow("-2^31") << "-2147483648" << qint32(-2147483647 - 1);
    // 4294967297 is 2^32 + 1; keeping only its low 32 bits would give 1.
    QTest::newRow("beyond 32 bits stops at the limit, never wraps") << "4294967297" << 2147483647;
    QTest::newRow("far below") << "-99999999999999999999999" << qint32(-2147483647 - 1);
}

void TestInputChecks::textToIntCases()
{
    QFETCH(QString, text);
    QFETCH(qint32, value);
    QCOMPARE(textToInt(text), value);
}

void TestInputChecks::textToSingleCases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("bits");
    const auto row = [](const char *name, const QString &text, float value) {
        // The expected float is stored as its bits, so infinity and the sign of zero are compared
        // exactly.
        QTest::newRow(name) << text << bitsOf(value);
    };
    row("plain", "12.5", 12.5f);
    row("negative", "-0.5", -0.5f);
    row("rounded to single precision", "3.2", 3.2f);
    row("leading blanks", "  7", 7.0f);
    row("point without fraction", "5.", 5.0f);
    row("fraction without whole part", ".5", 0.5f);
    // The exponent is read up to the x, giving 1.5 times 100. In the next row no digit follows the
    // e, so only the 2 counts.
    row("exponent", "1.5e+2x", 150.0f);
    row("exponent without digits is not part of it", "2e", 2.0f);
    row("empty", "", 0.0f);
    // Gives a positive zero: the expected bits are all 0, so a minus sign without digits must not
    // leave a sign bit behind.
    row("lone minus", "-", 0.0f);
    row("no number", "abc", 0.0f);
    row("inf is not a number here", "inf", 0.0f);
    row("nan is not a number here", "nan", 0.0f);
    // Above 2^24 singles are 2 apart, so 16777217 lies half-way between 16777216 and 16777218 and
    // goes to the one with the even mantissa, the lower. The next row is half-way between 16777218
    // and 16777220 and goes up for the same reason.
    row("2^24 + 1 rounds to even", "16777217", 16777216.0f);
    row("2^24 + 3 rounds to even", "16777219", 16777220.0f);
    // Exactly half-way between 1 and the next single rounds to even; a hair above it
    // rounds up, which rounding through double first would get wrong.
    row("exact half rounds to even", "1.000000059604644775390625", 1.0f);
    // The final 1 adds 1e-27. Doubles just above 1 are about 2.2e-16 apart, so a detour through
    // double would lose it, leave an exact half and give 1.
    row("just above half rounds up", "1.000000059604644775390625001", std::nextafter(1.0f, 2.0f));
    // The exponent itself is too long for a 64-bit integer; the result still has to be infinity,
    // and 0 for the opposite case below.
    row("huge exponent", "1e99999999999999999999", std::numeric_limits<float>::infinity());
    row("beyond single precision", QString(40, QLatin1Char('9')), std::numeric_limits<float>::infinity());
    row("negative huge", "-1e39", -std::numeric_limits<float>::infinity());
    row("too small", "1e-99999999999", 0.0f);
    row("smallest subnormal", "1.4e-45", std::numeric_limits<float>::denorm_min());
}

void TestInputChecks::textToSingleCases()
{
    QFETCH(QString, text);
    QFETCH(quint32, bits);
    // Hex text makes a failure show both bit patterns in a form that can be compared by eye.
    QCOMPARE(QString::number(bitsOf(textToSingle(text)), 16), QString::number(bits, 16));
}

void TestInputChecks::textToDoubleReadsLikeSingleInDoublePrecision()
{
    QCOMPARE(textToDouble(QStringLiteral("30000.7")), 30000.7);
    QCOMPARE(textToDouble(QStringLiteral(" -19999.9abc")), -19999.9);
    // Finite here, while textToSingle gives infinity for the same size of number; a double
    // overflows only near 1.8e308.
    QCOMPARE(textToDouble(QStringLiteral("1e39")), 1e39);
    QCOMPARE(textToDouble(QStringLiteral("nan")), 0.0);
    QVERIFY(std::isinf(textToDouble(QStringLiteral("1e400"))));
}

void TestInputChecks::hex4Cases_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QByteArray>("digits");
    QTest::newRow("cell voltage") << qint64(3650) << QByteArray("0E42");
    QTest::newRow("zero") << qint64(0) << QByteArray("0000");
    QTest::newRow("one digit") << qint64(10) << QByteArray("000A");
    // Only the low 16 bits are written, with no range check: 65536 loses its one set bit and reads
    // 0000.
    QTest::newRow("low 16 bits of 65536") << qint64(65536) << QByteArray("0000");
    QTest::newRow("minus one") << qint64(-1) << QByteArray("FFFF");
    // Two's complement in 16 bits: 65536 - 20 = 65516, which is FFEC.
    QTest::newRow("minus twenty") << qint64(-20) << QByteArray("FFEC");
}

void TestInputChecks::hex4Cases()
{
    QFETCH(qint64, n);
    QFETCH(QByteArray, digits);
    QCOMPARE(hex4(n), digits);
}

void TestInputChecks::floatHex8Cases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("digits");
    QTest::newRow("1") << "1" << QByteArray("3F800000");
    QTest::newRow("0.5") << "0.5" << QByteArray("3F000000");
    QTest::newRow("3.2") << "3.2" << QByteArray("404CCCCD");
    QTest::newRow("100") << "100" << QByteArray("42C80000");
    QTest::newRow("-1") << "-1" << QByteArray("BF800000");
    QTest::newRow("0") << "0" << QByteArray("00000000");
    // The zeros after the point are part of the value; losing them on the way would send 0.2 or 2
    // instead of 2e-7.
    QTest::newRow("leading zeros kept") << "0.0000002" << QByteArray("3456BF95");
    QTest::newRow("12.5") << "12.5" << QByteArray("41480000");
    QTest::newRow("not a number converts to 0") << "abc" << QByteArray("00000000");
}

void TestInputChecks::floatHex8Cases()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, digits);
    QCOMPARE(floatHex8(text), digits);
    // The overload for a float must give the same digits as the one for text, so callers may
    // convert first or leave it to floatHex8.
    QCOMPARE(floatHex8(textToSingle(text)), digits);
}

void TestInputChecks::singleTextCases_data()
{
    QTest::addColumn<float>("x");
    QTest::addColumn<QString>("text");
    QTest::newRow("one") << 1.0f << "1";
    QTest::newRow("zero") << 0.0f << "0";
    QTest::newRow("six digits, small") << 0.0091555528f << "0.00915555";
    QTest::newRow("negative") << -2.5f << "-2.5";
    QTest::newRow("trailing zeros dropped") << 1.0001f << "1.0001";
    // Rounding to six digits gives 1.00000, one place more before the point, and the trailing
    // zeros then go together with the point.
    QTest::newRow("rounds up into the next decade") << 0.9999999f << "1";
    QTest::newRow("exponent 5 is fixed") << 123456.0f << "123456";
    // The single 123456.5 is exact: a true half, rounded away from zero (printf
    // would round it to even).
    QTest::newRow("half away from zero") << 123456.5f << "123457";
    // Fixed notation covers decimal exponents from -4 to 5. This one has exponent 6, so it gets
    // one digit, the fraction and an exponent of at least two digits.
    QTest::newRow("exponent 6 is exponent notation") << 1234567.0f << "1.23457e+06";
    QTest::newRow("exponent -4 is fixed") << 0.0001f << "0.0001";
    QTest::newRow("exponent -5 is exponent notation") << 0.00001f << "1e-05";
    QTest::newRow("large exponent") << 3.0e38f << "3e+38";
}

void TestInputChecks::singleTextCases()
{
    QFETCH(float, x);
    QFETCH(QString, text);
    QCOMPARE(singleText(x), text);
}

void TestInputChecks::computedValuesReachTheWireRoundedToSixDigits_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("digits");
    // A sensor of 6 A/mV on the 50 mV model, the start divider 0, 800 and 10 kΩ, and
    // the eight step multipliers.
    QTest::newRow("current range") << 6.0 * 50 / 32767 << QByteArray("3C160129");
    // (0 + 800 + 10) / 10 * 5 / 65535 is 405 / 65535 = 0.0061799039; six digits leave 0.0061799,
    // and the expected bits are those of this shorter number. The 0.0 makes the whole expression
    // floating point, otherwise the divisions would cut off to integers.
    QTest::newRow("voltage range") << (0.0 + 800 + 10) / 10 * 5 / 65535 << QByteArray("3BCA80C2");
    QTest::newRow("+0.01%") << 1.0001 << QByteArray("3F800347");
    QTest::newRow("-0.01%") << 0.9999 << QByteArray("3F7FF972");
    QTest::newRow("+0.1%") << 1.001 << QByteArray("3F8020C5");
    QTest::newRow("-0.1%") << 0.999 << QByteArray("3F7FBE77");
    QTest::newRow("+1%") << 1.01 << QByteArray("3F8147AE");
    QTest::newRow("-1%") << 0.99 << QByteArray("3F7D70A4");
    QTest::newRow("+10%") << 1.1 << QByteArray("3F8CCCCD");
    QTest::newRow("-10%") << 0.9 << QByteArray("3F666666");
}

void TestInputChecks::computedValuesReachTheWireRoundedToSixDigits()
{
    QFETCH(double, value);
    QFETCH(QByteArray, digits);
    // Narrowed to single, written with six digits, read back and only then turned into hex. The
    // order matters: 300 / 32767 is 0.0091555528, the text says 0.00915555, and that lies about
    // three single-precision steps lower, so encoding the value directly would send other digits.
    QCOMPARE(floatHex8(singleText(static_cast<float>(value))), digits);
}

QTEST_APPLESS_MAIN(TestInputChecks)
#include "tst_inputchecks.moc"
