/*
 * Supplies the fixed rows for the main tab control and its four pages, with the control listed
 * before the pages that name it.
 */
#include "app/layout/mainwindowlayout.h"

namespace layout {

namespace {

using K = ControlKind;

constexpr ControlSpec rows[] = {
    {K::Tabs, "总选择夹", "", 192, 2, 824, 525, ""},
    {K::Page, "运行监视页", "总选择夹", 0, 0, 0, 0, "运行监视"},
    {K::Page, "数据查询页", "总选择夹", 0, 0, 0, 0, "数据查询"},
    {K::Page, "参数标定页", "总选择夹", 0, 0, 0, 0, "参数标定"},
    {K::Page, "关于本软件页", "总选择夹", 0, 0, 0, 0, "关于本软件"},
};

} // namespace

std::span<const ControlSpec> mainTabRows()
{
    return rows;
}

} // namespace layout
