#include "ui/layout/mainwindowlayout.h"

namespace bms {

namespace layout {

namespace {

using K = ControlKind;

// The main tab control with its four pages, and the tab control of the parameter
// pages, whose contents are laid out with the parameter rows.
constexpr ControlSpec rows[] = {
    // kind, name, parent, x, y, w, h, form text
    {K::Tabs, "总选择夹", "", 192, 2, 824, 525, ""},
    {K::Page, "运行监视页", "总选择夹", 0, 0, 0, 0, "运行监视"},
    {K::Page, "数据查询页", "总选择夹", 0, 0, 0, 0, "数据查询"},
    {K::Page, "参数标定页", "总选择夹", 0, 0, 0, 0, "参数标定"},
    {K::Page, "关于本软件页", "总选择夹", 0, 0, 0, 0, "关于本软件"},

    {K::Tabs, "参数标定选择夹", "参数标定页", 5, 30, 811, 456, ""},
    {K::Page, "允许设定页", "参数标定选择夹", 0, 0, 0, 0, "允许设定"},
    {K::Page, "单体电压页", "参数标定选择夹", 0, 0, 0, 0, "单体电压"},
    {K::Page, "温度页", "参数标定选择夹", 0, 0, 0, 0, "温度"},
    {K::Page, "BIC页", "参数标定选择夹", 0, 0, 0, 0, "BIC"},
    {K::Page, "功率表页", "参数标定选择夹", 0, 0, 0, 0, "功率表"},
    {K::Page, "整组设置页", "参数标定选择夹", 0, 0, 0, 0, "整组设置"},
    {K::Page, "特性页", "参数标定选择夹", 0, 0, 0, 0, "特性"},
    {K::Page, "信号页", "参数标定选择夹", 0, 0, 0, 0, "信号"},
    {K::Page, "GBT直流充电页", "参数标定选择夹", 0, 0, 0, 0, "GB/T直流充电"},
};

} // namespace

std::span<const ControlSpec> mainTabRows()
{
    return rows;
}

} // namespace layout

} // namespace bms
