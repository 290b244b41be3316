#pragma once

#include "ui/layout/formbuilder.h"

#include <span>

namespace bms {

// Rows of the main window, area by area, in the order they are built.
namespace layout {

// Language group, connection column and the timers behind them.
std::span<const ControlSpec> connectionColumnRows();

// The main tab control and its four pages, and the tab control of the parameter
// pages with its nine pages.
std::span<const ControlSpec> mainTabRows();

// Page "运行监视": the run information tab control with its four pages and the
// cell panel.
std::span<const ControlSpec> runMonitorRows();

// Page "数据查询": the data record groups.
std::span<const ControlSpec> dataQueryRows();

// Page "关于本软件".
std::span<const ControlSpec> aboutRows();

// The tool's own buttons and notices in free space: right of the main tab bar and
// in the strip below the tab control.
std::span<const ControlSpec> toolStripRows();

// Page "参数标定": the settings reminder and the nine parameter pages with their
// groups and parameter rows.
std::span<const ControlSpec> parameterPageRows();

} // namespace layout

} // namespace bms
