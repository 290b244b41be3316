/*
 * Turns each gateway line of one connection into reply lines, acting either as a relay in front of
 * the BMC or as the plain far side. The line's type picks a rule, the rule is checked against the
 * session kind and login state, and its handler appends to the output list. As a relay, polls and
 * CAN requests get no answer until a login has been accepted.
 */
#include "farsidesession.h"

namespace bmssim {

// clang-format off
const FarSideSession::LineRule FarSideSession::lineRules[] = {
    // type  relay only  needs login  handler
    {"1", true, false, &FarSideSession::answerHello},            // relay hello
    {"C", true, false, &FarSideSession::answerLogin},            // remote-access password
    {"E", true, false, &FarSideSession::answerPasswordChange},   // new password
    {"5", false, true, &FarSideSession::answerPoll},             // run-information poll
    {"6", false, true, &FarSideSession::answerCanRequest},       // CAN request to the BMC
};
// clang-format on

FarSideSession::FarSideSession(const SessionSetup &setup, BmcModel &bmc, RelayAccount &account)
    : m_setup(setup), m_bmc(bmc), m_account(account)
{
    m_bmc.beginConnection();
}

QByteArray FarSideSession::currentBmc() const
{
    // Looked up for every line, so the reply to the calibration that writes a new number already
    // carries that number.
    const std::optional<quint32> calibrated = m_bmc.calibratedBmcNumber();
    return calibrated ? bmcField(*calibrated) : m_setup.bmc;
}

QList<QByteArray> FarSideSession::answer(QByteArrayView line)
{
    QList<QByteArray> out;
    const auto parsed = parseGatewayLine(line);
    if (!parsed)
        return out;
    if (const LineRule *rule = ruleFor(*parsed))
        (this->*rule->handle)(*parsed, out);
    // Runs after the handler, so a first hello gets its answer before the password request. An
    // unparsable line returns earlier and does not use up the request.
    if (isRelay())
        askForPasswordOnce(out);
    return out;
}

const FarSideSession::LineRule *FarSideSession::ruleFor(const GatewayLine &line) const
{
    // The first row with the type decides; if it does not apply, the line stays unanswered.
    for (const LineRule &rule : lineRules)
        if (line.type == rule.type)
            return ruleApplies(rule) ? &rule : nullptr;
    return nullptr;
}

bool FarSideSession::ruleApplies(const LineRule &rule) const
{
    if (!isRelay())
        return !rule.relayOnly;
    return !rule.needsRelayLogin || m_loggedIn;
}

// The relay asks for the password once per connection, right after the first line.
void FarSideSession::askForPasswordOnce(QList<QByteArray> &out)
{
    if (m_passwordRequested)
        return;
    m_passwordRequested = true;
    out.append(passwordRequestLine(currentBmc()));
}

void FarSideSession::answerHello(const GatewayLine &, QList<QByteArray> &out)
{
    out.append(relayHelloAnswerLine(currentBmc()));
}

void FarSideSession::answerLogin(const GatewayLine &line, QList<QByteArray> &out)
{
    const auto password = decodePasswordWords(line.fields);
    const bool accepted = password && !m_setup.rejectEveryLogin && m_account.accepts(*password);
    // A failed attempt also ends an earlier login, so polls fall silent again.
    m_loggedIn = accepted;
    out.append(loginResultLine(currentBmc(), accepted));
}

void FarSideSession::answerPasswordChange(const GatewayLine &line, QList<QByteArray> &out)
{
    const auto password = decodePasswordWords(line.fields);
    // The rule needs no login, so a change without one is answered as refused instead of ignored.
    const bool done = password && m_loggedIn;
    if (done)
        m_account.change(*password);
    out.append(passwordChangeResultLine(currentBmc(), done));
}

void FarSideSession::answerPoll(const GatewayLine &, QList<QByteArray> &out)
{
    appendCanReplies(m_bmc.answerPoll(), out);
}

void FarSideSession::answerCanRequest(const GatewayLine &line, QList<QByteArray> &out)
{
    // Guards the three indexed fields below; extra fields are ignored.
    if (line.fields.size() < 3)
        return;
    appendCanReplies(m_bmc.answerRequest(line.fields[0], line.fields[1], line.fields[2]), out);
}

void FarSideSession::appendCanReplies(const QList<CanFrame> &frames, QList<QByteArray> &out) const
{
    for (const CanFrame &frame : frames)
        out.append(canReplyLine(currentBmc(), frame));
}

} // namespace bmssim
