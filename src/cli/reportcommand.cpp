/*
 * Makes commissioning records and their templates, makes the signing key and checks finished
 * records, one function for each subcommand of the table at the end. Making a record is
 * asynchronous: the options are checked, a job is wired to the link and started, and the function
 * returns; the job's finished signal later writes the folder, prints the result and ends the run.
 * The other three do their work at once and end the run themselves. Results go to standard output,
 * progress and errors to standard error.
 */
#include "cli/reportcommand.h"

#include "core/link/recorder.h"
#include "core/params/parameterfile.h"
#include "export/report/commissioningjob.h"
#include "export/report/signing.h"
#include "export/report/verification.h"
#include "export/reportrender/recordfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>
#include <unistd.h>

namespace bms::cli {

namespace {

using report::CommissioningJob;

// Writes a limit for the result lines: comparison "<=", threshold 30 and unit "mV" give "<= 30
// mV". With "any" there is no limit, so threshold and unit are left out.
QString thresholdOf(const report::Check &check)
{
    if (check.comparison == QLatin1String("any"))
        return QStringLiteral("any");
    const QJsonValue t = check.threshold;
    const QString value = t.isDouble() ? QString::number(t.toDouble()) : t.toString();
    return check.comparison + QLatin1Char(' ') + value
           + (check.unit.isEmpty() ? QString() : QLatin1Char(' ') + check.unit);
}

// Writes a measured value: 12 with unit "mV" and place "BIC 3" gives "12 mV (BIC 3)". A null value
// becomes "-" and gets no unit, but keeps its place.
QString measuredOf(const report::Check &check)
{
    const QJsonValue m = check.measured;
    QString text = m.isNull() ? QStringLiteral("-") : m.isDouble() ? QString::number(m.toDouble()) : m.toString();
    if (!m.isNull() && !check.unit.isEmpty())
        text += QLatin1Char(' ') + check.unit;
    if (!check.where.isEmpty())
        text += QStringLiteral(" (%1)").arg(check.where);
    return text;
}

// The options of "report" as far as they can be checked before the link is used; the
// run finished with its code when they are wrong.
struct ReportOptions {
    report::CommissioningTemplate approved;
    report::FileFact templateFile;
    QString folder;
    int seconds = 60;
    Language language = Language::English;
    // Empty when there is no key; the record is then written unsigned.
    std::optional<report::Signer> signer;
};

// Goes from what changes nothing to what does: the folder is created only after the template was
// accepted and no earlier record was found there. A key that cannot be loaded also ends the run
// here, before time is spent on reading the pack. Wherever nullopt is returned, run.finish was
// already called, so the caller just returns.
std::optional<ReportOptions> reportOptions(Run &run)
{
    ReportOptions options;
    // checkReportValues let only these through.
    options.seconds = run.values.value(QStringLiteral("--seconds"), QStringLiteral("60")).toInt();
    // Anything but "zh", a missing option included, means English.
    options.language = run.values.value(QStringLiteral("--lang")) == QLatin1String("zh") ? Language::Chinese
                                                                                         : Language::English;
    const QString templatePath = run.values.value(QStringLiteral("--template"));
    const report::LoadedTemplate loaded = report::loadTemplate(templatePath);
    for (const QString &problem : loaded.problems)
        run.err << problem << "\n";
    // One reported problem is enough to refuse the template, even if it could be loaded.
    if (!loaded.commissioningTemplate || !loaded.problems.isEmpty()) {
        run.err << "Not made: the template was refused.\n";
        run.finish(exitFileError);
        return std::nullopt;
    }
    options.approved = *loaded.commissioningTemplate;
    // Keeps the bare file name, without its folder, together with the hash of the contents.
    options.templateFile = {QFileInfo(templatePath).fileName(), report::sha256OfFile(templatePath)};
    options.folder = run.values.value(QStringLiteral("--out"));
    // The record's JSON file marks a folder as used; other files in it do not stop the run.
    if (QFileInfo::exists(QDir(options.folder).filePath(QLatin1String(report::recordJsonName)))) {
        run.err << options.folder << ": holds a commissioning record already; pick another folder\n";
        run.finish(exitFileError);
        return std::nullopt;
    }
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(options.folder)) {
        run.err << options.folder << ": cannot create the folder\n";
        run.finish(exitFileError);
        return std::nullopt;
    }
    const QString keyPath = report::signingKeyPath();
    // No key file is fine, but one that does not load stops the run, so that a record is not left
    // unsigned without the user noticing.
    if (QFileInfo::exists(keyPath)) {
        QString error;
        options.signer = report::loadSigner(keyPath, &error);
        if (!options.signer) {
            run.err << error << "\n";
            run.finish(exitFileError);
            return std::nullopt;
        }
    }
    return options;
}

void makeReport(Run &run)
{
    std::optional<ReportOptions> parsed = reportOptions(run);
    if (!parsed)
        return;
    // Shared because the finished handler runs after this function has returned; its copy of the
    // pointer keeps the options alive until then.
    auto options = std::make_shared<ReportOptions>(std::move(*parsed));

    // Stays null without --record, which the finished handler tests.
    Recorder *recorder = nullptr;
    if (run.has(QStringLiteral("--record"))) {
        recorder = new Recorder(run.link.controller(), &run.link);
        const QString path = QDir(options->folder).filePath(QLatin1String(report::recordingName));
        QString failure;
        // Started before the job, so that the job's first request is already in the recording.
        if (!recorder->start(path,
                             recording::headerLine(QCoreApplication::applicationVersion(), recordingSettings(run.link)),
                             &failure)) {
            run.err << path << ": " << failure << "\n";
            run.finish(exitFileError);
            return;
        }
    }

    // The job reaches the link only through these two functions, one for CAN requests and one for
    // a raw line with the BMC's number. Both hold a reference to the link, which is also the job's
    // parent.
    auto *job = new CommissioningJob([&link = run.link](const params::CanRequest &r) { link.sendRequest(r); },
                                     [&link = run.link] { link.sendLine("T," + link.bmcHex() + ",5,\r\n"); },
                                     &run.link);
    // The way back: each CAN reply the dispatcher reports is handed to the job.
    QObject::connect(&run.link.dispatcher(), &ReplyDispatcher::canReplyReceived, job,
                     [job](const ReplyWords &reply) { job->takeReply(reply); });
    // On a terminal the progress line is redrawn in place with a carriage return; in a file or a
    // pipe that would pile up, so only the last count is written.
    const bool terminal = ::isatty(STDERR_FILENO);
    QObject::connect(job, &CommissioningJob::phaseChanged, job, [&err = run.err](CommissioningJob::Phase phase) {
        if (phase == CommissioningJob::Phase::Identity)
            err << "Reading the firmware version, the BIC count and the calibration\n";
        err.flush();
    });
    QObject::connect(job, &CommissioningJob::progressChanged, job, [job, &err = run.err, terminal](int n, int total) {
        // With 60 s of watching and no terminal, 1 to 59 are skipped and only "Watching the pack:
        // 60 / 60 s" is written.
        if (!terminal && n < total)
            return;
        // In the settings phase the counts are parameters; otherwise they are seconds, hence the "
        // s".
        const bool settings = job->phase() == CommissioningJob::Phase::Settings;
        err << (terminal ? "\r" : "") << (settings ? "Reading parameters: " : "Watching the pack: ") << n << " / "
            << total << (settings ? "" : " s");
        // Ends the redrawn line, so that the next message does not overwrite it.
        if (n == total)
            err << "\n";
        err.flush();
    });
    // The signal's own bool is ignored; the verdict is taken from the record.
    QObject::connect(job, &CommissioningJob::finished, job, [&run, job, recorder, options](bool) {
        report::CommissioningRecord record = job->record();
        if (recorder) {
            // Stopped before the folder is written, so that the recording no longer grows while
            // the record that names it is made.
            recorder->stop();
            record.recording = report::FileFact{QLatin1String(report::recordingName), {}};
        }
        QString error;
        // Written before any verdict is printed: if this fails there is no PASS or FAIL, only the
        // error and its exit code.
        if (!report::writeRecordFolder(record, job->parameterFile(), options->folder, options->language,
                                       options->signer ? &*options->signer : nullptr, &error)) {
            run.err << error << "\n";
            run.finish(exitFileError);
            return;
        }
        for (const report::SettingRow &row : record.settings) {
            // Only settings that differ are listed. One that was not read has no value and shows
            // "(no answer)".
            if (row.result != report::SettingResult::Equal)
                run.out << "FAIL " << row.id << ": approved " << row.approved << ", BMC "
                        << row.read.value_or(QStringLiteral("(no answer)")) << "\n";
        }
        for (const report::Check &check : record.checks)
            run.out << (check.pass ? "PASS " : "FAIL ") << check.id << ": " << thresholdOf(check) << ", measured "
                    << measuredOf(check) << "\n";
        run.out << (record.pass ? "PASS" : "FAIL") << "\n";
        // Flushed before the closing note goes to standard error, so that the two keep their order
        // when both reach one terminal.
        run.out.flush();
        run.err << "Record written to " << options->folder
                << (options->signer ? ", signed with key " + report::keyFingerprint(options->signer->publicKey())
                                    : QStringLiteral(", not signed (bms-cli report keygen makes a key)"))
                << "\n";
        run.err.flush();
        // Not one parameter read means that the BMC did not answer, which gets its own exit code
        // instead of that of a failed check. The record has been written all the same.
        if (record.parametersRead == 0)
            run.finish(exitNoAnswer);
        else
            run.finish(record.pass ? exitOk : exitDiffers);
    });

    report::JobSetup setup;
    setup.approved = options->approved;
    setup.templateFile = options->templateFile;
    setup.bmc = run.link.bmcNumber();
    setup.toolVersion = QCoreApplication::applicationVersion();
    setup.technician = run.values.value(QStringLiteral("--technician"));
    setup.site = run.values.value(QStringLiteral("--site"));
    setup.link = recordingSettings(run.link);
    setup.observationSeconds = options->seconds;
    // Comes last, when the signals are connected and the recorder runs, so that nothing the job
    // reports is lost.
    job->start(setup);
}

// --seconds and --lang, checked with the command line so that a wrong one is refused
// before the link is opened.
QString checkReportValues(const QHash<QString, QString> &values)
{
    // Left out, it is 60 and passes. "1.5" and an empty value are refused because toInt takes
    // whole numbers only.
    const QString seconds = values.value(QStringLiteral("--seconds"), QStringLiteral("60"));
    bool ok = false;
    const int value = seconds.toInt(&ok);
    if (!ok || value < 1 || value > 24 * 3600)
        return QStringLiteral("--seconds takes a whole number of seconds from 1 to 86400, not '%1'").arg(seconds);
    // The default stands in only when the option is missing; an empty --lang is refused.
    const QString lang = values.value(QStringLiteral("--lang"), QStringLiteral("en"));
    if (lang != QLatin1String("zh") && lang != QLatin1String("en"))
        return QStringLiteral("--lang takes zh or en, not '%1'").arg(lang);
    return {};
}

void makeTemplate(Run &run)
{
    const QString from = run.values.value(QStringLiteral("--from"));
    const params::LoadedFile loaded = params::loadParameterFile(from);
    for (const QString &problem : loaded.problems)
        run.err << problem << "\n";
    // As with a template, a single problem refuses the whole parameter file, and nothing is
    // written.
    if (!loaded.file || !loaded.problems.isEmpty()) {
        run.err << "No template made: the parameter file was refused.\n";
        run.finish(exitFileError);
        return;
    }
    const QString path = run.values.value(QStringLiteral("--out"));
    QString error;
    if (!report::saveTemplate(path, report::templateOf(*loaded.file, QCoreApplication::applicationVersion()), &error)) {
        run.err << error << "\n";
        run.finish(exitFileError);
        return;
    }
    // Said only after the save succeeded.
    run.err << loaded.file->entries.size() << " settings and the default limits written to " << path << "\n";
    run.finish(exitOk);
}

void keygen(Run &run)
{
    // The same path that reportOptions looks at, so the next report finds the key and signs with
    // it.
    const QString path = report::signingKeyPath();
    QByteArray publicKey;
    QString error;
    if (!report::generateKey(path, &publicKey, &error)) {
        run.err << error << "\n";
        run.finish(exitFileError);
        return;
    }
    // The fingerprint is made as in the closing note of "report", so the two can be compared to
    // see which key signed a record.
    run.out << "Key " << report::keyFingerprint(publicKey) << " written to " << path << "\n"
            << "Public key: " << report::publicKeyPathOf(path) << "\n";
    run.finish(exitOk);
}

void verify(Run &run)
{
    // Stays empty when there is no key or it does not load. That error is dropped and the check
    // goes on, whereas "report" ends the run on it, because it needs the key to sign.
    QByteArray own;
    if (QFileInfo::exists(report::signingKeyPath())) {
        QString ignored;
        if (const std::optional<report::Signer> signer = report::loadSigner(report::signingKeyPath(), &ignored))
            own = signer->publicKey();
    }
    const report::Verification result = report::verifyRecordFolder(run.operands.value(0), own);
    // A folder that cannot be read is a file error, kept apart from one that was read and found
    // changed.
    if (!result.readable) {
        run.err << result.error << "\n";
        run.finish(exitFileError);
        return;
    }
    // What changed goes to standard output with the verdict, the notes to standard error, so a
    // script reading the output gets only the findings.
    for (const QString &line : result.changed)
        run.out << line << "\n";
    for (const QString &note : result.notes)
        run.err << note << "\n";
    run.out << (result.valid() ? "valid" : "CHANGED") << "\n";
    // Follows the printed word: exitOk with "valid", exitDiffers with "CHANGED".
    run.finish(result.valid() ? exitOk : exitDiffers);
}

// clang-format off
constexpr Subcommand table[] = {
    {"report", "report --template FILE --out DIR [--technician NAME] [--site TEXT] [--seconds S] [--lang zh|en] [--record]",
     "", 0, "--record", "--template|--out|--technician|--site|--seconds|--lang",
     "make a commissioning record against a template",
     "Reads the firmware version, the BIC count and the calibration, reads every parameter\n"
     "and compares it with the template's approved settings, then watches the pack for S\n"
     "seconds (the run values, the cells and sensors of every BIC, every fault and warning)\n"
     "and checks it against the template's limits. Writes to DIR: record.pdf and\n"
     "record.html in the language chosen, record.json (every fact, with the SHA-256 of the\n"
     "other files; signed when a key was made with 'report keygen') and parameters.json,\n"
     "the parameter file of the values read. Exit 0 PASS, 1 FAIL.\n"
     "  --template FILE    the approved settings and limits ('report template' makes one)\n"
     "  --out DIR          the folder for the record (made if missing; never overwritten)\n"
     "  --technician NAME  who commissioned the pack\n"
     "  --site TEXT        where\n"
     "  --seconds S        how long to watch the pack (default 60)\n"
     "  --lang zh|en       the language of the PDF and HTML (default en)\n"
     "  --record           also record the link to DIR/recording.txt, named in the record\n",
     makeReport, true, nullptr, checkReportValues, true},
    {"report template", "report template --from FILE --out FILE", "", 0, "", "--from|--out",
     "make a commissioning template from a parameter file",
     "Writes a commissioning template: the settings of the parameter file given by --from\n"
     "as the approved ones, and the limits at their defaults (cell spread 30 mV, cell off\n"
     "its BIC's median 20 mV, temperature spread 10 C, sensor off the median 5 C, no fault,\n"
     "any warning, any firmware version), to be edited.\n"
     "  --from FILE  a parameter file ('params read' writes one)\n"
     "  --out FILE   the template to write\n",
     makeTemplate, false},
    {"report keygen", "report keygen", "", 0, "", "", "make the key that signs commissioning records",
     "Makes an Ed25519 key in the tool's data folder (~/.local/share/ORVELT/bms-tool/\n"
     "report-signing-key.pem, readable by you alone, and its public half beside it).\n"
     "Every record made afterwards is signed with it. An existing key is not replaced.\n",
     keygen, false},
    {"report verify", "report verify DIR", "DIR", 1, "", "", "check that a commissioning record is unchanged",
     "Checks the SHA-256 of record.json and of each file it names, and its signature.\n"
     "Exit 0 when all match, 1 when something changed (each named on standard output).\n",
     verify, false},
};
// clang-format on

} // namespace

std::span<const Subcommand> reportSubcommands()
{
    // The span points into the constant table, which lasts as long as the program, so callers may
    // keep it.
    return table;
}

} // namespace bms::cli
