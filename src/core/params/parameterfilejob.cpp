/*
 * Runs one task at a time over a pack's parameters, on top of a ParameterExchange that sends the
 * requests and signals the values read. A task goes through begin, sets up its own state, then
 * hands its work to the exchange or sends the setting-mode request itself. It comes back through
 * onExchangeFinished, or for setting mode through a reply or a timeout, and closes in end. The
 * values read gather in m_values, from which the comparison, the missing list and the file are
 * made. m_task decides what a signal or reply means, so results are settled before end clears it.
 */
#include "core/params/parameterfilejob.h"

#include <algorithm>

namespace bms {

namespace params {

// Keeps the order of the comparison and takes its BMC value as `before`; the outcome and read-back
// stay empty until write fills them.
QList<WriteRow> rowsToWrite(const QList<CompareRow> &rows)
{
    QList<WriteRow> chosen;
    for (const CompareRow &row : rows) {
        if (row.differs)
            chosen.append({row.record, row.fileValue, row.bmcValue, std::nullopt, std::nullopt});
    }
    return chosen;
}

// m_exchange is declared before m_send, so it takes its copy of `send` before the move empties it.
ParameterFileJob::ParameterFileJob(Sender send, QObject *parent)
    : QObject(parent), m_exchange(send), m_send(std::move(send))
{
    m_settingModeTimeout.setSingleShot(true);
    connect(&m_settingModeTimeout, &QTimer::timeout, this, [this] {
        if (m_task == Task::SettingMode)
            end(End::SettingModeNoAnswer);
    });
    connect(&m_exchange, &ParameterExchange::readSent, this, &ParameterFileJob::readSent);
    connect(&m_exchange, &ParameterExchange::progressChanged, this, &ParameterFileJob::progressChanged);
    connect(&m_exchange, &ParameterExchange::finished, this, &ParameterFileJob::onExchangeFinished);
    connect(&m_exchange, &ParameterExchange::valueRead, this,
            [this](const ParameterRecord &record, const ReadValue &value) {
                m_values.insert(QString::fromLatin1(record.id), value);
                if (m_task == Task::Write) {
                    for (qsizetype i = 0; i < m_writeRows.size(); ++i) {
                        WriteRow &row = m_writeRows[i];
                        // Rows are matched by the record's address, and a row that already has an
                        // outcome, such as a refused one, keeps it.
                        if (row.record != &record || row.outcome)
                            continue;
                        row.readBack = value.typed;
                        row.outcome = outcomeOf(record, row.value, value.typed);
                        Q_EMIT rowWritten(int(i));
                    }
                }
                Q_EMIT valueRead(record, value);
            });
}

void ParameterFileJob::begin(Task task)
{
    // The cancel comes first, while m_task still names the old task, so `finished` reports that
    // one. It also refills m_unanswered, which is why the list is cleared after it.
    cancel();
    m_task = task;
    m_unanswered.clear();
    Q_EMIT runningChanged(true);
}

void ParameterFileJob::end(End how)
{
    // The job is idle before the signals go out, so a slot on `finished` can start the next task
    // without cancelling this one.
    const Task task = std::exchange(m_task, Task::Idle);
    m_settingModeTimeout.stop();
    Q_EMIT runningChanged(false);
    Q_EMIT finished(task, how);
}

void ParameterFileJob::readAll()
{
    begin(Task::ReadAll);
    // A new read stands for the BMC as a whole: nothing of an older one is kept.
    m_values.clear();
    m_hasRead = false;
    m_exchange.readAll(packRecords());
}

void ParameterFileJob::compareWith(const ParameterFile &file)
{
    // Must precede the new file: ending an older comparison still compares that file with the
    // values read for it.
    begin(Task::Compare);
    m_file = file;
    m_compareRows.clear();
    m_values.clear();
    m_hasRead = false;
    m_exchange.readAll(packRecords());
}

void ParameterFileJob::enterSettingMode()
{
    begin(Task::SettingMode);
    // Started before the request is sent, so that an answer arriving within m_send still stops it
    // through end.
    m_settingModeTimeout.start(settingModeTimeoutMs);
    m_send(SettingModeWatch::request());
}

void ParameterFileJob::write(const QList<WriteRow> &rows)
{
    begin(Task::Write);
    m_writeRows = rows;
    m_writeJobs.clear();
    QList<ExchangeJob> jobs;
    for (qsizetype i = 0; i < m_writeRows.size(); ++i) {
        WriteRow &row = m_writeRows[i];
        row.outcome.reset();
        row.readBack.reset();
        const std::optional<CanRequest> save = saveRequestOf(*row.record, row.value);
        if (!save) {
            row.outcome = WriteOutcome::Refused;
            continue;
        }
        jobs.append({row.record, save});
        // With three rows and the second refused, m_writeJobs is {0, 2}: job 1 is row 2.
        m_writeJobs.append(int(i));
    }
    m_exchange.start(jobs);
}

void ParameterFileJob::cancel()
{
    if (m_task == Task::Idle)
        return;
    if (m_exchange.isRunning())
        m_exchange.cancel(); // the task ends through onExchangeFinished
    else
        end(End::Cancelled);
}

void ParameterFileJob::linkLost()
{
    if (m_task == Task::Idle)
        return;
    // onExchangeFinished reads the flag during the cancel, so the exchange has to signal its end
    // within that call.
    m_linkLost = true;
    cancel();
    m_linkLost = false;
}

void ParameterFileJob::onExchangeFinished(bool cancelled)
{
    const End how = !cancelled ? End::Done : m_linkLost ? End::LinkLost : End::Cancelled;
    m_unanswered = m_exchange.unanswered();
    // Set after a cancelled read too; what it did not get shows in missing().
    if (m_task == Task::ReadAll || m_task == Task::Compare)
        m_hasRead = true;
    if (m_task == Task::Compare && m_file)
        m_compareRows = compareWithBmc(*m_file, m_values);
    settleWrite();
    end(how);
}

void ParameterFileJob::settleWrite()
{
    if (m_task != Task::Write)
        return;
    // A row whose save went out without a read-back answer is unconfirmed; after a
    // cancel or a lost link, those after the last sent were never sent.
    for (qsizetype job = 0; job < m_writeJobs.size(); ++job) {
        const int index = m_writeJobs[job];
        WriteRow &row = m_writeRows[index];
        if (row.outcome)
            continue;
        // Jobs count from 0: with two of three sent, jobs 0 and 1 become NoAnswer if still open
        // and job 2 NotSent.
        row.outcome = job < m_exchange.sentCount() ? WriteOutcome::NoAnswer : WriteOutcome::NotSent;
        Q_EMIT rowWritten(index);
    }
}

void ParameterFileJob::takeReply(const ReplyWords &reply)
{
    if (m_task == Task::SettingMode) {
        // Other replies are dropped while setting mode is awaited, and the timeout keeps running.
        if (reply.replyId.view() != QByteArrayView("09A1001F") || reply.word1.view().first(2) != QByteArrayView("00"))
            return;
        SettingModeWatch watch;
        watch.takeReply(reply);
        end(watch.isEntered() ? End::Done : End::SettingModeRefused);
        return;
    }
    m_exchange.takeReply(reply);
}

QList<const ParameterRecord *> ParameterFileJob::missing() const
{
    QList<const ParameterRecord *> list;
    for (const ParameterRecord *record : packRecords()) {
        const auto value = m_values.constFind(QString::fromLatin1(record->id));
        // An empty text counts as no value, so the file names the parameter as missing.
        if (value == m_values.constEnd() || value->typed.isEmpty())
            list.append(record);
    }
    return list;
}

int ParameterFileJob::differCount() const
{
    return int(
        std::count_if(m_compareRows.begin(), m_compareRows.end(), [](const CompareRow &r) { return r.differs; }));
}

ParameterFile ParameterFileJob::fileOfRead(quint64 bmcNumber, const QString &toolVersion) const
{
    ParameterFile file = fileOfValues(packRecords(), m_values, bmcNumber, toolVersion);
    for (const ParameterRecord *record : missing())
        file.missing.append(QString::fromLatin1(record->id));
    return file;
}

} // namespace params

} // namespace bms
