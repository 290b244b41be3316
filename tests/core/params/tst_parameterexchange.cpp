/*
 * Checks the exchange of parameter requests with a BMC, nearly all of it end to end against a
 * simulator process. The bench turns each request of the exchange into a gateway line on the link;
 * lines coming back go through the dispatcher, which hands the exchange its replies. The simulator
 * has to run before the link opens, and the link has to be open before a read or write starts.
 * Results are looked at once the exchange has ended, for which the event loop must turn. The
 * setting mode case needs none of this and feeds its replies in by hand.
 */
#include "core/link/linkcontroller.h"
#include "core/monitor/replydispatcher.h"
#include "core/params/parameterexchange.h"
#include "core/protocol/gatewaylines.h"
#include "support/simprocess.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

using namespace bms;
using params::ParameterExchange;

// Read all and write-with-read-back without a window: the exchange over the link
// controller to bms-sim, its replies through the dispatcher.
namespace {

// The BMC number 100000000 in hex. The paced case rebuilds the request lines with it to count
// their bytes, so it must stay the number the bench sends with.
const QByteArray bmcHex = "05F5E100";

// Member order matters: the exchange comes last, so it is destroyed first, while the link and the
// list its callback writes to still exist.
struct Bench {
    RunInfoModel runInfo;
    CellDetailModel cells;
    ReplyDispatcher dispatcher{runInfo, cells};
    LinkController link;
    QList<params::CanRequest> sent;
    int reads = 0;
    int completed = 0;
    int mostOutstanding = 0;
    // Called from within the exchange's own calls: the first requests are already in sent when
    // readAll() returns, which the cancel case relies on.
    ParameterExchange exchange{[this](const params::CanRequest &request) {
        sent.append(request);
        link.sendLine(gateway::canRequestLine(bmcHex, request.requestId, request.word1, request.word2),
                      LinkController::Outgoing::Unchanged);
    }};

    // Each connection names its receiver as context, so it goes away with that receiver and no
    // line or reply reaches a destroyed object.
    Bench()
    {
        QObject::connect(&link, &LinkController::lineReceived, &dispatcher,
                         [this](const QByteArray &line) { dispatcher.dispatchReplyLine(line); });
        QObject::connect(&dispatcher, &ReplyDispatcher::canReplyReceived, &exchange,
                         [this](const ReplyWords &reply) { exchange.takeReply(reply); });
        // Reads sent and not yet answered (or given up), at the most.
        QObject::connect(&exchange, &ParameterExchange::readSent, &exchange,
                         [this] { mostOutstanding = qMax(mostOutstanding, ++reads - completed); });
        // The signal carries the total so far, not a step, so it is assigned. With 10 reads sent
        // and a total of 4, the line above sees 6 outstanding.
        QObject::connect(&exchange, &ParameterExchange::progressChanged, &exchange,
                         [this](int done) { completed = done; });
    }
};

// True when the exchange has ended, false on a timeout. The check of isRunning() comes first
// because wait() only notices a signal emitted after it was called; an exchange that had already
// ended would otherwise wait out the whole time.
bool finishes(ParameterExchange &exchange, int timeoutMs = 20000)
{
    QSignalSpy finished(&exchange, &ParameterExchange::finished);
    return !exchange.isRunning() || finished.wait(timeoutMs);
}

// An id without a value gives an empty string, so a missing answer shows up as a failed
// comparison.
QString valueOf(const ParameterExchange &exchange, const char *id)
{
    return exchange.values().value(QString::fromLatin1(id)).typed;
}

} // namespace

