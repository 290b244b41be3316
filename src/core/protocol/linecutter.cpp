#include "core/protocol/linecutter.h"

#include <optional>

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

namespace {

// The last byte of `bytes` that is not a zero byte; none when there is none.
std::optional<char> lastNonZero(QByteArrayView bytes)
{
    for (qsizetype i = bytes.size() - 1; i >= 0; --i) {
        if (bytes[i] != '\0')
            return bytes[i];
    }
    return std::nullopt;
}

} // namespace

// Appends the bytes of a relay line (zero bytes dropped) up to the bound; past it the
// line is being discarded, and only whether the last byte seen was a CR still
// matters. Runs between zero bytes are appended whole: a line costs one append, not
// one per byte.
void LineCutter::takeRelayBytes(QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        if (m_discarding) {
            if (const std::optional<char> last = lastNonZero(bytes))
                m_discardSawCr = *last == '\r';
            return;
        }
        const qsizetype zero = bytes.indexOf('\0');
        const QByteArrayView run = zero < 0 ? bytes : bytes.first(zero);
        bytes = zero < 0 ? QByteArrayView() : bytes.sliced(zero + 1);
        if (run.isEmpty())
            continue;
        // The CR that may end the line is framing, not content: one byte more fits
        // when it is that CR. After such a CR no room is left (-1).
        const qsizetype room = maxLineBytes - m_line.size();
        const bool fits = run.size() <= room || (run.size() == room + 1 && run.back() == '\r');
        if (fits) {
            m_line.append(run);
            continue;
        }
        // The byte that overflowed and everything after it are discarded; the last of
        // them tells whether a CR may be waiting for its LF.
        m_line.clear();
        m_discarding = true;
        m_discardSawCr = lastNonZero(bytes).value_or(run.back()) == '\r';
        return;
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
    qsizetype pos = 0;
    while (pos < chunk.size()) {
        const qsizetype lf = chunk.indexOf('\n', pos);
        const qsizetype end = lf < 0 ? chunk.size() : lf;
        takeSerialBytes(chunk.sliced(pos, end - pos));
        if (lf < 0)
            return;
        pos = lf + 1;
        if (m_discarding) {
            m_discarding = false;
            onOverflow();
            continue;
        }
        QByteArray line = std::move(m_line);
        m_line = QByteArray();
        line += "\r\n";
        onLine(line);
    }
}

// Appends the bytes of a serial line, CR and zero bytes dropped, up to the bound;
// past it the rest of the line is discarded.
void LineCutter::takeSerialBytes(QByteArrayView bytes)
{
    const auto isDropped = [](char c) { return c == '\r' || c == '\0'; };
    qsizetype pos = 0;
    while (pos < bytes.size() && !m_discarding) {
        if (isDropped(bytes[pos])) {
            ++pos;
            continue;
        }
        qsizetype end = pos;
        while (end < bytes.size() && !isDropped(bytes[end]))
            ++end;
        const QByteArrayView run = bytes.sliced(pos, end - pos);
        const qsizetype room = maxLineBytes - m_line.size();
        if (run.size() > room) {
            startDiscarding();
            return;
        }
        m_line.append(run);
        pos = end;
    }
}
