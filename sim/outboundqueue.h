#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace bmssim {

// Bytes waiting for the transport, in order: first what the transport handed back,
// then a flood of bytes without any line end (made on demand, so a flood of any size
// costs no memory), then the queued lines. The queued lines are capped: a peer that
// keeps asking without reading loses the answers beyond the cap.
class OutboundQueue
{
public:
    static constexpr qsizetype maxQueuedBytes = 1 << 20;

    void addFlood(qint64 byteCount);
    bool add(QByteArrayView bytes);         // false if dropped because the queue is full
    void putBack(QByteArrayView unwritten); // goes out first next time
    QByteArray take(qsizetype maxBytes);
    bool isEmpty() const;
    void clear();

    static QByteArray floodPattern();

private:
    QByteArray takeFlood(qsizetype maxBytes);

    QByteArray m_returned;
    qint64 m_floodLeft = 0;
    qint64 m_floodOffset = 0;
    QByteArray m_queued;
};

} // namespace bmssim
