#pragma once

#include "core/params/parameterrecords.h"
#include "core/protocol/replywords.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace bms {

namespace params {

// A value as the BMC answered it: the typed text and the raw words of the answer.
struct ReadValue {
    QString typed;
    QByteArray word1;
    QByteArray word2;
};

// One parameter of an exchange: its read, after its save when it has one.
struct ExchangeJob {
    const ParameterRecord *record = nullptr;
    std::optional<CanRequest> save;
};

// Reads many parameters, each by its own read request, pipelined: the next request goes
// out as an answer comes, never more than a few requests outstanding (a save and its
// read count as two), so the line stays busy
// without the BMC or the gateway having to queue. A read that gets no answer within the
// time-out is sent once more, then given up and listed. A job with a save sends the
// save right before its read, so the read reports what the BMC holds after the save.
//
// Replies come in through takeReply from the dispatcher, whoever asked for them; the
// pages' labels get them there as from their own Read buttons.
class ParameterExchange : public QObject
{
    Q_OBJECT
public:
    using Sender = std::function<void(const CanRequest &)>;

    explicit ParameterExchange(Sender send, QObject *parent = nullptr);

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    int timeoutMs() const { return m_timeoutMs; }
    void setMaxOutstanding(int count) { m_maxOutstanding = qMax(1, count); }

    // Starts over with these jobs; an exchange still running is cancelled first.
    void start(const QList<ExchangeJob> &jobs);
    void readAll(const QList<const ParameterRecord *> &records);
    void cancel();
    bool isRunning() const { return m_running; }

    void takeReply(const ReplyWords &reply);

    int total() const { return int(m_jobs.size()); }
    int completed() const { return m_completed; }
    // How many jobs went out, in job order: after a cancel, those after them never did.
    int sentCount() const { return m_next; }
    // The values read so far, by record identifier.
    const QHash<QString, ReadValue> &values() const { return m_values; }
    // The parameters that got no answer, in job order.
    QList<const ParameterRecord *> unanswered() const;

    static constexpr int defaultTimeoutMs = 1000;
    static constexpr int defaultMaxOutstanding = 3;

Q_SIGNALS:
    // The read of the record goes out now (a retry too).
    void readSent(const bms::params::ParameterRecord &record);
    void valueRead(const bms::params::ParameterRecord &record, const bms::params::ReadValue &value);
    void progressChanged(int completed, int total);
    void finished(bool cancelled);

private:
    struct Pending {
        int job;
        int attempts;
        QDeadlineTimer deadline;
    };

    void fill();
    int outstandingRequests() const;
    int requestsOf(int job) const;
    void sendRead(int job);
    void complete(int pendingIndex);
    void onTimer();
    void armTimer();
    void finishIfDone();

    Sender m_send;
    int m_timeoutMs = defaultTimeoutMs;
    int m_maxOutstanding = defaultMaxOutstanding;
    QList<ExchangeJob> m_jobs;
    QList<bool> m_answered;
    QList<Pending> m_pending;
    int m_next = 0;
    int m_completed = 0;
    bool m_running = false;
    QHash<QString, ReadValue> m_values;
    QTimer m_timer;
};

// Whether the BMC holds setting mode, as its answers to the setting-mode command say;
// forgotten when the link closes.
class SettingModeWatch
{
public:
    void takeReply(const ReplyWords &reply);
    void forget() { m_entered = false; }
    bool isEntered() const { return m_entered; }

    static CanRequest request();

private:
    bool m_entered = false;
};

// How a written value turned out, from its read-back.
enum class WriteOutcome {
    Written,  // the BMC holds the value now
    Differs,  // it answered with another value
    NoAnswer, // sent, but no read-back answer came
    Refused,  // the value failed its check and was not sent
    NotSent,  // the write ended (cancelled, the link lost) before it was sent
};

QString outcomeText(WriteOutcome outcome, Language language);

// The outcome of a written value from its read-back (none: no answer came).
WriteOutcome outcomeOf(const ParameterRecord &record, const QString &written, const std::optional<QString> &readBack);

} // namespace params

} // namespace bms
