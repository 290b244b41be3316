#pragma once

#include "core/monitor/celldetailmodel.h"
#include "core/params/parameterfilejob.h"
#include "export/report/commissioningrecord.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

namespace bms::report {

// What a commissioning record is made against, and who makes it.
struct JobSetup {
    CommissioningTemplate approved;
    FileFact templateFile;
    quint64 bmc = 0;
    QString toolVersion;
    QString technician;
    QString site;
    recording::Header link;
    int observationSeconds = 60;
};

// Makes a commissioning record over an open link, the same for the window and for
// bms-cli: it asks the BMC for its firmware version, its BIC count and the
// calibration ranges, reads every parameter (read all) and compares them with the
// approved settings, then watches the pack for the observation time, polling the run
// information and reading the cells of every BIC in turn, and notes every fault and
// warning seen from start to end, whoever polled for it.
//
// It sends through the two functions it is given and takes every CAN reply from the
// dispatcher (takeReply); it shares the link with whatever else is going on, so it
// reads cell frames of any BIC as they come, not only those of the BIC on screen.
class CommissioningJob : public QObject
{
    Q_OBJECT
public:
    using Sender = std::function<void(const params::CanRequest &)>;
    using Poller = std::function<void()>; // sends the run-information poll

    enum class Phase { Identity, Settings, Observation, Done };
    Q_ENUM(Phase)

    CommissioningJob(Sender send, Poller poll, QObject *parent = nullptr);
    ~CommissioningJob() override;

    void start(const JobSetup &setup);
    void cancel();
    bool isRunning() const { return m_running; }
    Phase phase() const { return m_phase; }

    void takeReply(const ReplyWords &reply);

    // After finished(false): the record (without its files) and the values read.
    const CommissioningRecord &record() const { return m_record; }
    const QHash<QString, params::ReadValue> &values() const { return m_parameters.values(); }
    // The parameter file of the values read (marked incomplete when some are missing).
    params::ParameterFile parameterFile() const;

    // How long one identity or calibration question, one poll or one BIC's cells are
    // waited for; one repeat, then the job goes on without.
    static constexpr int answerTimeoutMs = 1000;

Q_SIGNALS:
    void phaseChanged(bms::report::CommissioningJob::Phase phase);
    // Parameters read (Settings) or seconds watched (Observation) of the total.
    void progressChanged(int done, int total);
    void finished(bool cancelled);

private:
    struct Question;
    struct Watched;

    void setPhase(Phase phase);
    void askNext();
    void onQuestionTimeout();
    void startSettings();
    void startObservation();
    void startRound();
    void nextInRound();
    void onObservationTick();
    void finish();
    void noteStatus(const ReplyWords &reply);
    void noteRunValues(const ReplyWords &reply);
    void noteCellFrame(const ReplyWords &reply);
    void buildRecord();
    QDateTime now() const;

    Sender m_send;
    Poller m_poll;
    JobSetup m_setup;
    Phase m_phase = Phase::Done;
    bool m_running = false;
    params::ParameterFileJob m_parameters;
    CommissioningRecord m_record;

    QList<Question> m_questions;
    int m_question = 0;
    int m_attempts = 0;
    QTimer m_questionTimer;

    // Observation
    QTimer m_secondTimer;
    QTimer m_stepTimer;
    QElapsedTimer m_observed;
    bool m_roundRunning = false;
    int m_roundStep = 0; // 0: the poll, k: the cells of BIC k
    std::map<int, std::unique_ptr<Watched>> m_watched;
    std::map<QString, RunValue> m_runValues;
};

} // namespace bms::report
