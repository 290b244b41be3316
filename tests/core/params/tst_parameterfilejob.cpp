/*
 * Runs the parameter file job over a real link to the simulator and checks what it reports when a
 * read or a write does not get to its end. Requests leave through the job's callback; lines from
 * the link come back through the dispatcher as replies, and the closing of the link is passed on
 * to the job as well. A case starts a task, then waits with finish() for the way it ended, and
 * only then looks at the values, the missing records or the rows.
 */
#include "core/link/linkcontroller.h"
#include "core/monitor/replydispatcher.h"
#include "core/params/parameterfilejob.h"
#include "core/protocol/gatewaylines.h"
#include "support/simprocess.h"

#include <QSignalSpy>
#include <QTest>

using namespace bms;
using params::ParameterFileJob;

// The parameter file job without a window, against bms-sim: what a cut-short read and a
// cut-off write leave behind, as both faces report it.
namespace {

// The job is declared last because its callback uses the link: it is destroyed first, and its
// connections go with it, so the link closing afterwards does not reach it.
struct Bench {
    RunInfoModel runInfo;
    CellDetailModel cells;
    ReplyDispatcher dispatcher{runInfo, cells};
    LinkController link;
    ParameterFileJob job{[this](const params::CanRequest &request) {
        link.sendLine(gateway::canRequestLine("05F5E100", request.requestId, request.word1, request.word2),
                      LinkController::Outgoing::Unchanged);
    }};

    // The simulator has to be started already, as its port is read here. A constructor cannot
    // return a failure to connect, so the cases check isOpen() right afterwards.
    explicit Bench(const SimProcess &sim)
    {
        QObject::connect(&link, &LinkController::lineReceived, &dispatcher,
                         [this](const QByteArray &line) { dispatcher.dispatchReplyLine(line); });
        QObject::connect(&dispatcher, &ReplyDispatcher::canReplyReceived, &job,
                         [this](const ReplyWords &reply) { job.takeReply(reply); });
        // Without this the job would not learn that the far side has gone, and could not end with
        // LinkLost.
        QObject::connect(&link, &LinkController::closed, &job, [this] { job.linkLost(); });
        link.openRelay(QStringLiteral("127.0.0.1"), sim.port(), 5000);
    }

    // The end of the task, or nothing when it did not end in time.
    std::optional<ParameterFileJob::End> finish()
    {
        // The spy only sees what is emitted from here on. Call this while the task still runs; for
        // one that has already ended the result is empty, although it did finish.
        QSignalSpy finished(&job, &ParameterFileJob::finished);
        if (job.isRunning() && !finished.wait(20000))
            return std::nullopt;
        // The second argument of the signal holds how the task ended.
        return finished.isEmpty() ? std::nullopt : std::optional(finished.last().at(1).value<ParameterFileJob::End>());
    }
};

const params::ParameterRecord *record(const char *id)
{
    return params::recordById(QString::fromLatin1(id));
}

} // namespace

class TestParameterFileJob : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cancelledReadIsIncompleteAndItsFileSaysSo();
    void writeCutOffByTheLinkSaysWhatWentOut();
};

void TestParameterFileJob::cancelledReadIsIncompleteAndItsFileSaysSo()
{
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct")}));
    Bench bench(sim);
    QVERIFY(bench.link.isOpen());
    int read = 0;
    // Cancels from within the handler of the fifth value. The counter is not reset, so during the
    // second read it goes on from 6 and never cancels again.
    QObject::connect(&bench.job, &ParameterFileJob::valueRead, &bench.job, [&] {
        if (++read == 5)
            bench.job.cancel();
    });
    bench.job.readAll();
    QCOMPARE(bench.finish(), ParameterFileJob::End::Cancelled);
    const int total = int(params::packRecords().size());
    // Exactly five values count, even if more reads were already under way when the cancel came.
    QCOMPARE(bench.job.missing().size(), total - 5);
    QVERIFY(!bench.job.isComplete());

    const params::ParameterFile file = bench.job.fileOfRead(100000000, QStringLiteral("test"));
    QCOMPARE(file.entries.size(), 5);
    // Called without a BMC number to compare with. The file is made from a partial read and must
    // still load: the gap is a note, not a problem.
    const params::LoadedFile loaded = params::parseParameterFile(params::toJson(file), QStringLiteral("cut.json"));
    QVERIFY(loaded.file);
    QCOMPARE(loaded.file->missing.size(), total - 5);
    QCOMPARE(loaded.notes, QStringList{QStringLiteral("cut.json: the file is incomplete: the read it was saved "
                                                      "from missed %1 parameters")
                                           .arg(total - 5)});
    QVERIFY(loaded.problems.isEmpty());

    // Read whole, nothing is missing and the file carries no mark.
    bench.job.readAll();
    QCOMPARE(bench.finish(), ParameterFileJob::End::Done);
    QVERIFY(bench.job.isComplete());
    const QByteArray whole = params::toJson(bench.job.fileOfRead(100000000, QStringLiteral("test")));
    QVERIFY(!whole.contains("incomplete"));
    QVERIFY(params::parseParameterFile(whole, QStringLiteral("whole.json")).notes.isEmpty());
}

void TestParameterFileJob::writeCutOffByTheLinkSaysWhatWentOut()
{
    // The first save and its read are answered; the far side goes at the second save.
    SimProcess sim;
    QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--setting-mode-always"),
                       QStringLiteral("--fault-close-after"), QStringLiteral("3")}));
    Bench bench(sim);
    QVERIFY(bench.link.isOpen());
    QSignalSpy written(&bench.job, &ParameterFileJob::rowWritten);
    // The first text of each row is the value to write. 130 is above the upper limit of 120 for
    // temperature.limitHigh, so that row drops out and the two before it are the ones that reach
    // the link.
    bench.job.write({{record("cell.chargeEndVoltage"), QStringLiteral("3550"), QStringLiteral("3600"), {}, {}},
                     {record("pack.ratedCapacity"), QStringLiteral("120.5"), QStringLiteral("100"), {}, {}},
                     {record("temperature.limitHigh"), QStringLiteral("130"), QStringLiteral("65"), {}, {}},
                     {record("signal.buzzer"), QStringLiteral("NO"), QStringLiteral("YES"), {}, {}}});
    QCOMPARE(bench.finish(), ParameterFileJob::End::LinkLost);
    // A reference into the job, valid while the bench lives; the outcomes stay readable after the
    // link is lost.
    const QList<params::WriteRow> &rows = bench.job.writeRows();
    QCOMPARE(rows[0].outcome, params::WriteOutcome::Written);
    QCOMPARE(rows[0].readBack, QStringLiteral("3550"));
    QCOMPARE(rows[1].outcome, params::WriteOutcome::NoAnswer); // sent, never confirmed
    QCOMPARE(rows[2].outcome, params::WriteOutcome::Refused);  // outside its range, never sent
    QCOMPARE(rows[3].outcome, params::WriteOutcome::NotSent);
    QCOMPARE(written.size(), 3); // the refused row was marked before the write began
    // The value read back also replaces the one the job holds, so later comparisons start from
    // what the BMC has now.
    QCOMPARE(bench.job.values().value(QStringLiteral("cell.chargeEndVoltage")).typed, QStringLiteral("3550"));
}

QTEST_GUILESS_MAIN(TestParameterFileJob)
#include "tst_parameterfilejob.moc"
