/*
 * Reads the transport radios and the network mode box to decide how a line goes out, then hands
 * line and decision to the link controller. The settings are read again for each line, so a change
 * takes effect with the next one sent.
 */
#include "ui/linesender.h"

#include "core/link/linkcontroller.h"
#include "core/protocol/gatewaylines.h"
#include "ui/connectioncolumn.h"
#include "ui/layout/controls.h"
#include "ui/names/mainwindow.h"
#include "ui/toolstate.h"

namespace bms {

namespace {

namespace mw = names::mainwindow;

LinkController::Outgoing outgoingBySettings(const Controls &c)
{
    if (c.isChecked(mw::serialRadio))
        return LinkController::Outgoing::Unchanged;
    if (c.isChecked(mw::networkRadio)) {
        const int mode = c.selectedIndex(mw::networkModeCombo);
        if (mode == remoteNetworkItem)
            return LinkController::Outgoing::RemoteMarked;
        if (mode == directNetworkItem)
            return LinkController::Outgoing::Unchanged;
    }
    // Reached with neither radio on, or with a network mode that is neither of the two items.
    return LinkController::Outgoing::Unsent;
}

} // namespace

void LineSender::sendLine(const QByteArray &line)
{
    m_link.sendLine(line, outgoingBySettings(m_controls));
    // Set whatever the settings gave, Unsent included.
    m_state.txActivity = true;
}

void LineSender::sendCanRequest(QByteArrayView requestId, QByteArrayView word1, QByteArrayView word2)
{
    sendLine(gateway::canRequestLine(bmcHex(), requestId, word1, word2));
}

QByteArray LineSender::bmcHex() const
{
    return gateway::hex8(m_controls.text(mw::bmcNumberEdit));
}

} // namespace bms
