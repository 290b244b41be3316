#include "ui/poller.h"

#include "core/link/linkcontroller.h"
#include "core/link/pollschedule.h"
#include "core/monitor/bicnavigation.h"
#include "ui/layout/controls.h"
#include "ui/linesender.h"
#include "ui/names/mainwindow.h"

namespace bms {

bool Poller::isCellReadingActive() const
{
    const Controls &c = m_controls;
    return c.isChecked(names::mainwindow::cellReadCheck) && c.currentPage(names::mainwindow::mainTabs) == 0;
}

void Poller::pollTick()
{
    // The BMC number is read from its box for every tick, as for every line.
    const pollschedule::Tick tick = pollschedule::tick(
        {m_relay.helloPending, m_bics.isCountKnown(), m_relay.loginConfirmed, isCellReadingActive(), m_bics.selected()},
        m_sender.bmcHex());
    if (!m_held) {
        for (const QByteArray &line : tick.lines)
            m_sender.sendLine(line);
    }
    m_controls.setTimerPeriod(names::mainwindow::pollTimer, tick.nextPeriodMs);
}

} // namespace bms
