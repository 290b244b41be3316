#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <array>
#include <functional>

namespace bms {

// Cuts received bytes into gateway lines. One received chunk may hold many lines or
// a piece of one.
//
// Relay framing: a line ends at CR LF and is handed over with its CR (not the LF).
// Serial framing: a line ends at LF, every CR is dropped, and the line is handed
// over with CR LF appended.
// On both, zero bytes are dropped. A line whose content (without its line end) grows
// past maxLineBytes is dropped up to its line end and reported once, however the
// bytes are split into chunks, so memory stays flat under any flood.
//
// A chunk is taken in runs between line ends and dropped bytes, found with memchr,
// into a buffer of the bound's size: a line costs one allocation (when it is handed
// over) however many chunks brought it, and a flood costs a copy, not a test per byte.
// A line is handed over as a view into that buffer, valid during the handler's call:
// a handler that keeps the line copies it, and it does not feed the same cutter.
class LineCutter
{
public:
    enum class Framing { Relay, Serial };
    static constexpr qsizetype maxLineBytes = 4096;

    using LineHandler = std::function<void(QByteArrayView line)>;
    using OverflowHandler = std::function<void()>;

    explicit LineCutter(Framing framing) : m_framing(framing) {}

    void feed(QByteArrayView chunk, const LineHandler &onLine, const OverflowHandler &onOverflow);
    void clear();

    qsizetype pendingBytes() const { return m_lineSize; }
    bool isDiscarding() const { return m_discarding; }

private:
    void feedRelay(QByteArrayView chunk, const LineHandler &onLine, const OverflowHandler &onOverflow);
    void feedSerial(QByteArrayView chunk, const LineHandler &onLine, const OverflowHandler &onOverflow);
    void takeRelayRun(QByteArrayView run);
    void endRelayLine(const LineHandler &onLine, const OverflowHandler &onOverflow);
    void takeSerialRun(QByteArrayView run);
    void endSerialLine(const LineHandler &onLine, const OverflowHandler &onOverflow);
    void startDiscarding();
    bool lineEndsWithCr() const { return m_lineSize > 0 && m_line[m_lineSize - 1] == '\r'; }
    void handOverLine(QByteArrayView lineEnd, const LineHandler &onLine);

    Framing m_framing;
    // The content up to the bound, and one byte more on the relay (the CR that may end
    // the line, or the LF that shows it overlong) or two on serial (the CR LF appended).
    std::array<char, maxLineBytes + 2> m_line;
    qsizetype m_lineSize = 0;
    bool m_discarding = false;
    bool m_discardSawCr = false;
};

} // namespace bms
