#pragma once

class QWidget;

namespace bms {
class CellDetailModel;
class Controls;
class RunTrends;
class SecondaryWindow;
} // namespace bms

// The entry points of the charts module (libbms-charts.so), which the tool opens on the
// first click on Charts. Unmangled, so that the tool finds them by these names.
extern "C" {

// The mark of the build the module was made in; the tool opens only its own build's.
const char *bmsChartsModuleBuild();

// A new charts window on the tool's trends and cell model.
bms::SecondaryWindow *bmsChartsModuleMakeWindow(bms::Controls &controls, const bms::RunTrends &trends,
                                                const bms::CellDetailModel &cells, QWidget *mainWindow);
}
