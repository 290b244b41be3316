/*
 * Hands the check box's state to the link session, once at construction and again on each toggle,
 * and leaves the trying again to the session.
 */
#include "ui/binders/reconnect.h"

#include "core/link/linksession.h"
#include "ui/controls/controls.h"
#include "ui/names/mainwindow.h"

#include <QAbstractButton>

namespace bms {

namespace mw = names::mainwindow;

Reconnect::Reconnect(Controls &controls, LinkSession &session, Setup setup, QWidget *owner)
    : QObject(owner), m_controls(controls), m_session(session), m_setup(std::move(setup))
{
    m_session.setSerialDeviceCheck(m_setup.serialDeviceThere);
    // toggled reports changes only, so the state the box already has must be passed on here.
    m_session.setReconnect(m_controls.isChecked(mw::reconnectCheck));
    if (auto *check = qobject_cast<QAbstractButton *>(m_controls.widget(mw::reconnectCheck))) {
        connect(check, &QAbstractButton::toggled, this, [this](bool ticked) {
            m_session.setReconnect(ticked);
            if (m_setup.keep)
                m_setup.keep(ticked);
        });
    }
}

bool Reconnect::isWaiting() const
{
    return m_session.isReconnecting();
}

} // namespace bms
