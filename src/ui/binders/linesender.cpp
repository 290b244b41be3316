/*
 * Forwards lines, CAN requests and the BMC number query to the link session unchanged, with no
 * queue or state of its own.
 */
#include "ui/binders/linesender.h"

#include "core/link/linksession.h"

namespace bms {

void LineSender::sendLine(const QByteArray &line)
{
    m_session.sendLine(line);
}

void LineSender::sendCanRequest(QByteArrayView requestId, QByteArrayView word1, QByteArrayView word2)
{
    m_session.sendCanRequest(requestId, word1, word2);
}

QByteArray LineSender::bmcHex() const
{
    return m_session.bmcHex();
}

} // namespace bms
