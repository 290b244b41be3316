#include "cli/commands.h"
#include "cli/reportcommand.h"
#ifdef BMS_HAS_MQTT
#include "cli/monitorfeed.h"
#include "cli/mqttoptions.h"
#else
// Built without the MQTT feed: monitor has no --mqtt options.
#define BMS_CLI_MQTT_FLAGS ""
#define BMS_CLI_MQTT_VALUES ""
#define BMS_CLI_MQTT_HELP ""
#endif
#include "core/link/recorder.h"
#include "core/link/recording.h"
#include "core/logging/csvfile.h"
#include "core/logging/runlog.h"

#include "core/params/parameterfile.h"
#include "core/params/parameterfilejob.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace bms::cli {

namespace {

using params::ParameterFileJob;
using Task = ParameterFileJob::Task;
using End = ParameterFileJob::End;

// The parameter file job on the link, its progress on standard error: on a terminal the
// count is rewritten in place, into a file or a pipe only the end. It lives as long as
// the program.
ParameterFileJob &jobOn(Run &run)
{
    auto *job = new ParameterFileJob([&link = run.link](const params::CanRequest &r) { link.sendRequest(r); },
                                     &run.link);
    QObject::connect(&run.link.dispatcher(), &ReplyDispatcher::canReplyReceived, job,
                     [job](const ReplyWords &reply) { job->takeReply(reply); });
    QObject::connect(&run.link, &CliLink::failed, job, [job] { job->linkLost(); });
    const bool terminal = ::isatty(STDERR_FILENO);
    QObject::connect(job, &ParameterFileJob::progressChanged, job, [&run, job, terminal](int n, int total) {
        if (job->task() == Task::Write || (!terminal && n < total))
            return;
        run.err << (terminal ? "\r" : "") << "Reading parameters: " << n << " / " << total;
        if (n == total)
            run.err << "\n";
        run.err.flush();
    });
    return *job;
}

// Lists the parameters without an answer; whether there were none.
bool allAnswered(Run &run, const ParameterFileJob &job)
{
    const QList<const params::ParameterRecord *> missing = job.missing();
    for (const params::ParameterRecord *record : missing)
        run.err << "No answer: " << record->id << " (" << record->english << ")\n";
    run.err.flush();
    return missing.isEmpty();
}

QString shown(const std::optional<QString> &value)
{
    return value.value_or(QStringLiteral("(no answer)"));
}

QString withUnit(const QString &value, const params::ParameterRecord &record)
{
    return *record.unit ? value + QLatin1Char(' ') + QString::fromUtf8(record.unit) : value;
}

// Prints the rows that differ; how many.
int printDiff(Run &run, const QList<params::CompareRow> &rows)
{
    int differ = 0;
    for (const params::CompareRow &row : rows) {
        if (!row.differs)
            continue;
        ++differ;
        run.out << row.record->id << ": BMC " << withUnit(shown(row.bmcValue), *row.record) << ", file "
                << withUnit(row.fileValue, *row.record) << "\n";
    }
    run.out.flush();
    return differ;
}

void paramsRead(Run &run)
{
    ParameterFileJob &job = jobOn(run);
    QObject::connect(&job, &ParameterFileJob::finished, &job, [&run, &job](Task, End end) {
        if (end == End::LinkLost)
            return; // the link's message and code
        if (!allAnswered(run, job)) {
            run.err << "Not saved: the BMC did not answer " << job.missing().size() << " of "
                    << params::packRecords().size() << " parameters.\n";
            run.finish(exitNoAnswer);
            return;
        }
        const QString path = run.values.value(QStringLiteral("--out"));
        const params::ParameterFile file = job.fileOfRead(run.link.bmcNumber(), QCoreApplication::applicationVersion());
        QString error;
        if (!params::saveParameterFile(path, file, &error)) {
            run.err << error << "\n";
            run.finish(exitFileError);
            return;
        }
        run.err << file.entries.size() << " parameters saved to " << path << "\n";
        run.finish(exitOk);
    });
    job.readAll();
}

struct Loaded {
    QString path;
    params::ParameterFile file;
    bool rowsRefused = false;
};

std::optional<Loaded> loadFileOperand(Run &run)
{
    const QString path = run.operands.value(0);
    // --any-bmc: a file of another BMC is applied to this one.
    const bool anyBmc = run.has(QStringLiteral("--any-bmc"));
    const params::LoadedFile loaded = params::loadParameterFile(
        path, anyBmc ? std::nullopt : std::optional<quint64>(run.link.bmcNumber()));
    for (const QString &note : loaded.notes + loaded.problems)
        run.err << note << "\n";
    run.err.flush();
    if (!loaded.file)
        return std::nullopt;
    if (loaded.file->bmcNumber != run.link.bmcNumber()) {
        run.err << path << ": the file is BMC " << loaded.file->bmcNumber << "'s; it is applied to BMC "
                << run.link.bmcNumber() << "\n";
        run.err.flush();
    }
    return Loaded{path, *loaded.file, !loaded.problems.isEmpty()};
}

void paramsDiff(Run &run)
{
    const std::optional<Loaded> loaded = loadFileOperand(run);
    if (!loaded) {
        run.finish(exitFileError);
        return;
    }
    ParameterFileJob &job = jobOn(run);
    QObject::connect(&job, &ParameterFileJob::finished, &job, [&run, &job, loaded = *loaded](Task, End end) {
        if (end == End::LinkLost)
            return;
        const bool answered = job.unanswered().isEmpty();
        for (const params::ParameterRecord *record : job.unanswered())
            run.err << "No answer: " << record->id << " (" << record->english << ")\n";
        const int differ = printDiff(run, job.compareRows());
        run.err << differ << " of " << loaded.file.entries.size() << " parameters "
                << (differ == 1 ? "differs" : "differ") << "\n";
        if (differ > 0 || loaded.rowsRefused)
            run.finish(exitDiffers);
        else
            run.finish(answered ? exitOk : exitNoAnswer);
    });
    job.compareWith(loaded->file);
}

// How each row of a write turned out: one line a row in file order; after a cut-off
// write, the rows grouped as written and confirmed, sent but not confirmed, not sent.
void reportWrite(Run &run, const ParameterFileJob &job, End end)
{
    using params::WriteOutcome;
    for (const params::WriteRow &row : job.writeRows()) {
        const WriteOutcome outcome = row.outcome.value_or(WriteOutcome::NotSent);
        run.out << row.record->id << ": " << params::outcomeText(outcome, Language::English);
        if (outcome == WriteOutcome::Differs && row.readBack)
            run.out << " (BMC " << withUnit(*row.readBack, *row.record) << ")";
        run.out << "\n";
    }
    run.out.flush();
    if (end == End::Done)
        return;
    const auto group = [&](const char *heading, auto belongs) {
        QStringList ids;
        for (const params::WriteRow &row : job.writeRows()) {
            if (belongs(row.outcome.value_or(WriteOutcome::NotSent)))
                ids.append(QString::fromLatin1(row.record->id));
        }
        run.err << heading << ": " << (ids.isEmpty() ? QStringLiteral("none") : ids.join(QStringLiteral(", "))) << "\n";
    };
    run.err << (end == End::LinkLost ? "The link ended during the write.\n" : "The write was cut off.\n");
    group("Written and confirmed", [](WriteOutcome o) { return o == WriteOutcome::Written; });
    group("Sent, not confirmed",
          [](WriteOutcome o) { return o == WriteOutcome::Differs || o == WriteOutcome::NoAnswer; });
    group("Not sent", [](WriteOutcome o) { return o == WriteOutcome::NotSent || o == WriteOutcome::Refused; });
    run.err.flush();
}

// Reads, shows what differs, asks, enters setting mode (the BMC takes saves only
// there), then writes the rows, each read back.
void paramsWrite(Run &run)
{
    const std::optional<Loaded> loaded = loadFileOperand(run);
    if (!loaded) {
        run.finish(exitFileError);
        return;
    }
    ParameterFileJob &job = jobOn(run);
    auto rows = std::make_shared<QList<params::WriteRow>>();
    QObject::connect(&job, &ParameterFileJob::finished, &job, [&run, &job, rows, loaded = *loaded](Task task, End end) {
        if (task == Task::Write) {
            reportWrite(run, job, end);
            if (end == End::LinkLost)
                return; // the link's code
            bool allWritten = !loaded.rowsRefused && end == End::Done;
            for (const params::WriteRow &row : job.writeRows())
                allWritten = allWritten && row.outcome == params::WriteOutcome::Written;
            run.finish(allWritten ? exitOk : exitDiffers);
            return;
        }
        if (end == End::LinkLost)
            return;
        if (task == Task::SettingMode) {
            if (end == End::Done) {
                job.write(*rows);
                return;
            }
            run.err << (end == End::SettingModeRefused ? "The BMC refused setting mode; nothing was written.\n"
                                                       : "The BMC did not answer the setting-mode command; nothing was "
                                                         "written.\n");
            run.finish(end == End::SettingModeRefused ? exitDiffers : exitNoAnswer);
            return;
        }
        *rows = params::rowsToWrite(job.compareRows());
        printDiff(run, job.compareRows());
        if (rows->isEmpty()) {
            run.err << "Nothing to write: the BMC holds the file's values.\n";
            run.finish(loaded.rowsRefused ? exitDiffers : exitOk);
            return;
        }
        if (!run.has(QStringLiteral("--yes"))) {
            run.err << "Write " << rows->size() << (rows->size() == 1 ? " value" : " values") << " from "
                    << QFileInfo(loaded.path).fileName();
            if (loaded.file.bmcNumber != run.link.bmcNumber())
                run.err << " (BMC " << loaded.file.bmcNumber << ")";
            run.err << " to BMC " << run.link.bmcNumber() << "? [y/N] ";
            run.err.flush();
            const QString answer = run.readLine().trimmed().toLower();
            if (answer != QLatin1String("y") && answer != QLatin1String("yes")) {
                run.err << "Nothing written.\n";
                run.finish(exitDiffers);
                return;
            }
        }
        job.enterSettingMode();
    });
    job.compareWith(loaded->file);
}

// --seconds S (checkRunSeconds let only whole seconds from 1 through); 0, until
// interrupted, when not given.
int secondsOption(const Run &run)
{
    return run.values.value(QStringLiteral("--seconds")).toInt();
}

// A whole number of seconds from 1; without the option a command runs until it is
// done or interrupted.
QString checkRunSeconds(const QHash<QString, QString> &values)
{
    if (!values.contains(QStringLiteral("--seconds")))
        return {};
    const QString text = values.value(QStringLiteral("--seconds"));
    bool ok = false;
    const int seconds = text.toInt(&ok);
    if (ok && seconds >= 1)
        return {};
    return QStringLiteral("--seconds takes a whole number of seconds from 1, not '%1' (leave it out to run until "
                          "Ctrl-C)")
        .arg(text);
}

// Runs `tick` now and at each second of `timer`: one tick object for both, so that its
// state (the count) is shared.
template<typename Tick>
void tickNowAndEverySecond(QTimer *timer, Tick tick, int periodMs = 1000)
{
    const auto shared = std::make_shared<Tick>(std::move(tick));
    QObject::connect(timer, &QTimer::timeout, timer, [shared] { (*shared)(); });
    timer->start(periodMs);
    (*shared)();
}

// A row of the run log as standard output carries it: "\n" ends it, as every other
// line bms-cli prints.
QByteArray csvLine(const QStringList &fields)
{
    return csv::row(fields).chopped(2) + '\n';
}

// Polls once a second and prints what the BMC answered in that second: the run
// log's row (the window's "Log data" columns) with --csv, else a line with the fault
// and warning categories by name. A second without an answer leaves the values
// empty and says so on standard error; a run in which nothing came exits with 4.
void monitor(Run &run)
{
    const bool csv = run.has(QStringLiteral("--csv"));
    const int seconds = secondsOption(run);
#ifdef BMS_HAS_MQTT
    const int periodMs = monitorPeriodMs(run);
#else
    const int periodMs = 1000;
#endif
    if (csv) {
        run.out << csvLine(RunLog::runHeaders(Language::English));
        run.out.flush();
    }
    struct Heard {
        bool thisTick = false;
        bool ever = false;
        qint64 silentMs = 0;
    };
    auto heard = std::make_shared<Heard>();
    QObject::connect(&run.link.session(), &LinkSession::received, &run.link, [heard] {
        heard->thisTick = true;
        heard->ever = true;
    });
    auto *timer = new QTimer(&run.link);
    const QDateTime start = QDateTime::currentDateTime();
    auto tick = [&run, csv, seconds, periodMs, timer, start, heard, count = 0]() mutable {
        if (count > 0) {
            const bool answered = std::exchange(heard->thisTick, false);
            heard->silentMs = answered ? 0 : heard->silentMs + periodMs;
            const RunInfoModel &info = run.link.runInfo();
            const QStringList time = RunLog::timeFields(start, QDateTime::currentDateTime());
            const QStringList values = answered ? RunLog::runValues(info) : RunLog::silentRunValues();
            const QString at = QString::number(count * periodMs / 1000.0);
            if (csv) {
                run.out << csvLine(time + values);
            } else if (!answered) {
                run.out << "t=" << at << " s  no reply\n";
            } else {
                const auto or_ = [](const QString &text) { return text.isEmpty() ? QStringLiteral("-") : text; };
                const auto names = [](const std::array<bool, 8> &bits) {
                    const QStringList set = runinfo::namesOf(bits);
                    return set.isEmpty() ? QStringLiteral("none") : set.join(QStringLiteral(", "));
                };
                const QStringList headers = RunLog::runHeaders(Language::English);
                const auto value = [&](const char *header) {
                    return or_(values.value(headers.indexOf(QLatin1String(header)) - 2));
                };
                run.out << "t=" << at << " s  SOC " << value("SOC (%)") << " %  U " << value("Voltage (V)") << " V  I "
                        << value("Current (A)") << " A  P " << value("Power (kW)") << " kW  cell "
                        << value("Min cell voltage (V)") << ".." << value("Max cell voltage (V)") << " V  temp "
                        << value("Min cell temperature (°C)") << ".." << value("Max cell temperature (°C)")
                        << " C  faults " << names(info.faults()) << "  warnings " << names(info.warnings()) << "\n";
            }
            run.out.flush();
            if (!answered) {
                run.err << "No reply for " << QString::number(heard->silentMs / 1000.0) << " s\n";
                run.err.flush();
            }
            if (seconds > 0 && qint64(count) * periodMs >= seconds * 1000LL) {
                timer->stop();
                if (!heard->ever)
                    run.err << "The BMC did not answer during the " << seconds << " s.\n";
                run.finish(heard->ever ? exitOk : exitNoAnswer);
                return;
            }
        }
        ++count;
        run.link.sendLine("T," + run.link.bmcHex() + ",5,\r\n");
    };
    tickNowAndEverySecond(timer, std::move(tick), periodMs);
}

// The --out folder must be there, as record's.
int prepareParamsRead(Run &run)
{
    const QString path = run.values.value(QStringLiteral("--out"));
    const QString problem = folderProblem(path);
    if (problem.isEmpty())
        return -1;
    run.err << "bms-cli: " << path << ": " << problem << "\n";
    return exitFileError;
}

// The recording starts before the link opens, so that it holds the relay's hello
// and the (masked) login as the window's does.
int prepareRecord(Run &run)
{
    const QString path = run.operands.value(0);
    QString failure = folderProblem(path);
    Recorder &recorder = run.link.session().recorder();
    if (failure.isEmpty()
        && recorder.start(path, recording::headerLine(QStringLiteral(BMS_TOOL_VERSION), recordingSettings(run.link)),
                          &failure))
        return -1;
    run.err << "bms-cli: " << path << ": " << failure << "\n";
    return exitFileError;
}

// Records the link, polling the run information once a second as the tool does, to a
// recording the tool replays (bms-tool --replay).
void record(Run &run)
{
    const int seconds = secondsOption(run);
    const QString path = run.operands.value(0);
    Recorder *recorder = &run.link.session().recorder();
    QObject::connect(recorder, &Recorder::failed, recorder, [&run, path](const QString &reason) {
        run.err << path << ": " << reason << "\n";
        run.finish(exitFileError);
    });
    auto *timer = new QTimer(&run.link);
    auto tick = [&run, seconds, timer, recorder, count = 0]() mutable {
        if (seconds > 0 && count >= seconds) {
            timer->stop();
            recorder->stop();
            run.err << "recorded " << recorder->entryCount() << " lines\n";
            run.finish(exitOk);
            return;
        }
        ++count;
        run.link.sendLine("T," + run.link.bmcHex() + ",5,\r\n");
    };
    tickNowAndEverySecond(timer, std::move(tick));
}

// clang-format off
constexpr Subcommand table[] = {
    // words, synopsis, operands, operand count, flags, value options, summary, help, run
    {"params read", "params read --out FILE", "", 0, "", "--out", "read every parameter and save them to a file",
     "Reads every parameter of the pack, with the progress on standard error, and saves\n"
     "them to FILE (JSON, as the tool's window writes it). Nothing is saved when a\n"
     "parameter gets no answer.\n"
     "  --out FILE  the parameter file to write (required); its folder must exist\n",
     paramsRead, true, prepareParamsRead},
    {"params diff", "params diff [--any-bmc] FILE", "FILE", 1, "--any-bmc", "", "show what differs between a file and the BMC",
     "Reads every parameter and prints each one whose value on the BMC differs from FILE.\n"
     "Exit 1 when something differs or a row of the file is refused.\n"
     "  --any-bmc  take a file saved from another BMC (refused otherwise)\n",
     paramsDiff},
    {"params write", "params write [--yes] [--any-bmc] FILE", "FILE", 1, "--yes|--any-bmc", "", "write what differs from a file, each read back",
     "Reads every parameter, shows what differs from FILE and, after a confirmation on\n"
     "standard input (or with --yes), enters setting mode and writes those values, each\n"
     "read back, at most three requests outstanding. Exit 1 when a value is refused,\n"
     "differs or gets no answer; when the link ends half way, what was written and\n"
     "confirmed, sent but not confirmed, and not sent are listed, and the exit code is 3.\n"
     "  --yes      write without asking\n"
     "  --any-bmc  apply a file saved from another BMC (refused otherwise); the question\n"
     "             names both BMC numbers\n",
     paramsWrite},
    {"monitor", "monitor [--csv] [--seconds S] [--mqtt URL ...]", "", 0, "--csv|" BMS_CLI_MQTT_FLAGS,
     "--seconds|" BMS_CLI_MQTT_VALUES, "print the run information, and publish it with --mqtt",
     "Polls the BMC and prints the run information once a second: state of charge, total\n"
     "voltage, current and power (kW), the cell voltage and temperature extremes, the\n"
     "fault and warning categories set, by name. A second without an answer prints no\n"
     "values and \"No reply for N s\" on standard error; exit 4 when nothing came at all.\n"
     "  --csv        the columns of the tool's \"Log data\" file, one row a second, after\n"
     "               its English header: wall-clock time, seconds since the start, the\n"
     "               values with their units in the header, the fault and warning bits\n"
     "               as eight binary digits, most significant first (Other Set Contact\n"
     "               INSUL PCC Cell-T Cell-V BIC)\n"
     "  --seconds S  stop after S seconds (default: run until interrupted)\n"
     "With --mqtt the same values go to an MQTT broker as they arrive; the pack's status\n"
     "topic is the connection's last will. SIGTERM: offline, then exit 0 (Ctrl-C: 130).\n"
     BMS_CLI_MQTT_HELP,
#ifdef BMS_HAS_MQTT
     monitor, true, prepareMonitorFeed, checkRunSeconds},
#else
     monitor, true, nullptr, checkRunSeconds},
#endif
    {"record", "record [--seconds S] FILE", "FILE", 1, "", "--seconds", "record the link to a file for bms-tool --replay",
     "Polls the run information once a second, as the tool does, and records every line\n"
     "sent and received to FILE in the tool's recording format (bms-tool --replay FILE\n"
     "plays it back), from the relay's hello and login on. The password words of the\n"
     "login are masked. FILE's folder must exist.\n"
     "  --seconds S  stop after S seconds (default: run until interrupted)\n",
     record, true, prepareRecord, checkRunSeconds},
};
// clang-format on

} // namespace

std::span<const Subcommand> subcommands()
{
    static const std::vector<Subcommand> all = [] {
        std::vector<Subcommand> rows(std::begin(table), std::end(table));
        for (const Subcommand &row : reportSubcommands())
            rows.push_back(row);
        return rows;
    }();
    return all;
}

} // namespace bms::cli
