/*
 * Runs a commissioning from the first question to the finished record. start leads through the
 * phases Identity, Settings and Observation to Done; askNext, the parameter job and the one-second
 * tick each trigger the next step. Replies enter through takeReply, which routes them by phase,
 * while timers move on when an answer is missing. During the observation, samples collect in
 * m_runValues and m_watched, and finish condenses them into m_record before it announces the end.
 * A cancelled job skips that last step.
 */
#include "export/report/commissioningjob.h"

#include "core/monitor/runinfomodel.h"
#include "core/params/parameterfile.h"
#include "core/protocol/gatewaylines.h"
#include "core/protocol/runtext.h"

#include <QTimeZone>

namespace bms::report {

namespace {

// A BIC answers with seven frames; one that has fewer sensors may send fewer, so the
// cells of a BIC are also done when its frames pause this long.
constexpr int framePauseMs = 250;

// The character after this prefix is the kind of frame and the last two are the BIC number in hex:
// 09A11203 is kind 2 of BIC 3.
constexpr QByteArrayView cellFramePrefix("09A11");

} // namespace

// One identity request, the id its answer must carry, and what to store from it. The ids pair up
// as in 09A00012 and 09A10013.
struct CommissioningJob::Question {
    params::CanRequest request;
    QByteArray replyId;
    std::function<void(const ReplyWords &)> take;
};

// What has been gathered about one BIC. The model holds the latest frames, the summaries take in
// every sample, and balancing collects the bits by OR, so a cell that balanced in a single round
// stays marked.
struct CommissioningJob::Watched {
    CellDetailModel model;
    std::array<Summary, cellsPerBic> cells;
    std::array<Summary, sensorsPerBic> sensors;
    quint16 balancing = 0;
    int rounds = 0;
};

// The parameter job gets m_send and not send, which has been moved from.
CommissioningJob::CommissioningJob(Sender send, Poller poll, QObject *parent)
    : QObject(parent), m_send(std::move(send)), m_poll(std::move(poll)), m_parameters(m_send)
{
    m_questionTimer.setSingleShot(true);
    m_questionTimer.setInterval(answerTimeoutMs);
    connect(&m_questionTimer, &QTimer::timeout, this, &CommissioningJob::onQuestionTimeout);
    connect(&m_parameters, &params::ParameterFileJob::progressChanged, this, [this](int done, int total) {
        if (m_phase == Phase::Settings)
            Q_EMIT progressChanged(done, total);
    });
    connect(&m_parameters, &params::ParameterFileJob::finished, this,
            [this](params::ParameterFileJob::Task task, params::ParameterFileJob::End end) {
                // All conditions are needed: cancel clears m_running before it cancels the
                // parameter job, so an end reported from there cannot start an observation.
                if (m_running && m_phase == Phase::Settings && task == params::ParameterFileJob::Task::ReadAll
                    && end == params::ParameterFileJob::End::Done)
                    startObservation();
            });
    m_secondTimer.setInterval(1000);
    connect(&m_secondTimer, &QTimer::timeout, this, &CommissioningJob::onObservationTick);
    m_stepTimer.setSingleShot(true);
    // Runs out when the poll or a BIC gave no answer, or when a BIC's frames paused; in each case
    // the round goes on with the next step.
    connect(&m_stepTimer, &QTimer::timeout, this, [this] {
        if (m_roundRunning)
            nextInRound();
    });
}

CommissioningJob::~CommissioningJob() = default;

// Source of the time stamps in the record. The length of the observation is measured with
// m_observed instead.
QDateTime CommissioningJob::now() const
{
    return QDateTime::currentDateTime();
}

void CommissioningJob::setPhase(Phase phase)
{
    m_phase = phase;
    Q_EMIT phaseChanged(phase);
}

// A job still running is cancelled first, so listeners get finished(true) for it before the new
// one begins.
void CommissioningJob::start(const JobSetup &setup)
{
    if (m_running)
        cancel();
    m_setup = setup;
    // An observation of 0 or fewer seconds is raised to 1, in the setup and so in the record.
    m_setup.observationSeconds = qMax(1, setup.observationSeconds);
    m_record = {};
    m_record.bmc = setup.bmc;
    m_record.toolVersion = setup.toolVersion;
    m_record.technician = setup.technician;
    m_record.site = setup.site;
    m_record.link = setup.link;
    m_record.templateFile = setup.templateFile;
    m_record.limits = setup.approved.limits;
    m_record.startedAt = now();
    m_record.timeZone = QString::fromLatin1(QTimeZone::systemTimeZoneId());
    m_record.observationSeconds = m_setup.observationSeconds;
    m_watched.clear();
    m_runValues.clear();
    m_running = true;

    const auto read = [](const char *id) { return params::CanRequest{id, "FFFFFFFF", "FFFFFFFF"}; };
    m_questions = {
        {read("09A00012"), "09A10013",
         [this](const ReplyWords &r) { m_record.firmwareVersion = runinfo::firmwareVersionOf(r); }},
        {read("09A00100"), "09A10101", [this](const ReplyWords &r) { m_record.installedBics = int(r.w1(1, 2)); }},
        {read("09A00118"), "09A10119",
         [this](const ReplyWords &r) { m_record.totalVoltageRange = runtext::floatFromHex(r.word1.view()); }},
        {read("09A0011C"), "09A1011D",
         [this](const ReplyWords &r) { m_record.totalCurrentRange = runtext::floatFromHex(r.word1.view()); }},
        {read("09A00120"), "09A10121", [this](const ReplyWords &r) { m_record.currentSensorZero = int(r.w1(1, 4)); }},
    };
    // askNext increments before it reads, so -1 makes the first question number 0. The phase is
    // set first because takeReply matches identity answers in that phase only.
    m_question = -1;
    setPhase(Phase::Identity);
    askNext();
}

// Emits finished(true) without calling buildRecord, so the record keeps just what was stored
// directly, such as identity answers and conditions. Does nothing if no job is running.
void CommissioningJob::cancel()
{
    if (!m_running)
        return;
    m_running = false;
    m_questionTimer.stop();
    m_secondTimer.stop();
    m_stepTimer.stop();
    m_roundRunning = false;
    m_parameters.cancel();
    setPhase(Phase::Done);
    Q_EMIT finished(true);
}

void CommissioningJob::askNext()
{
    ++m_question;
    m_attempts = 0;
    if (m_question >= m_questions.size()) {
        m_questionTimer.stop();
        startSettings();
        return;
    }
    m_attempts = 1;
    m_send(m_questions[m_question].request);
    m_questionTimer.start();
}

// Sends a question a second time, then gives it up and leaves its field in the record as it was.
// With five questions and no answers at all, ten requests go out before the settings are read.
void CommissioningJob::onQuestionTimeout()
{
    if (!m_running || m_phase != Phase::Identity)
        return;
    if (m_attempts < 2) {
        ++m_attempts;
        m_send(m_questions[m_question].request);
        m_questionTimer.start();
        return;
    }
    askNext();
}

void CommissioningJob::startSettings()
{
    setPhase(Phase::Settings);
    m_parameters.readAll();
}

void CommissioningJob::startObservation()
{
    setPhase(Phase::Observation);
    m_record.observationStart = now();
    m_observed.start();
    // Shows the new total at once; the next progress comes with the first tick, a second later.
    Q_EMIT progressChanged(0, m_setup.observationSeconds);
    m_secondTimer.start();
    // The first round starts right away, as otherwise the first second would pass without a
    // request.
    startRound();
}

void CommissioningJob::onObservationTick()
{
    const int seconds = int(m_observed.elapsed() / 1000);
    // A late tick may find more seconds than were set, so the shown value is capped at the total.
    Q_EMIT progressChanged(qMin(seconds, m_setup.observationSeconds), m_setup.observationSeconds);
    if (seconds >= m_setup.observationSeconds) {
        finish();
        return;
    }
    // A round that takes longer than a second is left to complete, and the ticks in between start
    // nothing.
    if (!m_roundRunning)
        startRound();
}

// A round: the run-information poll, then the cells of each BIC in turn, each sent
// when the one before has been answered, so that a slow serial line is never asked
// for more than it carries. Rounds start at most once a second.
void CommissioningJob::startRound()
{
    m_roundRunning = true;
    // Step 0 is the poll; steps from 1 on are the BIC numbers themselves.
    m_roundStep = 0;
    m_poll();
    m_stepTimer.start(answerTimeoutMs);
}

// With two BICs, the calls send 09A01001 and 09A01002, and the third finds 3 > 2 and ends the
// round. The number is in hex, so BIC 16 is asked with 09A01010.
void CommissioningJob::nextInRound()
{
    // Asks at least BIC 1, even if the installed count was not answered or was 0.
    const int bics = qMax(1, m_record.installedBics.value_or(1));
    if (++m_roundStep > bics) {
        m_roundRunning = false;
        m_stepTimer.stop();
        return;
    }
    m_send({"09A010" + gateway::hexByte(m_roundStep), "FFFFFFFF", "FFFFFFFF"});
    m_stepTimer.start(answerTimeoutMs);
}

// Routes a reply by phase. Outside a running job it is ignored.
void CommissioningJob::takeReply(const ReplyWords &reply)
{
    if (!m_running)
        return;
    const QByteArrayView id = reply.replyId.view();
    // Done before the routing, so faults and warnings seen during the identity and settings phases
    // count too, not just those of the observation.
    if (id == QByteArrayView("09A10005"))
        noteStatus(reply);
    // Compared with the current question only: a late answer to a question already given up
    // matches nothing and is dropped.
    if (m_phase == Phase::Identity && m_question >= 0 && m_question < m_questions.size()
        && id == QByteArrayView(m_questions[m_question].replyId)) {
        m_questions[m_question].take(reply);
        askNext();
        return;
    }
    if (m_phase == Phase::Settings) {
        m_parameters.takeReply(reply);
        return;
    }
    if (m_phase != Phase::Observation)
        return;
    if (id.startsWith(cellFramePrefix)) {
        noteCellFrame(reply);
        return;
    }
    noteRunValues(reply);
    // The status reply counts as the end of the poll, so the first BIC is asked without waiting
    // for the timer. It must still be step 0; a status that arrives later in the round must not
    // skip a BIC.
    if (m_roundRunning && m_roundStep == 0 && id == QByteArrayView("09A10005"))
        nextInRound();
}

// Keeps one entry per fault or warning bit. A fault seen in three status replies gives one entry
// with frames 3, whose first time stays and whose last time moves along.
void CommissioningJob::noteStatus(const ReplyWords &reply)
{
    const runinfo::Status status = runinfo::statusOf(reply);
    const QDateTime time = now();
    for (int kind = 0; kind < 2; ++kind) {
        const std::array<bool, 8> &bits = kind == 0 ? status.faults : status.warnings;
        for (int bit = 0; bit < 8; ++bit) {
            if (!bits[size_t(bit)])
                continue;
            const auto seen = std::find_if(
                m_record.conditions.begin(), m_record.conditions.end(),
                [&](const ConditionSeen &c) { return c.fault == (kind == 0) && c.bit == bit; });
            if (seen == m_record.conditions.end()) {
                m_record.conditions.append({kind == 0, bit, time, time, 1});
            } else {
                seen->last = time;
                seen->frames += 1;
            }
        }
    }
}

// Adds the reply's figures to running summaries by key. An entry appears with its first sample, so
// a value that was never sent is absent instead of zero. The keys must match the list in
// buildRecord, which copies no others.
void CommissioningJob::noteRunValues(const ReplyWords &reply)
{
    const auto add = [this](const char *key, const char *unit, double value) {
        RunValue &entry = m_runValues[QLatin1String(key)];
        entry.key = QLatin1String(key);
        entry.unit = QString::fromUtf8(unit);
        entry.summary.add(value);
    };
    const QByteArrayView id = reply.replyId.view();
    if (id == QByteArrayView("09A10001")) {
        add("chargeCurrentLimit", "A", runinfo::acceptanceOf(reply).currentLimit);
    } else if (id == QByteArrayView("09A10002")) {
        add("dischargeCurrentLimit", "A", runinfo::acceptanceOf(reply).currentLimit);
    } else if (id == QByteArrayView("09A10003")) {
        const runinfo::PackMeasurements pack = runinfo::packMeasurementsOf(reply);
        add("packVoltage", "V", pack.voltage);
        add("packCurrent", "A", pack.current);
        // The record states power in kW: 12500 W is added as 12.5.
        add("packPower", "kW", pack.power() / 1000);
    } else if (id == QByteArrayView("09A10004")) {
        const runinfo::ChargeState state = runinfo::chargeStateOf(reply);
        add("stateOfCharge", "%", double(state.stateOfCharge));
        add("maxCellVoltage", "V", state.maxCellVoltage);
        add("minCellVoltage", "V", state.minCellVoltage);
        add("maxCellTemperature", "°C", state.maxCellTemperature);
        add("minCellTemperature", "°C", state.minCellTemperature);
    } else if (id == QByteArrayView("09A10005")) {
        const runinfo::Status status = runinfo::statusOf(reply);
        add("bmcTemperature", "°C", status.bmcTemperature);
        if (const std::optional<double> supply = status.supplyVolts())
            add("supplyVoltage", "V", *supply);
    }
}

void CommissioningJob::noteCellFrame(const ReplyWords &reply)
{
    bool ok = false;
    // BIC numbers start at 1; 0 or text that is not hex is dropped before it can create an entry
    // in m_watched.
    const int bic = QByteArray(reply.replyId.last(2).data(), 2).toInt(&ok, 16);
    if (!ok || bic < 1)
        return;
    std::unique_ptr<Watched> &watched = m_watched[bic];
    if (!watched)
        watched = std::make_unique<Watched>();
    // The model decodes the frame, and the lines below read the result back from it, so this has
    // to come first.
    watched->model.takeFrame(reply);
    const BicDetail &detail = watched->model.detail();
    const char kind = reply.replyId[5];
    // Kind 1 comes once per answer, so it counts the rounds and brings the balancing bits.
    if (kind == '1') {
        watched->rounds += 1;
        watched->balancing |= detail.balanceBits;
    } else if (kind >= '2' && kind <= '5') {
        // Kind 2 holds cells 0 to 3 and kind 5 cells 12 to 15. All four places are added even if
        // the BIC has fewer cells; buildRecord cuts the list at cellCount.
        const int first = (kind - '2') * 4;
        for (int i = first; i < first + 4; ++i)
            watched->cells[size_t(i)].add(detail.cellMillivolts[size_t(i)]);
    } else if (kind == '6' || kind == '7') {
        // Likewise kind 6 holds sensors 0 to 3 and kind 7 sensors 4 to 7.
        const int first = (kind - '6') * 4;
        for (int i = first; i < first + 4; ++i)
            watched->sensors[size_t(i)].add(detail.sensorTemperatures[size_t(i)]);
    }
    // Only frames of the BIC being asked move the round. A late frame of an earlier one is still
    // recorded above but does not cut the current wait short.
    if (m_roundRunning && bic == m_roundStep) {
        // Kind 7 is the last frame. After any other, the long answer timeout gives way to 250 ms,
        // restarted with each frame, so a BIC that stops earlier costs just that pause.
        if (kind == '7')
            nextInRound();
        else
            m_stepTimer.start(framePauseMs);
    }
}

params::ParameterFile CommissioningJob::parameterFile() const
{
    return m_parameters.fileOfRead(m_setup.bmc, m_setup.toolVersion);
}

// Ends the observation even in the middle of a round; frames already received count. The record is
// complete before phaseChanged and finished(false) go out, so their receivers can read it.
void CommissioningJob::finish()
{
    m_secondTimer.stop();
    m_stepTimer.stop();
    m_roundRunning = false;
    m_record.observationEnd = now();
    buildRecord();
    m_running = false;
    setPhase(Phase::Done);
    Q_EMIT finished(false);
}

void CommissioningJob::buildRecord()
{
    m_record.finishedAt = now();
    const QList<const params::ParameterRecord *> asked = params::packRecords();
    m_record.parametersAsked = int(asked.size());
    m_record.parametersRead = 0;
    // The comparison adds 1 for each value that was read and 0 for an empty one.
    for (const params::ReadValue &value : m_parameters.values())
        m_record.parametersRead += !value.typed.isEmpty();

    // compareWithBmc works on a parameter file, so the approved settings are wrapped in one.
    params::ParameterFile approved;
    approved.entries = m_setup.approved.settings;
    m_record.settings.clear();
    for (const params::CompareRow &row : params::compareWithBmc(approved, m_parameters.values())) {
        // A missing BMC value is tested first: without it the setting is reported as not read,
        // whatever differs says.
        const SettingResult result = !row.bmcValue ? SettingResult::NotRead
                                     : row.differs ? SettingResult::Differs
                                                   : SettingResult::Equal;
        m_record.settings.append({QString::fromLatin1(row.record->id), QString::fromUtf8(row.record->unit),
                                  row.fileValue, row.bmcValue, result});
    }

    // The run values in a fixed order, so that two records list them alike.
    static const char *const order[] = {"stateOfCharge",      "packVoltage",        "packCurrent",
                                        "packPower",          "maxCellVoltage",     "minCellVoltage",
                                        "maxCellTemperature", "minCellTemperature", "bmcTemperature",
                                        "supplyVoltage",      "chargeCurrentLimit", "dischargeCurrentLimit"};
    m_record.runValues.clear();
    for (const char *key : order) {
        const auto found = m_runValues.find(QLatin1String(key));
        if (found != m_runValues.end())
            m_record.runValues.append(found->second);
    }

    m_record.bics.clear();
    const int installed = m_record.installedBics.value_or(0);
    // Goes up to the installed count or the highest BIC heard, whichever is larger. With 4
    // installed and frames from 1, 2 and 6, six entries result, and 3, 4 and 5 hold nothing but
    // their number.
    for (int bic = 1; bic <= qMax(installed, m_watched.empty() ? 0 : m_watched.rbegin()->first); ++bic) {
        BicObservation observation;
        observation.bic = bic;
        const auto found = m_watched.find(bic);
        if (found != m_watched.end()) {
            const Watched &watched = *found->second;
            const BicDetail &detail = watched.model.detail();
            observation.rounds = watched.rounds;
            observation.cellCount = detail.cellCount;
            observation.sensorCount = detail.sensorCount;
            observation.boardCelsius = detail.boardTemperature;
            // Without a kind 1 frame the cell count was never reported, so all places are looked
            // at and the ones with samples are taken.
            const int cells = watched.rounds > 0 ? qMin(detail.cellCount, cellsPerBic) : cellsPerBic;
            for (int i = 0; i < cells; ++i) {
                if (watched.cells[size_t(i)].count > 0)
                    observation.cellMillivolts.append(watched.cells[size_t(i)].mean);
                // Bit i stands for cell i + 1: bits 0 and 2 give cells 1 and 3.
                if (watched.balancing & (1u << i))
                    observation.balancingCells.append(i + 1);
            }
            const int sensors = watched.rounds > 0 ? qMin(detail.sensorCount, sensorsPerBic) : sensorsPerBic;
            for (int i = 0; i < sensors; ++i) {
                if (watched.sensors[size_t(i)].count > 0)
                    observation.sensorCelsius.append(watched.sensors[size_t(i)].mean);
            }
            // Works on each cell's mean over the observation, so it describes the spread between
            // cells, not the change over time.
            observation.cells = distributionOf(observation.cellMillivolts);
            observation.sensors = distributionOf(observation.sensorCelsius);
            observation.cellOutliers = outliersOf(observation.cellMillivolts, m_record.limits.cellDeviationMaxMv, 1);
            observation.sensorOutliers = outliersOf(observation.sensorCelsius, m_record.limits.temperatureDeviationMaxC,
                                                    1);
        }
        m_record.bics.append(observation);
    }
    // Comes last, when settings, run values and BICs are all in the record.
    evaluate(m_record);
}

} // namespace bms::report
