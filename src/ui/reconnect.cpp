/*
 * Waits after a lost link and starts it again until it opens or the waiting is ended. A lost link
 * begins the schedule and a repeating timer; each timer tick looks at the serial device and the
 * schedule, and runs a try when one is due. The schedule's waiting state decides whether ticks and
 * endings have any effect.
 */
#include "ui/reconnect.h"

#include "ui/connectioncolumn.h"
#include "ui/layout/controls.h"
#include "ui/names/mainwindow.h"

#include <QAbstractButton>

namespace bms {

namespace mw = names::mainwindow;

Reconnect::Reconnect(Controls &controls, ConnectionColumn &link, Setup setup, QWidget *owner)
    : QObject(owner), m_controls(controls), m_link(link), m_setup(std::move(setup))
{
    m_clock.start();
    m_watch.setInterval(watchIntervalMs);
    connect(&m_watch, &QTimer::timeout, this, &Reconnect::watch);
    connect(&m_link, &ConnectionColumn::linkLost, this, &Reconnect::onLinkLost);
    // A reset that arrives while our own try is running must not end the waiting, or a failed try
    // would be the last one.
    connect(&m_link, &ConnectionColumn::linkReset, this, [this] {
        if (!m_trying)
            endWaiting();
    });
    if (auto *check = qobject_cast<QAbstractButton *>(m_controls.widget(mw::reconnectCheck))) {
        connect(check, &QAbstractButton::toggled, this, [this](bool ticked) {
            if (!ticked)
                endWaiting();
            if (m_setup.keep)
                m_setup.keep(ticked);
        });
    }
}

void Reconnect::onLinkLost()
{
    if (!m_controls.isChecked(mw::reconnectCheck))
        return;
    m_schedule.begin();
    m_deviceWasThere = m_setup.serialDeviceThere ? m_setup.serialDeviceThere() : true;
    m_link.note().waiting(1);
    m_watch.start();
}

void Reconnect::watch()
{
    if (!m_schedule.isWaiting())
        return;
    if (m_controls.isChecked(mw::serialRadio) && m_setup.serialDeviceThere) {
        const bool there = m_setup.serialDeviceThere();
        // Only the change from absent to present brings the try forward; a device that stays
        // plugged in follows the normal schedule.
        if (there && !m_deviceWasThere)
            m_schedule.dueNow();
        m_deviceWasThere = there;
    }
    if (m_schedule.isDue())
        tryAgain();
}

void Reconnect::tryAgain()
{
    m_schedule.tryingNow();
    m_trying = true;
    m_link.toggleLink();
    m_trying = false;
    // A failed try leaves the schedule waiting, and the note then shows the number of the next
    // try.
    if (m_link.isLinkOpen())
        endWaiting();
    else if (m_schedule.isWaiting())
        m_link.note().waiting(m_schedule.tries() + 1);
}

void Reconnect::endWaiting()
{
    if (!m_schedule.isWaiting())
        return;
    m_schedule.end();
    m_watch.stop();
    m_link.note().clear();
}

} // namespace bms
