#pragma once

#include "core/monitor/celldetailmodel.h"
#include "core/monitor/runinfomodel.h"
#include "export/mqtt/brokerconnection.h"
#include "export/mqtt/feedvalues.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <array>
#include <optional>

namespace bms::mqtt {

// Levels of plain text: no wildcard, no empty level, nothing the broker keeps for
// itself ("$SYS").
bool isTopicPrefix(const QString &prefix);

// Where one pack's feed goes and what it says about itself.
struct PackFeed {
    QByteArray prefix = "bms";
    quint64 bmcNumber = 0;
    QString name; // shown by dashboards; the BMC number when empty
    bool discovery = false;
    QByteArray discoveryPrefix = "homeassistant";
    // A dashboard shows a value as unavailable when none came for this long.
    int expireAfterSeconds = 30;
    // The connection's last-will topic when it is not this pack's own status (one
    // connection for many packs): dashboards need both to say "online".
    QByteArray connectionStatusTopic;

    QByteArray base() const { return prefix + '/' + QByteArray::number(bmcNumber); }
    QByteArray statusTopic() const { return base() + "/status"; }
};

// Publishes one pack: what its models say, as they say it, and the state of its link.
//
//   <prefix>/<bmc>/run/<id>                  {"value":…,"unit":"…","time":"…"}, as frames arrive
//   <prefix>/<bmc>/bic/<n>/cell/<k>          while cells are read, {"value":…,"unit":"V","balancing":…}
//   <prefix>/<bmc>/bic/<n>/sensor/<k>        and the sensors in °C
//   <prefix>/<bmc>/bic/<n>/boardTemperature
//   <prefix>/<bmc>/alarm/<name>              "on"/"off", retained, removed when the link is lost
//   <prefix>/<bmc>/status                    "online"/"offline", retained
//   <prefix>/<bmc>/link                      {"state":…,"noReplySeconds":…}, retained
//
// Nothing is published for a value the BMC did not send; run values are not retained,
// so no old value outlives the link at the broker.
class PackPublisher : public QObject
{
    Q_OBJECT
public:
    PackPublisher(BrokerConnection &broker, const RunInfoModel &runInfo, const CellDetailModel &cells, PackFeed feed,
                  QObject *parent = nullptr);

    // The link's life, from whoever runs it.
    void linkOpened();
    // Each received line; the first after opening or a silence makes the pack online.
    void lineReceived();
    // Seconds without a reply from 5 on (0: replies again).
    void silenceChanged(int seconds);
    // The link is closed or lost: offline, and the alarms it last said withdrawn.
    void linkClosed(const QString &reason);
    // Waiting to open the link again after a loss, try n.
    void linkWaiting(int tryNumber);
    // The program ends: offline.
    void goOffline();

    const PackFeed &feed() const { return m_feed; }
    bool isOnline() const { return m_online; }

    // "2027-01-01T18:00:00.123Z": the times of the feed, in UTC.
    static QByteArray timeNow();

private:
    void publishSource(FeedSource source);
    void publishAlarms();
    void withdrawAlarms();
    void publishCells(int group);
    void publishSensors(int group);
    void publishSummary();
    void publishLink(const char *state, const QString &reason = {});
    void setOnline(bool online);
    void publishDiscovery();
    QByteArray valueJson(double value, const char *unit, int decimals, const QByteArray &time,
                         const char *extra = nullptr) const;

    BrokerConnection &m_broker;
    const RunInfoModel &m_runInfo;
    const CellDetailModel &m_cells;
    PackFeed m_feed;
    QByteArray m_base;
    bool m_open = false;
    bool m_online = false;
    int m_silentSeconds = 0;
    std::optional<std::array<bool, 16>> m_alarmsPublished;
};

} // namespace bms::mqtt
