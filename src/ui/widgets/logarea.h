#pragma once

#include <QPlainTextEdit>

namespace bms {

// A read-only multi-line box that keeps its text exactly as written, CR LF line
// ends included, and shows it with the line ends as line breaks.
//
// Entries appended within one event-loop turn reach the screen together on the next
// turn: the shown document gets the new lines at its end and loses the ones cut from
// its start, so a busy link costs one small edit per turn, not a layout of the whole
// area per entry. exactText() is always current.
class LogArea : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit LogArea(QWidget *parent = nullptr);

    QString exactText() const { return m_text.mid(m_start); }
    void setExactText(const QString &text);

    // Appends `entry` (ending in CR LF) and, once the text holds `lineLimit` lines or
    // more, keeps only its newest `lineLimit` lines, as splitting the whole text at
    // every CR LF and joining its last pieces would.
    void appendLines(const QString &entry, int lineLimit);

private:
    void scheduleShow();
    void showPending();
    void showWhole();

    // The exact text is m_text from m_start on; the part before m_start has been
    // cut and goes at the next showing.
    QString m_text;
    qsizetype m_start = 0;
    qsizetype m_lines = 0; // CR LF count of the exact text
    // m_text[m_shownBegin, m_shownEnd) is what the document shows.
    qsizetype m_shownBegin = 0;
    qsizetype m_shownEnd = 0;
    bool m_showScheduled = false;
};

} // namespace bms