class TestParameterExchange : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The same read runs over both kinds of link; the flag picks the simulator's mode and the call
    // that opens the link.
    void readAllReadsEveryPackParameterPipelined_data()
    {
        QTest::addColumn<bool>("serial");
        QTest::newRow("tcp") << false;
        QTest::newRow("pty") << true;
    }

    void readAllReadsEveryPackParameterPipelined()
    {
        QFETCH(bool, serial);
        BMS_SKIP_UNLESS_PTY(serial);
        SimProcess sim;
        QVERIFY(sim.start({QStringLiteral("--mode"), serial ? QStringLiteral("serial") : QStringLiteral("direct")}));
        Bench bench;
        QVERIFY(serial ? bench.link.openSerial(sim.ptyPath())
                       : bench.link.openRelay(QStringLiteral("127.0.0.1"), sim.port(), 5000));
        // Has to be watching before readAll(), or progress reported during that call would be
        // lost.
        QSignalSpy progress(&bench.exchange, &ParameterExchange::progressChanged);
        const auto records = params::packRecords();
        bench.exchange.readAll(records);
        QVERIFY(finishes(bench.exchange));

        QCOMPARE(bench.exchange.values().size(), records.size());
        QVERIFY(bench.exchange.unanswered().isEmpty());
        // One request for each record. A retry would add a second one, as the silence case shows.
        QCOMPARE(bench.sent.size(), records.size()); // no retry was needed
        QVERIFY(bench.mostOutstanding <= ParameterExchange::defaultMaxOutstanding);
        QVERIFY(bench.mostOutstanding > 1); // pipelined, not one by one
        QCOMPARE(progress.last().at(0).toInt(), int(records.size()));
        QCOMPARE(progress.last().at(1).toInt(), int(records.size()));
        // The simulator's defaults, as the pages would show them typed.
        QCOMPARE(valueOf(bench.exchange, "cell.chargeEndVoltage"), QStringLiteral("3600"));
        QCOMPARE(valueOf(bench.exchange, "temperature.limitLow"), QStringLiteral("-30"));
        QCOMPARE(valueOf(bench.exchange, "pack.ratedVoltage"), QStringLiteral("403.2"));
        QCOMPARE(valueOf(bench.exchange, "battery.type"), QStringLiteral("03"));
        QCOMPARE(valueOf(bench.exchange, "signal.autoDischarge"), QStringLiteral("YES"));
        QCOMPARE(valueOf(bench.exchange, "gbt.currentSource"), QStringLiteral("02-BMC测量值"));
        // The raw word stays beside the typed text: after the selector 00 come the two bytes 0E10,
        // which is 3600.
        QCOMPARE(bench.exchange.values().value(QStringLiteral("cell.chargeEndVoltage")).word1, QByteArray("000E10FF"));
    }

    // A paced pseudo-terminal carries the lines no faster than a 9600 baud line would:
    // the read cannot end before the wire time of its requests and answers.
    void pacedPtyTakesTheWireTime()
    {
        BMS_SKIP_UNLESS_PTY(true);
        SimProcess sim;
        QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("serial"), QStringLiteral("--serial-baud"),
                           QStringLiteral("9600")}));
        Bench bench;
        QVERIFY(bench.link.openSerial(sim.ptyPath()));
        // Sums both directions: answers are added as they arrive, requests after the read from the
        // list of what was sent.
        qint64 bytes = 0;
        QObject::connect(&bench.link, &LinkController::lineReceived, &bench.link,
                         [&bytes](const QByteArray &line) { bytes += line.size(); });
        const QList<const params::ParameterRecord *> records = params::packRecords().mid(0, 6);
        QElapsedTimer clock;
        // Started before readAll(), since that call already sends the first requests.
        clock.start();
        bench.exchange.readAll(records);
        QVERIFY(finishes(bench.exchange));
        const qint64 elapsedMs = clock.elapsed();
        QCOMPARE(bench.exchange.values().size(), records.size());
        for (const params::CanRequest &request : bench.sent)
            bytes += gateway::canRequestLine(bmcHex, request.requestId, request.word1, request.word2).size();
        // Eleven bits for each byte at 9600 bits a second, in milliseconds: 960 bytes would need
        // at least 1100 ms. The division rounds down, so the bound is never stricter than the
        // exact figure.
        QVERIFY2(elapsedMs >= bytes * 11 * 1000 / 9600, qPrintable(QString::number(elapsedMs)));
    }

    // The simulator answers nothing, so each record runs into its timeout twice before it is given
    // up.
    void silenceIsRetriedOnceThenListed()
    {
        SimProcess sim;
        QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--fault-silence")}));
        Bench bench;
        QVERIFY(bench.link.openRelay(QStringLiteral("127.0.0.1"), sim.port(), 5000));
        // Keeps the case short; it has to be set before the read starts its first timeouts.
        bench.exchange.setTimeoutMs(40);
        const QList<const params::ParameterRecord *> records = params::packRecords().mid(0, 5);
        bench.exchange.readAll(records);
        QVERIFY(finishes(bench.exchange));
        // Compares the record pointers and their order, so the unanswered list must follow the
        // order asked for.
        QCOMPARE(bench.exchange.unanswered(), records);
        QCOMPARE(bench.sent.size(), 2 * records.size());
        // A record given up counts as completed too; otherwise progress would never reach the
        // total on a silent line.
        QCOMPARE(bench.exchange.completed(), int(records.size()));
    }

    void cancelStopsSending()
    {
        SimProcess sim;
        QVERIFY(sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--fault-silence")}));
        Bench bench;
        QVERIFY(bench.link.openRelay(QStringLiteral("127.0.0.1"), sim.port(), 5000));
        bench.exchange.setTimeoutMs(40);
        QSignalSpy finished(&bench.exchange, &ParameterExchange::finished);
        bench.exchange.readAll(params::packRecords());
        // No event loop runs between the two calls, so only the first batch has gone out.
        bench.exchange.cancel();
        // The signal comes from within cancel() itself, with true as its first argument for a
        // cancelled run.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        const qsizetype sentAtCancel = bench.sent.size();
        QCOMPARE(sentAtCancel, qsizetype(ParameterExchange::defaultMaxOutstanding));
        // Longer than three timeouts of 40 ms, so a retry or a further read still pending after
        // the cancel would show in the count.
        QTest::qWait(150);
        QCOMPARE(bench.sent.size(), sentAtCancel);
        QVERIFY(!bench.exchange.isRunning());
    }

    // A save goes right before its read, which reports what the BMC holds after it.
    void writeIsReadBack()
    {
        SimProcess sim;
        QVERIFY(
            sim.start({QStringLiteral("--mode"), QStringLiteral("direct"), QStringLiteral("--setting-mode-always")}));
        Bench bench;
        QVERIFY(bench.link.openRelay(QStringLiteral("127.0.0.1"), sim.port(), 5000));
        const params::ParameterRecord *voltage = params::recordById(u"cell.chargeEndVoltage");
        const params::ParameterRecord *capacity = params::recordById(u"pack.ratedCapacity");
        // Each entry pairs a record with its save request; the values checked below come from the
        // read that follows the save.
        bench.exchange.start({{voltage, params::saveRequestOf(*voltage, QStringLiteral("3550"))},
                              {capacity, params::saveRequestOf(*capacity, QStringLiteral("120.5"))}});
        QVERIFY(finishes(bench.exchange));
        QCOMPARE(valueOf(bench.exchange, "cell.chargeEndVoltage"), QStringLiteral("3550"));
        QCOMPARE(valueOf(bench.exchange, "pack.ratedCapacity"), QStringLiteral("120.5"));
        // 120.50 and 120.5 differ as text but are the same number, so the write counts as done.
        QCOMPARE(params::outcomeOf(*capacity, QStringLiteral("120.50"),
                                   std::optional<QString>(valueOf(bench.exchange, "pack.ratedCapacity"))),
                 params::WriteOutcome::Written);
    }

    // The second byte of the answer decides: 55 leaves the mode not entered, AA enters it. Only
    // forget() takes it back here.
    void settingModeIsTakenFromTheBmcsAnswer()
    {
        params::SettingModeWatch watch;
        watch.takeReply({"09A1001F", "0055FFFF", "FFFFFFFF"});
        QVERIFY(!watch.isEntered());
        watch.takeReply({"09A1001F", "00AAFFFF", "FFFFFFFF"});
        QVERIFY(watch.isEntered());
        watch.takeReply({"09A1001F", "01AAFFFF", "FFFFFFFF"}); // the restart's answer
        QVERIFY(watch.isEntered());
        watch.forget();
        QVERIFY(!watch.isEntered());
    }
};

// Runs the tests with an event loop but without a display. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestParameterExchange)
#include "tst_parameterexchange.moc"
