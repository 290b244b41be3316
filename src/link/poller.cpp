/*
 * Each timer tick hands the login, BIC and cell-reading state to pollschedule::tick, sends the
 * lines that come back and sets the timer to the period chosen with them.
 */
#include "link/poller.h"

#include "app/tool.h"
#include "core/link/pollschedule.h"

bool Poller::isCellReadingActive() const
{
    // A ticked box is not enough: with a page other than the first in front, this gives false.
    Controls &c = m_tool.controls();
    return c.isChecked(QStringLiteral("读取单体信息选择框"))
           && c.currentPage(QStringLiteral("总选择夹")) == 0;
}

void Poller::pollTick()
{
    const ToolState &s = m_tool.state();
    // The BMC number is read from its box for every tick, as for every line.
    const pollschedule::Tick tick = pollschedule::tick(
        {s.relayHelloPending, m_tool.bicNavigation().isCountKnown(), s.loginConfirmed, isCellReadingActive(),
         m_tool.bicNavigation().selected()},
        m_tool.bmcHex());
    for (const QByteArray &line : tick.lines)
        m_tool.sendLine(line);
    m_tool.controls().setTimerPeriod(QStringLiteral("通信控制定时器"), tick.nextPeriodMs);
}

void Poller::sendCellReadRequest(int bicIndex)
{
    m_tool.sendLine(pollschedule::cellReadLine(m_tool.bmcHex(), bicIndex));
}
