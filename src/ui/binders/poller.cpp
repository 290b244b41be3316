/*
 * Passes poll ticks and holds to the link session, and gives it a callback that tells whether
 * cells are to be read.
 */
#include "ui/binders/poller.h"

#include "core/link/linksession.h"
#include "ui/controls/controls.h"
#include "ui/names/mainwindow.h"

namespace bms {

Poller::Poller(Controls &controls, LinkSession &session) : m_controls(controls), m_session(session)
{
    m_session.setCellReading([this] { return isCellReadingActive(); });
}

bool Poller::isCellReadingActive() const
{
    const Controls &c = m_controls;
    // Both must hold: the box is checked and the first tab, index 0, is in front.
    return c.isChecked(names::mainwindow::cellReadCheck) && c.currentPage(names::mainwindow::mainTabs) == 0;
}

void Poller::setHeld(const void *holder, bool held)
{
    m_session.setPollHeld(holder, held);
}

void Poller::pollTick()
{
    m_session.pollTick();
}

} // namespace bms
