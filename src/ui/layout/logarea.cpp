/*
 * Shows a log text scrolled to its end, leaving the view untouched when the text is unchanged.
 */
#include "ui/layout/logarea.h"

#include <QScrollBar>

namespace bms {

LogArea::LogArea(QWidget *parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
}

void LogArea::setExactText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // Without this, "a\r\n" would show an empty second line.
    if (shown.endsWith(QLatin1Char('\n')))
        shown.chop(1);
    setPlainText(shown);
    verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

} // namespace bms
