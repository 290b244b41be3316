/*
 * Checks the table of parameter records against the table of requests behind the main window's
 * buttons, and the conversions built on it. The first cases walk both tables and tie them together
 * by button name, so that a parameter added to only one of them is noticed. The others take a
 * record by its id and go through its conversions: from a reply to the typed text, from typed text
 * to a refusal or a save request, and from two texts to whether they mean the same. Everything
 * runs on constant data, with no link.
 */
#include "core/params/inputchecks.h"
#include "core/params/parameterrecords.h"

#include <QSet>
#include <QTest>

#include <cstring>

using namespace bms;
using params::ParameterRecord;

// The parameter records: one for every parameter a page can save, rows of their type,
// and the values of read answers as the page would take them back.
class TestParameterRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Works in both directions of the lookup: ids must be unique, and each save row must belong to
    // one record. A missing record gives a count of 0, two records on one button a count of 2;
    // both fail with the button's name.
    void everySavableParameterHasExactlyOneRecord()
    {
        QSet<QString> ids;
        for (const ParameterRecord &record : params::parameterRecords()) {
            QVERIFY2(!ids.contains(QLatin1String(record.id)), record.id);
            ids.insert(QLatin1String(record.id));
            // Compares addresses, not contents: the lookup has to return the element of the table
            // itself.
            QCOMPARE(params::recordById(QString::fromLatin1(record.id)), &record);
        }
        for (const params::RequestRow &row : params::mainWindowRequests()) {
            if (row.action != params::Action::Save)
                continue;
            int count = 0;
            for (const ParameterRecord &record : params::parameterRecords())
                count += std::strcmp(record.saveButton, row.button) == 0;
            QVERIFY2(count == 1, row.button);
        }
    }

    // Every Read button of the main window reads a parameter with its record, or one of
    // the values named here, which are not settings a file could restore.
    void everyReadIsAParameterOrNamedAsNone()
    {
        // Has to be extended when a Read button is added whose value is not a parameter; otherwise
        // the case below fails with that button's name.
        const QStringList notParameters{
            // GB/T page "运行信息": what the charger reports now, and its commands.
            "读充电机最高输出电压按钮", "读充电机最低输出电压按钮", "读充电机最大输出电流按钮",
            "读充电机最小输出电流按钮", "读充电机报告当前输出电压按钮", "读充电机报告当前输出电流按钮",
            "读充电机报告当前暂停状态按钮", "控制充电机暂停充电按钮", "控制充电机继续充电按钮",
            "读充电机12V供电电压按钮", "读直流充电口电流检测值按钮", "读直流充电插座温度值按钮", "复位充电故障状态按钮",
            // Run monitoring: positions, the firmware version, the energy left.
            "读最高最低电压温度所在位置按钮", "读最高最低BIC温度位置按钮", "读BMC主机版本按钮", "读剩余KWH按钮",
            // Data records: run times and energy totals.
            "读本次运行时间按钮", "读BMS累计运行时间按钮", "读运行时间小计1按钮", "读运行时间小计2按钮",
            "读总累计充电电量按钮", "读充电电量小计1按钮", "读充电电量小计2按钮", "读总累计放电电量按钮",
            "读放电电量小计1按钮", "读放电电量小计2按钮"};
        for (const params::RequestRow &row : params::mainWindowRequests()) {
            if (row.action != params::Action::Read)
                continue;
            int count = 0;
            for (const ParameterRecord &record : params::parameterRecords())
                count += std::strcmp(record.readButton, row.button) == 0;
            const bool named = notParameters.contains(QString::fromUtf8(row.button));
            // Exactly one of the two must hold. A button with no record that is not listed gives
            // 0, and one that has a record but is listed as well gives 2.
            QVERIFY2(count + int(named) == 1, row.button);
        }
    }

    // The rows a record gives send what its type takes, and its read has an answer in
    // the reply catalogue.
    void recordsGiveRowsOfTheirType()
    {
        for (const ParameterRecord &record : params::parameterRecords()) {
            const params::RequestRow *read = params::readRowOf(record);
            const params::RequestRow *save = params::saveRowOf(record);
            // The rows are looked up by pointer, so null is ruled out before the action is read;
            // the checks further down rely on it too.
            QVERIFY2(read && read->action == params::Action::Read, record.id);
            QVERIFY2(save && save->action == params::Action::Save, record.id);
            // A choice saves an item's index or text, a number the typed text.
            QCOMPARE(save->check == params::Check::Selection, record.type == params::ValueType::Choice);
            QCOMPARE(save->check == params::Check::Decimal, record.type == params::ValueType::Decimal);
            // Records of another scope are not asked for a read answer or a read request here.
            if (record.scope == params::Scope::Pack) {
                QVERIFY2(params::readAnswerOf(record), record.id);
                QVERIFY2(params::readRequestOf(record), record.id);
            }
        }
    }

    // The replies differ in where the value sits: behind a selector byte, at the very start of the
    // first word, or as a single-precision number in the second word. Each row gives the complete
    // reply and the text a page would show for it.
    void readAnswerGivesTheTypedValue_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("replyId");
        QTest::addColumn<QByteArray>("word1");
        QTest::addColumn<QByteArray>("word2");
        QTest::addColumn<QString>("typed"); // empty: not an answer, or no value to save

        // Selector 00, then 0E10 in two bytes: 14 * 256 + 16 = 3600.
        QTest::newRow("family word16") << "cell.chargeEndVoltage" << QByteArray("09A10181") << QByteArray("000E10FF")
                                       << QByteArray("FFFFFFFF") << "3600";
        // The same reply ID and value bytes, but selector 01 belongs to another parameter, so this
        // is no answer for the record.
        QTest::newRow("other selector") << "cell.chargeEndVoltage" << QByteArray("09A10181") << QByteArray("010E10FF")
                                        << QByteArray("FFFFFFFF") << "";
        // The reply to a save comes under a different ID and holds the mark AA instead of a value;
        // taking it for a reading would show a wrong number.
        QTest::newRow("save mark is no answer") << "cell.chargeEndVoltage" << QByteArray("09A10183")
                                                << QByteArray("00AAFFFF") << QByteArray("FFFFFFFF") << "";
        // This reply ID serves one parameter alone, so there is no selector and the value 0E42 =
        // 3650 starts at the first byte.
        QTest::newRow("single ID") << "cell.maxLimitVoltage" << QByteArray("09A10175") << QByteArray("0E42FFFF")
                                   << QByteArray("FFFFFFFF") << "3650";
        // The byte after selector 0A is signed: F6 is 246, and 246 - 256 = -10.
        QTest::newRow("negative byte") << "temperature.recoveryHysteresis" << QByteArray("09A10191")
                                       << QByteArray("0AF6FFFF") << QByteArray("FFFFFFFF") << "-10";
        // The first word holds only the selector; 42C80000 in the second is the single 100.0,
        // shown without decimals.
        QTest::newRow("single, whole") << "pack.ratedCapacity" << QByteArray("09A10131") << QByteArray("00FFFFFF")
                                       << QByteArray("42C80000") << "100";
        // 403.2 has no exact single-precision form. The text must be the shortest one that gives
        // the same single again, not a longer run of digits.
        QTest::newRow("single, shortest text") << "pack.ratedVoltage" << QByteArray("09A10131")
                                               << QByteArray("01FFFFFF") << params::floatHex8(403.2f) << "403.2";
        QTest::newRow("item text")
            << "battery.type" << QByteArray("09A1012D") << QByteArray("03FFFFFF") << QByteArray("FFFFFFFF") << "03";
        // A byte with no item of that name gives no value, so it can never be saved back.
        QTest::newRow("unknown item")
            << "battery.type" << QByteArray("09A1012D") << QByteArray("0AFFFFFF") << QByteArray("FFFFFFFF") << "";
        // Selector 05, then 01 for YES.
        QTest::newRow("choice by text")
            << "signal.buzzer" << QByteArray("09A10161") << QByteArray("0501FFFF") << QByteArray("FFFFFFFF") << "YES";
        // The byte 05 after the selector matches no item of the choice, which reads as not set.
        QTest::newRow("unset current source")
            << "gbt.currentSource" << QByteArray("09A1FA11") << QByteArray("0005FFFF") << QByteArray("FFFFFFFF") << "";
        QTest::newRow("choice by number") << "gbt.socketSensorCount" << QByteArray("09A1FA11") << QByteArray("0402FFFF")
                                          << QByteArray("FFFFFFFF") << "2个温感";
        QTest::newRow("one-byte count") << "bic.installedCount" << QByteArray("09A10101") << QByteArray("04FFFFFF")
                                        << QByteArray("FFFFFFFF") << "4";
    }

    void readAnswerGivesTheTypedValue()
    {
        QFETCH(QString, id);
        QFETCH(QByteArray, replyId);
        QFETCH(QByteArray, word1);
        QFETCH(QByteArray, word2);
        QFETCH(QString, typed);
        const ParameterRecord *record = params::recordById(id);
        QVERIFY(record);
        const std::optional<QString> value = params::typedValueOf(*record, {replyId, word1, word2});
        // No answer at all and an empty value look the same here; both mean there is nothing to
        // save.
        QCOMPARE(value.value_or(QString()), typed);
    }

    // What a file may hold: the page's own checks, and what the data word can carry.
    void typedValuesAreCheckedAsThePageChecksThem_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal"); // empty: accepted
        QTest::addColumn<QByteArray>("word1");

        // 3650 is 0E42, placed behind selector 00 just as in the read answer.
        QTest::newRow("mV") << "cell.chargeEndVoltage"
                            << "3650"
                            << "" << QByteArray("000E42FF");
        // Passes the lower limit the message quotes but does not fit into 16 bits; cutting it off
        // would send 70000 - 65536 = 4464.
        QTest::newRow("mV beyond 16 bits") << "cell.chargeEndVoltage"
                                           << "70000"
                                           << "70000 is outside its range (1 or more)" << QByteArray();
        QTest::newRow("mV not whole") << "cell.chargeEndVoltage"
                                      << "3.6"
                                      << "\"3.6\" is not a whole number" << QByteArray();
        // Negative values go out as a signed byte: 256 - 30 = 226, which is E2.
        QTest::newRow("negative °C") << "temperature.limitLow"
                                     << "-30"
                                     << "" << QByteArray("01E2FFFF");
        QTest::newRow("°C too high") << "temperature.limitHigh"
                                     << "121"
                                     << "121 is outside its range (-100 to 120)" << QByteArray();
        // The first word shows only the selector, the same for every number; nothing of 100.5 is
        // visible in it.
        QTest::newRow("decimal") << "pack.ratedCapacity"
                                 << "100.5"
                                 << "" << QByteArray("00FFFFFF");
        // The lower limit itself is not allowed, so zero is refused for a capacity.
        QTest::newRow("decimal not above 0") << "pack.ratedCapacity"
                                             << "0"
                                             << "0 is outside its range (above 1e-07)" << QByteArray();
        QTest::newRow("choice") << "module.precharge"
                                << "NO"
                                << "" << QByteArray("0200FFFF");
        QTest::newRow("no such item") << "module.precharge"
                                      << "MAYBE"
                                      << "\"MAYBE\" is not one of NO, YES" << QByteArray();
        // Here the item's text is itself the byte sent, FF, and not its position in the list.
        QTest::newRow("item text sent") << "battery.type"
                                        << "FF"
                                        << "" << QByteArray("FFFFFFFF");
    }

    void typedValuesAreCheckedAsThePageChecksThem()
    {
        QFETCH(QString, id);
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        QFETCH(QByteArray, word1);
        const ParameterRecord *record = params::recordById(id);
        QVERIFY(record);
        // The refusal text is what a user gets to read, so its exact wording is compared.
        QCOMPARE(params::refusalOf(*record, typed), refusal);
        const std::optional<params::CanRequest> save = params::saveRequestOf(*record, typed);
        // The two functions must agree: a request exists exactly when there is no refusal.
        // Otherwise a refused value could be sent, or an accepted one silently dropped.
        QCOMPARE(save.has_value(), refusal.isEmpty());
        if (save)
            QCOMPARE(save->word1, word1);
    }

    // Two texts are the same if they lead to the same data. 100 and 100.000 are one
    // single-precision number, and a leading zero changes nothing in a whole number.
    void sameValueComparesWhatWouldBeSent()
    {
        const ParameterRecord *capacity = params::recordById(u"pack.ratedCapacity");
        QVERIFY(params::sameValue(*capacity, QStringLiteral("100"), QStringLiteral("100.000")));
        QVERIFY(!params::sameValue(*capacity, QStringLiteral("100"), QStringLiteral("100.5")));
        const ParameterRecord *voltage = params::recordById(u"cell.chargeEndVoltage");
        QVERIFY(params::sameValue(*voltage, QStringLiteral("03600"), QStringLiteral("3600")));
        // Text that cannot be sent equals no valid value, so it counts as a difference.
        QVERIFY(!params::sameValue(*voltage, QStringLiteral("abc"), QStringLiteral("3600")));
    }
};

// The event loop is not used by these cases; the main function only runs the slots and their data
// tables.
QTEST_GUILESS_MAIN(TestParameterRecords)
#include "tst_parameterrecords.moc"
