/*
 * Checks the longest password in GBK bytes and how a password is packed into the hex fields of the
 * login and change lines.
 */
#include "core/link/passwordlines.h"

#include <QTest>

using namespace bms;

// The relay's password lines and the checks before them, without a window.
class TestPasswordLines : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void problems_data();
    void problems();
    void lines();
};

void TestPasswordLines::problems_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("problem");
    const QString tooLong = QStringLiteral("The password is too long");
    // clang-format off
    QTest::newRow("empty") << "" << "";
    QTest::newRow("eleven bytes") << "abcdefghijk" << "";
    QTest::newRow("twelve bytes") << "abcdefghijkl" << tooLong;
    // Length is counted in encoded bytes, not characters: five characters of two bytes make 10 and
    // pass, six make 12 and exceed the limit of 11.
    QTest::newRow("five GBK characters, ten bytes") << "一二三四五" << "";
    QTest::newRow("six GBK characters, twelve bytes") << "一二三四五六" << tooLong;
    QTest::newRow("outside GBK") << "ab\U0001F600" << "The password contains characters that cannot be sent";
    // clang-format on
}

void TestPasswordLines::problems()
{
    QFETCH(QString, password);
    QFETCH(QString, problem);
    QCOMPARE(passwordlines::problemOf(password), problem);
}

void TestPasswordLines::lines()
{
    // The three fields hold 12 bytes: the length 06, the six bytes of "secret", then five bytes
    // 30, the digit 0, as filling. The length byte is why 11 is the limit.
    QCOMPARE(passwordlines::loginLine("05F5E100", QStringLiteral("secret")),
             QByteArray("T,05F5E100,C,06736563,72657430,30303030,\r\n"));
    QCOMPARE(passwordlines::passwordChangeLine("075BCD15", QString()),
             QByteArray("T,075BCD15,E,00303030,30303030,30303030,\r\n"));
}

QTEST_APPLESS_MAIN(TestPasswordLines)
#include "tst_passwordlines.moc"
