#include "core/protocol/linecutter.h"

void LineCutter::clear()
{
    m_line.clear();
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
    qsizetype pos = 0;
    while (pos < chunk.size()) {
        const qsizetype lf = chunk.indexOf('\n', pos);
        const qsizetype end = lf < 0 ? chunk.size() : lf;
        takeRelayBytes(chunk.sliced(pos, end - pos));
        if (lf < 0)
            return;
        pos = lf + 1;

        if (m_discarding) {
            // The CR LF that ends the overlong line; a CR may close one chunk and its LF
            // open the next. A LF without its CR is part of the line.
            if (m_discardSawCr) {
                m_discarding = false;
                onOverflow();
            }
            m_discardSawCr = false;
            continue;
        }
        if (m_line.endsWith('\r')) {
            const QByteArray line = std::move(m_line);
            m_line = QByteArray();
            onLine(line);
            continue;
        }
        m_line += '\n';
        if (m_line.size() > maxLineBytes)
            startDiscarding();
    }
}

// Appends the bytes of a relay line up to the bound; past it the line is being
// discarded, and only whether the last byte seen was a CR still matters.
void LineCutter::takeRelayBytes(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (c == '\0')
            continue;
        if (m_discarding) {
            m_discardSawCr = c == '\r';
            continue;
        }
        m_line += c;
        // The CR that may end the line is framing, not content.
        const qsizetype content = m_line.size() - (c == '\r' ? 1 : 0);
        if (content > maxLineBytes)
            startDiscarding();
    }
}

void LineCutter::startDiscarding()
{
    m_discarding = true;
    m_discardSawCr = m_line.endsWith('\r');
    m_line.clear();
}

void LineCutter::feedSerial(QByteArrayView chunk, const LineHandler &onLine, const OverflowHandler &onOverflow)
{
    for (char c : chunk) {
        if (c == '\n') {
            if (m_discarding) {
                m_discarding = false;
                onOverflow();
                continue;
            }
            QByteArray line = std::move(m_line);
            m_line = QByteArray();
            line += "\r\n";
            onLine(line);
            continue;
        }
        if (m_discarding || c == '\r' || c == '\0')
            continue;
        m_line += c;
        if (m_line.size() > maxLineBytes)
            startDiscarding();
    }
}
