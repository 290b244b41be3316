// The command line of bms-sim, which scripts and the tool's tests depend on.

#include "options.h"

#include <QStringEncoder>
#include <QTest>

using namespace bmssim;

// Hands argument lists to parseOptions and checks the ParsedOptions it returns, where an empty
// error means success and options hold the settings. The accepting tests also pass the options to
// linkSetupFor, because the BMC number and the serial baud are checked in the form the link
// receives. Each _data slot fills a table that Qt Test runs row by row through the slot of the
// same name without the suffix. No state is kept between parses, so tests and rows do not depend
// on order.
class SimOptionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void defaults();
    void everyOption();
    void rejectedCommandLines_data();
    void rejectedCommandLines();
    void passwordLengthCountsGbkBytes_data();
    void passwordLengthCountsGbkBytes();
};

void SimOptionsTest::defaults()
{
    const ParsedOptions parsed = parseOptions({"bms-sim"});
    // Comparing with an empty string rather than testing isEmpty() makes a failure print the
    // parser's message.
    QCOMPARE(parsed.error, QString());
    const SimOptions &o = parsed.options;
    QCOMPARE(o.mode, LinkMode::Relay);
    QCOMPARE(o.port, quint16(0));
    // The default BMC number is decimal 100000000, carried as eight uppercase hex digits:
    // 05F5E100.
    QCOMPARE(linkSetupFor(o).session.bmc, QByteArray("05F5E100"));
    QCOMPARE(o.bmc.bicCount, 4);
    QCOMPARE(o.bmc.profile, Profile::Deterministic);
    QCOMPARE(o.password, QByteArray("0"));
    QCOMPARE(o.bmc.faultBits, quint8(0));
    QCOMPARE(o.bmc.warningBits, quint8(0));
    QVERIFY(!o.trace && !o.rejectEveryLogin);
    QCOMPARE(o.faults.closeAfterLines, 0);
    QCOMPARE(o.faults.floodBytes, 0);
    QVERIFY(!o.faults.dropOneLineEnd && !o.faults.garbage && !o.faults.silence);
    QVERIFY(!o.bmc.settingModeAlways);
    QVERIFY(!o.bmc.factoryMarker);
}

void SimOptionsTest::everyOption()
{
    // Each setting checked in defaults() gets a different value here, so an option that is parsed
    // but not stored fails. The mode has to be serial, because --serial-baud is refused over TCP.
    const ParsedOptions parsed = parseOptions(
        // clang-format off
        {"bms-sim", "--mode", "serial", "--port", "8000", "--bmc", "123456789", "--bics", "64",
         "--profile", "lively", "--password", "abc", "--trace", "--fault-close-after", "7",
         "--fault-no-line-end", "--fault-garbage", "--fault-flood", "10000000", "--fault-silence",
         "--fault-wrong-password", "--fault-bits", "A5", "--warning-bits", "0f", "--setting-mode-always",
         "--factory-marker", "09a030", "--replay", "rec.txt", "--replay-speed", "max", "--serial-baud", "9600"});
    // clang-format on
    QCOMPARE(parsed.error, QString());
    const SimOptions &o = parsed.options;
    QCOMPARE(o.mode, LinkMode::Serial);
    QCOMPARE(o.port, quint16(8000));
    // Decimal 123456789 is 75BCD15 in hex, padded with a zero to eight digits.
    QCOMPARE(linkSetupFor(o).session.bmc, QByteArray("075BCD15"));
    QCOMPARE(o.bmc.bicCount, 64);
    QCOMPARE(o.bmc.profile, Profile::Lively);
    QCOMPARE(o.password, QByteArray("abc"));
    // --fault-wrong-password is what sets rejectEveryLogin, and it must also reach the session
    // setup.
    QVERIFY(o.trace && o.rejectEveryLogin && linkSetupFor(o).session.rejectEveryLogin);
    QCOMPARE(o.faults.closeAfterLines, 7);
    QCOMPARE(o.faults.floodBytes, 10000000);
    QVERIFY(o.faults.dropOneLineEnd && o.faults.garbage && o.faults.silence);
    QCOMPARE(o.bmc.faultBits, quint8(0xA5));
    QCOMPARE(o.bmc.warningBits, quint8(0x0F));
    QVERIFY(o.bmc.settingModeAlways);
    QCOMPARE(o.bmc.factoryMarker, std::optional<quint32>(0x09A030));
    QCOMPARE(o.replayPath, QStringLiteral("rec.txt"));
    // The word max is stored as 0.0. A typed 0 is refused, so the two cannot be confused.
    QCOMPARE(o.replaySpeed, 0.0);
    QCOMPARE(linkSetupFor(o).serialBaud, 9600);
}

