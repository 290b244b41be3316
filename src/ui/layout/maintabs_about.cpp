#include "ui/layout/mainwindowlayout.h"

namespace bms {

namespace layout {

namespace {

using K = ControlKind;

// Page "关于本软件": one read-only box; start-up writes the maker's texts into it.
constexpr ControlSpec rows[] = {
    // kind, name, parent, x, y, w, h, form text
    {K::MultiLine, "关于本软件说明信息编辑框", "关于本软件页", 8, 38, 808, 472, ""},
};

} // namespace

std::span<const ControlSpec> aboutRows()
{
    return rows;
}

} // namespace layout

} // namespace bms
