#include "ui/layout/parameterrows.h"

namespace bms {

namespace layout {

namespace {

using K = ControlKind;
using In = SettingInput;

// code, name, name width, unit, unit width, display, display width, Read, its width,
// input, its width, Save, its width. In "kWh" the unit follows the display.
constexpr RowColumns ratingColumns = {0, 16, 128, 272, 32, 148, 120, 308, 64, 376, 120, 500, 64};
constexpr RowColumns limitColumns = {0, 16, 128, 148, 32, 184, 120, 308, 64, 376, 120, 500, 64};
constexpr RowColumns typeColumns = {8, 36, 128, 0, 0, 184, 120, 308, 64, 376, 120, 500, 64};
constexpr RowColumns signalColumns = {8, 36, 200, 0, 0, 240, 120, 364, 64, 432, 120, 556, 64};

// Page "整组设置": pack ratings and charge and discharge limits, in V, A and Ah.
constexpr ControlSpec packGroups[] = {
    // kind, name, parent, x, y, w, h, form text
    {K::Group, "分组框7", "整组设置页", 8, 50, 667, 102, "kWh"},
    {K::Group, "分组框8", "整组设置页", 8, 160, 731, 104, "Charge"},
    {K::Group, "分组框10", "整组设置页", 8, 272, 731, 104, "DisCharge"},
    {K::Group, "分组框12", "整组设置页", 8, 384, 619, 56, "SOC"},
};

constexpr ParameterRow ratingRows[] = {
    // y, code, name label, caption, unit, display, Read, setting input, kind, items, Save
    {24, "", "额定容量标记标签", "额定容量", "Ah", "额定容量Ah显示标签", "读取额定容量按钮", "修改额定容量编辑框",
     In::Decimal, "", "保存额定容量按钮"},
    {48, "", "额定总电压标记标签", "额定总电压", "V", "额定总电压显示标签", "读取额定总电压按钮",
     "修改额定总电压编辑框", In::Decimal, "", "保存额定总电压按钮"},
    {72, "", "", "", "kWh", "额定kWh显示标签", "", "", In::None, "", ""},
};

constexpr ParameterRow chargeRows[] = {
    {24, "", "最高充电总电压标记标签", "最高充电总电压", "V", "最高充电总电压显示标签", "读取最高充电总电压按钮",
     "修改最高充电总电压编辑框", In::Decimal, "", "保存最高充电总电压按钮"},
    {48, "", "最大充电电流标记标签", "最大充电电流", "A", "最大充电电流显示标签", "读取最大充电电流按钮",
     "修改最大充电电流编辑框", In::Decimal, "", "保存最大充电电流按钮"},
    {72, "", "最小充电电流标记标签", "最小充电电流", "A", "最小充电电流显示标签", "读取最小充电电流按钮",
     "修改最小充电电流编辑框", In::Decimal, "", "保存最小充电电流按钮"},
};

constexpr ParameterRow dischargeRows[] = {
    {24, "", "最低放电总电压标记标签", "最低放电总电压", "V", "最低放电总电压显示标签", "读最低放电总电压按钮",
     "修改最低放电总电压编辑框", In::Decimal, "", "保存最低放电总电压按钮"},
    {48, "", "最大放电电流标记标签", "最大放电电流", "A", "最大放电电流显示标签", "读最大放电电流按钮",
     "修改最大放电电流编辑框", In::Decimal, "", "保存最大放电电流按钮"},
    {72, "", "最小放电电流标记标签", "最小放电电流", "A", "最小放电电流显示标签", "读最小放电电流按钮",
     "修改最小放电电流编辑框", In::Decimal, "", "保存最小放电电流按钮"},
};

// No Read button: the value is only ever written.
constexpr ParameterRow socRows[] = {
    {24, "", "标定电量百分比标记标签", "标定电量百分比", "%", "标定电量百分比显示标签", "", "修改额定容量编辑框1",
     In::Decimal, "", "保存标定电量百分比按钮"},
};

// Page "特性": the battery type, sent as the text of its item.
constexpr ControlSpec characteristicGroups[] = {
    {K::Group, "分组框9", "特性页", 8, 50, 619, 64, "Type"},
};

constexpr ParameterRow typeRows[] = {
    {24, "TY1", "电池类型标记标签", "电池类型", "", "电池类型显示标签", "读电池类型按钮", "电池类型选择组合框",
     In::Combo, "01|02|03|04|05|06|07|08|FF", "保存电池类型按钮"},
};

// Page "信号": control options and optional modules, each chosen from a combo box.
constexpr ControlSpec signalGroups[] = {
    {K::Group, "控制设定分组框", "信号页", 16, 50, 715, 126, "控制"},
    {K::Group, "开启放电控制信号设定分组框1", "信号页", 16, 208, 715, 192, "选装模块设置"},
};

constexpr ParameterRow controlRows[] = {
    {24, "F1", "自动开启放电标记标签", "自动开启放电", "", "自动开启放电显示标签", "读自动开启放电按钮",
     "自动开放电选择组合框", In::Combo, "NO|YES", "保存自动开启放电按钮"},
    {48, "F2", "放电唤醒信号标记标签", "放电唤醒信号", "", "放电唤醒信号显示标签", "读放电唤醒信号按钮",
     "放电唤醒信号选择组合框", In::Combo, "Turn ON/OFF|Only Turn ON", "保存放电唤醒信号按钮"},
    {72, "F3", "是否打开蜂鸣器标记标签", "是否打开蜂鸣器", "", "是否打开蜂鸣器显示标签", "读是否打开蜂鸣器按钮",
     "是否打开蜂鸣器选择组合框", In::Combo, "NO|YES", "保存是否打开蜂鸣器按钮"},
};

constexpr ParameterRow moduleRows[] = {
    {24, "F4", "是否安装PCC标记标签", "是否安装预充电控制模块", "", "是否安装PCC显示标签", "读是否安装PCC按钮",
     "是否安装PCC选择组合框", In::Combo, "NO|YES", "保存是否安装PCC按钮"},
    {48, "F5", "是否安装漏电检测模块标记标签", "是否安装漏电检测模块", "", "是否安装漏电检测模块显示标签",
     "读是否安装漏电检测模块按钮", "是否安装漏电检测模块选择组合框", In::Combo, "NO|YES",
     "保存是否安装漏电检测模块按钮"},
    {72, "F6", "是否安装烧结检测模块标记标签", "是否安装接触器烧结检测模块", "", "是否安装烧结检测模块显示标签",
     "读是否安装烧结检测模块按钮", "是否安装烧结检测模块选择组合框", In::Combo, "NO|YES",
     "保存是否安装烧结检测模块按钮"},
};

} // namespace

void appendPackSetPage(std::vector<ControlSpec> &out)
{
    appendRows(out, packGroups);
    appendParameterRows(out, "分组框7", ratingColumns, ratingRows);
    appendParameterRows(out, "分组框8", limitColumns, chargeRows);
    appendParameterRows(out, "分组框10", limitColumns, dischargeRows);
    appendParameterRows(out, "分组框12", limitColumns, socRows);
}

void appendCharacteristicPage(std::vector<ControlSpec> &out)
{
    appendRows(out, characteristicGroups);
    appendParameterRows(out, "分组框9", typeColumns, typeRows);
}

void appendSignalPage(std::vector<ControlSpec> &out)
{
    appendRows(out, signalGroups);
    appendParameterRows(out, "控制设定分组框", signalColumns, controlRows);
    appendParameterRows(out, "开启放电控制信号设定分组框1", signalColumns, moduleRows);
}

} // namespace layout

} // namespace bms
