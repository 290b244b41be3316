// The CSV file and the run log: quoting, a row on the disk as soon as it is written,
// a failing write or folder ending logging with the reason, and rows that hold what the
// pages show.
#include "core/logging/csvfile.h"
#include "core/logging/runlog.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_UNIX
#include <sys/resource.h>

#include <csignal>
#endif

using namespace bms;

// The tests come in two layers: the csv functions and CsvFile by themselves, then RunLog on models
// the test fills directly. Calling the take methods by hand makes the rows, so no link is needed.
// Files that are read back lie in temporary folders.
class TestRunLog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fieldsAreQuotedAsRfc4180_data();
    void fieldsAreQuotedAsRfc4180();
    void rowIsOnDiskWhenWritten();
    void failingWritesStopLoggingWithTheReason_data();
    void failingWritesStopLoggingWithTheReason();
    void diskFillingUpStopsLogging();
    void rowsCarryTheValuesAsThePagesShowThem();
    void cellRoundsGoToTheirOwnFile();
    void freshFileNamesNeverReuseAFile();
};

// The first column is the raw text, the second its form in the file. A comma, a quote or a line
// end brings quotes around the field, and a quote inside is doubled: say "hi" grows from 8
// characters to 12. Empty and Chinese text stay bare.
void TestRunLog::fieldsAreQuotedAsRfc4180_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "3.312"
                           << "3.312";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("comma") << "a,b"
                           << "\"a,b\"";
    QTest::newRow("quote") << "say \"hi\""
                           << "\"say \"\"hi\"\"\"";
    QTest::newRow("line end") << "a\r\nb"
                              << "\"a\r\nb\"";
    QTest::newRow("chinese") << "电流 (A)"
                             << "电流 (A)";
}

void TestRunLog::fieldsAreQuotedAsRfc4180()
{
    QFETCH(QString, field);
    QFETCH(QString, written);
    QCOMPARE(csv::field(field), written);
    QCOMPARE(csv::row({field, QStringLiteral("x")}), (written + QStringLiteral(",x\r\n")).toUtf8());
}

// Another reader sees each row as soon as writeRow returns: nothing waits in a buffer.
void TestRunLog::rowIsOnDiskWhenWritten()
{
    QTemporaryDir dir;
    CsvFile file;
    QString error;
    // The folder "sub" does not exist yet, so create() has to make it.
    QVERIFY(file.create(dir.filePath(QStringLiteral("sub/log.csv")), &error));
    QVERIFY(file.writeRow({QStringLiteral("a"), QStringLiteral("b")}, &error));
    QFile reader(dir.filePath(QStringLiteral("sub/log.csv")));
    QVERIFY(reader.open(QIODevice::ReadOnly));
    // The file begins with the three-byte UTF-8 mark. The literal is split because a hex escape
    // takes in the hex digits that follow, and the a of "a,b" is one. The writer is still open
    // here, so the bytes cannot come from closing it.
    QCOMPARE(reader.readAll(), QByteArray("\xEF\xBB\xBF"
                                          "a,b\r\n"));
}

void TestRunLog::failingWritesStopLoggingWithTheReason_data()
{
    QTest::addColumn<QString>("path");
    // /dev/full takes the open and refuses every byte with "no space left".
    QTest::newRow("full disk") << "/dev/full";
    // A folder that cannot be made: its parent is a file.
    QTest::newRow("no folder") << "/dev/null/logs/run.csv";
}

void TestRunLog::failingWritesStopLoggingWithTheReason()
{
    QFETCH(QString, path);
    RunInfoModel runInfo;
    CellDetailModel cells;
    RunLog log(runInfo, cells);
    QString error;
    // For the first path opening works and the failure comes with the first bytes, so start() must
    // check its writes as well as the open.
    QVERIFY(!log.start(path, Language::English, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!log.isLogging());
}

// The disk fills while logging runs (a file size limit stands in for it): logging
// stops with the reason, the rows before stay, and nothing else happens.
void TestRunLog::diskFillingUpStopsLogging()
{
#ifndef Q_OS_UNIX
    QSKIP("a full disk is made with a POSIX file-size limit");
#else
    QTemporaryDir dir;
    RunInfoModel runInfo;
    CellDetailModel cells;
    RunLog log(runInfo, cells);
    QString error;
    const QString path = dir.filePath(QStringLiteral("run.csv"));
    QVERIFY(log.start(path, Language::English, &error));
    QSignalSpy failed(&log, &RunLog::failed);
    log.takeRunInfoSet();
    const qint64 sizeWithOneRow = QFileInfo(path).size();

    // Exceeding the limit raises SIGXFSZ, whose default action ends the process. With the signal
    // ignored the write fails with an error instead, which RunLog can report.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again without privileges. Ten bytes are
    // less than the timestamp that opens a row, so the next row cannot fit.
    small.rlim_cur = rlim_t(sizeWithOneRow + 10);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int i = 0; i < 10 && log.isLogging(); ++i)
        log.takeRunInfoSet();
    // Restored before the checks: the limit holds for the whole process, and a failing check
    // returns from the function at once.
    setrlimit(RLIMIT_FSIZE, &old);

    QCOMPARE(failed.count(), 1);
    QVERIFY(!failed.first().first().toString().isEmpty());
    QVERIFY(!log.isLogging());
    QCOMPARE(log.rowsWritten(), 1);
    QVERIFY(QFileInfo(path).size() >= sizeWithOneRow);
#endif
}

