#pragma once

// What the far side of one link answers to each line the tool sends: the relay
// server's hello and password exchange (relay mode only) and the BMC behind it.

#include "bmcmodel.h"
#include "gatewaylines.h"

namespace bmssim {

enum class LinkMode { Relay, Direct, Serial };

// The relay's remote-access password (GBK bytes). A change lasts for the rest of the
// run, across connections.
class RelayAccount
{
public:
    explicit RelayAccount(QByteArray password) : m_password(std::move(password)) {}

    bool accepts(const QByteArray &password) const { return password == m_password; }
    void change(QByteArray password) { m_password = std::move(password); }

private:
    QByteArray m_password;
};

struct SessionSetup {
    LinkMode mode = LinkMode::Relay;
    QByteArray bmc = "05F5E100"; // field 2 of every line sent
    bool rejectEveryLogin = false;
};

// One connection's worth of protocol state. In relay mode the BMC is answered only
// after a successful login, as a real relay guards the BMC behind it. A new session
// takes the BMC out of setting mode.
class FarSideSession
{
public:
    FarSideSession(const SessionSetup &setup, BmcModel &bmc, RelayAccount &account);

    // The lines (without CR LF) that answer one received line, to be sent together.
    QList<QByteArray> answer(QByteArrayView line);

    bool loggedIn() const { return m_loggedIn; }

private:
    using Handler = void (FarSideSession::*)(const GatewayLine &, QList<QByteArray> &);
    struct LineRule {
        const char *type;
        bool relayOnly;       // ignored in direct and serial mode
        bool needsRelayLogin; // in relay mode, ignored until the login succeeded
        Handler handle;
    };
    static const LineRule lineRules[];

    void answerHello(const GatewayLine &line, QList<QByteArray> &out);
    void answerLogin(const GatewayLine &line, QList<QByteArray> &out);
    void answerPasswordChange(const GatewayLine &line, QList<QByteArray> &out);
    void answerPoll(const GatewayLine &line, QList<QByteArray> &out);
    void answerCanRequest(const GatewayLine &line, QList<QByteArray> &out);

    const LineRule *ruleFor(const GatewayLine &line) const;
    bool ruleApplies(const LineRule &rule) const;
    void askForPasswordOnce(QList<QByteArray> &out);
    void appendCanReplies(const QList<CanFrame> &frames, QList<QByteArray> &out) const;
    bool isRelay() const { return m_setup.mode == LinkMode::Relay; }
    // Field 2 of the lines sent: the BMC's number, as a factory calibration left it.
    QByteArray currentBmc() const;

    SessionSetup m_setup;
    BmcModel &m_bmc;
    RelayAccount &m_account;
    bool m_passwordRequested = false;
    bool m_loggedIn = false;
};

} // namespace bmssim
