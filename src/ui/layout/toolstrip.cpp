#include "ui/layout/mainwindowlayout.h"

namespace bms {

namespace layout {

namespace {

using K = ControlKind;

// The tool's own windows and notices, in free space of the main window: a row of
// buttons right of the main tab bar (its English titles end near x 660), and notices
// in the strip below the tab control, left of where the scale choice stands; the
// commissioning report's and the publish window's buttons and the publishing state where
// the scale choice stands, shown on the other pages.
constexpr ControlSpec rows[] = {
    // kind, name, parent, x, y, w, h, form text
    {K::Button, "参数文件按钮", "", 672, 2, 92, 22, "参数文件"},
    {K::Button, "图表按钮", "", 768, 2, 64, 22, "图表"},
    {K::Button, "记录数据按钮", "", 836, 2, 84, 22, "记录数据"},
    {K::Button, "录制按钮", "", 924, 2, 86, 22, "录制"},
    {K::Label, "数据记录状态标签", "", 196, 534, 300, 18, ""},
    {K::Label, "无应答提示标签", "", 504, 534, 132, 18, ""},
    {K::Label, "录制状态标签", "", 5, 534, 184, 18, ""},
    {K::Button, "调试报告按钮", "", 872, 532, 140, 22, "调试报告"},
    {K::Button, "发布按钮", "", 800, 532, 68, 22, "发布"},
    {K::Label, "发布状态标签", "", 640, 534, 156, 18, ""},
};

} // namespace

std::span<const ControlSpec> toolStripRows()
{
    return rows;
}

} // namespace layout

} // namespace bms
