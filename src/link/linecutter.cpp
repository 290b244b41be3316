/*
 * Cuts received chunks into lines, keeping the unfinished line in m_line from one feed() to the
 * next. The relay path searches for LF and takes whole segments, while the serial path goes byte
 * by byte. An unfinished line that grows past maxLineBytes is dropped up to its line end and
 * reported once through onOverflow.
 */
#include "link/linecutter.h"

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

void LineCutter::append(QByteArrayView bytes)
{
    for (char c : bytes) {
        if (c != '\0')
            m_line += c;
    }
}

void LineCutter::feedRelay(QByteArrayView chunk, const LineHandler &onLine, const OverflowHandler &onOverflow)
{
    qsizetype pos = 0;
    while (pos < chunk.size()) {
        if (m_discarding) {
            // Skip to the CR LF that ends the overlong line; a CR may close one chunk
            // and its LF open the next.
            for (; pos < chunk.size(); ++pos) {
                const char c = chunk[pos];
                if (c == '\n' && m_discardSawCr) {
                    ++pos;
                    m_discarding = false;
                    m_discardSawCr = false;
                    onOverflow();
                    break;
                }
                // Zero bytes leave the flag alone, so a CR, a zero byte and a LF still end the
                // discarded line.
                if (c != '\0')
                    m_discardSawCr = c == '\r';
            }
            continue;
        }

        const qsizetype lf = chunk.indexOf('\n', pos);
        const qsizetype end = lf < 0 ? chunk.size() : lf;
        append(chunk.sliced(pos, end - pos));
        // The CR is looked for in the collected line, not in the chunk, so a CR that closed the
        // previous chunk still pairs with a LF that opens this one.
        if (lf >= 0 && m_line.endsWith('\r')) {
            const QByteArray line = std::move(m_line);
            m_line = QByteArray();
            pos = lf + 1;
            onLine(line);
            continue;
        }
        if (lf >= 0) {
            // A LF without its CR is part of the line.
            m_line += '\n';
            pos = lf + 1;
        } else {
            pos = chunk.size();
        }
        if (m_line.size() > maxLineBytes) {
            m_discarding = true;
            // The flag must be taken before the buffer is cleared; otherwise a LF opening the next
            // chunk would not end this line.
            m_discardSawCr = m_line.endsWith('\r');
            m_line.clear();
        }
    }
}

void LineCutter::feedSerial(QByteArrayView chunk, const LineHandler &onLine, const OverflowHandler &onOverflow)
{
    for (char c : chunk) {
        if (c == '\n') {
            // LF is handled ahead of the skip below because it is what ends the discarding.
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
        if (m_line.size() > maxLineBytes) {
            m_discarding = true;
            m_line.clear();
        }
    }
}