void TestRunLog::rowsCarryTheValuesAsThePagesShowThem()
{
    QTemporaryDir dir;
    RunInfoModel runInfo;
    CellDetailModel cells;
    RunLog log(runInfo, cells);
    QDateTime now = QDateTime(QDate(2026, 12, 22), QTime(14, 15, 0, 5));
    // The log takes its time from this lambda. Moving now forward by 1500 ms after the start gives
    // 1.500 in the seconds column and 14:15:01.505 as the row's time.
    log.setClock([&] { return now; });
    QString error;
    const QString path = dir.filePath(QStringLiteral("run.csv"));
    QVERIFY(log.start(path, Language::English, &error));
    QSignalSpy rows(&log, &RunLog::rowWritten);

    runInfo.takePackMeasurements({"09A10003", "C4BB8000", "43C80000"}); // -1500 A, 400 V
    runInfo.takeChargeState({"09A10004", "83E80D05", "0CE41EF6"});
    now = now.addMSecs(1500);
    log.takeRunInfoSet();
    log.stop();
    QCOMPARE(rows.count(), 1);
    QCOMPARE(log.rowsWritten(), 1);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // mid(3) skips the UTF-8 mark, and trimmed() below removes the CR left by splitting at LF.
    // Splitting at commas works only while no field here contains one.
    const QList<QByteArray> lines = file.readAll().mid(3).split('\n');
    const QStringList header = QString::fromUtf8(lines[0]).trimmed().split(QLatin1Char(','));
    const QStringList row = QString::fromUtf8(lines[1]).trimmed().split(QLatin1Char(','));
    QCOMPARE(header.size(), row.size());
    const auto value = [&](const char *column) { return row[header.indexOf(QString::fromUtf8(column))]; };
    QCOMPARE(row[0], now.toString(Qt::ISODateWithMs));
    QCOMPARE(value("Seconds since start (s)"), QStringLiteral("1.500"));
    QCOMPARE(value("Current (A)"), QStringLiteral("-1500.000"));
    QCOMPARE(value("Voltage (V)"), QStringLiteral("400.0"));
    // -1500 A times 400 V is -600000 W, written in kW.
    QCOMPARE(value("Power (kW)"), QStringLiteral("-600.000"));
    // Not sent yet: an empty field, as the page's "*".
    QCOMPARE(value("BMC temperature (°C)"), QString());
    QVERIFY(!value("SOC (%)").isEmpty());

    QVERIFY(log.start(dir.filePath(QStringLiteral("zh.csv")), Language::Chinese, &error));
    QVERIFY(RunLog::runHeaders(Language::Chinese).contains(QStringLiteral("电流 (A)")));
}

void TestRunLog::cellRoundsGoToTheirOwnFile()
{
    QTemporaryDir dir;
    RunInfoModel runInfo;
    CellDetailModel cells;
    RunLog log(runInfo, cells);
    QString error;
    QVERIFY(log.start(dir.filePath(QStringLiteral("run.csv")), Language::English, &error));
    QCOMPARE(log.cellPath(), dir.filePath(QStringLiteral("run-cells.csv")));
    // A round without its last sensor frame is written when the next round starts.
    log.takeCellSummary();
    log.takeCellGroup(1);
    log.takeCellSummary();
    // Group 6 is the last sensor frame and completes the second round at once. The first round was
    // written by the second takeCellSummary(), so both rows exist before stop(); with the header
    // that makes three line ends.
    log.takeCellGroup(6);
    QCOMPARE(log.cellRowsWritten(), 2);
    log.stop();
    QFile file(dir.filePath(QStringLiteral("run-cells.csv")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().count("\r\n"), 3);
}

void TestRunLog::freshFileNamesNeverReuseAFile()
{
    QTemporaryDir dir;
    const QDateTime at(QDate(2026, 12, 22), QTime(9, 5, 7));
    const QString first = RunLog::freshFileName(dir.path(), at, QStringLiteral("100000000"));
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("20261222-090507-100000000.csv"));
    // Asking for a name does not create the file; this does, through a temporary that closes at
    // once. The same second and number then give the suffix -2.
    QFile(first).open(QIODevice::WriteOnly);
    QCOMPARE(QFileInfo(RunLog::freshFileName(dir.path(), at, QStringLiteral("100000000"))).fileName(),
             QStringLiteral("20261222-090507-100000000-2.csv"));
}

QTEST_GUILESS_MAIN(TestRunLog)
#include "tst_runlog.moc"
