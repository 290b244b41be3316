#pragma once

#include "app/layout/formbuilder.h"

#include <span>

// Rows of the main window, area by area, in the order they are built.
namespace layout {

// Language group, connection column and the timers behind them.
std::span<const ControlSpec> connectionColumnRows();

// The main tab control and its four pages, and everything on "运行监视",
// "数据查询" and "关于本软件".
std::span<const ControlSpec> mainTabRows();

} // namespace layout
