/*
 * Every test starts a simulated BMC, has the command-line program read its parameters into a file,
 * turns that file into a template and makes a record folder from it. What the run did is then
 * judged from outside: by exit code, standard output, record.json and the text and page count of
 * record.pdf. ReportFixture holds the directories and environment these runs share, so a key or
 * template made by one call is found by the next in the same test. The simulator has to be running
 * before a link command is built, because its port goes into the arguments.
 */
#include "support/simprocess.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace bms;

// The commissioning record as bms-cli makes it against bms-sim: the result against a
// template that matches and one that does not, what the PDF says, the outlier cell and
// the fault seen while watching, and the verification of the folder afterwards.
namespace {

// What one run left behind. The -1 stays when the program did not start, overran its time or
// crashed, so it cannot be mistaken for the codes the tests expect: 0, 1, 2 and 5.
struct Result {
    int code = -1;
    QString out;
    QString err;
};

// One per test. Both temporary directories are deleted with the fixture, so a key made under HOME
// or a record folder in the work directory does not reach the next test or data row.
class ReportFixture
{
public:
    ReportFixture() { m_env.insert(QStringLiteral("HOME"), m_home.path()); }

    // Blocks until the program has ended. Each call is a new process, so calls affect each other
    // only through files in the fixture's directories and through the state of the simulator.
    Result cli(const QStringList &arguments) const
    {
        QProcess cli;
        cli.setProcessEnvironment(m_env);
        cli.start(QStringLiteral(BMS_CLI_PATH), arguments);
        // A run that hangs is killed and then waited for, so that the QProcess is not destroyed
        // with its child still running. The output so far is dropped and the caller sees code -1.
        if (!cli.waitForStarted(10000) || !cli.waitForFinished(120000)) {
            cli.kill();
            cli.waitForFinished();
            return {};
        }
        // After a crash exitCode() means nothing, so -1 takes its place; the output is still
        // returned for the failure message.
        return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
                QString::fromUtf8(cli.readAllStandardOutput()), QString::fromUtf8(cli.readAllStandardError())};
    }

    // Puts the link options in front of the command. The BMC number is the decimal form of
    // 05F5E100, the address in the simulator's frames.
    QStringList link(const SimProcess &sim, const QStringList &command) const
    {
        return QStringList{QStringLiteral("--relay"), QStringLiteral("127.0.0.1:%1").arg(sim.port()),
                           QStringLiteral("--bmc"), QStringLiteral("100000000")}
               + command;
    }

    // A template of what the sim holds, with the limits at their defaults.
    QString templateOf(const SimProcess &sim) const
    {
        // Both names are fixed, so a fixture has room for one template at a time; tests that need
        // a different one edit this file in place.
        const QString pack = path(QStringLiteral("pack.json"));
        const QString made = path(QStringLiteral("template.json"));
        // Only this first step talks to the simulator. An empty string is returned when either
        // step fails, which callers check before they go on.
        if (cli(link(sim, {QStringLiteral("params"), QStringLiteral("read"), QStringLiteral("--out"), pack})).code != 0)
            return {};
        // Works from the file alone, hence no link options.
        if (cli({QStringLiteral("report"), QStringLiteral("template"), QStringLiteral("--from"), pack,
                 QStringLiteral("--out"), made})
                .code
            != 0)
            return {};
        return made;
    }

    // Watches for two seconds unless told otherwise. The extra arguments come last, so a test may
    // add a second --seconds behind the one given here.
    Result report(const SimProcess &sim, const QString &templatePath, const QString &folder,
                  const QStringList &more = {}) const
    {
        return cli(
            link(sim, QStringList{QStringLiteral("report"), QStringLiteral("--template"), templatePath,
                                  QStringLiteral("--out"), folder, QStringLiteral("--seconds"), QStringLiteral("2")}
                          + more));
    }