void SimOptionsTest::rejectedCommandLines_data()
{
    // Rows leave out the program name, which the test puts in front.
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("unknown option") << QStringList{"--frobnicate"};
    QTest::newRow("unknown mode") << QStringList{"--mode", "udp"};
    QTest::newRow("unknown profile") << QStringList{"--profile", "random"};
    QTest::newRow("no BICs") << QStringList{"--bics", "0"};
    QTest::newRow("65 BICs") << QStringList{"--bics", "65"};
    QTest::newRow("port above 65535") << QStringList{"--port", "65536"};
    QTest::newRow("negative port") << QStringList{"--port", "-1"};
    // 4294967296 is 2 to the power 32, one above the largest 32-bit value; unchecked narrowing
    // would turn it into 0.
    QTest::newRow("BMC number above 32 bits") << QStringList{"--bmc", "4294967296"};
    QTest::newRow("BMC number not decimal") << QStringList{"--bmc", "5F5E100"};
    QTest::newRow("fault bits not hex") << QStringList{"--fault-bits", "1G"};
    // Hex 100 is 256, one more than a byte holds.
    QTest::newRow("fault bits three digits") << QStringList{"--fault-bits", "100"};
    QTest::newRow("warning bits empty") << QStringList{"--warning-bits", ""};
    QTest::newRow("close after zero lines") << QStringList{"--fault-close-after", "0"};
    QTest::newRow("negative flood") << QStringList{"--fault-flood", "-5"};
    QTest::newRow("password of twelve bytes") << QStringList{"--password", "123456789012"};
    QTest::newRow("factory marker of five digits") << QStringList{"--factory-marker", "09A03"};
    QTest::newRow("factory marker of seven digits") << QStringList{"--factory-marker", "09A0300"};
    QTest::newRow("factory marker not hex") << QStringList{"--factory-marker", "09A0G0"};
    // The sign makes up the six characters, so a length check alone would let this through.
    QTest::newRow("factory marker with a sign") << QStringList{"--factory-marker", "+9A030"};
    QTest::newRow("replay speed zero") << QStringList{"--replay", "rec.txt", "--replay-speed", "0"};
    QTest::newRow("replay speed a word") << QStringList{"--replay", "rec.txt", "--replay-speed", "fast"};
    QTest::newRow("stray argument") << QStringList{"relay"};
    // Without --mode the link is the relay, which runs over TCP.
    QTest::newRow("serial pacing over TCP") << QStringList{"--serial-baud", "9600"};
    QTest::newRow("negative baud") << QStringList{"--mode", "serial", "--serial-baud", "-1"};
    QTest::newRow("missing value") << QStringList{"--bics"};
}

void SimOptionsTest::rejectedCommandLines()
{
    QFETCH(QStringList, arguments);
    QVERIFY(!parseOptions(QStringList{"bms-sim"} + arguments).error.isEmpty());
}

void SimOptionsTest::passwordLengthCountsGbkBytes_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("eleven ASCII bytes") << "12345678901" << true;
    // Each of these characters takes two GBK bytes, so five make 10 and fit the limit of 11, while
    // six make 12. Counting characters would accept both.
    QTest::newRow("five Chinese characters, 10 GBK bytes") << QString::fromUtf8("密码密码密") << true;
    QTest::newRow("six Chinese characters, 12 GBK bytes") << QString::fromUtf8("密码密码密码") << false;
    QTest::newRow("not representable in GBK") << QString::fromUtf8("\U0001F600") << false;
}

void SimOptionsTest::passwordLengthCountsGbkBytes()
{
    QFETCH(QString, password);
    QFETCH(bool, accepted);
    const ParsedOptions parsed = parseOptions({"bms-sim", "--password", password});
    QCOMPARE(parsed.error.isEmpty(), accepted);
    if (accepted) {
        QStringEncoder toGbk("GBK");
        // The password is kept as GBK bytes, so the expected value is encoded here separately.
        QCOMPARE(parsed.options.password, QByteArray(toGbk.encode(password)));
    }
}

QTEST_GUILESS_MAIN(SimOptionsTest)
#include "tst_simoptions.moc"
