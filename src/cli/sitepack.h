#pragma once

#include "cli/mqttoptions.h"
#include "cli/sitefile.h"
#include "core/link/linksession.h"
#include "core/link/noreplywatch.h"
#include "core/link/reconnectschedule.h"
#include "core/monitor/bicnavigation.h"
#include "core/monitor/celldetailmodel.h"
#include "core/monitor/replydispatcher.h"
#include "core/monitor/runinfomodel.h"
#include "export/mqtt/brokerconnection.h"
#include "export/mqtt/packpublisher.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <optional>

namespace bms::cli {

// One pack of a site: its own link session, models and feed, polled on its own
// timer. What happens to it (open, online, silent, lost, tried again) is one status
// line; nothing it does waits for another pack.
class SitePack : public QObject
{
    Q_OBJECT
public:
    using Status = std::function<void(const QString &line)>;

    SitePack(const SitePackLine &line, const QString &password, mqtt::BrokerConnection *broker, const FeedOptions &feed,
             Status status, QObject *parent = nullptr);

    void start();
    // Offline at the broker and the link closed.
    void stop();

    // "Rack 12 (BMC 100000012)" or "BMC 100000012"
    QString label() const;
    bool isOnline() const { return m_online; }

    // A pack whose first Start failed is tried again on the reconnect schedule too.
    static constexpr int connectTimeoutMs = 2000;

private:
    void poll();
    void say(const QString &text);
    void onStartFailed(LinkSession::StartFailure failure, const QString &detail);
    void onLineReceived();

    SitePackLine m_line;
    FeedOptions m_feedOptions;
    Status m_status;
    RunInfoModel m_runInfo;
    CellDetailModel m_cells;
    ReplyDispatcher m_dispatcher{m_runInfo, m_cells};
    BicNavigation m_bics;
    LinkSession m_session{m_dispatcher, m_bics};
    NoReplyWatch m_silence;
    std::optional<mqtt::PackPublisher> m_publisher;
    QTimer m_poll;
    QElapsedTimer m_clock;
    ReconnectSchedule m_startRetry{[this] { return m_clock.elapsed(); }};
    QTimer m_startRetryTimer;
    bool m_online = false;
    bool m_stopped = false;
    int m_nextCellBic = 1;
};

} // namespace bms::cli
