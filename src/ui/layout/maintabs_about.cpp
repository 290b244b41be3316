#include "ui/layout/mainwindowlayout.h"

namespace bms {

namespace layout {

namespace {

using K = ControlKind;

// Page "关于本软件": one read-only box; start-up writes the maker's texts into it.
// The box fills the page, so the layout's scale is chosen in the free strip of the
// main window below the tab control, shown while this page is.
constexpr ControlSpec rows[] = {
    // kind, name, parent, x, y, w, h, form text
    {K::MultiLine, "关于本软件说明信息编辑框", "关于本软件页", 8, 38, 808, 472, ""},
    {K::Label, "界面缩放标签", "", 640, 534, 56, 18, "界面缩放"},
    {K::Combo, "界面缩放选择框", "", 700, 532, 90, 22, "100 %|125 %|150 %|200 %"},
    {K::Label, "界面缩放说明标签", "", 798, 534, 214, 18, "下次启动时生效"},
};

} // namespace

std::span<const ControlSpec> aboutRows()
{
    return rows;
}

} // namespace layout

} // namespace bms
