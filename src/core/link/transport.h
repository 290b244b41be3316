#pragma once

#include <QByteArray>
#include <QObject>

namespace bms {

// One way to the gateway: bytes out, received lines in, cut by the transport's own
// framing. A transport says when the far side went away; its own close() does not.
class Transport : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool isOpen() const = 0;
    virtual void write(const QByteArray &bytes) = 0;
    // Closes without reporting lost().
    virtual void close() = 0;
    // The serial path counts a received line before it is handled, the relay path
    // after; the debug log numbers lines by the count.
    virtual bool countsLineBeforeHandling() const = 0;

Q_SIGNALS:
    // The lines of one read (a TCP block, a serial read, a replay step) come between
    // blockStarted() and blockEnded().
    void blockStarted();
    void lineReceived(const QByteArray &line);
    void blockEnded();
    // A received line longer than the cutter's bound was dropped.
    void lineDropped();
    // The far side ended the link: the relay closed, the adapter went away.
    void lost();
};

} // namespace bms
