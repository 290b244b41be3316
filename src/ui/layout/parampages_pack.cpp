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
    rowOf(24, params::parameter("pack.ratedCapacity")),
    rowOf(48, params::parameter("pack.ratedVoltage")),
    {72, "", "", "", "kWh", "额定kWh显示标签", "", "", In::None, "", ""},
};

constexpr ParameterRow chargeRows[] = {
    rowOf(24, params::parameter("pack.maxChargeVoltage")),
    rowOf(48, params::parameter("pack.maxChargeCurrent")),
    rowOf(72, params::parameter("pack.minChargeCurrent")),
};

constexpr ParameterRow dischargeRows[] = {
    rowOf(24, params::parameter("pack.minDischargeVoltage")),
    rowOf(48, params::parameter("pack.maxDischargeCurrent")),
    rowOf(72, params::parameter("pack.minDischargeCurrent")),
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
    rowOf(24, params::parameter("battery.type")),
};

// Page "信号": control options and optional modules, each chosen from a combo box.
constexpr ControlSpec signalGroups[] = {
    {K::Group, "控制设定分组框", "信号页", 16, 50, 715, 126, "控制"},
    {K::Group, "开启放电控制信号设定分组框1", "信号页", 16, 208, 715, 192, "选装模块设置"},
};

constexpr ParameterRow controlRows[] = {
    rowOf(24, params::parameter("signal.autoDischarge")),
    rowOf(48, params::parameter("signal.dischargeWakeUp")),
    rowOf(72, params::parameter("signal.buzzer")),
};

constexpr ParameterRow moduleRows[] = {
    rowOf(24, params::parameter("module.precharge")),
    rowOf(48, params::parameter("module.leakageDetection")),
    rowOf(72, params::parameter("module.weldDetection")),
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
