#include "ui/widgets/logarea.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>

namespace bms {

namespace {

const QLatin1String crlf("\r\n");

// The text as the document shows it: CR LF as a line break, no empty line after the
// last line end.
QString shownText(QStringView text)
{
    QString shown = text.toString();
    shown.replace(crlf, QLatin1String("\n"));
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    return shown;
}

// True when every line break of `text` is a CR LF pair. The document also breaks
// lines at a lone CR or LF and at paragraph and frame marks; the edits that keep it
// in step by counting CR LF pairs hold only for such text.
bool breaksOnlyAtCrLf(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            if (i + 1 == text.size() || text[i + 1] != QLatin1Char('\n'))
                return false;
            ++i;
        } else if (c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar(0xfdd0)
                   || c == QChar(0xfdd1)) {
            return false;
        }
    }
    return true;
}

// The CR LF pairs of `text`: each line feed, found by the fast search for one
// character, with a CR before it.
qsizetype crLfCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = text.indexOf(u'\n', 1); i >= 0; i = text.indexOf(u'\n', i + 1))
        count += text[i - 1] == u'\r';
    return count;
}

// The position right after the first CR LF that starts at `from` or later; there is one.
qsizetype afterCrLf(QStringView text, qsizetype from)
{
    qsizetype i = text.indexOf(u'\n', from + 1);
    while (text[i - 1] != u'\r')
        i = text.indexOf(u'\n', i + 1);
    return i + 1;
}

} // namespace

LogArea::LogArea(QWidget *parent)
    : QPlainTextEdit(parent), m_shows(
                                  showPeriodMs, [this] { showPending(); }, this)
{
    setReadOnly(true);
    // The edits of the appends would otherwise pile up in the undo stack.
    setUndoRedoEnabled(false);
}

QString LogArea::exactText() const
{
    QString text = m_text.mid(m_start);
    for (const Line &line : m_lines)
        text += line.text(line.counter, line.bytes);
    return text;
}

void LogArea::setExactText(const QString &text)
{
    if (m_lines.isEmpty() && (m_start == 0 ? text == m_text : QStringView(m_text).mid(m_start) == text))
        return;
    m_text = text;
    m_start = 0;
    m_textLines = crLfCount(text);
    m_lines.clear();
    showWhole();
}

void LogArea::appendLines(const QString &entry, int lineLimit)
{
    makeLines();
    // An entry begins with its number, so no CR LF forms across the join.
    m_text += entry;
    m_textLines += crLfCount(entry);
    cutToLimit(lineLimit);
    scheduleShow();
}

void LogArea::appendLine(quint64 counter, const QByteArray &bytes, LineText text, int lineLimit)
{
    m_lines.append(Line{counter, bytes, text});
    cutToLimit(lineLimit);
    scheduleShow();
}

// The oldest lines go first: those of the made text, then entries not made yet.
void LogArea::cutToLimit(int lineLimit)
{
    while (m_textLines + m_lines.size() > lineLimit) {
        if (m_textLines > 0) {
            m_start = afterCrLf(m_text, m_start);
            --m_textLines;
        } else {
            m_lines.removeFirst();
        }
    }
}

void LogArea::makeLines()
{
    for (const Line &line : std::as_const(m_lines))
        m_text += line.text(line.counter, line.bytes);
    m_textLines += m_lines.size();
    m_lines.clear();
}

void LogArea::scheduleShow()
{
    m_shows.request();
}

void LogArea::showPending()
{
    makeLines();
    const QStringView shown = QStringView(m_text).mid(m_shownBegin, m_shownEnd - m_shownBegin);
    const QStringView added = QStringView(m_text).mid(m_shownEnd);
    const QStringView cut = QStringView(m_text).mid(m_shownBegin, m_start - m_shownBegin);
    // Some shown line must stay, and the text must break only at CR LF, for the
    // document's lines to match the text's; otherwise the whole text is shown anew.
    if (m_start >= m_shownEnd || !breaksOnlyAtCrLf(QStringView(m_text).mid(m_shownBegin))) {
        showWhole();
        return;
    }
    if (!cut.isEmpty()) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, int(crLfCount(cut)));
        cursor.removeSelectedText();
    }
    if (!added.isEmpty()) {
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText((shown.endsWith(crlf) ? QStringLiteral("\n") : QString()) + shownText(added));
    }
    m_text.remove(0, m_start);
    m_start = 0;
    m_shownBegin = 0;
    m_shownEnd = m_text.size();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

void LogArea::showWhole()
{
    m_text.remove(0, m_start);
    m_start = 0;
    m_shownBegin = 0;
    m_shownEnd = m_text.size();
    // The whole document replaced through a cursor, in one edit: setPlainText()
    // costs about twice as much, as the document is laid out again for the scroll
    // to the end, and a busy link replaces all its lines at every frame.
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(shownText(m_text));
    cursor.endEditBlock();
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace bms
