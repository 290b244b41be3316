/*
 * Creates the charts window directly with new, so the pointer is set and the failure text stays
 * empty.
 */
#include "app/chartswindowfactory.h"

#include "charts/chartswindow.h"

namespace bms {

ChartsWindowMade makeChartsWindow(Controls &controls, const RunTrends &trends, const CellDetailModel &cells,
                                  QWidget *mainWindow)
{
    return {new ChartsWindow(controls, trends, cells, mainWindow), QString()};
}

} // namespace bms
