/*
 * Pins the text that goes to and comes from the gateway, down to the byte: hex fields, the
 * password field, GBK conversion both ways and a complete CAN request line. The functions are
 * called directly with values from tables, and no state passes between the tests. The conversions
 * answer odd input with a defined result instead of failing, so much of each table is about cut,
 * empty or malformed text.
 */
#include "core/protocol/gatewaylines.h"

#include <QTest>

using namespace bms;

using namespace gateway;

class TestGatewayLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void hexByteCases_data();
    void hexByteCases();
    void hex8Cases_data();
    void hex8Cases();
    void parseHexCases_data();
    void parseHexCases();
    void encodePasswordCases_data();
    void encodePasswordCases();
    void passwordBytesAreGbk();
    void gbkEncoding_data();
    void gbkEncoding();
    void gbkDecoding_data();
    void gbkDecoding();
    void canRequestLineIsExact();
};

// Only the low eight bits count: 300 is 0x12C and gives 2C, and -1 gives FF.
void TestGatewayLines::hexByteCases_data()
{
    QTest::addColumn<qint64>("n");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("zero") << qint64(0) << QByteArray("00");
    QTest::newRow("one digit") << qint64(10) << QByteArray("0A");
    QTest::newRow("largest byte") << qint64(255) << QByteArray("FF");
    QTest::newRow("cut to low byte") << qint64(300) << QByteArray("2C");
    QTest::newRow("negative is two's complement") << qint64(-1) << QByteArray("FF");
    QTest::newRow("BIC 10") << qint64(10) << QByteArray("0A");
}

void TestGatewayLines::hexByteCases()
{
    QFETCH(qint64, n);
    QFETCH(QByteArray, expected);
    QCOMPARE(hexByte(n), expected);
}

// The text is read as a decimal number up to its first non-digit and written as eight hex digits.
// "12ab" is thus 12, or 0000000C, and text without digits is 0.
void TestGatewayLines::hex8Cases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("BMC number") << "100000000" << QByteArray("05F5E100");
    QTest::newRow("largest BMC number") << "999999999" << QByteArray("3B9AC9FF");
    QTest::newRow("empty") << "" << QByteArray("00000000");
    QTest::newRow("minus one") << "-1" << QByteArray("FFFFFFFF");
    QTest::newRow("digits up to the first non-digit") << "12ab" << QByteArray("0000000C");
    QTest::newRow("leading blanks") << "  255" << QByteArray("000000FF");
    QTest::newRow("no digits") << "abc" << QByteArray("00000000");
    // A leading zero does not switch to octal; the result is that of 100000000.
    QTest::newRow("leading zero") << "0100000000" << QByteArray("05F5E100");
    // 4294967297 is 2^32 + 1, so 1 is left after the cut.
    QTest::newRow("beyond 32 bits keeps the low 32") << "4294967297" << QByteArray("00000001");
    // The expected value comes from hex8 itself: forty nines must give what eighteen give.
    // Eighteen nines still fit in a signed 64-bit number, forty do not.
    QTest::newRow("absurdly long") << QString(40, QLatin1Char('9')) << hex8(QString(18, QLatin1Char('9')));
}

void TestGatewayLines::hex8Cases()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(hex8(text), expected);
}

// Unlike hex8, a single bad character or a ninth digit makes the whole result 0. Zero is therefore
// also the answer for failure, and callers cannot tell it from a real "0".
void TestGatewayLines::parseHexCases_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<quint64>("expected");
    QTest::newRow("empty") << QByteArray("") << quint64(0);
    QTest::newRow("lower case") << QByteArray("ff") << quint64(255);
    QTest::newRow("reply ID") << QByteArray("09A10101") << quint64(161546497);
    QTest::newRow("nine characters") << QByteArray("ABCDEF012") << quint64(0);
    QTest::newRow("not hex") << QByteArray("12G4") << quint64(0);
    // The result is unsigned 64-bit, so eight F digits stay 4294967295.
    QTest::newRow("never negative") << QByteArray("FFFFFFFF") << quint64(4294967295u);
    QTest::newRow("carriage return") << QByteArray("\r") << quint64(0);
}

void TestGatewayLines::parseHexCases()
{
    QFETCH(QByteArray, text);
    QFETCH(quint64, expected);
    QCOMPARE(parseHex(text), expected);
}

// The field is twelve bytes in hex, four to a comma-ended group: the length, then eleven password
// bytes filled up with 30, the character '0'. "abc" gives 03, 61 62 63 and eight times 30. The
// password "0" and the empty one differ in the length byte alone.
void TestGatewayLines::encodePasswordCases_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty") << "" << QByteArray("00303030,30303030,30303030,");
    QTest::newRow("abc") << "abc" << QByteArray("03616263,30303030,30303030,");
    QTest::newRow("eleven bytes, no filler") << "ABCDEFGHIJK" << QByteArray("0B414243,44454647,48494A4B,");
    QTest::newRow("zero digit") << "0" << QByteArray("01303030,30303030,30303030,");
}

void TestGatewayLines::encodePasswordCases()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, expected);
    QCOMPARE(encodePassword(password), expected);
}