    QString path(const QString &name) const { return m_work.filePath(name); }

private:
    QTemporaryDir m_home;
    QTemporaryDir m_work;
    // Starts as a copy of the test's own environment, so PATH and the rest still reach the
    // program; the constructor then replaces HOME alone.
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
};

// A missing or unparsable file gives an empty object. Lookups in it yield undefined values, so the
// comparisons in the tests fail with a message and nothing crashes.
QJsonObject jsonOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The "-" sends the text to standard output. The exit code is not looked at: a PDF that cannot be
// read shows up as text that is not found. A searched phrase has to stand on one line of this
// output.
QString pdfText(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!text.waitForFinished(30000))
        return {};
    return QString::fromUtf8(text.readAllStandardOutput());
}

// Gives the ids of the rows whose value under key differs from passValue, in the order of the
// array, so the expected lists must be in that order too. A row without the key counts as failing,
// since its value reads as an empty string.
QStringList failing(const QJsonArray &rows, const QString &key, const QString &passValue)
{
    QStringList ids;
    for (const QJsonValue &row : rows) {
        if (row[key].toString() != passValue)
            ids.append(row[QStringLiteral("id")].toString());
    }
    return ids;
}

// Replaces the first occurrence of from with to, which need not have the same length: "403.2"
// becoming "400" shortens the file by two bytes. With from empty it flips one bit in the middle of
// the file, for contents where no text can be relied on. Returns false when from is not found, so
// a test notices that the file's wording has changed and does not go on with an unedited file.
bool changeOneByte(const QString &path, const QByteArray &from, const QByteArray &to)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    // In a file of 1000 bytes an empty from picks the byte at 500.
    const qsizetype at = from.isEmpty() ? bytes.size() / 2 : bytes.indexOf(from);
    if (at < 0)
        return false;
    // Flipping the lowest bit gives a different byte whatever was there, for instance 0x41 becomes
    // 0x40.
    if (from.isEmpty())
        bytes[at] = char(bytes[at] ^ 0x01);
    else
        bytes.replace(at, from.size(), to);
    // Truncating matters when to is shorter than from: without it the old tail would remain at the
    // end.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The titles looked for in a PDF made without --lang. The record searched is one that passes, so
// checks without a complaint must be printed as well.
const QStringList checkNamesEnglish{QStringLiteral("Settings match the template"),
                                    QStringLiteral("BMC firmware version"),
                                    QStringLiteral("BICs whose cells were read"),
                                    QStringLiteral("Cell voltage spread (per BIC)"),
                                    QStringLiteral("Cell voltage off the median"),
                                    QStringLiteral("Temperature spread (per BIC)"),
                                    QStringLiteral("Temperature off the median"),
                                    QStringLiteral("Calibration values read back"),
                                    QStringLiteral("Faults"),
                                    QStringLiteral("Warnings")};
// The same ten checks in the same order, looked for in the record made with --lang zh.
const QStringList checkNamesChinese{QStringLiteral("设定值与模板一致"),
                                    QStringLiteral("BMC主机版本"),
                                    QStringLiteral("读到单体信息的BIC"),
                                    QStringLiteral("单体电压压差"),
                                    QStringLiteral("单体电压偏离中位数"),
                                    QStringLiteral("温度差"),
                                    QStringLiteral("温度偏离中位数"),
                                    QStringLiteral("标定值已读回"),
                                    QStringLiteral("故障"),
                                    QStringLiteral("预警")};

