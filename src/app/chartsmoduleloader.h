#pragma once

#include "charts/chartsmodule.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace bms {

class Controls;

// The charts module opened, or why not.
struct ChartsModule {
    decltype(&bmsChartsModuleMakeWindow) makeWindow = nullptr;
    // Why it was not opened, for the user: the file, where it was looked for and the
    // reason.
    QString failure;
};

// Where the tool looks for the charts module: its own folder (the build tree), then the
// library folder of the installation it belongs to. Never the working folder or a
// folder from the environment: the module runs with the tool's rights.
QStringList chartsModuleFolders();

// Opens the module from the first of `folders` that holds it, if it is of `build`; the
// failure in the language `controls` show.
ChartsModule openChartsModule(const Controls &controls, const QStringList &folders, const QByteArray &build);

} // namespace bms