void TestGatewayLines::passwordBytesAreGbk()
{
    // "中" is D6 D0 in GBK: two bytes count towards the eleven.
    QCOMPARE(encodePassword(QStringLiteral("中a")), QByteArray("03D6D061,30303030,30303030,"));
    // ok starts as true so that the check fails unless gbkBytes itself writes false.
    bool ok = true;
    gbkBytes(QStringLiteral("\U0001F600"), &ok);
    QVERIFY(!ok);
    QCOMPARE(fromGbk(QByteArray("\xD6\xD0")), QStringLiteral("中"));
}

// The same bytes on every system: ICU's converter on Linux, code page 936 on Windows.
void TestGatewayLines::gbkEncoding_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("encodable");
    QTest::newRow("empty") << QString() << QByteArray() << true;
    QTest::newRow("Chinese and ASCII") << QStringLiteral("中a") << QByteArray::fromHex("D6D061") << true;
    QTest::newRow("password word") << QStringLiteral("密码") << QByteArray::fromHex("C3DCC2EB") << true;
    QTest::newRow("euro, one byte") << QStringLiteral("€") << QByteArray::fromHex("80") << true;
    QTest::newRow("middle dot") << QStringLiteral("·") << QByteArray::fromHex("A1A4") << true;
    QTest::newRow("ideographic space") << QStringLiteral("\u3000") << QByteArray::fromHex("A1A1") << true;
    QTest::newRow("fullwidth comma") << QStringLiteral("，") << QByteArray::fromHex("A3AC") << true;
    QTest::newRow("Latin letter") << QStringLiteral("é") << QByteArray::fromHex("A8A6") << true;
    QTest::newRow("user-defined area") << QStringLiteral("\uE000") << QByteArray::fromHex("AAA1") << true;
    QTest::newRow("private use, one byte") << QStringLiteral("\uF8F5") << QByteArray::fromHex("FF") << true;
    // A character outside GBK becomes "?" and clears ok; the flag is what tells it from a "?" in
    // the text.
    QTest::newRow("yen sign is not GBK") << QStringLiteral("¥") << QByteArray("?") << false;
    // The emoji is two UTF-16 units but one character, so one "?" replaces it and the "c" after it
    // survives.
    QTest::newRow("emoji is one substitute") << QStringLiteral("ab\U0001F600c") << QByteArray("ab?c") << false;
}

void TestGatewayLines::gbkEncoding()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, encodable);
    // Starts as the opposite of the expected value, so gbkBytes has to set it in both directions.
    bool ok = !encodable;
    QCOMPARE(gbkBytes(text, &ok).toHex(), bytes.toHex());
    QCOMPARE(ok, encodable);
    // The way back is checked for encodable text alone, since a substitute cannot give the
    // original character again.
    if (encodable)
        QCOMPARE(fromGbk(bytes), text);
}

void TestGatewayLines::gbkDecoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    const QChar bad = QChar::ReplacementCharacter;
    QTest::newRow("ASCII") << QByteArray("T,05F5E100,7,") << QStringLiteral("T,05F5E100,7,");
    QTest::newRow("pair") << QByteArray::fromHex("D6D0CEC4") << QStringLiteral("中文");
    QTest::newRow("euro") << QByteArray::fromHex("80") << QStringLiteral("€");
    QTest::newRow("FF alone") << QByteArray::fromHex("FF") << QStringLiteral("\uF8F5");
    QTest::newRow("unassigned pair, user-defined") << QByteArray::fromHex("A2A0") << QStringLiteral("\uE585");
    // 30 cannot be a second byte, so the lead alone is replaced and the digit is kept. Swallowing
    // the digit, or the line end in the next row, would damage the text that follows.
    QTest::newRow("lead before a digit") << QByteArray::fromHex("8130") << QString(bad) + u'0';
    QTest::newRow("lead before a line end") << QByteArray::fromHex("A10A") << QString(bad) + u'\n';
    QTest::newRow("lead before DEL") << QByteArray::fromHex("A17F") << QString(bad) + QChar(0x7F);
    // A lead byte with nothing after it vanishes without a replacement character, unlike a lead
    // before a wrong byte.
    QTest::newRow("lead at the end is dropped") << QByteArray::fromHex("61D6") << QStringLiteral("a");
    QTest::newRow("pair then a cut lead") << QByteArray::fromHex("A1A1A1") << QStringLiteral("\u3000");
}

void TestGatewayLines::gbkDecoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(fromGbk(bytes), text);
}

void TestGatewayLines::canRequestLineIsExact()
{
    // The BMC number goes in as hex, 100000000 as 05F5E100, and a comma follows the last word
    // before the line end.
    QCOMPARE(canRequestLine(hex8(QStringLiteral("100000000")), "09A00180", "00FFFFFF", "FFFFFFFF"),
             QByteArray("T,05F5E100,6,09A00180,00FFFFFF,FFFFFFFF,\r\n"));
}

QTEST_APPLESS_MAIN(TestGatewayLines)
#include "tst_gatewaylines.moc"