// Renders the PDF's pages to PNG; when BMS_REPORT_PICTURE names a file, the first page
// goes there too (the README's picture is made so).
int renderedPages(const QString &pdf, const QString &prefix)
{
    QProcess render;
    render.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"), pdf, prefix});
    // Zero pages stands for failure, which the callers' test for at least two pages turns into a
    // failed test.
    if (!render.waitForFinished(60000) || render.exitCode() != 0)
        return 0;
    const QFileInfo info(prefix);
    // Counts whatever matches the prefix, so each PDF rendered into one directory needs a prefix
    // of its own. pdftoppm pads its page numbers with zeros, so sorting by name puts page one
    // first.
    const QStringList pages =
        QDir(info.path()).entryList({info.fileName() + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
    const QString picture = qEnvironmentVariable("BMS_REPORT_PICTURE");
    if (!picture.isEmpty() && !pages.isEmpty()) {
        // QFile::copy() does not overwrite, so the old picture has to go first. Each call replaces
        // it: after a full run the picture shows the Chinese record, the last one rendered.
        QFile::remove(picture);
        QFile::copy(QDir(info.path()).filePath(pages.first()), picture);
    }
    return int(pages.size());
}

} // namespace

// Qt Test runs initTestCase first, then the tests in the order declared here; the _data slot
// supplies the rows for the test of the same name. No test relies on an earlier one, as each
// builds its own simulator and fixture.
class TestReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void matchingTemplatePassesAndVerifies_data();
    void matchingTemplatePassesAndVerifies();
    void differingTemplateFailsThoseRows();
    void lowCellIsAnOutlier();
    void faultRaisedWhileWatchingHasItsTimes();
    void whatCannotBeUsedIsRefused();
};

// A failure here ends the whole run. Without this check a missing tool would look like a PDF with
// no text or no pages.
void TestReport::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
        QFAIL("pdftotext and pdftoppm are missing (Debian poppler-utils; scripts/setup --test installs them)");
}

// The two rows differ only in whether a key is made before the report.
void TestReport::matchingTemplatePassesAndVerifies_data()
{
    QTest::addColumn<bool>("signedRecord");
    QTest::newRow("signed") << true;
    QTest::newRow("not signed") << false;
}

