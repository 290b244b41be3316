#include "outboundqueue.h"

#include <algorithm>

namespace bmssim {

// Printable, no line end and no zero byte, so the whole flood reaches the tool's
// line buffer.
QByteArray OutboundQueue::floodPattern() { return QByteArrayLiteral("FLOOD-0123456789-"); }

void OutboundQueue::addFlood(qint64 byteCount) { floodLeft_ += std::max<qint64>(byteCount, 0); }

bool OutboundQueue::add(QByteArrayView bytes)
{
    if (queued_.size() + bytes.size() > maxQueuedBytes)
        return false;
    queued_.append(bytes);
    return true;
}

void OutboundQueue::putBack(QByteArrayView unwritten) { returned_.prepend(unwritten); }

QByteArray OutboundQueue::take(qsizetype maxBytes)
{
    if (!returned_.isEmpty()) {
        const QByteArray chunk = returned_.first(std::min(maxBytes, returned_.size()));
        returned_.remove(0, chunk.size());
        return chunk;
    }
    if (floodLeft_ > 0)
        return takeFlood(maxBytes);
    const QByteArray chunk = queued_.first(std::min(maxBytes, queued_.size()));
    queued_.remove(0, chunk.size());
    return chunk;
}

bool OutboundQueue::isEmpty() const { return returned_.isEmpty() && floodLeft_ == 0 && queued_.isEmpty(); }

void OutboundQueue::clear()
{
    returned_.clear();
    floodLeft_ = 0;
    queued_.clear();
}

QByteArray OutboundQueue::takeFlood(qsizetype maxBytes)
{
    static const QByteArray pattern = floodPattern();
    const qsizetype size = qsizetype(std::min<qint64>(maxBytes, floodLeft_));
    QByteArray chunk;
    chunk.reserve(size);
    for (qsizetype i = 0; i < size; ++i)
        chunk.append(pattern[(floodOffset_ + i) % pattern.size()]);
    floodOffset_ += size;
    floodLeft_ -= size;
    return chunk;
}

}  // namespace bmssim
