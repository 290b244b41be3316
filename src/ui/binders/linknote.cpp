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
    const bool chinese = isChineseSelected(m_controls);
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::Playing:
        return chinese ? QStringLiteral("正在回放录制") : QStringLiteral("A recording is playing");
    case Kind::Played:
        return chinese ? QStringLiteral("录制已回放完毕") : QStringLiteral("The recording has played");
    case Kind::Stopped:
        return chinese ? QStringLiteral("录制在第%1行停止").arg(m_number)
                       : QStringLiteral("Recording stopped at line %1").arg(m_number);
    case Kind::Waiting:
        return chinese ? QStringLiteral("等待重连，第%1次尝试").arg(m_number)
                       : QStringLiteral("Waiting to reconnect, try %1").arg(m_number);
    case Kind::LastRead: {
        const QString at = QDateTime::fromMSecsSinceEpoch(m_lastReadAt).toString(QStringLiteral("HH:mm:ss"));
        return chinese ? QStringLiteral("数值为 %1 的最后读数").arg(at)
                       : QStringLiteral("Values as last read at %1").arg(at);
    }
    }
    return {};
}

void LinkNote::rewrite()
{
    m_controls.setCaption(names::mainwindow::linkNoteLabel, text());
}

} // namespace bms
