#include "app/chartsmoduleloader.h"
#include "app/chartswindowfactory.h"

namespace bms {

ChartsWindowMade makeChartsWindow(Controls &controls, const RunTrends &trends, const CellDetailModel &cells,
                                  QWidget *mainWindow)
{
    // Opened on the first window asked for, kept for the run; looked for again on each
    // click until found (a module installed meanwhile is taken).
    static decltype(&bmsChartsModuleMakeWindow) make = nullptr;
    if (!make) {
        const ChartsModule module = openChartsModule(controls, chartsModuleFolders(), BMS_BUILD_MARK);
        if (!module.makeWindow)
            return {nullptr, module.failure};
        make = module.makeWindow;
    }
    return {make(controls, trends, cells, mainWindow), QString()};
}

} // namespace bms
