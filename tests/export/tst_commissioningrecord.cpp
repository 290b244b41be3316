/*
 * Checks report code on values and files made on the spot, so nothing here talks to a controller.
 * Three of the tests are tables: a data slot fills rows of input and expected result, and its
 * partner runs once for each row, fetching the columns by name. The last test is one sequence over
 * a temporary folder: it writes a PDF and a record naming it, verifies the folder, then spoils the
 * record in different ways and verifies again. Its steps share that folder, so their order
 * matters.
 */
#include "export/report/commissioningtemplate.h"
#include "export/report/signing.h"
#include "export/report/statistics.h"
#include "export/report/verification.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace bms;
using namespace bms::report;

// The parts of a commissioning record that need no link: the statistics of a BIC's
// cells, the template's limits, and the sealing and verifying of a record's folder.
class TestCommissioningRecord : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Qt Test pairs a slot with the one of the same name ending in _data. Renaming only one of
    // them breaks the pair, and QFETCH then finds no columns.
    void distribution_data();
    void distribution();
    void outliers_data();
    void outliers();
    void limits_data();
    void limits();
    void sealedRecordShowsEveryChange();
};

void TestCommissioningRecord::distribution_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<double>>("expected"); // min, p25, median, p75, max, spread, stdDev
    // Quartiles are interpolated between sorted neighbours: p25 sits at rank 0.25 * 3 = 0.75,
    // which gives 1.75. The deviation divides by the count, not by count - 1: the squares sum to
    // 5, and 5 / 4 = 1.25.
    QTest::newRow("four") << QList<double>{4, 1, 3, 2} << QList<double>{1, 1.75, 2.5, 3.25, 4, 3, std::sqrt(1.25)};
    QTest::newRow("one") << QList<double>{3300} << QList<double>{3300, 3300, 3300, 3300, 3300, 0, 0};
    QTest::newRow("odd count")
        << QList<double>{10, 30, 20} << QList<double>{10, 15, 20, 25, 30, 20, std::sqrt(200.0 / 3)};
}

void TestCommissioningRecord::distribution()
{
    QFETCH(QList<double>, values);
    QFETCH(QList<double>, expected);
    const std::optional<Distribution> d = distributionOf(values);
    // Stops the row here when there is no result, since the next line dereferences it.
    QVERIFY(d);
    // Same order as the "expected" column, because the loop compares by position.
    const QList<double> got{d->min, d->p25, d->median, d->p75, d->max, d->spread, d->stdDev};
    for (int i = 0; i < got.size(); ++i)
        QVERIFY2(std::abs(got[i] - expected[i]) < 1e-9, qPrintable(QStringLiteral("%1: %2").arg(i).arg(got[i])));
    // An empty list has no distribution at all, rather than one of zeros.
    QVERIFY(!distributionOf({}));
}

void TestCommissioningRecord::outliers_data()
{
    QList<double> cells;
    for (int j = 1; j <= 16; ++j)
        cells.append(3320 + j); // as bms-sim's BIC 2
    QList<double> low = cells;
    // The fifth cell goes from 3325 to 3245, far below the next lowest at 3321.
    low[4] -= 80;
    // Parentheses matter: this is sixteen cells of 3300, while braces would make a list of the two
    // values 16 and 3300.
    const QList<double> flat(16, 3300);
    QList<double> slightly = flat;
    slightly[7] = 3304;
    QList<double> hardly = flat;
    hardly[7] = 3302;

    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<int>>("indices");
    QTest::addColumn<QList<bool>>("beyondSigma");
    QTest::addColumn<QList<bool>>("beyondLimit");
    QTest::newRow("even cells: none") << cells << QList<int>{} << QList<bool>{} << QList<bool>{};
    // One low cell widens the deviation of all sixteen to 20 mV; of the other fifteen it
    // stays at 4.3 mV, so it is judged against that.
    QTest::newRow("cell 80 mV low") << low << QList<int>{4} << QList<bool>{true} << QList<bool>{true};
    // Cells all alike: the measurement's step stands in for their deviation.
    QTest::newRow("4 mV off alike cells") << slightly << QList<int>{7} << QList<bool>{true} << QList<bool>{false};
    QTest::newRow("2 mV off alike cells") << hardly << QList<int>{} << QList<bool>{} << QList<bool>{};
}

