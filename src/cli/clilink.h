#pragma once

#include "core/link/linksession.h"
#include "core/monitor/bicnavigation.h"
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

    // The same settings the window's connection column gives its link session.
    LinkSettings settings() const;
};

// The link of bms-cli: the core's link session (the same hello, login, BMC number
// rules and reports of refused, unreachable and ended links as the window's), its
// reply dispatcher and models, and requests sent to the BMC. bms-cli polls by itself,
// so the session's schedule only says the relay's hello.
class CliLink : public QObject
{
    Q_OBJECT
public:
    explicit CliLink(const LinkOptions &options, QObject *parent = nullptr);

    // Opens the link; ready() or failed() follows.
    void open();
    void sendRequest(const params::CanRequest &request);
    void sendLine(const QByteArray &line);
    // The BMC number the session holds: the option's, or the one the BMC reported.
    QByteArray bmcHex() const { return m_session.bmcHex(); }
    quint64 bmcNumber() const { return m_session.settings().bmcNumber.toULongLong(); }

    ReplyDispatcher &dispatcher() { return m_dispatcher; }
    LinkSession &session() { return m_session; }
    LinkController &controller() { return m_session.controller(); }
    const LinkOptions &options() const { return m_options; }
    RunInfoModel &runInfo() { return m_runInfo; }

    static constexpr int connectTimeoutMs = 5000;
    static constexpr int loginTimeoutMs = 10000;

    // What went wrong, as bms-cli says it.
    static QString startFailureText(LinkSession::StartFailure failure, const QString &detail,
                                    const LinkOptions &options);
    static QString lossText(LinkController::CloseReason reason);

Q_SIGNALS:
    void ready();
    void failed(const QString &message);

private:
    void fail(const QString &message);

    LinkOptions m_options;
    RunInfoModel m_runInfo;
    CellDetailModel m_cells;
    ReplyDispatcher m_dispatcher{m_runInfo, m_cells};
    BicNavigation m_bics;
    LinkSession m_session{m_dispatcher, m_bics};
    QTimer m_loginTimeout;
    bool m_ready = false;
    bool m_failed = false;
};

} // namespace bms::cli
