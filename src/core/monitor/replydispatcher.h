#pragma once

#include "core/monitor/celldetailmodel.h"
#include "core/monitor/replyrouting.h"
#include "core/monitor/runinfomodel.h"
#include "core/protocol/gatewaylines.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>

#include <array>
#include <functional>

namespace bms {

// Takes every received line: reports the BMC number it carries and the link-level
// line types, and routes each CAN reply through the routing table to the model (or
// the parameter-reply signal) that owns it.
class ReplyDispatcher : public QObject
{
    Q_OBJECT
public:
    ReplyDispatcher(RunInfoModel &runInfo, CellDetailModel &cells, QObject *parent = nullptr);

    void dispatchReplyLine(QByteArrayView line);

    RunInfoModel &runInfo() { return m_runInfo; }
    CellDetailModel &cells() { return m_cells; }

    // Whether a cell frame of the BIC with these two hex digits is wanted: cell reading
    // is on and that BIC is the one selected. A late frame of a BIC selected before,
    // or any cell frame while reading is off, is dropped. Without a filter none is wanted.
    void setCellFrameFilter(std::function<bool(QByteArrayView bicDigits)> wanted)
    {
        m_cellFrameWanted = std::move(wanted);
    }

    // Called with every routing row that fires, before its decoder runs; lets a
    // benchmark or a test see where a line went.
    void setRouteObserver(std::function<void(const RouteRow &)> observer) { m_observer = std::move(observer); }

    // Which of the five run-information frames arrived since the last complete set.
    const std::array<bool, 5> &runInfoReceived() const { return m_runInfoReceived; }
    // None of the five marked, as at start.
    void forgetRunInfoFrames() { m_runInfoReceived.fill(false); }

    // Eight hex digits, either case.
    static bool isHexWord(QByteArrayView text);

Q_SIGNALS:
    // Every "T" line carries the BMC number in its second field.
    void bmcNumberReceived(quint64 number);
    // Type "1": the relay's hello, to be answered with "T," + bmcField + ",2,1,".
    void helloReceived(const QByteArray &bmcField);
    // Type "S2": the relay has taken the hello.
    void relayHelloAnswered();
    // Type "B": the relay asks for the password.
    void passwordRequested();
    // Type "D" with result "1" or "0".
    void loginAccepted();
    void loginRefused();
    // Type "F": "0" refused, anything else done.
    void passwordChangeRefused();
    void passwordChanged();
    // Every type-7 line whose ID and words are eight hex digits each, before routing.
    void canReplyReceived(const ReplyWords &reply);
    // A routed reply to a parameter, record or calibration request.
    void parameterReply(const ReplyWords &reply);
    // All five run-information frames have arrived (in any order) since the last set.
    void runInfoSetCompleted();

private:
    void handleLineType(const gateway::LineFields &fields);
    void handleCanReply(QByteArrayView replyId, QByteArrayView word1, QByteArrayView word2);
    void routeReply(const ReplyWords &reply);
    void decode(RouteDecoder decoder, const ReplyWords &reply);
    void completeRunInfoSet();

    RunInfoModel &m_runInfo;
    CellDetailModel &m_cells;
    std::function<bool(QByteArrayView)> m_cellFrameWanted;
    std::function<void(const RouteRow &)> m_observer;
    std::array<bool, 5> m_runInfoReceived{};
};

} // namespace bms
