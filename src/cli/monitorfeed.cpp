/*
 * Publishes one monitored pack to an MQTT broker while the command runs. The options are read and
 * checked first; then an object owned by the link holds the broker connection and the publisher,
 * and the link's signals drive it: ready, each BMC number received, failed. On a stop signal the
 * pack is taken offline, and the run finishes only when the broker connection reports that it has
 * stopped.
 */
#include "cli/monitorfeed.h"

#include "cli/mqttoptions.h"
#include "cli/stopsignal.h"
#include "core/monitor/celldetailmodel.h"
#include "export/mqtt/brokerconnection.h"
#include "export/mqtt/packpublisher.h"

namespace bms::cli {

namespace {

// The feed of the monitored pack; it lives as long as the link.
struct MonitorFeed : QObject {
    MonitorFeed(const FeedOptions &options, Run &run) : QObject(&run.link), broker(options.broker)
    {
        mqtt::PackFeed feed;
        feed.prefix = options.prefix;
        feed.bmcNumber = run.link.options().bmcNumber;
        feed.discovery = options.discovery;
        feed.expireAfterSeconds = options.expireAfterSeconds();
        publisher.emplace(broker, run.link.runInfo(), cells, feed);
    }

    mqtt::BrokerConnection broker;
    CellDetailModel cells; // monitor reads no cells
    // Built in the constructor's body, once the PackFeed is filled. Declared last, so it is
    // destroyed before the broker and the cells it was given.
    std::optional<mqtt::PackPublisher> publisher;
};

} // namespace

int monitorPeriodMs(const Run &run)
{
    const QString interval = run.values.value(QStringLiteral("--interval"));
    // "0.5" gives 500 ms. The range, 0.2 to 3600 s, is checked in readFeedOptions, not here.
    return interval.isEmpty() ? 1000 : int(interval.toDouble() * 1000);
}

int prepareMonitorFeed(Run &run)
{
    FeedOptions options;
    const QString problem = readFeedOptions(run.values, run.flags, run.readLine, &options);
    if (!problem.isEmpty()) {
        run.err << usageProblemText(problem, QStringLiteral("monitor"));
        return exitUsage;
    }
    if (!options.enabled)
        return -1;
    if (options.cells)
        run.err << "bms-cli: monitor reads no cells; --cells is for 'site'\n";
    // One pack: its own status topic is the last will, "online" while it answers.
    options.broker.statusTopic = options.prefix + '/' + QByteArray::number(run.link.options().bmcNumber) + "/status";
    options.broker.announceOnline = false;
    // The link is the parent and destroys the feed, so it is not deleted here even when the start
    // below fails.
    auto *feed = new MonitorFeed(options, run);
    // Connected before start(), so that a note sent while starting is printed too.
    QObject::connect(&feed->broker, &mqtt::BrokerConnection::note, feed, [&run](const QString &text) {
        run.err << text << "\n";
        run.err.flush();
    });
    QString failure;
    if (!feed->broker.start(&failure)) {
        run.err << "bms-cli: " << failure << "\n";
        return exitFileError;
    }
    mqtt::PackPublisher &publisher = *feed->publisher;
    QObject::connect(&run.link, &CliLink::ready, feed, [&publisher] { publisher.linkOpened(); });
    QObject::connect(&run.link.dispatcher(), &ReplyDispatcher::bmcNumberReceived, feed,
                     [&publisher] { publisher.lineReceived(); });
    QObject::connect(&run.link, &CliLink::failed, feed,
                     [&publisher](const QString &why) { publisher.linkClosed(why); });
    // Stopped (a service's SIGTERM): offline, the alarms withdrawn, a clean goodbye.
    onStopSignal(feed, [feed, &run](int code) {
        feed->publisher->linkClosed(QString());
        feed->publisher->goOffline();
        // Connected before stop(), so that the signal is not missed if it comes at once.
        QObject::connect(&feed->broker, &mqtt::BrokerConnection::stopped, feed, [&run, code] { run.finish(code); });
        feed->broker.stop();
    });
    return -1;
}

} // namespace bms::cli
