#include "ui/layout/mainwindowlayout.h"

namespace bms {

namespace layout {

namespace {

using K = ControlKind;

constexpr ControlSpec rows[] = {
    // kind, name, parent, x, y, w, h, form text
    {K::Group, "分组框2", "", 5, 6, 184, 80, "语言 language"},
    {K::Radio, "简体中文单选框", "分组框2", 8, 23, 84, 18, "简体中文"},
    {K::Radio, "英文单选框", "分组框2", 8, 46, 84, 18, "English"},
    {K::Label, "新版提示", "分组框2", 95, 26, 80, 44, ""},
    {K::Timer, "升级查询控制定时器", "", 0, 0, 0, 0, ""},

    {K::Group, "连接设置单选框", "", 5, 91, 184, 432, "连接设置"},
    {K::Radio, "串口通信单选框", "连接设置单选框", 8, 22, 130, 18, "串口/485/CAN"},
    {K::Lamp, "串口状态显示", "连接设置单选框", 156, 23, 16, 16, ""},
    {K::Label, "串口号标签", "连接设置单选框", 8, 48, 56, 18, "串口号"},
    {K::Combo, "串口号选择框", "连接设置单选框", 66, 45, 110, 22, ""},
    // Below the list, in free space: the system's serial ports, to map an item to one.
    {K::Button, "串口列表按钮", "连接设置单选框", 150, 70, 26, 22, "…"},
    {K::Radio, "网络通信单选框", "连接设置单选框", 8, 115, 130, 18, "网络/IP"},
    {K::Lamp, "网络状态显示", "连接设置单选框", 156, 116, 16, 16, ""},
    {K::Combo, "网络模式选择框", "连接设置单选框", 8, 139, 168, 22, "Remote network|Direct network"},
    {K::Label, "服务器地址标签", "连接设置单选框", 8, 166, 168, 18, "网络地址"},
    {K::Edit, "服务器地址编辑框", "连接设置单选框", 8, 187, 168, 22, ""},
    {K::Label, "服务器端口标签", "连接设置单选框", 8, 214, 56, 18, "端口"},
    {K::IntegerEdit, "服务器端口编辑框", "连接设置单选框", 66, 211, 110, 22, "8000"},
    // In free space between the port and the BMC number: reconnecting by itself, and
    // a line that says what the link is doing beyond open or closed.
    {K::Check, "自动重连选择框", "连接设置单选框", 8, 240, 168, 18, "自动重连"},
    {K::Label, "链路状态说明标签", "连接设置单选框", 8, 261, 168, 18, ""},
    {K::Label, "BMC编号标签", "连接设置单选框", 8, 290, 56, 18, "BMC编号"},
    {K::IntegerEdit, "BMC编号编辑框", "连接设置单选框", 66, 287, 110, 22, "100000000"},
    {K::Label, "远程密码标签", "连接设置单选框", 8, 314, 56, 18, "密码"},
    {K::PasswordEdit, "远程密码编辑框", "连接设置单选框", 66, 311, 110, 22, ""},
    {K::Display, "错误指示灯标签", "连接设置单选框", 8, 340, 40, 33, " "},
    {K::Button, "通信按钮", "连接设置单选框", 54, 339, 58, 35, "开始"},
    {K::Button, "Debug按钮", "连接设置单选框", 124, 345, 40, 24, "Debug"},
    {K::Display, "TX标签", "连接设置单选框", 8, 385, 28, 18, "TX"},
    {K::Label, "发送计数标签", "连接设置单选框", 42, 385, 80, 18, "0"},
    {K::Button, "清零发送计数按钮", "连接设置单选框", 126, 382, 50, 22, "清零"},
    {K::Display, "RX标签", "连接设置单选框", 8, 407, 28, 18, "RX"},
    {K::Label, "接收计数标签", "连接设置单选框", 42, 407, 80, 18, "0"},
    {K::Button, "清零接收计数按钮", "连接设置单选框", 126, 404, 50, 22, "清零"},
    {K::Timer, "系统状态刷新定时器", "", 0, 0, 0, 0, ""},
    {K::Timer, "通信控制定时器", "", 0, 0, 0, 0, ""},
    {K::Timer, "警告标签闪烁控制定时器", "", 0, 0, 0, 0, ""},
};

} // namespace

std::span<const ControlSpec> connectionColumnRows()
{
    return rows;
}

} // namespace layout

} // namespace bms
