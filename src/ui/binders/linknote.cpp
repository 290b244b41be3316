#include "ui/binders/linknote.h"

#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"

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
    }
    return {};
}

void LinkNote::rewrite()
{
    m_controls.setCaption(names::mainwindow::linkNoteLabel, text());
}

} // namespace bms
