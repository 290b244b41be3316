/*
 * Keeps one note at a time and writes its sentence into a label. Changes go through show(), which
 * stores the kind and number before rewrite() builds the text from them, so a language switch can
 * call rewrite() with nothing to pass. The last-read note ranks lowest: it never displaces another
 * note, but the others displace it.
 */
#include "ui/binders/linknote.h"

#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"

#include <QDateTime>

namespace bms {

void LinkNote::clear()
{
    show(Kind::None, 0);
}

void LinkNote::playing()
{
    show(Kind::Playing, 0);
}

void LinkNote::played(int badLine)
{
    show(badLine > 0 ? Kind::Stopped : Kind::Played, badLine);
}

void LinkNote::waiting(int tryNumber)
{
    show(Kind::Waiting, tryNumber);
}

void LinkNote::lastRead(qint64 at)
{
    if (m_kind != Kind::None && m_kind != Kind::LastRead)
        return;
    // Must be set before show(), which builds the text from it at once.
    m_lastReadAt = at;
    show(Kind::LastRead, 0);
}

void LinkNote::clearLastRead()
{
    if (m_kind == Kind::LastRead)
        show(Kind::None, 0);
}

void LinkNote::show(Kind kind, int number)
{
    m_kind = kind;
    m_number = number;
    rewrite();
}

QString LinkNote::text() const
{
    const Language language = selectedLanguage(m_controls);
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::Playing:
        return inLanguage(language, "正在回放录制", "A recording is playing");
    case Kind::Played:
        return inLanguage(language, "录制已回放完毕", "The recording has played");
    case Kind::Stopped:
        return inLanguage(language, "录制在第%1行停止", "Recording stopped at line %1").arg(m_number);
    case Kind::Waiting:
        return inLanguage(language, "等待重连，第%1次尝试", "Waiting to reconnect, try %1").arg(m_number);
    case Kind::LastRead: {
        const QString at = QDateTime::fromMSecsSinceEpoch(m_lastReadAt).toString(QStringLiteral("HH:mm:ss"));
        return inLanguage(language, "数值为 %1 的最后读数", "Values as last read at %1").arg(at);
    }
    }
    return {};
}

void LinkNote::rewrite()
{
    m_controls.setCaption(names::mainwindow::linkNoteLabel, text());
}

} // namespace bms
