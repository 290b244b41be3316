/*
 * Holds the tables of three parameter pages and the functions that append them to the shared
 * control list. Each page function first appends its group boxes, then expands its parameter rows
 * into them, passing the group's name as the parent. That name is repeated as a string in the
 * group table and in the call, so the two must be changed together. Row positions are relative to
 * the group, while the groups themselves are placed on the page.
 */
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

// The last row ends at 48 + 20 = 68 in a group 85 high. A third row at 72 would end at 92, so the
// group would have to grow and the one below it, at y 161, might have to move.
constexpr ParameterRow cellLimitRows[] = {
    // y, code, name label, caption, unit, display, Read, setting input, kind, items, Save
    {24, "V1", "最高极限电压标记标签", "最高极限电压", "mV", "最高极限电压显示标签", "读最高极限电压按钮",
     "最高极限电压设定编辑框", In::Integer, "", "保存最高极限电压按钮"},
    {48, "V2", "最低极限电压标记标签", "最低极限电压", "mV", "最低极限电压显示标签", "读最低极限电压按钮",
     "最低极限电压设定编辑框", In::Integer, "", "保存最低极限电压按钮"},
};

// Continues the V tags of the limit rows but starts again at y 24, since y counts from the top of
// its own group. The last row ends at 192 + 20 = 212 of 247.
constexpr ParameterRow cellRunRows[] = {
    {24, "V3", "充电终止电压标记标签", "充电终止电压", "mV", "充电终止电压显示标签", "读充电终止电压按钮",
     "充电终止电压设定编辑框", In::Integer, "", "保存充电终止电压按钮"},
    {48, "V4", "恢复充电电压标记标签", "恢复充电电压", "mV", "恢复充电电压显示标签", "读恢复充电电压按钮",
     "恢复充电电压设定编辑框", In::Integer, "", "保存恢复充电电压按钮"},
    {72, "V5", "降电流充电电压标记标签", "降电流充电电压", "mV", "降电流充电电压显示标签", "读降电流充电电压按钮",
     "降电流充电电压设定编辑框", In::Integer, "", "保存降电流充电电压按钮"},
    {96, "V6", "降电流放电电压标记标签", "降电流放电电压", "mV", "降电流放电电压显示标签", "读降电流放电电压按钮",
     "降电流放电电压设定编辑框", In::Integer, "", "保存降电流放电电压按钮"},
    {120, "V7", "恢复放电电压标记标签", "恢复放电电压", "mV", "恢复放电电压显示标签", "读恢复放电电压按钮",
     "恢复放电电压设定编辑框", In::Integer, "", "保存恢复放电电压按钮"},
    {144, "V8", "放电终止电压标记标签", "放电终止电压", "mV", "放电终止电压显示标签", "读放电终止电压按钮",
     "放电终止电压设定编辑框", In::Integer, "", "保存放电终止电压按钮"},
    {168, "V9", "均衡开启压差标记标签", "均衡开启压差", "mV", "均衡开启压差显示标签", "读均衡开启压差按钮",
     "均衡开启压差设定编辑框", In::Integer, "", "保存均衡开启压差按钮"},
    {192, "V10", "开始均衡电压标记标签", "开始均衡电压", "mV", "开始均衡电压显示标签", "读开始均衡电压按钮",
     "开始均衡电压设定编辑框", In::Integer, "", "保存开始均衡电压按钮"},
};

// Page "温度": twelve temperature limits in °C, gaps between the protection, the
// charging, the discharging and the difference rows.
constexpr ControlSpec temperatureGroups[] = {
    {K::Group, "充放电温度保护设定分组框", "温度页", 11, 51, 696, 365, "充放电温度保护设定"},
};

