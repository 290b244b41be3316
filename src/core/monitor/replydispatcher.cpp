#include "core/monitor/replydispatcher.h"

#include "core/protocol/gatewaylines.h"

#include <algorithm>

ReplyDispatcher::ReplyDispatcher(RunInfoModel &runInfo, CellDetailModel &cells, QObject *parent)
    : QObject(parent), m_runInfo(runInfo), m_cells(cells)
{
}

QByteArray ReplyDispatcher::field(const QList<QByteArray> &fields, int n)
{
    if (n >= 1 && n <= fields.size())
        return fields[n - 1];
    return QByteArrayLiteral("0");
}

bool ReplyDispatcher::isHexWord(const QByteArray &text)
{
    return text.size() == 8 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
           });
}

void ReplyDispatcher::dispatchReplyLine(const QByteArray &line)
{
    const QList<QByteArray> fields = line.split(',');
    if (field(fields, 1) != "T")
        return;
    Q_EMIT bmcNumberReceived(gateway::parseHex(field(fields, 2)));
    handleLineType(fields);
}

void ReplyDispatcher::handleLineType(const QList<QByteArray> &fields)
{
    const QByteArray type = field(fields, 3);
    const QByteArray result = field(fields, 4);

    if (type == "1") {
        Q_EMIT helloReceived(field(fields, 2).toUpper());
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
        handleCanReply(field(fields, 4), field(fields, 5), field(fields, 6));
    }
}

void ReplyDispatcher::handleCanReply(const QByteArray &replyId, const QByteArray &word1,
                                     const QByteArray &word2)
{
    // A reply whose ID or words are not eight hex digits cannot be read: it goes no
    // further than the log.
    if (!isHexWord(replyId) || !isHexWord(word1) || !isHexWord(word2))
        return;

    // Words go to the decoders as received: values are read with parseHex, which
    // takes either case, while selectors compare as text, so a lower-case selector
    // matches none.
    const ReplyWords reply{replyId, word1, word2};
    Q_EMIT canReplyReceived(reply);
    for (const RouteRow &row : routingTable()) {
        if (!routeMatches(row, replyId))
            continue;
        if (row.test == RouteTest::Prefix5 && !(m_cellFrameWanted && m_cellFrameWanted(QByteArrayView(replyId).last(2))))
            break;
        if (row.runInfoFrame > 0)
            m_runInfoReceived[row.runInfoFrame - 1] = true;
        if (m_observer)
            m_observer(row);
        row.decoder(*this, reply);
        break;
    }
    completeRunInfoSet();
}

void ReplyDispatcher::completeRunInfoSet()
{
    if (std::all_of(m_runInfoReceived.begin(), m_runInfoReceived.end(), [](bool b) { return b; })) {
        m_runInfoReceived.fill(false);
        Q_EMIT runInfoSetCompleted();
    }
}
