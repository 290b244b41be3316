#pragma once

#include "core/link/linkcontroller.h"
#include "core/monitor/celldetailmodel.h"
#include "core/monitor/replydispatcher.h"
#include "core/monitor/runinfomodel.h"
#include "core/params/requestbuilder.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

namespace bms::cli {

// Where and how bms-cli reaches the BMS, from its command line.
struct LinkOptions {
    QString relayHost;
    quint16 relayPort = 0;
    bool remote = false; // through the relay, with its hello and password
    QString password;
    QString serialDevice;
    quint64 bmcNumber = 0;
};

// The link of bms-cli: the core's link controller and reply dispatcher, the relay's
// hello and login when remote, and requests sent to the BMC named on the command line.
class CliLink : public QObject
{
    Q_OBJECT
public:
    explicit CliLink(const LinkOptions &options, QObject *parent = nullptr);

    // Opens the link; ready() or failed() follows.
    void open();
    void sendRequest(const params::CanRequest &request);
    void sendLine(const QByteArray &line);
    QByteArray bmcHex() const { return m_bmcHex; }
    quint64 bmcNumber() const { return m_options.bmcNumber; }

    ReplyDispatcher &dispatcher() { return m_dispatcher; }
    LinkController &controller() { return m_link; }
    const LinkOptions &options() const { return m_options; }
    RunInfoModel &runInfo() { return m_runInfo; }

    static constexpr int connectTimeoutMs = 5000;
    static constexpr int loginTimeoutMs = 10000;

Q_SIGNALS:
    void ready();
    void failed(const QString &message);

private:
    void sendHello();

    LinkOptions m_options;
    QByteArray m_bmcHex;
    RunInfoModel m_runInfo;
    CellDetailModel m_cells;
    ReplyDispatcher m_dispatcher{m_runInfo, m_cells};
    LinkController m_link;
    QTimer m_hello;
    QTimer m_loginTimeout;
    bool m_ready = false;
};

} // namespace bms::cli