// Steps are 24 within a block and wider between blocks: 48 to 88, 160 to 192, 264 to 296 and 296
// to 328. The last row ends at 348 in a group 365 high, so one more row needs a taller group.
constexpr ParameterRow temperatureRows[] = {
    {24, "C1", "极限高温保护标记标签", "极限高温保护", "°C", "极限高温保护显示标签", "读极限高温保护按钮",
     "极限高温保护设定编辑框", In::Integer, "", "保存极限高温保护按钮"},
    {48, "C2", "极限低温保护标记标签", "极限低温保护", "°C", "极限低温保护显示标签", "读极限低温保护按钮",
     "极限低温保护设定编辑框", In::Integer, "", "保存极限低温保护按钮"},
    {88, "C3", "充电高温保护标记标签", "充电高温保护", "°C", "充电高温保护显示标签", "读充电高温保护按钮",
     "充电高温保护设定编辑框", In::Integer, "", "保存充电高温保护按钮"},
    {112, "C4", "降电流充电高温值标记标签", "降电流充电高温值", "°C", "降电流充电高温值显示标签",
     "读降电流充电高温值按钮", "降电流充电高温值设定编辑框", In::Integer, "", "保存降电流充电高温值按钮"},
    {136, "C5", "降电流充电低温值标记标签", "降电流充电低温值", "°C", "降电流充电低温值显示标签",
     "读降电流充电低温值按钮", "降电流充电低温值设定编辑框", In::Integer, "", "保存降电流充电低温值按钮"},
    {160, "C6", "充电低温保护标记标签", "充电低温保护", "°C", "充电低温保护显示标签", "读充电低温保护按钮",
     "充电低温保护设定编辑框", In::Integer, "", "保存充电低温保护按钮"},
    {192, "C7", "放电高温保护标记标签", "放电高温保护", "°C", "放电高温保护显示标签", "读放电高温保护按钮",
     "放电高温保护设定编辑框", In::Integer, "", "保存放电高温保护按钮"},
    {216, "C8", "降电流放电高温值标记标签", "降电流放电高温值", "°C", "降电流放电高温值显示标签",
     "读降电流放电高温值按钮", "降电流放电高温值设定编辑框", In::Integer, "", "保存降电流放电高温值按钮"},
    {240, "C9", "降电流放电低温值标记标签", "降电流放电低温值", "°C", "降电流放电低温值显示标签",
     "读降电流放电低温值按钮", "降电流放电低温值设定编辑框", In::Integer, "", "保存降电流放电低温值按钮"},
    {264, "C10", "放电低温保护标记标签", "放电低温保护", "°C", "放电低温保护显示标签", "读放电低温保护按钮",
     "放电低温保护设定编辑框", In::Integer, "", "保存放电低温保护按钮"},
    {296, "C11", "温度恢复回差标记标签", "温度恢复回差", "°C", "温度恢复回差显示标签", "读温度恢复回差按钮",
     "温度恢复回差设定编辑框", In::Integer, "", "保存温度恢复回差按钮"},
    {328, "C12", "允许均衡温差标记标签", "允许均衡温差", "°C", "允许均衡温差显示标签", "读允许均衡温差按钮",
     "允许均衡温差设定编辑框", In::Integer, "", "保存允许均衡温差按钮"},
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

// The "*" tag is ordinary text to appendParameterRows and is drawn like "S1"; nothing in these
// entries disables the buttons.
constexpr ParameterRow bicConnectionRows[] = {
    {24, "S1", "安装BIC数量标记标签", "安装BIC数量（个）", "", "参数标定界面安装BIC数量显示标签", "读安装BIC数量按钮",
     "安装BIC数量设定编辑框", In::Integer, "", "保存安装BIC数量按钮"},
    {48, "*", "BIC检测周期标记标签", "BIC检测周期（次）", "", "BIC检测周期显示标签", "读BIC检测周期按钮",
     "BIC检测周期设定编辑框", In::Integer, "", "保存BIC检测周期按钮"},
    {72, "*", "BIC断线故障压差标记标签", "BIC断线故障压差", "", "BIC断线故障压差显示标签", "读BIC断线故障压差按钮",
     "BIC断线故障压差设定编辑框", In::Integer, "", "保存BIC断线故障压差按钮"},
    {96, "*", "BIC断线预警压差标记标签", "BIC断线预警压差", "", "BIC断线预警压差显示标签", "读BIC断线预警压差按钮",
     "BIC断线预警压差设定编辑框", In::Integer, "", "保存BIC断线预警压差按钮"},
};

constexpr ParameterRow thermistorRows[] = {
    {24, "S5", "热敏电阻类型标记标签", "热敏电阻类型", "", "热敏电阻类型显示标签", "读热敏电阻类型按钮",
     "热敏电阻类型设定编辑框", In::Integer, "", "保存热敏电阻类型按钮"},
};

// The jump from y 32 to 104 leaves room for the address check box and its edit box, which
// bicGroups places at y 78 to 98. Moving a row into that gap would cover them. Some display and
// button names differ from the row's name label, so they can't be derived from it.
constexpr ParameterRow bicSlaveRows[] = {
    {32, "Q1", "BIC地址标记标签", "BIC地址", "", "BIC地址显示标签", "读取BIC地址按钮", "BIC地址设定编辑框", In::Integer,
     "", "保存BIC地址按钮"},
    {104, "Q2", "安装单体数量标记标签", "安装单体数量", "", "BIC安装单体数量显示标签", "读BIC单体数量按钮",
     "BIC安装单体数量设定编辑框", In::Integer, "", "保存BIC单体数量按钮"},
    {128, "Q3", "温度传感器数量标记标签", "温度传感器数量", "", "BIC温度传感器数量显示标签", "读BIC温感数量按钮",
     "BIC温度传感器数量设定编辑框", In::Integer, "", "保存BIC温感数量按钮"},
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
