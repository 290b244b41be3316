#pragma once

#include <QString>

class QWidget;

namespace bms {

class CellDetailModel;
class Controls;
class RunTrends;
class SecondaryWindow;

// The charts window, or why it cannot be opened (a text for the user, in the
// language the main window shows).
struct ChartsWindowMade {
    SecondaryWindow *window = nullptr;
    QString failure;
};

// Makes the charts window. Each program links one of two makers (app/CMakeLists.txt):
// chartslinked.cpp, with Qt Charts linked in, or chartsloaded.cpp, which opens the
// charts module on first use so that Qt Charts costs nothing before.
ChartsWindowMade makeChartsWindow(Controls &controls, const RunTrends &trends, const CellDetailModel &cells,
                                  QWidget *mainWindow);

} // namespace bms
