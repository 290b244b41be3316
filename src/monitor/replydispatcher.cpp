#include "monitor/replydispatcher.h"

#include "app/tool.h"
#include "core/protocol/gatewaylines.h"
#include "link/link.h"
#include "monitor/replyrouting.h"

#include <algorithm>

namespace {

const QString bmcNumberEdit = QStringLiteral("BMC编号编辑框");
const QString cellReadCheck = QStringLiteral("读取单体信息选择框");
const QString passwordStatusLabel = QStringLiteral("修改密码状态标签");

// A refused login and a confirmed password change end the link. Start/Stop on a
// link that is already closed would open it again, so a late result line (one that
// followed in the same block) leaves a closed link closed.
void closeOpenLink(Tool &tool)
{
    if (tool.link().isLinkOpen())
        tool.link().toggleLink();
}

} // namespace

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
    m_tool.logReceived(gateway::fromGbk(line));
    const QList<QByteArray> fields = line.split(',');
    if (field(fields, 1) != "T")
        return;
    m_tool.controls().setText(bmcNumberEdit, QString::number(gateway::parseHex(field(fields, 2))));
    handleLineType(fields);
}

void ReplyDispatcher::handleLineType(const QList<QByteArray> &fields)
{
    const QByteArray type = field(fields, 3);
    const QByteArray result = field(fields, 4);
    ToolState &s = m_tool.state();

    if (type == "1") {
        m_tool.sendLine("T," + field(fields, 2).toUpper() + ",2,1,\r\n");
    } else if (type == "S2") {
        s.relayHelloPending = false;
    } else if (type == "B") {
        m_tool.sendLoginPassword();
    } else if (type == "D") {
        if (result == "0") {
            m_tool.alert().raise();
            m_tool.logReceived(QStringLiteral("Password error!"));
            closeOpenLink(m_tool);
        }
        if (result == "1")
            s.loginConfirmed = true;
    } else if (type == "F") {
        if (result == "0") {
            m_tool.alert().raise();
            m_tool.logReceived(QStringLiteral("Failed to change the password!"));
            m_tool.controls().setCaption(passwordStatusLabel, QStringLiteral("Error"));
        } else {
            m_tool.controls().setCaption(passwordStatusLabel, QStringLiteral("Done"));
            closeOpenLink(m_tool);
        }
    } else if (type == "7") {
        handleCanReply(field(fields, 4), field(fields, 5), field(fields, 6));
    }
}

void ReplyDispatcher::handleCanReply(const QByteArray &replyId, const QByteArray &word1,
                                     const QByteArray &word2)
{
    // A reply whose ID or words are not eight hex digits cannot be read: it is
    // logged (above) and goes no further.
    if (!isHexWord(replyId) || !isHexWord(word1) || !isHexWord(word2))
        return;

    ToolState &s = m_tool.state();
    if (static_cast<qint64>(gateway::parseHex(replyId)) == s.lastDebugRequestId + 1) {
        m_tool.controls().setText(QStringLiteral("调试命令接收编辑框"),
                                  QString::fromLatin1(replyId + ',' + word1 + ',' + word2 + ','));
    }

    // Words go to the decoders as received: values are read with parseHex, which
    // takes either case, while selectors compare as text, so a lower-case selector
    // matches none.
    const ReplyWords reply{replyId, word1, word2};
    for (const RouteRow &row : routingTable()) {
        if (!routeMatches(row, replyId))
            continue;
        if (row.test == RouteTest::Prefix5 && !cellFrameIsForSelectedBic(replyId))
            break;
        if (row.runInfoFrame > 0)
            s.runInfoReceived[row.runInfoFrame - 1] = true;
        if (m_observer)
            m_observer(row);
        row.decoder(m_tool, reply);
        break;
    }
    completeRunInfoSet();
}

bool ReplyDispatcher::cellFrameIsForSelectedBic(const QByteArray &replyId) const
{
    // A late frame of a BIC selected before, or any cell frame while cell reading is
    // off, is dropped.
    return replyId.right(2) == gateway::hexByte(m_tool.state().selectedBicIndex)
           && m_tool.controls().isChecked(cellReadCheck);
}

void ReplyDispatcher::completeRunInfoSet()
{
    ToolState &s = m_tool.state();
    if (std::all_of(s.runInfoReceived.begin(), s.runInfoReceived.end(), [](bool b) { return b; })) {
        s.runInfoComplete = true;
        s.runInfoReceived.fill(false);
    }
}
