/*
 * Hands the build mark and a newly allocated ChartsWindow to the caller; each call makes another
 * window, none is cached.
 */
#include "charts/chartsmodule.h"

#include "charts/chartswindow.h"

const char *bmsChartsModuleBuild()
{
    return BMS_BUILD_MARK;
}

bms::SecondaryWindow *bmsChartsModuleMakeWindow(bms::Controls &controls, const bms::RunTrends &trends,
                                                const bms::CellDetailModel &cells, QWidget *mainWindow)
{
    return new bms::ChartsWindow(controls, trends, cells, mainWindow);
}
