#pragma once

#include "core/language.h"
#include "core/logging/csvfile.h"
#include "core/monitor/celldetailmodel.h"
#include "core/monitor/runinfomodel.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

namespace bms {

// Logging of the run information to CSV: one row per complete set of run values, and,
// while cell reading is on, one row per round of the watched BIC's cell frames in a
// second file beside it ("…-cells.csv"). Headers carry the units, in the language
// chosen when logging starts. A write that fails stops logging with the reason.
class RunLog : public QObject
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    RunLog(const RunInfoModel &runInfo, const CellDetailModel &cells, QObject *parent = nullptr);

    // The default folder: bms-tool/logs in the user's documents folder.
    static QString defaultFolder();
    // "YYYYMMDD-HHMMSS-<BMC number>.csv" in `folder`, with "-2", "-3", … before the
    // extension when a file of that name is there already.
    static QString freshFileName(const QString &folder, const QDateTime &at, const QString &bmcNumber);

    // Starts writing to `path` (the run file; the cell file is made beside it when the
    // first cell round comes). False with the reason when the file cannot be made.
    bool start(const QString &path, Language headers, QString *error);
    void stop();
    bool isLogging() const { return m_runFile.isOpen(); }

    // A complete set of run values arrived: one row.
    void takeRunInfoSet();
    // The watched BIC's frames: a row at each round's last sensor frame, or when the
    // next round starts before one came.
    void takeCellSummary();
    void takeCellGroup(int group);

    QString path() const { return m_runFile.path(); }
    QString cellPath() const;
    // Rows of values written since start(), not counting the headers.
    qint64 rowsWritten() const { return m_rows; }
    qint64 cellRowsWritten() const { return m_cellRows; }

    // Tests set the clock.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    // The headers and one row as they are written, for the run file and the cell file.
    static QStringList runHeaders(Language language);
    static QStringList runValues(const RunInfoModel &model);
    // A row's time fields: the wall-clock time (ISO 8601 with ms, local time with its
    // offset) and the seconds since `start`.
    static QStringList timeFields(const QDateTime &start, const QDateTime &now);
    // The run values of a row for which nothing was heard: every field empty.
    static QStringList silentRunValues();
    static QStringList cellHeaders(Language language);
    static QStringList cellValues(const BicDetail &detail);

Q_SIGNALS:
    void rowWritten(qint64 rows);
    // Logging stopped because a write failed.
    void failed(const QString &reason);

private:
    QStringList timeFields();
    void writeCellRound();
    void fail(const QString &reason);

    const RunInfoModel &m_runInfo;
    const CellDetailModel &m_cells;
    Clock m_clock = [] { return QDateTime::currentDateTime(); };
    CsvFile m_runFile;
    CsvFile m_cellFile;
    Language m_headers = Language::English;
    QDateTime m_startedAt;
    bool m_cellRoundPending = false;
    qint64 m_rows = 0;
    qint64 m_cellRows = 0;
};

} // namespace bms
