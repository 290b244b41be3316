#include "core/protocol/linecutter.h"

#include <algorithm>

namespace bms {

void LineCutter::clear()
{
    m_lineSize = 0;
    m_discarding = false;
    m_discardSawCr = false;
}

void LineCutter::feed(QByteArrayView chunk, const LineHandler &onLine, const OverflowHandler &onOverflow)
{
    if (m_framing == Framing::Relay)
        feedRelay(chunk, onLine, onOverflow);
    else
        feedSerial(chunk, onLine, onOverflow);
}

void LineCutter::feedRelay(QByteArrayView chunk, const LineHandler &onLine, const OverflowHandler &onOverflow)
{
    for (const char byte : chunk) {
        switch (byte) {
        case '\0':
            break;
        case '\n':
            endRelayLine(onLine, onOverflow);
            break;
        default:
            takeRelayByte(byte);
        }
    }
}

// The CR that may end the line is framing, not content: it still fits when the
// content has reached the bound. Past the bound the line is being discarded, and only
// whether the last byte seen was a CR still matters.
void LineCutter::takeRelayByte(char byte)
{
    if (m_discarding) {
        m_discardSawCr = byte == '\r';
        return;
    }
    const bool fits = m_lineSize < maxLineBytes || (m_lineSize == maxLineBytes && byte == '\r');
    if (!fits) {
        m_discarding = true;
        m_discardSawCr = byte == '\r';
        m_lineSize = 0;
        return;
    }
    m_line[m_lineSize++] = byte;
}

// A LF ends the line when a CR came just before it; a LF without its CR is part of
// the line. The CR and the LF may come in different chunks.
void LineCutter::endRelayLine(const LineHandler &onLine, const OverflowHandler &onOverflow)
{
    if (m_discarding) {
        if (m_discardSawCr) {
            m_discarding = false;
            onOverflow();
        }
        m_discardSawCr = false;
        return;
    }
    if (lineEndsWithCr()) {
        onLine(takeLine({}));
        return;
    }
    m_line[m_lineSize++] = '\n';
    if (m_lineSize > maxLineBytes)
        startDiscarding();
}

void LineCutter::startDiscarding()
{
    m_discarding = true;
    m_discardSawCr = lineEndsWithCr();
    m_lineSize = 0;
}

QByteArray LineCutter::takeLine(QByteArrayView lineEnd)
{
    QByteArray line(m_lineSize + lineEnd.size(), Qt::Uninitialized);
    char *end = std::copy(m_line.begin(), m_line.begin() + m_lineSize, line.data());
    std::copy(lineEnd.begin(), lineEnd.end(), end);
    m_lineSize = 0;
    return line;
}

// CR and zero bytes are dropped; past the bound the rest of the line is discarded.
void LineCutter::feedSerial(QByteArrayView chunk, const LineHandler &onLine, const OverflowHandler &onOverflow)
{
    for (const char byte : chunk) {
        switch (byte) {
        case '\r':
        case '\0':
            break;
        case '\n':
            endSerialLine(onLine, onOverflow);
            break;
        default:
            takeSerialByte(byte);
        }
    }
}

void LineCutter::endSerialLine(const LineHandler &onLine, const OverflowHandler &onOverflow)
{
    if (m_discarding) {
        m_discarding = false;
        onOverflow();
    } else {
        onLine(takeLine("\r\n"));
    }
}

void LineCutter::takeSerialByte(char byte)
{
    if (m_discarding)
        return;
    if (m_lineSize < maxLineBytes)
        m_line[m_lineSize++] = byte;
    else
        startDiscarding();
}

} // namespace bms
