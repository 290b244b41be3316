/*
 * Keeps outgoing bytes in three stores, which take() empties one after the other without mixing
 * two in one chunk. What the transport did not accept goes back through putBack() before the next
 * take(), or the bytes would leave out of order.
 */
#include "outboundqueue.h"

#include <algorithm>

namespace bmssim {

// Printable, no line end and no zero byte, so the whole flood reaches the tool's
// line buffer.
QByteArray OutboundQueue::floodPattern()
{
    return QByteArrayLiteral("FLOOD-0123456789-");
}

void OutboundQueue::addFlood(qint64 byteCount)
{
    m_floodLeft += std::max<qint64>(byteCount, 0);
}

bool OutboundQueue::add(QByteArrayView bytes)
{
    // Takes all the bytes or none, so a full queue never cuts a line in half.
    if (m_queued.size() + bytes.size() > maxQueuedBytes)
        return false;
    m_queued.append(bytes);
    return true;
}

void OutboundQueue::putBack(QByteArrayView unwritten)
{
    // Prepended, because these bytes came out before those still waiting here.
    m_returned.prepend(unwritten);
}

QByteArray OutboundQueue::take(qsizetype maxBytes)
{
    if (!m_returned.isEmpty()) {
        const QByteArray chunk = m_returned.first(std::min(maxBytes, m_returned.size()));
        m_returned.remove(0, chunk.size());
        return chunk;
    }
    if (m_floodLeft > 0)
        return takeFlood(maxBytes);
    const QByteArray chunk = m_queued.first(std::min(maxBytes, m_queued.size()));
    m_queued.remove(0, chunk.size());
    return chunk;
}

bool OutboundQueue::isEmpty() const
{
    return m_returned.isEmpty() && m_floodLeft == 0 && m_queued.isEmpty();
}

void OutboundQueue::clear()
{
    m_returned.clear();
    m_floodLeft = 0;
    m_queued.clear();
}

QByteArray OutboundQueue::takeFlood(qsizetype maxBytes)
{
    static const QByteArray pattern = floodPattern();
    const qsizetype size = qsizetype(std::min<qint64>(maxBytes, m_floodLeft));
    QByteArray chunk;
    chunk.reserve(size);
    // The offset carries on across chunks: after 20 bytes of the 17-byte pattern the next chunk
    // starts at index 3.
    for (qsizetype i = 0; i < size; ++i)
        chunk.append(pattern[(m_floodOffset + i) % pattern.size()]);
    m_floodOffset += size;
    m_floodLeft -= size;
    return chunk;
}

} // namespace bmssim
