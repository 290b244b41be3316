#include "core/protocol/linecutter.h"

#include <algorithm>
#include <cstring>

namespace bms {

namespace {

// Calls `onSegment` with the bytes up to each LF (when there are any), `onLf` at each
// LF, and `onSegment` with what follows the last LF.
template<typename OnSegment, typename OnLf>
void forEachLfSegment(QByteArrayView chunk, OnSegment &&onSegment, OnLf &&onLf)
{
    const char *at = chunk.data();
    const char *const end = at + chunk.size();
    while (at < end) {
        const auto *lf = static_cast<const char *>(std::memchr(at, '\n', size_t(end - at)));
        const char *segmentEnd = lf ? lf : end;
        if (segmentEnd > at)
            onSegment(QByteArrayView(at, segmentEnd - at));
        if (!lf)
            return;
        onLf();
        at = lf + 1;
    }
}

// Calls `take` with every non-empty run of `bytes` between the bytes equal to `dropped`.
template<typename Take>
void forEachRunWithout(QByteArrayView bytes, char dropped, Take &&take)
{
    const char *at = bytes.data();
    const char *const end = at + bytes.size();
    while (at < end) {
        const auto *found = static_cast<const char *>(std::memchr(at, dropped, size_t(end - at)));
        const char *runEnd = found ? found : end;
        if (runEnd > at)
            take(QByteArrayView(at, runEnd - at));
        if (!found)
            return;
        at = found + 1;
    }
}

} // namespace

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
    forEachLfSegment(
        chunk,
        [&](QByteArrayView segment) {
            forEachRunWithout(segment, '\0', [&](QByteArrayView run) { takeRelayRun(run); });
        },
        [&] { endRelayLine(onLine, onOverflow); });
}

// The CR that may end the line is framing, not content: it still fits when the
// content has reached the bound. Past the bound the line is being discarded, and only
// whether the last byte seen was a CR still matters.
void LineCutter::takeRelayRun(QByteArrayView run)
{
    const bool endsWithCr = run.back() == '\r';
    if (m_discarding) {
        m_discardSawCr = endsWithCr;
        return;
    }
    // -1 while the CR just past the bound is held.
    const qsizetype room = maxLineBytes - m_lineSize;
    const bool fits = run.size() <= room || (room >= 0 && run.size() == room + 1 && endsWithCr);
    if (!fits) {
        m_discarding = true;
        m_discardSawCr = endsWithCr;
        m_lineSize = 0;
        return;
    }
    std::memcpy(m_line.data() + m_lineSize, run.data(), size_t(run.size()));
    m_lineSize += run.size();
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
        handOverLine({}, onLine);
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

// The size is reset before the handler runs, so that the cutter is in a sound state
// whatever the handler does.
void LineCutter::handOverLine(QByteArrayView lineEnd, const LineHandler &onLine)
{
    std::copy(lineEnd.begin(), lineEnd.end(), m_line.begin() + m_lineSize);
    const QByteArrayView line(m_line.data(), m_lineSize + lineEnd.size());
    m_lineSize = 0;
    onLine(line);
}

// CR and zero bytes are dropped; past the bound the rest of the line is discarded.
void LineCutter::feedSerial(QByteArrayView chunk, const LineHandler &onLine, const OverflowHandler &onOverflow)
{
    const auto takeWithoutZeros = [&](QByteArrayView part) {
        forEachRunWithout(part, '\0', [&](QByteArrayView run) { takeSerialRun(run); });
    };
    forEachLfSegment(
        chunk, [&](QByteArrayView segment) { forEachRunWithout(segment, '\r', takeWithoutZeros); },
        [&] { endSerialLine(onLine, onOverflow); });
}

void LineCutter::endSerialLine(const LineHandler &onLine, const OverflowHandler &onOverflow)
{
    if (m_discarding) {
        m_discarding = false;
        onOverflow();
    } else {
        handOverLine("\r\n", onLine);
    }
}

void LineCutter::takeSerialRun(QByteArrayView run)
{
    if (m_discarding)
        return;
    if (run.size() <= maxLineBytes - m_lineSize) {
        std::memcpy(m_line.data() + m_lineSize, run.data(), size_t(run.size()));
        m_lineSize += run.size();
    } else {
        startDiscarding();
    }
}

} // namespace bms
