#pragma once

#include "export/mqtt/brokerconnection.h"
#include "export/mqtt/packpublisher.h"
#include "ui/binders/publishsettings.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace bms {

class CellDetailModel;
class Controls;
class LinkSession;
class NoReplyWatch;
class RunInfoModel;

// The tool's pack to an MQTT broker: the same feed bms-cli publishes, taken from the
// tool's own models as its link fills them. It only listens: nothing it does sends a
// line to the BMS, and nothing the broker says reaches the tool.
//
// The feed follows the BMC number the link uses; when the BMC answers with another
// one, the broker connection starts again for that pack, so that its last will names
// the pack it speaks for. The state goes in a short line in the bottom strip of the
// main window.
class Publishing : public QObject
{
    Q_OBJECT
public:
    struct Parts {
        Controls &controls;
        LinkSession &session;
        const RunInfoModel &runInfo;
        const CellDetailModel &cells;
        NoReplyWatch &silence;
        std::function<bool()> linkOpen;
    };

    enum class State { Stopped, Connecting, Connected, Reconnecting, Stopping };

    explicit Publishing(Parts parts, QObject *parent = nullptr);
    ~Publishing() override;

    // Checks the settings and starts publishing; false with what is wrong, in both
    // languages.
    bool start(const PublishSettings &settings, const QString &password, QString *chinese, QString *english);
    // "offline" for the pack, then a clean goodbye.
    void stop();

    State state() const;
    bool isActive() const { return m_broker != nullptr; }
    quint64 sentCount() const;
    quint64 droppedCount() const;
    quint64 bmcNumber() const { return m_bmc; }
    // Why the broker was last lost or could not be reached; empty once connected.
    QString lastProblem() const { return m_problem; }
    QString where() const;

    // The state in the language shown, short (the bottom strip) and in full.
    QString shortText() const;
    QString fullText() const;
    void retranslate() { showState(); }

    static constexpr int refreshMs = 1000;

Q_SIGNALS:
    // State, counts or problem changed.
    void changed();
    // A line for the debug log: connects, losses, drops.
    void note(const QString &text);

private:
    void build();
    void wireLink();
    void takeBmcNumber();
    void finishStopping();
    void showState();
    QString bilingual(const char *chinese, const char *english) const;

    Parts m_parts;
    mqtt::BrokerSettings m_broker0; // checked settings of this run; the pack's topics set per pack
    mqtt::PackFeed m_feed0;
    std::unique_ptr<mqtt::BrokerConnection> m_broker;
    std::unique_ptr<mqtt::PackPublisher> m_publisher;
    quint64 m_bmc = 0;
    // Counts of connections this run ended (a change of pack), added to the current one's.
    quint64 m_sentBefore = 0;
    quint64 m_droppedBefore = 0;
    bool m_stopping = false;
    bool m_restartWanted = false;
    bool m_everConnected = false;
    QString m_problem;
    QTimer m_refresh;
    QString m_shown;
};

} // namespace bms
