#include "core/monitor/replydispatcher.h"

#include "core/protocol/gatewaylines.h"

#include <algorithm>

namespace bms {

ReplyDispatcher::ReplyDispatcher(RunInfoModel &runInfo, CellDetailModel &cells, QObject *parent)
    : QObject(parent), m_runInfo(runInfo), m_cells(cells)
{
}

bool ReplyDispatcher::isHexWord(QByteArrayView text)
{
    return text.size() == 8 && gateway::isHexDigits(text);
}

void ReplyDispatcher::decode(RouteDecoder decoder, const ReplyWords &r)
{
    switch (decoder) {
    case RouteDecoder::ChargeAcceptance:
        m_runInfo.takeChargeAcceptance(r);
        return;
    case RouteDecoder::DischargeAcceptance:
        m_runInfo.takeDischargeAcceptance(r);
        return;
    case RouteDecoder::PackMeasurements:
        m_runInfo.takePackMeasurements(r);
        return;
    case RouteDecoder::ChargeStateAndCells:
        m_runInfo.takeChargeState(r);
        return;
    case RouteDecoder::StatusAndTemperatures:
        m_runInfo.takeStatus(r);
        return;
    case RouteDecoder::FirmwareVersion:
        m_runInfo.takeFirmwareVersion(r);
        return;
    case RouteDecoder::ExtremePositions:
        m_runInfo.takeExtremePositions(r);
        return;
    case RouteDecoder::ExtremeBoards:
        m_runInfo.takeExtremeBoards(r);
        return;
    case RouteDecoder::CellFrame:
        m_cells.takeFrame(r);
        return;
    case RouteDecoder::ParameterReply:
        Q_EMIT parameterReply(r);
        return;
    }
}

void ReplyDispatcher::dispatchReplyLine(QByteArrayView line)
{
    const gateway::LineFields fields(line);
    if (fields[1] != "T")
        return;
    Q_EMIT bmcNumberReceived(gateway::parseHex(fields[2]));
    handleLineType(fields);
}

void ReplyDispatcher::handleLineType(const gateway::LineFields &fields)
{
    const QByteArrayView type = fields[3];
    const QByteArrayView result = fields[4];

    if (type == "1") {
        Q_EMIT helloReceived(fields[2].toByteArray().toUpper());
    } else if (type == "S2") {
        Q_EMIT relayHelloAnswered();
    } else if (type == "B") {
        Q_EMIT passwordRequested();
    } else if (type == "D") {
        if (result == "0")
            Q_EMIT loginRefused();
        if (result == "1")
            Q_EMIT loginAccepted();
    } else if (type == "F") {
        if (result == "0")
            Q_EMIT passwordChangeRefused();
        else
            Q_EMIT passwordChanged();
    } else if (type == "7") {
        handleCanReply(fields[4], fields[5], fields[6]);
    }
}

void ReplyDispatcher::handleCanReply(QByteArrayView replyId, QByteArrayView word1, QByteArrayView word2)
{
    // A reply whose ID or words are not eight hex digits cannot be read: it goes no
    // further than the log.
    if (!isHexWord(replyId) || !isHexWord(word1) || !isHexWord(word2))
        return;

    // Words go to the decoders as received: values are read with parseHex, which
    // takes either case, while selectors compare as text, so a lower-case selector
    // matches none.
    const ReplyWords reply{HexWord(replyId), HexWord(word1), HexWord(word2)};
    Q_EMIT canReplyReceived(reply);
    routeReply(reply);
    completeRunInfoSet();
}

void ReplyDispatcher::routeReply(const ReplyWords &reply)
{
    const RouteRow *row = findRoute(reply.replyId);
    if (!row)
        return;
    if (row->test == RouteTest::Prefix5 && !(m_cellFrameWanted && m_cellFrameWanted(reply.replyId.last(2))))
        return;
    if (row->runInfoFrame > 0)
        m_runInfoReceived[row->runInfoFrame - 1] = true;
    if (m_observer)
        m_observer(*row);
    decode(row->decoder, reply);
}

void ReplyDispatcher::completeRunInfoSet()
{
    if (std::all_of(m_runInfoReceived.begin(), m_runInfoReceived.end(), [](bool b) { return b; })) {
        m_runInfoReceived.fill(false);
        Q_EMIT runInfoSetCompleted();
    }
}

} // namespace bms