void TestCommissioningRecord::outliers()
{
    QFETCH(QList<double>, values);
    QFETCH(QList<int>, indices);
    QFETCH(QList<bool>, beyondSigma);
    QFETCH(QList<bool>, beyondLimit);
    // 20 is the fixed limit and 1 the measurement's step, in the cells' unit. A cell 4 off alike
    // ones is beyond sigma but within the limit; one 2 off is no outlier.
    const QList<Outlier> found = outliersOf(values, 20, 1);
    // A differing count ends the test here, so the loop can't index past the row's lists.
    QCOMPARE(found.size(), indices.size());
    for (int i = 0; i < found.size(); ++i) {
        QCOMPARE(found[i].index, indices[i]);
        QCOMPARE(found[i].beyondSigma, beyondSigma[i]);
        QCOMPARE(found[i].beyondLimit, beyondLimit[i]);
    }
}

void TestCommissioningRecord::limits_data()
{
    QTest::addColumn<QByteArray>("limits");
    QTest::addColumn<QString>("problem"); // empty: taken
    // Read only in rows whose problem is empty; the 0.0 of the refused rows is never compared.
    QTest::addColumn<double>("cellSpread");
    QTest::newRow("none: the defaults") << QByteArray("{}") << QString() << 30.0;
    QTest::newRow("one changed") << QByteArray(R"({"cellSpreadMaxMv": 12.5})") << QString() << 12.5;
    // Differs from the real key only in the case of two letters. Were it ignored, the default of
    // 30 would apply without the user noticing.
    QTest::newRow("misspelt") << QByteArray(R"({"cellSpreadMaxmV": 12})") << QStringLiteral("unknown limit") << 0.0;
    QTest::newRow("text for a number")
        << QByteArray(R"({"cellSpreadMaxMv": "12"})") << QStringLiteral("must be a number") << 0.0;
    QTest::newRow("below 0") << QByteArray(R"({"temperatureSpreadMaxC": -1})") << QStringLiteral("not below 0") << 0.0;
    QTest::newRow("number for a flag")
        << QByteArray(R"({"faultsAllowed": 1})") << QStringLiteral("true or false") << 0.0;
    QTest::newRow("number for the firmware")
        << QByteArray(R"({"firmwareVersion": 101})") << QStringLiteral("must be text") << 0.0;
    QTest::newRow("not an object") << QByteArray("[]") << QStringLiteral("must be an object") << 0.0;
}

void TestCommissioningRecord::limits()
{
    QFETCH(QByteArray, limits);
    QFETCH(QString, problem);
    QFETCH(double, cellSpread);
    // Everything around the limits is well formed, so a refused row can owe its single problem
    // only to them.
    const QByteArray json = R"({"format": "bms-commissioning-template", "formatVersion": 1, "limits": )" + limits
                            + R"(, "parameters": [{"id": "cell.chargeEndVoltage", "value": "3600"}]})";
    const LoadedTemplate loaded = parseTemplate(json, QStringLiteral("t.json"));
    if (problem.isEmpty()) {
        QVERIFY2(loaded.problems.isEmpty(), qPrintable(loaded.problems.join(QLatin1Char('\n'))));
        QVERIFY(loaded.commissioningTemplate);
        QCOMPARE(loaded.commissioningTemplate->limits.cellSpreadMaxMv, cellSpread);
        QCOMPARE(loaded.commissioningTemplate->settings.size(), 1);
        return;
    }
    // One bad limit refuses the whole template; no partly read one comes back.
    QVERIFY(!loaded.commissioningTemplate);
    QCOMPARE(loaded.problems.size(), 1);
    QVERIFY2(loaded.problems[0].startsWith(QStringLiteral("t.json: ")) && loaded.problems[0].contains(problem),
             qPrintable(loaded.problems[0]));
}