// No option asks for a signature: the report command is the same in both rows, and the record is
// signed when keygen has left a key in the fixture's home.
void TestReport::matchingTemplatePassesAndVerifies()
{
    QFETCH(bool, signedRecord);
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    ReportFixture fixture;
    if (signedRecord) {
        const Result keygen = fixture.cli({QStringLiteral("report"), QStringLiteral("keygen")});
        QCOMPARE(keygen.code, 0);
        // Cuts the path of the key out of the message: what follows " written to " up to the end
        // of that line.
        const QString key = keygen.out.section(QStringLiteral(" written to "), 1).section(QLatin1Char('\n'), 0, 0);
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther;
        QVERIFY(QFile::exists(key));
        // The owner must be able to read and write, group and others neither. The mask is needed
        // because permissions() also reports flags for the current user, which would spoil a plain
        // comparison.
        QCOMPARE(QFile::permissions(key) & (others | QFileDevice::ReadOwner | QFileDevice::WriteOwner),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // The template comes from the simulator it is later compared with, so every settings row has
    // to be equal.
    const QString made = fixture.templateOf(sim);
    QVERIFY(!made.isEmpty());
    const QString folder = fixture.path(QStringLiteral("record"));
    const Result result = fixture.report(sim, made, folder,
                                         {QStringLiteral("--technician"), QStringLiteral("Li Wei"),
                                          QStringLiteral("--site"), QStringLiteral("Hall 3"),
                                          QStringLiteral("--record")});
    QVERIFY2(result.code == 0, qPrintable(result.out + result.err));
    QVERIFY(result.out.endsWith(QStringLiteral("\nPASS\n")));

    const QJsonObject record = jsonOf(QDir(folder).filePath(QStringLiteral("record.json")));
    QCOMPARE(record[QStringLiteral("result")].toString(), QStringLiteral("PASS"));
    QCOMPARE(record[QStringLiteral("identity")][QStringLiteral("bmc")].toString(), QStringLiteral("100000000"));
    QCOMPARE(record[QStringLiteral("identity")][QStringLiteral("firmwareVersion")].toString(), QStringLiteral("101"));
    QCOMPARE(record[QStringLiteral("identity")][QStringLiteral("technician")].toString(), QStringLiteral("Li Wei"));
    // One row for each setting in the template. This number has to follow when the simulator's
    // parameter file gains or loses a setting.
    QCOMPARE(record[QStringLiteral("settings")][QStringLiteral("rows")].toArray().size(), 44);
    const QJsonArray bics = record[QStringLiteral("observation")][QStringLiteral("bics")].toArray();
    QCOMPARE(bics.size(), 4);
    // BIC 2: cells 3321..3336 mV, balancing on every fourth.
    QCOMPARE(bics[1][QStringLiteral("cells")][QStringLiteral("min")].toDouble(), 3321.0);
    // With sixteen cells the median lies between the eighth and ninth: (3328 + 3329) / 2 = 3328.5.
    // The spread is 3336 - 3321 = 15.
    QCOMPARE(bics[1][QStringLiteral("cells")][QStringLiteral("median")].toDouble(), 3328.5);
    QCOMPARE(bics[1][QStringLiteral("cells")][QStringLiteral("spread")].toDouble(), 15.0);
    QCOMPARE(bics[1][QStringLiteral("balancingCells")].toArray(), (QJsonArray{4, 8, 12, 16}));
    QCOMPARE(bics[1][QStringLiteral("sensors")][QStringLiteral("max")].toDouble(), 30.0);
    QCOMPARE(record[QStringLiteral("calibration")][QStringLiteral("currentSensorZero")].toInt(), 32768);
    QCOMPARE(record[QStringLiteral("files")][QStringLiteral("recording")][QStringLiteral("name")].toString(),
             QStringLiteral("recording.txt"));
    QCOMPARE(record[QStringLiteral("verification")][QStringLiteral("signature")].isObject(), signedRecord);

    const QString text = pdfText(QDir(folder).filePath(QStringLiteral("record.pdf")));
    QVERIFY(text.contains(QStringLiteral("100000000")));
    QVERIFY(text.contains(QStringLiteral("Overall result: PASS")));
    for (const QString &name : checkNamesEnglish)
        QVERIFY2(text.contains(name), qPrintable(name));
    QVERIFY(renderedPages(QDir(folder).filePath(QStringLiteral("record.pdf")), fixture.path(QStringLiteral("page")))
            >= 2);

    // Verification needs the folder only, so it runs without link options.
    const QStringList verify{QStringLiteral("report"), QStringLiteral("verify"), folder};
    const Result valid = fixture.cli(verify);
    QCOMPARE(valid.code, 0);
    QCOMPARE(valid.out, QStringLiteral("valid\n"));
    // The remark about the signature goes to standard error, which keeps standard output at
    // exactly one word for scripts.
    QVERIFY(valid.err.contains(signedRecord ? QStringLiteral("(your key)") : QStringLiteral("not signed")));

    // One byte changed in each file in turn is found and named; put back, valid again.
    const struct {
        // Empty texts ask changeOneByte() for the flipped middle byte. The two JSON files get
        // another digit instead, which leaves them parsable, so the change must be found by more
        // than a parse error.
        const char *file;
        QByteArray from;
        QByteArray to;
    } changes[] = {
        {"record.pdf", {}, {}},
        {"record.json", "\"bmc\": \"100000000\"", "\"bmc\": \"100000001\""},
        {"parameters.json", "\"value\": \"3600\"", "\"value\": \"3601\""},
        {"recording.txt", {}, {}},
    };
    for (const auto &change : changes) {
        const QString path = QDir(folder).filePath(QLatin1String(change.file));
        QFile original(path);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray bytes = original.readAll();
        original.close();
        QVERIFY(changeOneByte(path, change.from, change.to));
        const Result changed = fixture.cli(verify);
        QCOMPARE(changed.code, 1);
        // The changed file must be named first and the verdict must come last.
        QVERIFY2(changed.out.startsWith(QLatin1String(change.file) + QStringLiteral(": changed")),
                 qPrintable(changed.out));
        QVERIFY(changed.out.endsWith(QStringLiteral("CHANGED\n")));
        // A change to record.json must also break the signature, where there is one.
        if (signedRecord && QLatin1String(change.file) == QLatin1String("record.json"))
            QVERIFY(changed.out.contains(QStringLiteral("signature: does not match")));
        // Put back before the next round; otherwise two files would be changed at once and the
        // first one named could be the wrong one.
        QFile restore(path);
        QVERIFY(restore.open(QIODevice::WriteOnly | QIODevice::Truncate));
        restore.write(bytes);
        restore.close();
        QCOMPARE(fixture.cli(verify).code, 0);
    }
}

// The template is edited and the simulator left alone, so the differences are known exactly: two
// settings and one limit.
void TestReport::differingTemplateFailsThoseRows()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    ReportFixture fixture;
    const QString made = fixture.templateOf(sim);
    QVERIFY(!made.isEmpty());
    // Only the first match is changed, so this relies on the charge end voltage being the first
    // setting in the file with the value 3600.
    QVERIFY(changeOneByte(made, "\"value\": \"3600\"", "\"value\": \"3500\""));         // cell.chargeEndVoltage
    QVERIFY(changeOneByte(made, "\"value\": \"403.2\"", "\"value\": \"400\""));         // pack.ratedVoltage
    QVERIFY(changeOneByte(made, "\"cellSpreadMaxMv\": 30", "\"cellSpreadMaxMv\": 10")); // BICs spread 15 mV

    const QString folder = fixture.path(QStringLiteral("record"));
    // The language reaches the PDF only: the verdict on standard output and the values in
    // record.json stay in English.
    const Result result = fixture.report(sim, made, folder, {QStringLiteral("--lang"), QStringLiteral("zh")});
    QCOMPARE(result.code, 1);
    QVERIFY(result.out.endsWith(QStringLiteral("\nFAIL\n")));
    const QJsonObject record = jsonOf(QDir(folder).filePath(QStringLiteral("record.json")));
    QCOMPARE(record[QStringLiteral("result")].toString(), QStringLiteral("FAIL"));
    QCOMPARE(failing(record[QStringLiteral("settings")][QStringLiteral("rows")].toArray(), QStringLiteral("result"),
                     QStringLiteral("equal")),
             (QStringList{QStringLiteral("cell.chargeEndVoltage"), QStringLiteral("pack.ratedVoltage")}));
    // The settings check sums the rows up; the threshold changed fails its own check.
    QCOMPARE(failing(record[QStringLiteral("checks")].toArray(), QStringLiteral("result"), QStringLiteral("PASS")),
             (QStringList{QStringLiteral("settings"), QStringLiteral("cellSpread")}));

    const QString text = pdfText(QDir(folder).filePath(QStringLiteral("record.pdf")));
    QVERIFY(text.contains(QStringLiteral("100000000")));
    QVERIFY(text.contains(QStringLiteral("总体结果: 不合格")));
    QVERIFY(text.contains(QStringLiteral("不一致")));
    for (const QString &name : checkNamesChinese)
        QVERIFY2(text.contains(name), qPrintable(name));
    QVERIFY(renderedPages(QDir(folder).filePath(QStringLiteral("record.pdf")), fixture.path(QStringLiteral("zh")))
            >= 2);
}

// The option lowers cell 5 of BIC 2 by 80 mV. Cell voltages are no part of the template, so the
// settings check still passes.
void TestReport::lowCellIsAnOutlier()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--cell-offset"),
                       QStringLiteral("2:5:-80")}));
    ReportFixture fixture;
    const QString made = fixture.templateOf(sim);
    const QString folder = fixture.path(QStringLiteral("record"));
    QCOMPARE(fixture.report(sim, made, folder).code, 1);
    const QJsonObject record = jsonOf(QDir(folder).filePath(QStringLiteral("record.json")));
    const QJsonArray bics = record[QStringLiteral("observation")][QStringLiteral("bics")].toArray();
    const QJsonArray outliers = bics[1][QStringLiteral("cellOutliers")].toArray();
    // The sorted cells of BIC 2 are now 3245, 3321 to 3324 and 3326 to 3336, so the median is
    // still 3328.5 and cell 5 lies 83.5 mV below it.
    QCOMPARE(outliers.size(), 1);
    QCOMPARE(outliers[0][QStringLiteral("cell")].toInt(), 5);
    QCOMPARE(outliers[0][QStringLiteral("value")].toDouble(), 3245.0); // 3300 + 20 + 5 - 80
    QVERIFY(outliers[0][QStringLiteral("beyond3Sigma")].toBool());
    QVERIFY(outliers[0][QStringLiteral("beyondLimit")].toBool());
    // The other three BICs, by index; the low cell must not make outliers of cells elsewhere.
    for (const int other : {0, 2, 3})
        QVERIFY(bics[other][QStringLiteral("cellOutliers")].toArray().isEmpty());
    const QJsonArray checks = record[QStringLiteral("checks")].toArray();
    // The spread has grown to 3336 - 3245 = 91 mV against a default limit of 30, so that check
    // fails along with the deviation.
    QCOMPARE(failing(checks, QStringLiteral("result"), QStringLiteral("PASS")),
             (QStringList{QStringLiteral("cellSpread"), QStringLiteral("cellDeviation")}));
    // Index 4 is the deviation check, the fifth in the order of the names listed above; a check
    // inserted before it would shift this index.
    QCOMPARE(checks[4][QStringLiteral("where")].toString(), QStringLiteral("BIC 2 cell 5"));
}

