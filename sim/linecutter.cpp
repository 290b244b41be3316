/*
 * Collects received bytes until an LF completes a line, and keeps the unfinished rest in
 * m_partial, so a line may arrive split over several feed calls.
 */
#include "linecutter.h"

#include <algorithm>
#include <utility>

namespace bmssim {

QList<QByteArray> LineCutter::feed(QByteArrayView bytes)
{
    QList<QByteArray> lines;
    while (!bytes.isEmpty()) {
        const qsizetype lineEnd = bytes.indexOf('\n');
        if (lineEnd < 0) {
            appendBounded(bytes);
            break;
        }
        appendBounded(bytes.first(lineEnd));
        lines.append(takeLine());
        bytes = bytes.sliced(lineEnd + 1);
    }
    return lines;
}

void LineCutter::appendBounded(QByteArrayView piece)
{
    const qsizetype room = maxLineBytes - m_partial.size();
    if (room > 0)
        m_partial.append(piece.first(std::min(room, piece.size())));
}

QByteArray LineCutter::takeLine()
{
    // The exchange empties m_partial, so the next line starts with the full maxLineBytes of room.
    QByteArray line = std::exchange(m_partial, {});
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

} // namespace bmssim
