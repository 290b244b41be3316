/*
 * Runs a list of parameter reads, some preceded by a save, with a bounded number of requests in
 * flight. start loads the jobs and fill sends what the limit allows; then a matching reply in
 * takeReply, or a second expired deadline in onTimer, completes a job and makes room for the next.
 * m_next divides sent jobs from unsent ones, m_pending holds those in flight, and m_completed
 * counts answered and given-up jobs alike. The rest judges setting-mode answers and the read-backs
 * of written values.
 */
#include "core/params/parameterexchange.h"

#include <algorithm>
#include <limits>

namespace bms {

namespace params {

ParameterExchange::ParameterExchange(Sender send, QObject *parent) : QObject(parent), m_send(std::move(send))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ParameterExchange::onTimer);
}

void ParameterExchange::readAll(const QList<const ParameterRecord *> &records)
{
    QList<ExchangeJob> jobs;
    for (const ParameterRecord *record : records)
        jobs.append({record, std::nullopt});
    start(jobs);
}

// An empty list ends at once: 0 completed is not below a total of 0, so finished(false) goes out
// before start returns.
void ParameterExchange::start(const QList<ExchangeJob> &jobs)
{
    if (m_running)
        cancel();
    m_jobs = jobs;
    m_answered = QList<bool>(jobs.size(), false);
    m_pending.clear();
    m_values.clear();
    m_next = 0;
    m_completed = 0;
    m_running = true;
    Q_EMIT progressChanged(0, total());
    fill();
    finishIfDone();
}

void ParameterExchange::cancel()
{
    if (!m_running)
        return;
    m_running = false;
    // What was still in flight was not given up on: it is not unanswered.
    for (const Pending &pending : m_pending)
        m_answered[pending.job] = true;
    m_pending.clear();
    m_timer.stop();
    Q_EMIT finished(true);
}

QList<const ParameterRecord *> ParameterExchange::unanswered() const
{
    QList<const ParameterRecord *> list;
    // Only those given up: a job not yet sent, still waiting or cut off by a cancel is
    // not unanswered.
    for (int i = 0; i < m_next && i < m_jobs.size(); ++i) {
        const bool waiting = std::any_of(m_pending.begin(), m_pending.end(),
                                         [i](const Pending &p) { return p.job == i; });
        if (!m_answered[i] && !waiting)
            list.append(m_jobs[i].record);
    }
    return list;
}

int ParameterExchange::requestsOf(int job) const
{
    return m_jobs[job].save ? 2 : 1;
}

int ParameterExchange::outstandingRequests() const
{
    int count = 0;
    for (const Pending &pending : m_pending)
        count += requestsOf(pending.job);
    return count;
}

// With a limit of 3, three plain reads go out together, but of two jobs with a save only the first
// does, since 2 + 2 exceeds 3. m_running is tested on each round because a receiver of readSent
// may cancel.
void ParameterExchange::fill()
{
    // A job goes out alone when it needs more than the limit leaves.
    while (m_running && m_next < m_jobs.size()
           && (m_pending.isEmpty() || outstandingRequests() + requestsOf(m_next) <= m_maxOutstanding)) {
        const int job = m_next++;
        const ExchangeJob &entry = m_jobs[job];
        if (entry.save)
            m_send(*entry.save);
        // The entry must be in m_pending before sendRead, which looks it up by job number to count
        // the attempt and set the deadline.
        m_pending.append({job, 0, {}});
        sendRead(job);
    }
    armTimer();
}

void ParameterExchange::sendRead(int job)
{
    const auto pending = std::find_if(m_pending.begin(), m_pending.end(),
                                      [job](const Pending &p) { return p.job == job; });
    const std::optional<CanRequest> request = readRequestOf(*m_jobs[job].record);
    pending->attempts += 1;
    pending->deadline = QDeadlineTimer(m_timeoutMs, Qt::PreciseTimer);
    Q_EMIT readSent(*m_jobs[job].record);
    if (request)
        m_send(*request);
}

