/*
 * Checks how parameter values become a JSON file and come back from it. A small set of read values
 * is turned into a file object and then into bytes; the cases save and load these, damage them in
 * one place, or compare them with other values of a BMC. Loading gives back an optional file
 * together with its problems in English and Chinese, so a bad row can be dropped while the rest is
 * kept. No link or simulator is involved.
 */
#include "core/params/parameterfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace bms;
using params::ParameterFile;

// Parameter files: what is written reads back the same, and every kind of bad file is
// refused with a message naming the file and the row.
namespace {

// Handed to the parser only as the name to put in messages; the bytes come from memory.
const QString fileName = QStringLiteral("pack.json");

// Four values of which three reach the file. A hash has no order of its own, so the rows get
// theirs from the record list in fileOfValues(): cell voltage 1, rated voltage 2, buzzer 3. The
// row numbers in the expected messages depend on that.
QHash<QString, params::ReadValue> someValues()
{
    return {
        {QStringLiteral("cell.chargeEndVoltage"), {QStringLiteral("3600"), "000E10FF", "FFFFFFFF"}},
        {QStringLiteral("pack.ratedVoltage"), {QStringLiteral("403.2"), "01FFFFFF", "43C9999A"}},
        {QStringLiteral("signal.buzzer"), {QStringLiteral("YES"), "0501FFFF", "FFFFFFFF"}},
        // The BMC answered, but with nothing the page could save: not in the file.
        {QStringLiteral("gbt.currentSource"), {QString(), "0005FFFF", "FFFFFFFF"}},
    };
}

// The BMC number given here is the one the loading cases ask for; a file with another number is
// refused as a whole.
ParameterFile someFile()
{
    return params::fileOfValues(params::packRecords(), someValues(), 100000000, QStringLiteral("1.0.0"));
}

// A file as the tool writes it, with its first entry's value replaced.
QByteArray withFirstValue(const QByteArray &value, const QByteArray &id = "cell.chargeEndVoltage")
{
    // The search texts include their quotes, so only a whole JSON string matches. The new value
    // brings its own quotes or leaves them out: "70000" in quotes stays text, a bare 3600 becomes
    // a JSON number.
    QByteArray json = params::toJson(someFile());
    json.replace("\"cell.chargeEndVoltage\"", "\"" + id + "\"");
    return json.replace("\"3600\"", value);
}

} // namespace

class TestParameterFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void savedFileReadsBackTheSame()
    {
        QTemporaryDir dir;
        // The directory and the file in it are removed when dir goes out of scope, also when a
        // check fails and returns early.
        const QString path = dir.filePath(fileName);
        QString error;
        QVERIFY2(params::saveParameterFile(path, someFile(), &error), qPrintable(error));
        const params::LoadedFile loaded = params::loadParameterFile(path, 100000000);
        QVERIFY2(loaded.problems.isEmpty(), qPrintable(loaded.problems.join('\n')));
        // Must hold before the file is used below, since it is an optional; a failed check leaves
        // the function here.
        QVERIFY(loaded.file);
        QCOMPARE(loaded.file->bmcNumber, quint64(100000000));
        QCOMPARE(loaded.file->toolVersion, QStringLiteral("1.0.0"));
        // Three of the four values: the current source had no typed text.
        QCOMPARE(loaded.file->entries.size(), 3);
        const params::FileEntry &first = loaded.file->entries.first();
        QCOMPARE(first.id, QStringLiteral("cell.chargeEndVoltage")); // in page order
        QCOMPARE(first.unit, QStringLiteral("mV"));
        QCOMPARE(first.value, QStringLiteral("3600"));
        QCOMPARE(first.word1, QByteArray("000E10FF"));
        QVERIFY(loaded.file->date.isValid());
    }

    // The directory does not exist, so saving has to fail and fill in the error. Only the path in
    // front is compared; the reason after it may be worded in any way.
    void unwritableFileSaysWhy()
    {
        QString error;
        QVERIFY(!params::saveParameterFile(QStringLiteral("/nonexistent/dir/pack.json"), someFile(), &error));
        QVERIFY2(error.startsWith(QStringLiteral("/nonexistent/dir/pack.json: ")), qPrintable(error));
    }

    // Each row spoils one thing, so exactly one message is expected in each language. A fault of
    // the whole file keeps nothing (-1), a fault of one row keeps the other two entries.
    void badFileIsRefusedWithItsMessage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<int>("entriesKept"); // -1: the whole file refused

        const QByteArray good = params::toJson(someFile());
        QTest::newRow("not JSON")
            << QByteArray("cell.chargeEndVoltage=3600\n") << "pack.json: not a JSON file: illegal value at byte 1"
            << "pack.json：不是JSON文件：第 1 字节处 illegal value" << -1;
        // Half of a good file is told apart from text that was never JSON, and gets its own
        // message.
        QTest::newRow("truncated") << good.left(good.size() / 2) << "pack.json: the file ends early: it was cut short"
                                   << "pack.json：文件不完整：被截断了" << -1;
        QTest::newRow("not a parameter file")
            << QByteArray("{\"parameters\": []}")
            << "pack.json: not a parameter file (no \"format\": \"bms-parameter-file\")"
            << "pack.json：不是参数文件（没有 \"format\": \"bms-parameter-file\"）" << -1;
        // Works on a copy, because replace() changes the array in place and the later rows need
        // the good bytes.
        QTest::newRow("another BMC") << QByteArray(good).replace("\"100000000\"", "\"100000001\"")
                                     << "pack.json: the file is for BMC 100000001, not for BMC 100000000"
                                     << "pack.json：该文件属于BMC 100000001，不是BMC 100000000" << -1;
        QTest::newRow("unknown identifier") << withFirstValue("\"3600\"", "cell.chargeEndVoltag")
                                            << "pack.json, row 1 (cell.chargeEndVoltag): unknown parameter identifier"
                                            << "pack.json，第 1 行（cell.chargeEndVoltag）：未知的参数标识" << 2;
        // Refused in the same words as an identifier that does not exist.
        QTest::newRow("board parameter") << withFirstValue("\"1\"", "board.address")
                                         << "pack.json, row 1 (board.address): unknown parameter identifier"
                                         << "pack.json，第 1 行（board.address）：未知的参数标识" << 2;
        // The message names only the lower limit, yet 70000 fails at the top: the value travels in
        // 16 bits, which end at 65535.
        QTest::newRow("outside its range")
            << withFirstValue("\"70000\"")
            << "pack.json, row 1 (cell.chargeEndVoltage): 70000 is outside its range (1 or more)"
            << "pack.json，第 1 行（cell.chargeEndVoltage）：70000 超出范围（不小于 1）" << 2;
        QTest::newRow("wrong type") << withFirstValue("\"3600.5\"")
                                    << "pack.json, row 1 (cell.chargeEndVoltage): \"3600.5\" is not a whole number"
                                    << "pack.json，第 1 行（cell.chargeEndVoltage）：“3600.5”不是整数" << 2;
        // The number itself would be fine; it is refused because values have to be JSON strings.
        QTest::newRow("number, not text")
            << withFirstValue("3600") << "pack.json, row 1 (cell.chargeEndVoltage): the value is not text"
            << "pack.json，第 1 行（cell.chargeEndVoltage）：值不是文本" << 2;
        // The file holds YES as its code 01, so that is the text to replace. The message lists the
        // items by their texts.
        QTest::newRow("no such item") << QByteArray(good).replace("\"value\": \"01\"", "\"value\": \"ON\"")
                                      << "pack.json, row 3 (signal.buzzer): \"ON\" is not one of NO, YES"
                                      << "pack.json，第 3 行（signal.buzzer）：“ON”不是 NO、YES 之一" << 2;
        // Renaming the first entry makes it the first pack.ratedVoltage, so the real one in row 2
        // is the duplicate. The first one is kept, along with the buzzer.
        QTest::newRow("twice") << withFirstValue("\"3600\"", "pack.ratedVoltage")
                               << "pack.json, row 2 (pack.ratedVoltage): the parameter is in the file twice"
                               << "pack.json，第 2 行（pack.ratedVoltage）：该参数在文件中出现了两次" << 2;
    }

    void badFileIsRefusedWithItsMessage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QString, chinese);
        QFETCH(int, entriesKept);
        const params::LoadedFile loaded = params::parseParameterFile(bytes, fileName, 100000000);
        // Comparing whole lists also catches an extra message, for example a second complaint
        // about the same row.
        QCOMPARE(loaded.problems, QStringList{message});
        QCOMPARE(loaded.chineseProblems, QStringList{chinese});
        // Even a file with a refused row is returned, with its good entries; the caller has to
        // look at the problems as well.
        QCOMPARE(loaded.file.has_value(), entriesKept >= 0);
        if (loaded.file)
            QCOMPARE(loaded.file->entries.size(), entriesKept);
    }

    // Whoever saved it, in whichever language: both captions and both item texts for
    // people, a choice by its code.
    void fileHoldsBothLanguagesAndAChoiceByItsCode()
    {
        // The current source gets a typed text here, without which it would be left out of the
        // file and there would be no code 02 to look for.
        QHash<QString, params::ReadValue> values = someValues();
        values[QStringLiteral("gbt.currentSource")].typed = QStringLiteral("02-BMC测量值");
        const QByteArray json = params::toJson(
            params::fileOfValues(params::packRecords(), values, 100000000, QStringLiteral("1.0.0")));
        // The raw strings are compared byte for byte, so indentation, line breaks and the order of
        // en before zh are part of what is checked.
        QVERIFY(json.contains(R"("caption": {
                "en": "Stop charging voltage",
                "zh": "充电终止电压"
            })"));
        QVERIFY2(json.contains(R"("item": {
                "en": "02-BMC",
                "zh": "02-BMC测量值"
            },)"),
                 json.constData());
        QVERIFY(json.contains(R"("value": "02",)"));
    }

    // Format version 2 is tried with the code and the English text, version 1 with the item text
    // in both languages.
    void choiceLoadsByCodeOrByItsTextInEitherLanguage_data()
    {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("value");
        QTest::newRow("code") << 2 << "02";
        QTest::newRow("English item") << 2 << "02-BMC";
        QTest::newRow("Chinese item, the version before") << 1 << "02-BMC测量值";
        QTest::newRow("English item, the version before") << 1 << "02-BMC";
    }

    void choiceLoadsByCodeOrByItsTextInEitherLanguage()
    {
        QFETCH(int, version);
        QFETCH(QString, value);
        // The caption is plain text here instead of an object with two languages, and loading must
        // accept that in both versions.
        const QByteArray json = QStringLiteral(R"({"format": "bms-parameter-file", "formatVersion": %1,
            "bmc": "100000000", "parameters": [{"id": "gbt.currentSource", "caption": "测量电流值来源",
            "value": "%2"}]})")
                                    .arg(version)
                                    .arg(value)
                                    .toUtf8();
        const params::LoadedFile loaded = params::parseParameterFile(json, fileName, 100000000);
        QVERIFY2(loaded.problems.isEmpty(), qPrintable(loaded.problems.join('\n')));
        // Whatever the file said, the loaded value is the item's Chinese text, the same form a
        // read gives. value(0) returns an empty entry if nothing was loaded, so the comparison
        // fails without reading past the end.
        QCOMPARE(loaded.file->entries.value(0).value, QStringLiteral("02-BMC测量值"));
    }

    // The BMC side is changed in three ways: a value written differently but equal, a value that
    // differs, and one missing. Rows come in the order of the file.
    void compareTicksWhatDiffers()
    {
        QHash<QString, params::ReadValue> bmc = someValues();
        bmc[QStringLiteral("pack.ratedVoltage")].typed = QStringLiteral("403.20"); // the same single
        bmc[QStringLiteral("signal.buzzer")].typed = QStringLiteral("NO");
        bmc.remove(QStringLiteral("cell.chargeEndVoltage"));
        const QList<params::CompareRow> rows = params::compareWithBmc(someFile(), bmc);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].bmcValue, std::nullopt); // no answer: ticked, to be written
        QVERIFY(rows[0].differs);
        // 403.2 and 403.20 become the same single-precision number, so there is nothing to write.
        QVERIFY(!rows[1].differs);
        QVERIFY(rows[2].differs);
        QCOMPARE(rows[2].fileValue, QStringLiteral("YES"));
    }
};

// Needs no display, but still sets up the core application object.
QTEST_GUILESS_MAIN(TestParameterFile)
#include "tst_parameterfile.moc"
