#pragma once

#include "ui/widgets/signalcompressor.h"

#include <QByteArray>
#include <QList>
#include <QPlainTextEdit>

namespace bms {

// A read-only multi-line box that keeps its text exactly as written, CR LF line
// ends included, and shows it with the line ends as line breaks.
//
// Entries appended within one event-loop turn reach the screen together on the next
// turn, and no more than once a display frame (as its window paints no more often):
// the shown document gets the new lines at its end and loses the ones cut from its
// start, so a busy link costs one small edit per frame, not a layout of the whole
// area per entry. exactText() is always current.
class LogArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    static constexpr int showPeriodMs = 16;

    explicit LogArea(QWidget *parent = nullptr);

    QString exactText() const;
    void setExactText(const QString &text);

    // Appends `entry` (ending in CR LF) and, once the text holds `lineLimit` lines or
    // more, keeps only its newest `lineLimit` lines, as splitting the whole text at
    // every CR LF and joining its last pieces would.
    void appendLines(const QString &entry, int lineLimit);

    // The text of an entry of exactly one line (one CR LF, at its end), made from
    // what was received.
    using LineText = QString (*)(quint64 counter, QByteArrayView bytes);
    // Appends such an entry as appendLines would, but makes its text only when it is
    // shown or read: on a busy link most entries of a frame are cut by the line limit
    // before they are shown, and are never made.
    void appendLine(quint64 counter, const QByteArray &bytes, LineText text, int lineLimit);

private:
    struct Line {
        quint64 counter;
        QByteArray bytes;
        LineText text;
    };

    void cutToLimit(int lineLimit);
    void makeLines();
    void scheduleShow();
    void showPending();
    void showWhole();

    // The exact text is m_text from m_start on, then m_lines' texts; the part before
    // m_start has been cut and goes at the next showing.
    QString m_text;
    qsizetype m_start = 0;
    qsizetype m_textLines = 0; // CR LF count of m_text from m_start
    QList<Line> m_lines;       // entries whose text is not made yet
    // m_text[m_shownBegin, m_shownEnd) is what the document shows.
    qsizetype m_shownBegin = 0;
    qsizetype m_shownEnd = 0;
    SignalCompressor m_shows;
};

} // namespace bms
