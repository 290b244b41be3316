#include "ui/layout/parameterrows.h"

namespace bms {

namespace layout {

namespace {

using K = ControlKind;

// Page "允许设定": the two ways into the setting mode, the command debug group and
// the quick settings. Controls on a tab page are placed in the coordinates of its
// tab control.
constexpr ControlSpec rows[] = {
    // kind, name, parent, x, y, w, h, form text
    {K::Group, "方式1分组框", "允许设定页", 11, 51, 776, 109, "方式1"},
    {K::Button, "发送进入设定模式的按钮", "方式1分组框", 34, 22, 344, 30, "发进入设定模式的指令"},
    {K::Button, "打开出厂标定功能按钮", "方式1分组框", 392, 22, 107, 30, "出厂标定"},
    {K::Display, "BMC响应设定模式命令的标签", "方式1分组框", 26, 65, 718, 36, "***"},

    {K::Group, "方式2分组框", "允许设定页", 11, 164, 776, 92, "方式2"},
    {K::Label, "方法2提示", "方式2分组框", 40, 28, 672, 56,
     "BMS的主机，有一个允许设定的小按钮。当按钮在按下保持期间，可以改动部分参数设定。具体细节请阅读说明文档。"},

    // Command debug: each box under its caption, the answer box first.
    {K::Group, "分组框14", "允许设定页", 11, 264, 776, 64, "指令调试"},
    {K::Label, "", "分组框14", 40, 14, 224, 18, "调试指令接收"},
    {K::Label, "", "分组框14", 336, 14, 80, 18, "CANID"},
    {K::Label, "", "分组框14", 424, 14, 80, 18, "前4字节"},
    {K::Label, "", "分组框14", 512, 14, 80, 18, "后4字节"},
    {K::ReadOnlyEdit, "调试命令接收编辑框", "分组框14", 40, 32, 224, 24, "*"},
    {K::Edit, "CANID编辑框", "分组框14", 336, 32, 80, 24, ""},
    {K::Edit, "前4字节编辑框", "分组框14", 424, 32, 80, 24, ""},
    {K::Edit, "后4字节编辑框", "分组框14", 512, 32, 80, 24, ""},
    {K::Button, "调试指令发送按钮", "分组框14", 608, 32, 72, 24, "发送"},

    // Quick settings, two rows of three; all of them stay disabled.
    {K::Group, "快捷设定分组框", "允许设定页", 11, 336, 648, 105, "快捷设定"},
    {K::Button, "磷酸铁锂按钮", "快捷设定分组框", 16, 24, 200, 32, "一键磷酸铁锂3.2V"},
    {K::Button, "钛酸锂按钮", "快捷设定分组框", 224, 24, 200, 32, "一键钛酸锂2.3V"},
    {K::Button, "三元按钮", "快捷设定分组框", 432, 24, 200, 32, "一键三元3.6V"},
    {K::Button, "聚合物按钮", "快捷设定分组框", 16, 64, 200, 32, "一键聚合物3.8V"},
    {K::Button, "超级电容按钮", "快捷设定分组框", 224, 64, 200, 32, "一键超级电容2.2V"},
    {K::Button, "钠离子按钮", "快捷设定分组框", 432, 64, 200, 32, "一键钠离子3.1V"},
};

} // namespace

void appendAllowSetPage(std::vector<ControlSpec> &out)
{
    appendRows(out, rows);
}

} // namespace layout

} // namespace bms
