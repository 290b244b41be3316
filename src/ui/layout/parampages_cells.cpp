#include "ui/layout/parameterrows.h"

namespace bms {

namespace layout {

namespace {

using K = ControlKind;
using In = SettingInput;

// code, name, name width, unit, unit width, display, display width, Read, its width,
// input, its width, Save, its width
constexpr RowColumns cellVoltageColumns = {8, 36, 168, 208, 28, 240, 96, 340, 56, 400, 96, 500, 56};
// The Save button ends at 572 + 64 = 636, inside the group's width of 696. Every row here has the
// unit "°C", which is drawn at a fixed 16 x 16, so the unit width of 16 is not read; it would
// count only for a row with another unit.
constexpr RowColumns temperatureColumns = {8, 36, 240, 284, 16, 304, 96, 404, 64, 472, 96, 572, 64};
// Shared by the three groups of the BIC page, so a change moves the rows in all of them. Save ends
// at 500 + 56 = 556, and the narrowest group is 592 wide. The unit column is 0, 0 because no row
// here has a unit; a row given one would get a label of zero width at the left edge.
constexpr RowColumns bicColumns = {8, 36, 200, 0, 0, 240, 96, 340, 56, 400, 96, 500, 56};

// Page "单体电压": cell voltage limits and run parameters, in mV.
constexpr ControlSpec cellVoltageGroups[] = {
    // kind, name, parent, x, y, w, h, form text
    {K::Group, "单体电芯极限保护分组框", "单体电压页", 11, 51, 584, 85, "单体电芯极限保护设定"},
    {K::Group, "单体电芯运行参数设定分组框", "单体电压页", 11, 161, 584, 247, "单体电芯运行参数设定"},
};

constexpr ParameterRow cellLimitRows[] = {
    // y, code, name label, caption, unit, display, Read, setting input, kind, items, Save
    rowOf(24, params::parameter("cell.maxLimitVoltage")),
    rowOf(48, params::parameter("cell.minLimitVoltage")),
};

constexpr ParameterRow cellRunRows[] = {
    rowOf(24, params::parameter("cell.chargeEndVoltage")),
    rowOf(48, params::parameter("cell.chargeResumeVoltage")),
    rowOf(72, params::parameter("cell.chargeDeratingVoltage")),
    rowOf(96, params::parameter("cell.dischargeDeratingVoltage")),
    rowOf(120, params::parameter("cell.dischargeResumeVoltage")),
    rowOf(144, params::parameter("cell.dischargeEndVoltage")),
    rowOf(168, params::parameter("cell.balanceStartDifference")),
    rowOf(192, params::parameter("cell.balanceStartVoltage")),
};

// Page "温度": twelve temperature limits in °C, gaps between the protection, the
// charging, the discharging and the difference rows.
constexpr ControlSpec temperatureGroups[] = {
    {K::Group, "充放电温度保护设定分组框", "温度页", 11, 51, 696, 365, "充放电温度保护设定"},
};

constexpr ParameterRow temperatureRows[] = {
    rowOf(24, params::parameter("temperature.limitHigh")),
    rowOf(48, params::parameter("temperature.limitLow")),
    rowOf(88, params::parameter("temperature.chargeHigh")),
    rowOf(112, params::parameter("temperature.chargeDeratingHigh")),
    rowOf(136, params::parameter("temperature.chargeDeratingLow")),
    rowOf(160, params::parameter("temperature.chargeLow")),
    rowOf(192, params::parameter("temperature.dischargeHigh")),
    rowOf(216, params::parameter("temperature.dischargeDeratingHigh")),
    rowOf(240, params::parameter("temperature.dischargeDeratingLow")),
    rowOf(264, params::parameter("temperature.dischargeLow")),
    rowOf(296, params::parameter("temperature.recoveryHysteresis")),
    rowOf(328, params::parameter("temperature.balanceDifference")),
};

// Page "BIC": the BIC connection, the thermistor type and the BIC slave settings.
// The three rows tagged "*" have disabled buttons.
constexpr ControlSpec bicGroups[] = {
    {K::Group, "BIC连接设定分组框", "BIC页", 11, 51, 592, 133, "BIC连接设定"},
    {K::Group, "热敏电阻类型设定分组框", "BIC页", 11, 199, 613, 60, "热敏电阻类型设定"},
    {K::Group, "BIC从机设定分组框", "BIC页", 11, 275, 784, 165, "BIC从机设定"},
    {K::Check, "指定BIC地址选择框", "BIC从机设定分组框", 40, 78, 108, 20, "指定BIC地址"},
    {K::IntegerEdit, "指定BIC地址编辑框", "BIC从机设定分组框", 151, 78, 48, 20, ""},
    {K::Button, "BIC校准按钮", "BIC从机设定分组框", 656, 117, 104, 31, "BIC校准"},
};

constexpr ParameterRow bicConnectionRows[] = {
    rowOf(24, params::parameter("bic.installedCount")),
    {48, "*", "BIC检测周期标记标签", "BIC检测周期（次）", "", "BIC检测周期显示标签", "读BIC检测周期按钮",
     "BIC检测周期设定编辑框", In::Integer, "", "保存BIC检测周期按钮"},
    {72, "*", "BIC断线故障压差标记标签", "BIC断线故障压差", "", "BIC断线故障压差显示标签", "读BIC断线故障压差按钮",
     "BIC断线故障压差设定编辑框", In::Integer, "", "保存BIC断线故障压差按钮"},
    {96, "*", "BIC断线预警压差标记标签", "BIC断线预警压差", "", "BIC断线预警压差显示标签", "读BIC断线预警压差按钮",
     "BIC断线预警压差设定编辑框", In::Integer, "", "保存BIC断线预警压差按钮"},
};

constexpr ParameterRow thermistorRows[] = {
    rowOf(24, params::parameter("bic.thermistorType")),
};

constexpr ParameterRow bicSlaveRows[] = {
    rowOf(32, params::parameter("board.address")),
    rowOf(104, params::parameter("board.cellCount")),
    rowOf(128, params::parameter("board.sensorCount")),
};

} // namespace

void appendCellVoltagePage(std::vector<ControlSpec> &out)
{
    appendRows(out, cellVoltageGroups);
    // Both calls use the same columns, which keeps the parts of the two groups aligned, as both
    // groups stand at x 11.
    appendParameterRows(out, "单体电芯极限保护分组框", cellVoltageColumns, cellLimitRows);
    appendParameterRows(out, "单体电芯运行参数设定分组框", cellVoltageColumns, cellRunRows);
}

void appendTemperaturePage(std::vector<ControlSpec> &out)
{
    appendRows(out, temperatureGroups);
    appendParameterRows(out, "充放电温度保护设定分组框", temperatureColumns, temperatureRows);
}

void appendBicPage(std::vector<ControlSpec> &out)
{
    // Besides the groups, this table holds the check box, edit box and calibration button that
    // don't fit the row pattern, so they come before the parameter rows of their group in the
    // list.
    appendRows(out, bicGroups);
    appendParameterRows(out, "BIC连接设定分组框", bicColumns, bicConnectionRows);
    appendParameterRows(out, "热敏电阻类型设定分组框", bicColumns, thermistorRows);
    appendParameterRows(out, "BIC从机设定分组框", bicColumns, bicSlaveRows);
}

} // namespace layout

} // namespace bms