void ParameterExchange::takeReply(const ReplyWords &reply)
{
    if (!m_running)
        return;
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        const ExchangeJob &job = m_jobs[m_pending[i].job];
        const std::optional<QString> typed = typedValueOf(*job.record, reply);
        // A reply that answers the read but yields no typed value still completes the job, with an
        // empty text beside the raw words.
        if (!typed && !answersRead(*job.record, reply))
            continue;
        const ReadValue value{typed.value_or(QString()), reply.word1.toByteArray(), reply.word2.toByteArray()};
        m_values.insert(QString::fromLatin1(job.record->id), value);
        m_answered[m_pending[i].job] = true;
        Q_EMIT valueRead(*job.record, value);
        // Whoever took the value may have cancelled the exchange.
        if (!m_running)
            return;
        complete(int(i));
        fill();
        finishIfDone();
        return;
    }
}

void ParameterExchange::complete(int pendingIndex)
{
    m_pending.removeAt(pendingIndex);
    m_completed += 1;
    Q_EMIT progressChanged(m_completed, total());
}

void ParameterExchange::onTimer()
{
    if (!m_running)
        return;
    // The index moves on only past entries that stay, since complete removes the one at i. The
    // first expiry repeats the read but not the save; the second gives the job up, after about two
    // seconds at 1000 ms each. Its m_answered stays false, which is how unanswered finds it.
    for (qsizetype i = 0; i < m_pending.size();) {
        Pending &pending = m_pending[i];
        if (!pending.deadline.hasExpired()) {
            ++i;
            continue;
        }
        if (pending.attempts < 2) {
            sendRead(pending.job);
            ++i;
            continue;
        }
        complete(int(i));
    }
    fill();
    finishIfDone();
}

// The timer is single-shot, so fill calls this at its end to set it for the nearest deadline.
// Firing early does no harm: onTimer checks each deadline itself and then arms again through fill.
void ParameterExchange::armTimer()
{
    if (m_pending.isEmpty()) {
        m_timer.stop();
        return;
    }
    qint64 soonest = std::numeric_limits<qint64>::max();
    for (const Pending &pending : m_pending)
        soonest = std::min(soonest, pending.deadline.remainingTime());
    m_timer.start(int(std::clamp<qint64>(soonest, 0, m_timeoutMs)));
}

void ParameterExchange::finishIfDone()
{
    if (!m_running || m_completed < total())
        return;
    m_running = false;
    m_timer.stop();
    Q_EMIT finished(false);
}

void SettingModeWatch::takeReply(const ReplyWords &reply)
{
    // A word1 of "00AAFFFF" sets the mode and "0055FFFF" clears it; one that does not begin with
    // "00" leaves the last known state.
    if (reply.replyId == QByteArrayView("09A1001F") && reply.word1.view().first(2) == QByteArrayView("00"))
        m_entered = reply.word1.view().sliced(2, 2) == QByteArrayView("AA");
}

CanRequest SettingModeWatch::request()
{
    return {"09A0001E", "00FFFFFF", "FFFFFFFF"};
}

QString outcomeText(WriteOutcome outcome, Language language)
{
    switch (outcome) {
    case WriteOutcome::Written:
        return inLanguage(language, "写入成功", "Written");
    case WriteOutcome::Differs:
        return inLanguage(language, "不一致", "Differs");
    case WriteOutcome::NoAnswer:
        return inLanguage(language, "无应答", "No answer");
    case WriteOutcome::Refused:
    case WriteOutcome::NotSent:
        return inLanguage(language, "未发送", "Not sent");
    }
    return {};
}

// Gives only the three outcomes a sent value can have; Refused and NotSent are for the caller to
// set.
WriteOutcome outcomeOf(const ParameterRecord &record, const QString &written, const std::optional<QString> &readBack)
{
    if (!readBack)
        return WriteOutcome::NoAnswer;
    return sameValue(record, written, *readBack) ? WriteOutcome::Written : WriteOutcome::Differs;
}

} // namespace params

} // namespace bms
