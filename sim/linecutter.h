#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

namespace bmssim {

// Cuts received bytes into lines at each LF and drops one CR before it. A line longer
// than maxLineBytes keeps its first maxLineBytes bytes; the rest, up to the next LF,
// is dropped, so a peer that never sends a line end costs no more than that.
class LineCutter
{
public:
    static constexpr qsizetype maxLineBytes = 4096;

    QList<QByteArray> feed(QByteArrayView bytes);
    qsizetype pendingBytes() const { return m_partial.size(); }

private:
    void appendBounded(QByteArrayView piece);
    QByteArray takeLine();

    QByteArray m_partial;
};

} // namespace bmssim
