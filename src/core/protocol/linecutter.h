#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <functional>

// Cuts received bytes into gateway lines. One received chunk may hold many lines or
// a piece of one.
//
// Relay framing: a line ends at CR LF and is handed over with its CR (not the LF).
// Serial framing: a line ends at LF, every CR is dropped, and the line is handed
// over with CR LF appended.
// On both, zero bytes are dropped. A line whose content (without its line end) grows
// past maxLineBytes is dropped up to its line end and reported once, however the
// bytes are split into chunks, so memory stays flat under any flood.
class LineCutter
{
public:
    enum class Framing { Relay, Serial };
    static constexpr qsizetype maxLineBytes = 4096;

    using LineHandler = std::function<void(const QByteArray &line)>;
    using OverflowHandler = std::function<void()>;

    explicit LineCutter(Framing framing) : m_framing(framing) {}

    void feed(QByteArrayView chunk, const LineHandler &onLine, const OverflowHandler &onOverflow);
    void clear();

    qsizetype pendingBytes() const { return m_line.size(); }
    bool isDiscarding() const { return m_discarding; }

private:
    void feedRelay(QByteArrayView chunk, const LineHandler &onLine, const OverflowHandler &onOverflow);
    void feedSerial(QByteArrayView chunk, const LineHandler &onLine, const OverflowHandler &onOverflow);
    void takeRelayBytes(QByteArrayView bytes);
    void takeSerialBytes(QByteArrayView bytes);
    void startDiscarding();

    Framing m_framing;
    QByteArray m_line;
    bool m_discarding = false;
    bool m_discardSawCr = false;
};
