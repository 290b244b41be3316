/*
 * The two steps keep within their own bound, while select takes any number unchecked and signals
 * even when the selection stays the same.
 */
#include "core/monitor/bicnavigation.h"

#include <algorithm>

namespace bms {

void BicNavigation::setInstalledCount(int count)
{
    m_installedCount = count;
    m_countKnown = true;
}

void BicNavigation::selectPrevious()
{
    select(std::max(m_selected - 1, 1));
}

void BicNavigation::selectNext()
{
    // Also pulls back a selection above a lowered count: 6 selected with 3 installed gives 3.
    select(std::min(m_selected + 1, m_installedCount));
}

void BicNavigation::select(int bic)
{
    m_selected = bic;
    Q_EMIT selectionChanged(bic);
}

} // namespace bms
