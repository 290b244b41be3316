#pragma once

#include "core/params/parameterexchange.h"
#include "core/params/parameterfile.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <optional>

namespace bms {

namespace params {

// One value to write and how it turned out.
struct WriteRow {
    const ParameterRecord *record = nullptr;
    QString value;                       // as typed, from the file
    std::optional<QString> before;       // what the BMC held when the row was chosen
    std::optional<WriteOutcome> outcome; // none until the row is done
    std::optional<QString> readBack;     // what the BMC answered after the save
};

// The rows of a comparison that differ, as rows to write.
QList<WriteRow> rowsToWrite(const QList<CompareRow> &rows);

// The work on a pack's parameters as a whole: read every one, compare them with a
// file, enter setting mode, write chosen values each with its read-back. The window and
// bms-cli are its faces: they start a task, show its progress and ask their questions
// between tasks; what was read, what differs and how each write turned out is kept
// here, so both faces report the same work the same way.
//
// Replies come in through takeReply, whoever asked for them.
class ParameterFileJob : public QObject
{
    Q_OBJECT
public:
    using Sender = ParameterExchange::Sender;

    enum class Task { Idle, ReadAll, Compare, SettingMode, Write };
    enum class End {
        Done,
        Cancelled,
        LinkLost,
        SettingModeRefused,  // the BMC answered that it stays out of setting mode
        SettingModeNoAnswer, // no answer to the setting-mode command
    };
    Q_ENUM(End)

    explicit ParameterFileJob(Sender send, QObject *parent = nullptr);

    // A task still running is cancelled first (it finishes as cancelled).
    void readAll();
    // Reads every parameter again, then compares the file's values with them.
    void compareWith(const ParameterFile &file);
    void enterSettingMode();
    // Writes the rows in order, each save followed by its read; a row whose value fails
    // its check is marked refused and not sent.
    void write(const QList<WriteRow> &rows);
    void cancel();
    // The link closed: the task ends, what was in flight is left unconfirmed.
    void linkLost();
    void takeReply(const ReplyWords &reply);

    // How long a read waits for its answer before it is sent again, then given up.
    void setTimeoutMs(int ms) { m_exchange.setTimeoutMs(ms); }

    Task task() const { return m_task; }
    bool isRunning() const { return m_task != Task::Idle; }

    // The values the BMC holds as far as they were read, by record identifier: the
    // last read, with what the writes read back since.
    const QHash<QString, ReadValue> &values() const { return m_values; }
    // Whether a read has finished since the job began.
    bool hasRead() const { return m_hasRead; }
    // The pack's parameters without a value: all of them before the first read.
    QList<const ParameterRecord *> missing() const;
    bool isComplete() const { return m_hasRead && missing().isEmpty(); }
    // Of the last read or write, the parameters whose read was sent and got no answer.
    const QList<const ParameterRecord *> &unanswered() const { return m_unanswered; }

    // The last comparison, in file order; empty when no file was compared.
    const QList<CompareRow> &compareRows() const { return m_compareRows; }
    int differCount() const;
    const std::optional<ParameterFile> &file() const { return m_file; }

    // The rows of the last write, with their outcomes once done.
    const QList<WriteRow> &writeRows() const { return m_writeRows; }

    // The file of the values read; when the read is incomplete, the file says so and
    // names what is missing.
    ParameterFile fileOfRead(quint64 bmcNumber, const QString &toolVersion) const;

    int total() const { return m_exchange.total(); }
    int completed() const { return m_exchange.completed(); }

    static constexpr int settingModeTimeoutMs = 3 * ParameterExchange::defaultTimeoutMs;

Q_SIGNALS:
    // The read of the record goes out now (a retry too).
    void readSent(const bms::params::ParameterRecord &record);
    void valueRead(const bms::params::ParameterRecord &record, const bms::params::ReadValue &value);
    void progressChanged(int completed, int total);
    // A row of the write has its outcome.
    void rowWritten(int row);
    void runningChanged(bool running);
    void finished(bms::params::ParameterFileJob::Task task, bms::params::ParameterFileJob::End end);

private:
    void begin(Task task);
    void end(End how);
    void onExchangeFinished(bool cancelled);
    void settleWrite();

    ParameterExchange m_exchange;
    Sender m_send;
    Task m_task = Task::Idle;
    bool m_linkLost = false; // the exchange is cancelled because the link closed
    QHash<QString, ReadValue> m_values;
    bool m_hasRead = false;
    QList<const ParameterRecord *> m_unanswered;
    std::optional<ParameterFile> m_file;
    QList<CompareRow> m_compareRows;
    QList<WriteRow> m_writeRows;
    QList<int> m_writeJobs; // the rows sent, in job order
    QTimer m_settingModeTimeout;
};

} // namespace params

} // namespace bms
