/*
 * Signals raised() only on the change from clear to pending.
 */
#include "core/alert.h"

void Alert::raise()
{
    if (m_pending)
        return;
    m_pending = true;
    Q_EMIT raised();
}
