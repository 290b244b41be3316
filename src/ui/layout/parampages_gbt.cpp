#include "ui/layout/parameterrows.h"

namespace bms {

namespace layout {

namespace {

using K = ControlKind;
using In = SettingInput;

// Page "GB/T直流充电": the settings of the charging control module, on three pages of
// their own tab control. Controls on a tab page are placed in the coordinates of its
// tab control.
constexpr ControlSpec frameRows[] = {
    // kind, name, parent, x, y, w, h, form text
    {K::Group, "分组框13", "GBT直流充电页", 8, 50, 795, 398, "GB/T"},
    {K::Label, "标签53", "分组框13", 8, 16, 735, 24,
     "需配套安装代号为Q4471的控制模块。该模块可兼容《GB/T 27930-2015》标准中的通信协议部分（中国的电动汽车"
     "充电技术标准）。"},
    {K::Tabs, "国标充电设置项目选择夹", "分组框13", 5, 46, 784, 346, ""},
    {K::Page, "基础设置页", "国标充电设置项目选择夹", 0, 0, 0, 0, "基础设置"},
    {K::Page, "国标运行信息页", "国标充电设置项目选择夹", 0, 0, 0, 0, "运行信息"},
    {K::Page, "重要声明页", "国标充电设置项目选择夹", 0, 0, 0, 0, "重要声明"},
};

// "基础设置": the settings the module reports to the charger.
// code, name, name width, unit, unit width, display, display width, Read, its width,
// input, its width, Save, its width
constexpr RowColumns basicColumns = {0, 8, 160, 172, 24, 200, 120, 324, 64, 392, 136, 532, 64};

constexpr ParameterRow basicRows[] = {
    // y, code, name label, caption, unit, display, Read, setting input, kind, items, Save
    rowOf(40, params::parameter("gbt.currentSource")),
    rowOf(64, params::parameter("gbt.maxReportedSoc")),
    rowOf(88, params::parameter("gbt.socketProtectionTemperature")),
    rowOf(112, params::parameter("gbt.socketWarningTemperature")),
    rowOf(136, params::parameter("gbt.socketSensorCount")),
};

// The DC port current calibration, laid out like the total current calibration
// group in less height: the inputs from x 216 on, the sending button at x 516.
constexpr ControlSpec portCalibrationRows[] = {
    {K::Group, "总电流检测标定分组框1", "基础设置页", 5, 197, 774, 144, "独立的直流充电口电流检测标定"},
    {K::Label, "", "总电流检测标定分组框1", 216, 16, 144, 16, "选择型号"},
    {K::Label, "", "总电流检测标定分组框1", 368, 16, 140, 16, "传感器输出值"},
    {K::Label, "", "总电流检测标定分组框1", 11, 32, 200, 22, "方式1：标定传感器"},
    {K::Combo, "直流充电口模块型号选择组合框", "总电流检测标定分组框1", 216, 32, 144, 22, "50mV|40mV|25mV"},
    {K::DecimalEdit, "直流充电口电流传感器参数输入编辑框", "总电流检测标定分组框1", 368, 32, 96, 22, ""},
    {K::Label, "", "总电流检测标定分组框1", 468, 32, 40, 22, "A/mV"},
    {K::Button, "直流充电口电流检测标定按钮", "总电流检测标定分组框1", 516, 32, 72, 22, "标定"},
    {K::Label, "", "总电流检测标定分组框1", 11, 58, 200, 22, "方式2：步进微调"},
    {K::Combo, "直流充电口电流步进标定选择组合框", "总电流检测标定分组框1", 216, 58, 144, 22, "0.01%|0.1%|1%|10%"},
    {K::Button, "直流充电口电流检测步进微调加大按钮", "总电流检测标定分组框1", 368, 58, 64, 22, "加大"},
    {K::Button, "直流充电口电流检测步进微调减小按钮", "总电流检测标定分组框1", 440, 58, 64, 22, "减小"},
    {K::Label, "", "总电流检测标定分组框1", 11, 84, 200, 22, "核对电流量程"},
    {K::Display, "直流充电口电流量程显示标签", "总电流检测标定分组框1", 216, 84, 128, 22, ""},
    {K::Label, "", "总电流检测标定分组框1", 348, 84, 16, 22, "A"},
    {K::Button, "直流充电口读电流量程按钮", "总电流检测标定分组框1", 368, 84, 64, 22, "读取"},
    {K::Label, "", "总电流检测标定分组框1", 448, 84, 64, 22, "实时电流"},
    {K::Display, "独立的直流充电口电流检测标定界面_实时电流值显示标签", "总电流检测标定分组框1", 516, 84, 128, 22, ""},
    {K::Button, "读直流充电口独立电流检测标定界面_实时电流值按钮", "总电流检测标定分组框1", 652, 84, 64, 22, "读取"},
    {K::Label, "", "总电流检测标定分组框1", 11, 110, 200, 22, "电流传感器零位"},
    {K::Display, "直流充电口电流传感器零位显示标签", "总电流检测标定分组框1", 216, 110, 128, 22, ""},
    {K::Button, "直流充电口读电流传感器零位按钮", "总电流检测标定分组框1", 368, 110, 64, 22, "读取"},
    {K::Button, "直流充电口自动设置电流传感器零位按钮", "总电流检测标定分组框1", 440, 110, 64, 22, "自动"},
    {K::IntegerEdit, "直流充电口电流传感器零位值编辑框", "总电流检测标定分组框1", 512, 110, 96, 22, ""},
    {K::Button, "直流充电口手动设置电流传感器零位按钮", "总电流检测标定分组框1", 616, 110, 64, 22, "手动"},
};

// "运行信息": what the charger reports, read one value at a time, 28 apart; the last
// two values have wide displays. At the right, without Read buttons, the charging
// fault reset and the pack's own values.
constexpr RowColumns chargerColumns = {0, 8, 168, 304, 20, 180, 120, 328, 64, 0, 0, 0, 0};
constexpr RowColumns wideChargerColumns = {0, 8, 168, 515, 20, 180, 331, 539, 64, 0, 0, 0, 0};
constexpr RowColumns packColumns = {0, 536, 112, 0, 0, 652, 120, 0, 0, 0, 0, 0, 0};

constexpr ParameterRow chargerRows[] = {
    {36, "", "充电机最高输出电压标记标签", "充电机最高输出电压", "V", "充电机最高输出电压显示标签",
     "读充电机最高输出电压按钮", "", In::None, "", ""},
    {64, "", "充电机最低输出电压标记标签", "充电机最低输出电压", "V", "充电机最低输出电压显示标签",
     "读充电机最低输出电压按钮", "", In::None, "", ""},
    {92, "", "充电机最大输出电流标记标签", "充电机最大输出电流", "A", "充电机最大输出电流显示标签",
     "读充电机最大输出电流按钮", "", In::None, "", ""},
    {120, "", "充电机最小输出电流标记标签", "充电机最小输出电流", "A", "充电机最小输出电流显示标签",
     "读充电机最小输出电流按钮", "", In::None, "", ""},
    {148, "", "充电机报告当前输出电压标记标签", "充电机报告当前输出电压", "V", "充电机报告当前输出电压显示标签",
     "读充电机报告当前输出电压按钮", "", In::None, "", ""},
    {176, "", "充电机报告当前输出电流标记标签", "充电机报告当前输出电流", "A", "充电机报告当前输出电流显示标签",
     "读充电机报告当前输出电流按钮", "", In::None, "", ""},
    {204, "", "充电机报告当前暂停状态标记标签", "充电机报告当前暂停状态", "", "充电机报告当前暂停状态显示标签",
     "读充电机报告当前暂停状态按钮", "", In::None, "", ""},
    {232, "", "充电机12V供电电压标记标签", "充电机12V供电电压", "V", "充电机12V供电电压显示标签",
     "读充电机12V供电电压按钮", "", In::None, "", ""},
};

constexpr ParameterRow wideChargerRows[] = {
    {260, "", "直流充电口电流检测值标记标签", "直流充电口电流检测值", "A", "直流充电口电流检测值显示标签",
     "读直流充电口电流检测值按钮", "", In::None, "", ""},
    {288, "", "直流充电插座温度值标记标签", "直流充电插座温度值", "°C", "直流充电插座温度值显示标签",
     "读直流充电插座温度值按钮", "", In::None, "", ""},
};

constexpr ParameterRow packRows[] = {
    {76, "", "电池组当前电压标记标签", "电池组当前电压", "", "直流充电界面BMS当前电压显示值标签", "", "", In::None, "",
     ""},
    {104, "", "电池组当前电流标记标签", "电池组当前电流", "", "直流充电界面BMS当前电流显示值标签", "", "", In::None, "",
     ""},
    {132, "", "电池组当前功率标记标签", "电池组当前功率", "", "直流充电界面电池组当前功率显示值标签", "", "", In::None,
     "", ""},
};

constexpr ControlSpec chargerControlRows[] = {
    // Pause and continue answer into the pause state row they stand beside.
    {K::Button, "控制充电机暂停充电按钮", "国标运行信息页", 396, 204, 56, 20, "暂停"},
    {K::Button, "控制充电机继续充电按钮", "国标运行信息页", 456, 204, 56, 20, "继续"},
    {K::Display, "复位充电故障状态显示标签", "国标运行信息页", 536, 36, 112, 24, ""},
    {K::Button, "复位充电故障状态按钮", "国标运行信息页", 652, 36, 120, 24, "复位充电故障状态"},
};

// "重要声明": the fixed notice.
constexpr ControlSpec noticeRows[] = {
    {K::MultiLine, "编辑框2", "重要声明页", 8, 40, 766, 296,
     "1、必须先设置其它的全部参数，然后再设置本页参数\n"
     "2、配套充电机、以及充电接口应当符合下列标准：\n"
     "**《GB/T 20234.3-2015  电动汽车传导充电用连接装置 第3部分：直流充电接口》\n"
     "**《GB/T 27930-2015  电动汽车非车载传导式充电机与电池管理系统之间的通信协议》\n"
     "3、上述充电标准原本用于电动汽车，用于其他充电场合也是非常方便的。\n"
     "4、请注意，我们的配件并没有针对任何行业的规定做合规设计和认证，在使用我们配件组建电池系统后，"
     "请您自行做合规设计和认证并承担相应的产品责任。"},
};

} // namespace

void appendGbtChargingPage(std::vector<ControlSpec> &out)
{
    appendRows(out, frameRows);
    appendParameterRows(out, "基础设置页", basicColumns, basicRows);
    appendRows(out, portCalibrationRows);
    appendParameterRows(out, "国标运行信息页", chargerColumns, chargerRows);
    appendParameterRows(out, "国标运行信息页", wideChargerColumns, wideChargerRows);
    appendRows(out, chargerControlRows);
    appendParameterRows(out, "国标运行信息页", packColumns, packRows);
    appendRows(out, noticeRows);
}

} // namespace layout

} // namespace bms
