#include "ui/poller.h"

#include "core/link/linkcontroller.h"
#include "core/link/pollschedule.h"
#include "core/monitor/bicnavigation.h"
#include "ui/layout/controls.h"
#include "ui/linesender.h"

namespace bms {

bool Poller::isCellReadingActive() const
{
    const Controls &c = m_controls;
    return c.isChecked(QStringLiteral("读取单体信息选择框"))
           && c.currentPage(QStringLiteral("总选择夹")) == 0;
}

void Poller::pollTick()
{
    // The BMC number is read from its box for every tick, as for every line.
    const pollschedule::Tick tick = pollschedule::tick(
        {m_relay.helloPending, m_bics.isCountKnown(), m_relay.loginConfirmed, isCellReadingActive(), m_bics.selected()},
        m_sender.bmcHex());
    for (const QByteArray &line : tick.lines)
        m_sender.sendLine(line);
    m_controls.setTimerPeriod(QStringLiteral("通信控制定时器"), tick.nextPeriodMs);
}

} // namespace bms