void TestCommissioningRecord::sealedRecordShowsEveryChange()
{
    QTemporaryDir dir;
    QFile pdf(dir.filePath(QStringLiteral("record.pdf")));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4 pages");
    pdf.close();
    // Taken after close(), when the written bytes have left QFile's buffer; earlier the digest
    // could miss them.
    const QString pdfSha = sha256OfFile(pdf.fileName());
    // Writes record.json afresh, replacing the previous one. The record's digest goes in as zeros
    // of full length before sealing, and the null signer leaves the record unsigned. QFile closes
    // on return, so the file is complete before anyone verifies it.
    const auto write = [&](const QByteArray &files) {
        const QByteArray json = "{\n    \"files\": " + files
                                + ",\n    \"format\": \"bms-commissioning-record\",\n"
                                  "    \"verification\": {\n        \"recordSha256\": \""
                                + QByteArray(sha256HexLength, '0') + "\",\n        \"signature\": null\n    }\n}\n";
        QFile out(dir.filePath(QStringLiteral("record.json")));
        return out.open(QIODevice::WriteOnly) && out.write(sealRecord(json, nullptr)) > 0;
    };
    QVERIFY(write("{\"pdf\": {\"name\": \"record.pdf\", \"sha256\": \"" + pdfSha.toLatin1() + "\"}}"));
    Verification result = verifyRecordFolder(dir.path());
    QVERIFY(result.valid());
    // A missing signature is only a note: the record still counts as valid.
    QVERIFY(result.notes.join(QLatin1Char(' ')).contains(QStringLiteral("not signed")));

    // A name that leads out of the folder is not followed, even in a sealed record.
    QVERIFY(write("{\"pdf\": {\"name\": \"../record.pdf\", \"sha256\": \"" + pdfSha.toLatin1() + "\"}}"));
    result = verifyRecordFolder(dir.path());
    // The record was sealed with this name in it, so its own digest fits and the name is the one
    // complaint.
    QCOMPARE(result.changed.size(), 1);
    QVERIFY(result.changed[0].contains(QStringLiteral("not a file of the folder")));

    // The digest itself changed by a digit.
    QVERIFY(write("{\"pdf\": {\"name\": \"record.pdf\", \"sha256\": \"" + pdfSha.toLatin1() + "\"}}"));
    QFile json(dir.filePath(QStringLiteral("record.json")));
    QVERIFY(json.open(QIODevice::ReadOnly));
    QByteArray bytes = json.readAll();
    json.close();
    // 17 is the length of the searched text, from its first quote to the one opening the value, so
    // this is the digest's first digit.
    const qsizetype at = bytes.indexOf("\"recordSha256\": \"") + 17;
    // Always a different digit of the same width: 'a' becomes 'b', and anything else, say '3',
    // becomes 'a'.
    bytes[at] = bytes[at] == 'a' ? 'b' : 'a';
    QVERIFY(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
    json.write(bytes);
    json.close();
    result = verifyRecordFolder(dir.path());
    // The PDF is untouched, so this is the whole list.
    QCOMPARE(result.changed,
             QStringList{QStringLiteral("record.json: changed: its content no longer has its SHA-256")});

    // A signature over one record does not fit another.
    if (!signingAvailable())
        return;
    // Where signing is unavailable the test has already ended, passing on the digest checks alone.
    QByteArray publicKey;
    QString error;
    // The key subfolder does not exist yet, so generateKey has to create it.
    const QString keyPath = dir.filePath(QStringLiteral("key/report-signing-key.pem"));
    QVERIFY2(generateKey(keyPath, &publicKey, &error), qPrintable(error));
    const std::optional<Signer> signer = loadSigner(keyPath, &error);
    QVERIFY(signer);
    // The key read back from the file must be the pair of the one handed out at generation.
    QCOMPARE(signer->publicKey(), publicKey);
    const QByteArray message = "the record's bytes";
    const QByteArray signature = signer->sign(message);
    QCOMPARE(signature.size(), 64);
    QVERIFY(verifySignature(publicKey, message, signature));
    // A single added byte is enough to make the signature fail.
    QVERIFY(!verifySignature(publicKey, message + "!", signature));
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TestCommissioningRecord)
#include "tst_commissioningrecord.moc"