void TestReport::faultRaisedWhileWatchingHasItsTimes()
{
    ReportFixture fixture;
    // The template is read from a simulator of its own, since that reading would use up polls
    // counted by --fault-after-polls.
    SimProcess templateSim;
    QVERIFY(templateSim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    const QString made = fixture.templateOf(templateSim);
    // The identity questions and the read of all answer a poll's worth of run
    // information each; the fault comes with the second poll of the observation.
    SimProcess sim;
    // Of the three polls without a fault, two go to the identity questions and the read, and the
    // third is the first of the observation.
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--fault-bits"),
                       QStringLiteral("04"), QStringLiteral("--fault-after-polls"), QStringLiteral("3")}));
    const QString folder = fixture.path(QStringLiteral("record"));
    const Result result = fixture.report(sim, made, folder, {QStringLiteral("--seconds"), QStringLiteral("3")});
    QCOMPARE(result.code, 1);
    const QJsonObject record = jsonOf(QDir(folder).filePath(QStringLiteral("record.json")));
    const QJsonArray conditions = record[QStringLiteral("conditions")].toArray();
    QCOMPARE(conditions.size(), 1);
    const QJsonValue fault = conditions[0];
    QCOMPARE(fault[QStringLiteral("kind")].toString(), QStringLiteral("fault"));
    QCOMPARE(fault[QStringLiteral("category")].toString(), QStringLiteral("cellTemperature"));
    // Milliseconds are needed: the start and the first sighting may fall within the same second,
    // and the comparisons below are strict.
    const QDateTime watched = QDateTime::fromString(
        record[QStringLiteral("observation")][QStringLiteral("startedAt")].toString(), Qt::ISODateWithMs);
    const QDateTime first = QDateTime::fromString(fault[QStringLiteral("firstSeen")].toString(), Qt::ISODateWithMs);
    const QDateTime last = QDateTime::fromString(fault[QStringLiteral("lastSeen")].toString(), Qt::ISODateWithMs);
    QVERIFY(watched.isValid() && first.isValid() && last.isValid());
    // The fault was not there when watching began, and it was seen in at least two frames, so its
    // two times must differ.
    QVERIFY(first > watched);
    QVERIFY(last > first);
    QVERIFY(fault[QStringLiteral("frames")].toInt() >= 2);
    // The settings still match although the template came from the other simulator, as both start
    // with the same parameters.
    QCOMPARE(failing(record[QStringLiteral("checks")].toArray(), QStringLiteral("result"), QStringLiteral("PASS")),
             QStringList{QStringLiteral("faults")});
    const QString text = pdfText(QDir(folder).filePath(QStringLiteral("record.pdf")));
    QVERIFY(text.contains(QStringLiteral("Cell temperature")));
    // The parsed time keeps the offset written in the record, so the PDF has to show the same
    // clock time as record.json.
    QVERIFY(text.contains(first.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
}

// Exit code 5 is expected where an input, a folder or a key cannot be used, and 2 for options that
// do not fit the command. Both differ from 1, which the other tests expect for a failed record or
// a changed file.
void TestReport::whatCannotBeUsedIsRefused()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    ReportFixture fixture;
    const QString made = fixture.templateOf(sim);
    QVERIFY(!made.isEmpty());

    // A template from something that is not a parameter file, a misspelt limit.
    const Result notAFile = fixture.cli({QStringLiteral("report"), QStringLiteral("template"), QStringLiteral("--from"),
                                         made, QStringLiteral("--out"), fixture.path(QStringLiteral("t2.json"))});
    // The file given is a template, which is JSON as well, so being parsable is not enough.
    QCOMPARE(notAFile.code, 5);
    // Only the case of one letter differs. An unknown limit must stop the report, or the intended
    // one would silently keep its default.
    QVERIFY(changeOneByte(made, "\"cellSpreadMaxMv\"", "\"cellSpreadMaxmV\""));
    const Result misspelt = fixture.report(sim, made, fixture.path(QStringLiteral("r1")));
    QCOMPARE(misspelt.code, 5);
    QVERIFY2(misspelt.err.contains(QStringLiteral("unknown limit \"cellSpreadMaxmV\"")), qPrintable(misspelt.err));
    // The right spelling is put back because the reports below use the same template.
    QVERIFY(changeOneByte(made, "\"cellSpreadMaxmV\"", "\"cellSpreadMaxMv\""));

    // A folder that holds a record is not written over; a folder without one is no record.
    const QString folder = fixture.path(QStringLiteral("record"));
    QCOMPARE(fixture.report(sim, made, folder).code, 0);
    QCOMPARE(fixture.report(sim, made, folder).code, 5);
    // The folder is the one named in the refused run above, so this also shows that the run left
    // no record there.
    QCOMPARE(fixture.cli({QStringLiteral("report"), QStringLiteral("verify"), fixture.path(QStringLiteral("r1"))}).code,
             5);

    // One key only; a key others may read signs nothing.
    const Result keygen = fixture.cli({QStringLiteral("report"), QStringLiteral("keygen")});
    QCOMPARE(keygen.code, 0);
    // A second keygen must not replace the key.
    QCOMPARE(fixture.cli({QStringLiteral("report"), QStringLiteral("keygen")}).code, 5);
    const QString key = keygen.out.section(QStringLiteral(" written to "), 1).section(QLatin1Char('\n'), 0, 0);
    // Adds one right and keeps the others, so being readable by others is the only thing wrong
    // with the key.
    QVERIFY(QFile::setPermissions(key, QFile::permissions(key) | QFileDevice::ReadOther));
    const Result exposed = fixture.report(sim, made, fixture.path(QStringLiteral("r2")));
    QCOMPARE(exposed.code, 5);
    QVERIFY(exposed.err.contains(QStringLiteral("may be read by others")));
    // The run must stop altogether and not fall back to an unsigned record.
    QVERIFY(!QFile::exists(fixture.path(QStringLiteral("r2/record.json"))));

    // Link options on a command that takes none.
    QCOMPARE(fixture.cli(fixture.link(sim, {QStringLiteral("report"), QStringLiteral("verify"), folder})).code, 2);
}

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestReport)
#include "tst_report.moc"
