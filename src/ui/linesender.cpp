#include "ui/linesender.h"

#include "core/link/linkcontroller.h"
#include "core/protocol/gatewaylines.h"
#include "ui/connectioncolumn.h"
#include "ui/layout/controls.h"
#include "ui/toolstate.h"

namespace bms {

namespace {

LinkController::Outgoing outgoingBySettings(const Controls &c)
{
    if (c.isChecked(QStringLiteral("串口通信单选框")))
        return LinkController::Outgoing::Unchanged;
    if (c.isChecked(QStringLiteral("网络通信单选框"))) {
        const int mode = c.selectedIndex(QStringLiteral("网络模式选择框"));
        if (mode == remoteNetworkItem)
            return LinkController::Outgoing::RemoteMarked;
        if (mode == directNetworkItem)
            return LinkController::Outgoing::Unchanged;
    }
    return LinkController::Outgoing::Unsent;
}

} // namespace

void LineSender::sendLine(const QByteArray &line)
{
    m_link.sendLine(line, outgoingBySettings(m_controls));
    m_state.txActivity = true;
}

void LineSender::sendCanRequest(QByteArrayView requestId, QByteArrayView word1, QByteArrayView word2)
{
    sendLine(gateway::canRequestLine(bmcHex(), requestId, word1, word2));
}

QByteArray LineSender::bmcHex() const
{
    return gateway::hex8(m_controls.text(QStringLiteral("BMC编号编辑框")));
}

} // namespace bms
