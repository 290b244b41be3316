/*
 * Switches the interface between Chinese and English from constant tables that pair a control with
 * its two texts. A full switch runs through applyCaptions, which writes the title, pages,
 * calibration windows, start/stop button and indicator texts, then tells the run information view
 * and the debug log. Parts built later are caught up by the callback from followOnPartsBuilt,
 * which writes the page tables for the new part alone. Labels without a name are found by their
 * text in the other language, so table and interface must agree to the letter.
 */
#include "app/languages.h"

#include "app/indicatortexts.h"
#include "core/params/parameterrecords.h"
#include "ui/binders/runinfoview.h"
#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"
#include "ui/windows/debugwindow.h"

#include <QAbstractButton>
#include <QWidget>

namespace bms {

namespace languages {

namespace {

// The caption table. Rows marked * have a Chinese text that differs from the form
// text; since one language is always applied at start, their form text never shows.
// The main window title and `新版提示` come before these rows (see applyCaptions).
// A parameter's name label, captioned as its record says.
constexpr CaptionRow nameCaption(const params::ParameterRecord &record)
{
    // Both texts come from the parameter's record, so the wording of such a label is changed there
    // and not in the table below.
    return {record.nameLabel, caption, record.chinese, record.english};
}

// A control may have several rows: 总选择夹 has one for each page title, and 分组框3 one for each unnamed
// label inside it. With unnamedCaption the first column names the container, not the label. Within
// one container no two such rows may share a text in the same language, or the way back could not
// tell the labels apart. None of these rows is marked *, because their Chinese text must equal the
// form text for the first switch to English to find it.
constexpr CaptionRow rows[] = {
    // control, property, Chinese, English

    // Main window and connection column.
    {"连接设置单选框", caption, "连接设置", "Setup connection"},
    {"串口通信单选框", caption, "串口/485/CAN", "COM/485/CAN"},
    {"串口号标签", caption, "串口号", "Port ID"},
    {"网络通信单选框", caption, "网络/IP", "Network/IP"},
    {"服务器地址标签", caption, "服务器地址", "Server address"}, // *
    {"服务器端口标签", caption, "端口", "Port"},
    {"BMC编号标签", caption, "BMC编号", "BMC No."},
    {"远程密码标签", caption, "密码", "Password"},

    // Tab page titles.
    {"总选择夹", page(1), "运行监视", "Run Monitoring"},
    {"总选择夹", page(2), "数据查询", "Data Query"},
    {"总选择夹", page(3), "参数标定", "Parameter Calibration"},
    {"总选择夹", page(4), "关于本软件", "About this software"},
    {"界面缩放标签", caption, "界面缩放", "Scale"},
    {"参数文件按钮", caption, "参数文件", "Parameter file"},
    {"图表按钮", caption, "图表", "Charts"},
    {"调试报告按钮", caption, "调试报告", "Commissioning report"},
    {"发布按钮", caption, "发布", "Publish"},
    {"记录数据按钮", caption, "记录数据", "Log data"},
    {"录制按钮", caption, "录制", "Record"},
    {"自动重连选择框", caption, "自动重连", "Reconnect"},
    {"界面缩放说明标签", caption, "下次启动时生效", "Applies at the next start"},
    {"运行信息选择夹", page(1), "运行信息", "Run Info"},
    {"运行信息选择夹", page(2), "附加信息", "Append info"},
    {"运行信息选择夹", page(3), "控制", "Control"},
    {"运行信息选择夹", page(4), "远程密码", "Remote password"},
    {"数据查询分页选择夹", page(1), "数据记录", "Data record"},
    {"参数标定选择夹", page(1), "允许设定", "Allow set"},
    {"参数标定选择夹", page(2), "单体电压", "Cell Voltage"},
    {"参数标定选择夹", page(3), "温度", "Temperature"},
    {"参数标定选择夹", page(4), "BIC", "BIC"},
    {"参数标定选择夹", page(5), "功率表", "Power meter"},
    {"参数标定选择夹", page(6), "整组设置", "Pack set"},
    {"参数标定选择夹", page(7), "特性", "Characteristic"},
    {"参数标定选择夹", page(8), "信号", "Signal"},
    {"参数标定选择夹", page(9), "GB/T直流充电", "GB/T DC charging"},
    {"国标充电设置项目选择夹", page(1), "基础设置", "Basic settings"},
    {"国标充电设置项目选择夹", page(2), "运行信息", "Run Info"},
    {"国标充电设置项目选择夹", page(3), "重要声明", "Important notice"},

    // Page "运行监视".
    {"预计电量标记标签", caption, "预计电量", "Estimated Battery Level"},
    {"功率标记标签", caption, "功率", "Power"},
    {"电流标记标签", caption, "电流", "Current"},
    {"总电压标记标签", caption, "总电压", "Total Voltage"},
    {"最高单体电压标记标签", caption, "最高单体电压", "Max Voltage Cell"},
    {"最低单体电压标记标签", caption, "最低单体电压", "Min Voltage Cell"},
    {"最高单体温度标记标签", caption, "最高单体温度", "Max Temperature Cell"},
    {"最低单体温度标记标签", caption, "最低单体温度", "Min Temperature Cell"},
    {"充电控制标记标签", caption, "充电接受能力", "Charge acceptance"},
    {"放电控制标记标签", caption, "放电接受能力", "Discharge acceptance"},
    {"管理器主机温度标记标签", caption, "管理器主机温度", "BMC Temperature"},
    {"最高BIC温度标记标签", caption, "最高BIC电路板温度", "Max BIC PCB Temperature"},
    {"最低BIC温度标记标签", caption, "最低BIC电路板温度", "Min BIC PCB temperature"},
    {"标签82", caption, "主接触器", "Main contactor"},
    {"低压供电12V值标记标签", caption, "12V供电电源", "BMS 12V voltage"},
    {"剩余电量标记标签", caption, "剩余电量", "Remaining kWh"},
    {"分组框3", unnamedCaption, "最高单体电压位置", "Max cell voltage position"},
    {"分组框3", unnamedCaption, "最低单体电压位置", "Min cell voltage position"},
    {"分组框3", unnamedCaption, "最高温度点位置", "Max temperature position"},
    {"分组框3", unnamedCaption, "最低温度点位置", "Min temperature position"},
    {"分组框3", unnamedCaption, "最高温度的BIC电路板", "Hottest BIC PCB"},
    {"分组框3", unnamedCaption, "最低温度的BIC电路板", "Coldest BIC PCB"},
    {"BMC主机版本标题", caption, "BMC主机版本", "BMC firmware version"},
    {"重新尝试启动确认码提示标签", caption, "输入确认码795", "Enter code 795"},
    {"重新尝试启动按钮", caption, "重新尝试启动", "Retry start"},
    {"控制页", unnamedCaption, "限制最大充电电流", "Limit max charging current"},
    {"控制页", unnamedCaption, "限制充电百分比", "Limit charging percentage"},
    {"控制页", unnamedCaption, "限制最大放电电流", "Limit max discharge current"},
    {"控制页", unnamedCaption, "限制放电百分比", "Limit discharge percentage"},
    {"控制页", unnamedCaption, "读取", "Read"},
    {"控制页", unnamedCaption, "保存", "Save"},
    {"新密码标签", caption, "输入新密码", "New password"},
    {"重复输入密码标签", caption, "重复输入", "Repeat input"},
    {"恢复默认密码提示标签", caption, "如果忘记了远程访问密码，请参阅手册并在BMS控制器端恢复默认密码。", // *
     "If you forget the remote access password, please refer to the manual and restore the default "
     "password on the BMS controller side."},
    {"读取单体信息选择框", caption, "读取单体信息", "Read Cell Info"},
    {"系统安装BIC数量标记标签1", caption, "系统安装了", "System have"},
    {"系统安装BIC数量标记标签2", caption, "个BIC", "BICs"},
    {"计划读取BIC编号标记标签1", caption, "计划读取第", "Plan to read No."},
    {"计划读取BIC编号标记标签2", caption, "号BIC单体信息", "BIC cell Info"},
    {"实时BIC编号标记标签1", caption, "当前第", "Now No."},
    {"实时BIC编号标记标签2", caption, "号BIC,电路板温度", "BIC,PCB TEMP is"},
    {"单体序号标记标签", caption, "单体", "Cell"},
    {"单体电压标记标签", caption, "电压", "Voltage"},
    {"平衡状态标记标签", caption, "平衡", "Balance"},
    {"温度传感器标记标签", caption, "传感器", "Sensor"},
    {"温度值标记标签", caption, "温度", "TEMP"},

    // Page "数据查询".
    {"本次运行时间标题", caption, "本次运行时间（秒）", "This time running sec"},
    {"BMS累计运行时间标题", caption, "BMS累计运行时间（秒）", "Cumulative running sec"},
    {"运行时间小计1标题", caption, "运行时间小计1（秒）", "Subtotal 1 running sec"},
    {"运行时间小计2标题", caption, "运行时间小计2（秒）", "Subtotal 2 running sec"},
    {"总累计充电电量标题", caption, "总累计充电容量（kWh）", "Cumulative charging kWh"}, // *
    {"充电电量小计1标题", caption, "充电容量小计1（kWh）", "Subtotal 1 charging kWh"},   // *
    {"充电电量小计2标题", caption, "充电容量小计2（kWh）", "Subtotal 2 charging kWh"},   // *
    {"分组框11", unnamedCaption, "总累计放电电量（kWh）", "Cumulative discharging kWh"},
    {"分组框11", unnamedCaption, "放电电量小计1（kWh）", "Subtotal 1 discharging kWh"},
    {"分组框11", unnamedCaption, "放电电量小计2（kWh）", "Subtotal 2 discharging kWh"},
    // The hint labels of the subtotal rows of groups "1#" to "3#".
    {"清时间小计1确认码提示标签", caption, "清零：输入795并确认", "Clear:enter 795 and confirm"},
    {"清时间小计2确认码提示标签", caption, "清零：输入795并确认", "Clear:enter 795 and confirm"},
    {"清充电电量小计1确认码提示标签", caption, "清零：输入795并确认", "Clear:enter 795 and confirm"},
    {"清充电电量小计2确认码提示标签", caption, "清零：输入795并确认", "Clear:enter 795 and confirm"},
    {"清放电电量小计1确认码提示标签", caption, "清零：输入795并确认", "Clear:enter 795 and confirm"},
    {"清放电电量小计2确认码提示标签", caption, "清零：输入795并确认", "Clear:enter 795 and confirm"},

    // Page "参数标定".
    {"设置提示信息标签", caption, "保存设定后，请务必多次重新读取各个参数，仔细核对是否正确！",
     "After saving the settings, be sure to re read each parameter several times and carefully check "
     "whether it is correct!"},
    {"方式1分组框", caption, "方式1", "Method 1"},
    {"发送进入设定模式的按钮", caption, "发进入设定模式的指令", "Send the instruction to enter the setting mode"},
    {"打开出厂标定功能按钮", caption, "出厂标定", "Factory calib."},
    {"方式2分组框", caption, "方式2", "Method 2"},
    {"方法2提示", caption,
     "BMS的主机，有一个允许设定的小按钮。当按钮在按下保持期间，可以改动部分参数设定。具体细节请阅读说明文档。",
     "BMS Master, there is a small button to allow Settings. When the button is held down, you can change "
     "some parameter Settings. Please read the documentation for details."},
    {"分组框14", caption, "指令调试", "Command debug"},
    {"分组框14", unnamedCaption, "调试指令接收", "Received reply"},
    {"分组框14", unnamedCaption, "前4字节", "First 4 bytes"},
    {"分组框14", unnamedCaption, "后4字节", "Last 4 bytes"},
    {"调试指令发送按钮", caption, "发送", "Send"},
    {"快捷设定分组框", caption, "快捷设定", "Quick settings"},
    {"磷酸铁锂按钮", caption, "一键磷酸铁锂3.2V", "Quick LiFePO4 3.2V"},
    {"钛酸锂按钮", caption, "一键钛酸锂2.3V", "Quick LpTO 2.3V"},
    {"三元按钮", caption, "一键三元3.6V", "Quick NCM 3.6V"},
    {"聚合物按钮", caption, "一键聚合物3.8V", "Quick LIP 3.8V"},
    {"超级电容按钮", caption, "一键超级电容2.2V", "Quick Supercapacitor 2.2V"},
    {"钠离子按钮", caption, "一键钠离子3.1V", "Quick Sodium-ion 3.1V"},
    {"单体电芯极限保护分组框", caption, "单体电芯极限保护设定", "Cell limit protection setting"},
    nameCaption(params::parameter("cell.maxLimitVoltage")),
    nameCaption(params::parameter("cell.minLimitVoltage")),
    {"单体电芯运行参数设定分组框", caption, "单体电芯运行参数设定", "Cell run parameter setting"},
    nameCaption(params::parameter("cell.chargeEndVoltage")),
    nameCaption(params::parameter("cell.chargeResumeVoltage")),
    nameCaption(params::parameter("cell.chargeDeratingVoltage")),
    nameCaption(params::parameter("cell.dischargeDeratingVoltage")),
    nameCaption(params::parameter("cell.dischargeResumeVoltage")),
    nameCaption(params::parameter("cell.dischargeEndVoltage")),
    nameCaption(params::parameter("cell.balanceStartDifference")),
    nameCaption(params::parameter("cell.balanceStartVoltage")),
    {"充放电温度保护设定分组框", caption, "充放电温度保护设定",
     "Charging and discharging temperature protection setting"},
    nameCaption(params::parameter("temperature.limitHigh")),
    nameCaption(params::parameter("temperature.limitLow")),
    nameCaption(params::parameter("temperature.chargeHigh")),
    nameCaption(params::parameter("temperature.chargeDeratingHigh")),
    nameCaption(params::parameter("temperature.chargeDeratingLow")),
    nameCaption(params::parameter("temperature.chargeLow")),
    nameCaption(params::parameter("temperature.dischargeHigh")),
    nameCaption(params::parameter("temperature.dischargeDeratingHigh")),
    nameCaption(params::parameter("temperature.dischargeDeratingLow")),
    nameCaption(params::parameter("temperature.dischargeLow")),
    nameCaption(params::parameter("temperature.recoveryHysteresis")),
    nameCaption(params::parameter("temperature.balanceDifference")),
    {"BIC连接设定分组框", caption, "BIC连接设定", "BIC Connection setting"},
    nameCaption(params::parameter("bic.installedCount")),              // *
    {"BIC检测周期标记标签", caption, "BIC检测周期", "BIC test cycle"}, // *
    {"BIC断线故障压差标记标签", caption, "BIC断线故障压差", "BIC open-wire fault voltage diff"},
    {"BIC断线预警压差标记标签", caption, "BIC断线预警压差", "BIC open-wire warning voltage diff"},
    {"热敏电阻类型设定分组框", caption, "热敏电阻类型设定", "Thermistor type setting"},
    nameCaption(params::parameter("bic.thermistorType")),
    {"BIC从机设定分组框", caption, "BIC从机设定", "BIC Slave setting"},
    nameCaption(params::parameter("board.address")),
    {"指定BIC地址选择框", caption, "指定BIC地址", "Target BIC"},
    nameCaption(params::parameter("board.cellCount")),
    nameCaption(params::parameter("board.sensorCount")),
    {"BIC校准按钮", caption, "BIC校准", "BIC calibration"},
    {"总电流检测标定分组框", caption, "总电流检测标定", "Current detection and calibration"},
    {"选择BMC型号标记", caption, "选择BMC型号", "Select BMC model"}, // *
    {"传感器输出值标记", caption, "传感器输出值", "Sensor output value"},
    {"总电流检测标定方式1标记标签", caption, "方式1：标定传感器", "Method 1: calibrate the sensor"},
    {"总电流检测标定方式2标记标签", caption, "方式2：步进微调", "Method 2: step fine adjustment"},
    {"核对总电流量程标记标签", caption, "核对总电流量程", "Check current range"},
    {"总电流检测标定按钮", caption, "标定", "Calibration"},
    {"总电流检测步进微调加大按钮", caption, "加大", "Increase"},
    {"总电流检测步进微调减小按钮", caption, "减小", "Decrease"},
    {"电流传感器零位标记标签", caption, "电流传感器零位", "Current sensor zero"},
    {"自动设置电流传感器零位按钮", caption, "自动", "Auto"},
    {"手动设置电流传感器零位按钮", caption, "手动", "Manual"},
    {"总电压检测标定分组框", caption, "总电压检测标定", "Total voltage detection and calibration"},
    {"扩展电阻标记", caption, "扩展电阻", "Res-extend"},
    {"总电压检测标定方式1标签", caption, "方式1：设置分压电阻比例", "Method 1:Calibrate dividing V Res"},
    {"总电压检测标定方式2标签", caption, "方式2：步进微调", "Method 2: step fine adjustment"},
    {"核对总电压量程标签", caption, "核对总电压量程", "Check total voltage range"},
    {"总电压检测标定按钮", caption, "标定", "Calibration"},
    {"总电压检测步进微调加大按钮", caption, "加大", "Increase"},
    {"总电压检测步进微调减小按钮", caption, "减小", "Decrease"},
    {"修改内置分压电阻选择框", caption, "更改内置电阻", "Change built-in Res"},
    nameCaption(params::parameter("pack.ratedCapacity")), // *
    nameCaption(params::parameter("pack.ratedVoltage")),
    nameCaption(params::parameter("pack.maxChargeVoltage")),
    nameCaption(params::parameter("pack.maxChargeCurrent")),
    nameCaption(params::parameter("pack.minChargeCurrent")),
    nameCaption(params::parameter("pack.minDischargeVoltage")),
    nameCaption(params::parameter("pack.maxDischargeCurrent")),
    nameCaption(params::parameter("pack.minDischargeCurrent")),
    {"标定电量百分比标记标签", caption, "标定电量百分比", "SOC calibration"},
    nameCaption(params::parameter("battery.type")),
    {"控制设定分组框", caption, "控制", "Contral set"},
    nameCaption(params::parameter("signal.autoDischarge")),
    nameCaption(params::parameter("signal.dischargeWakeUp")),
    nameCaption(params::parameter("signal.buzzer")),
    {"开启放电控制信号设定分组框1", caption, "选装模块设置", "Optional module setting"},
    nameCaption(params::parameter("module.precharge")),
    nameCaption(params::parameter("module.leakageDetection")),
    nameCaption(params::parameter("module.weldDetection")),
    // Page "参数标定", tab "GB/T直流充电".
    {"标签53", caption,
     "需配套安装代号为Q4471的控制模块。该模块可兼容《GB/T 27930-2015》标准中的通信协议部分（中国的电动汽车"
     "充电技术标准）。",
     "Needs the Q4471 control module, which supports the communication protocol of GB/T 27930-2015 (China's EV "
     "charging standard)."},
    nameCaption(params::parameter("gbt.currentSource")),
    nameCaption(params::parameter("gbt.maxReportedSoc")),
    nameCaption(params::parameter("gbt.socketProtectionTemperature")),
    nameCaption(params::parameter("gbt.socketWarningTemperature")),
    nameCaption(params::parameter("gbt.socketSensorCount")),
    {"总电流检测标定分组框1", caption, "独立的直流充电口电流检测标定",
     "Separate DC port current detection calibration"},
    {"总电流检测标定分组框1", unnamedCaption, "选择型号", "Select model"},
    {"总电流检测标定分组框1", unnamedCaption, "传感器输出值", "Sensor output value"},
    {"总电流检测标定分组框1", unnamedCaption, "方式1：标定传感器", "Method 1: calibrate the sensor"},
    {"直流充电口电流检测标定按钮", caption, "标定", "Calibration"},
    {"总电流检测标定分组框1", unnamedCaption, "方式2：步进微调", "Method 2: step fine adjustment"},
    {"直流充电口电流检测步进微调加大按钮", caption, "加大", "Increase"},
    {"直流充电口电流检测步进微调减小按钮", caption, "减小", "Decrease"},
    {"总电流检测标定分组框1", unnamedCaption, "核对电流量程", "Check current range"},
    {"总电流检测标定分组框1", unnamedCaption, "实时电流", "Current"},
    {"总电流检测标定分组框1", unnamedCaption, "电流传感器零位", "Current sensor zero"},
    {"直流充电口自动设置电流传感器零位按钮", caption, "自动", "Auto"},
    {"直流充电口手动设置电流传感器零位按钮", caption, "手动", "Manual"},
    {"充电机最高输出电压标记标签", caption, "充电机最高输出电压", "Charger max output voltage"},
    {"充电机最低输出电压标记标签", caption, "充电机最低输出电压", "Charger min output voltage"},
    {"充电机最大输出电流标记标签", caption, "充电机最大输出电流", "Charger max output current"},
    {"充电机最小输出电流标记标签", caption, "充电机最小输出电流", "Charger min output current"},
    {"充电机报告当前输出电压标记标签", caption, "充电机报告当前输出电压", "Charger output voltage"},
    {"充电机报告当前输出电流标记标签", caption, "充电机报告当前输出电流", "Charger output current"},
    {"充电机报告当前暂停状态标记标签", caption, "充电机报告当前暂停状态", "Charger pause state"},
    {"控制充电机暂停充电按钮", caption, "暂停", "Pause"},
    {"控制充电机继续充电按钮", caption, "继续", "Resume"},
    {"充电机12V供电电压标记标签", caption, "充电机12V供电电压", "Charger 12V supply voltage"},
    {"直流充电口电流检测值标记标签", caption, "直流充电口电流检测值", "DC port current"},
    {"直流充电插座温度值标记标签", caption, "直流充电插座温度值", "DC socket temperature"},
    {"复位充电故障状态按钮", caption, "复位充电故障状态", "Reset charge fault"},
    {"电池组当前电压标记标签", caption, "电池组当前电压", "Pack voltage"},
    {"电池组当前电流标记标签", caption, "电池组当前电流", "Pack current"},
    {"电池组当前功率标记标签", caption, "电池组当前功率", "Pack power"},
    {"编辑框2", caption,
     "1、必须先设置其它的全部参数，然后再设置本页参数\n"
     "2、配套充电机、以及充电接口应当符合下列标准：\n"
     "**《GB/T 20234.3-2015  电动汽车传导充电用连接装置 第3部分：直流充电接口》\n"
     "**《GB/T 27930-2015  电动汽车非车载传导式充电机与电池管理系统之间的通信协议》\n"
     "3、上述充电标准原本用于电动汽车，用于其他充电场合也是非常方便的。\n"
     "4、请注意，我们的配件并没有针对任何行业的规定做合规设计和认证，在使用我们配件组建电池系统后，"
     "请您自行做合规设计和认证并承担相应的产品责任。",
     "1. Set all the other parameters first, then the parameters of this page\n"
     "2. The charger and the charging interface used with it should meet these standards:\n"
     "** GB/T 20234.3-2015 Connection set for conductive charging of electric vehicles - Part 3: DC charging "
     "coupler\n"
     "** GB/T 27930-2015 Communication protocols between off-board conductive charger and battery management "
     "system for electric vehicle\n"
     "3. These charging standards were made for electric vehicles; they suit other charging uses very well too.\n"
     "4. Please note that our parts are not designed or certified for compliance with the rules of any "
     "industry; after building a battery system with our parts, please do your own compliance design and "
     "certification and bear the product liability that goes with it."},
};

// The combo boxes whose items follow the language: the choices whose records give
// their items in English too.
struct ComboItems {
    // Owns the bytes that `rows` points into. Chinese and English alternate, so pair n lies at 2n
    // and 2n + 1: the third pair is at 4 and 5.
    std::vector<QByteArray> texts;
    // Holds borrowed pointers, good only while `texts` lives and is left unchanged.
    std::vector<ComboItemRow> rows;
};

// One row for each item of each such combo box, in the order of the parameter records. The
// reference stays valid for the whole run, which comboItemRows relies on when it hands out a span.
const std::vector<ComboItemRow> &comboItems()
{
    // Built on the first call and then kept. Being local to the function, it does not depend on
    // the order in which global objects are initialized.
    static const ComboItems items = [] {
        ComboItems out;
        // This first pass only collects texts. Pointers are taken in a second pass, when the
        // vector has stopped growing, so they do not depend on what a reallocation does to its
        // elements.
        for (const params::ParameterRecord &record : params::parameterRecords()) {
            // Looks at the first character: an empty string means the record has no English items,
            // and its combo box keeps the same items in both languages. The pointer itself must
            // not be null.
            if (!*record.englishItems)
                continue;
            const QStringList chinese = params::itemsOf(record);
            const QStringList english = params::englishItemsOf(record);
            // The Chinese list decides how many items there are; surplus English items would be
            // ignored.
            for (qsizetype i = 0; i < chinese.size(); ++i) {
                out.texts.push_back(chinese[i].toUtf8());
                // value() gives an empty string when the English list is shorter, where indexing
                // would run past its end. One entry is thus added for each language, and the pairs
                // stay aligned.
                out.texts.push_back(english.value(i).toUtf8());
            }
        }
        // The texts stay where they are from here on.
        qsizetype text = 0;
        // Has to visit the records in the same order and skip the same ones as the first pass,
        // because `text` finds its place only by counting.
        for (const params::ParameterRecord &record : params::parameterRecords()) {
            if (!*record.englishItems)
                continue;
            // `i` starts again for each combo box and is the item's position in it, while `text`
            // runs on across all of them. If the first record has 3 items, they use the entries 0
            // to 5, and the next record starts at 6.
            for (int i = 0; i < params::itemsOf(record).size(); ++i, text += 2)
                out.rows.push_back({record.input, i, out.texts[text].constData(), out.texts[text + 1].constData()});
        }
        // The result is built in place or moved out, so the byte arrays keep their storage and the
        // pointers in `rows` still lead to them.
        return out;
    }();
    return items.rows;
}

// The answer labels ("*", "Wait", "Done", "Error") read the same in both languages.
constexpr CaptionRow calibrationRows[] = {
    // control, property, Chinese, English

    // The factory calibration window.
    {"出厂标定窗口", caption, "出厂参数标定", "Factory calibration"},
    {"出厂标定窗口", unnamedCaption, "标定 BMC编号", "BMC number"},
    {"出厂标定窗口", unnamedCaption, "标定 累计工作时间", "Working time"},
    {"出厂标定窗口", unnamedCaption, "标定 累计充电电量", "Charged energy"},
    {"出厂标定窗口", unnamedCaption, "标定 累计放电电量", "Discharged energy"},
    {"出厂标定窗口/标定BMC编号按钮", caption, "标定", "Calibrate"},
    {"出厂标定窗口/标定累计工作时间按钮", caption, "标定", "Calibrate"},
    {"出厂标定窗口/标定累计充电电量按钮", caption, "标定", "Calibrate"},
    {"出厂标定窗口/标定累计放电电量按钮", caption, "标定", "Calibrate"},
    {"出厂标定窗口/标签1", caption,
     "功率表参数不能为初始化状态，至少应当先有参数，然后在进行累计充电电量、累计放电电量标定。推测累计数据错误可能与此"
     "有点关系。",
     "The power meter parameters must not be left in their initial state: set them first, then calibrate the "
     "cumulative charged and discharged energy. Wrong cumulative data may come from this."},

    // The BIC calibration window.
    {"BIC校准窗口", caption, "BIC校准", "BIC calibration"},
    {"BIC校准窗口", unnamedCaption, "方法1：直接修改REF(mV)", "Method 1: set REF directly (mV)"},
    {"BIC校准窗口", unnamedCaption, "REF（2485~2515）", "REF (2485~2515)"},
    {"BIC校准窗口/读BIC基准电压按钮", caption, "读取", "Read"},
    {"BIC校准窗口/保存BIC基准电压按钮", caption, "保存", "Save"},
    {"BIC校准窗口", unnamedCaption, "方法2：实际测试值输入(mV)", "Method 2: enter a measured value (mV)"},
    {"BIC校准窗口", unnamedCaption, "单体号", "Cell"},
    {"BIC校准窗口", unnamedCaption, "电压值", "Voltage"},
    {"BIC校准窗口/校准BIC某节单体电压按钮", caption, "校准", "Calib."},
    {"BIC校准窗口", unnamedCaption, "当前第", "BIC No."},
    {"BIC校准窗口", unnamedCaption, "号BIC", "now"},
    {"BIC校准窗口/切换至BIC单体查看按钮", caption, "切换至BIC单体查看", "Switch to the BIC cell view"},

    // The parameter file window; its table headers and messages follow the language
    // from the window itself.
    {"参数文件窗口", caption, "参数文件", "Parameter file"},
    {"参数文件窗口/全部读取按钮", caption, "全部读取", "Read all"},
    {"参数文件窗口/取消读取按钮", caption, "取消", "Cancel"},
    {"参数文件窗口/保存到文件按钮", caption, "保存到文件", "Save to file"},
    {"参数文件窗口/从文件载入按钮", caption, "从文件载入", "Load file"},
    {"参数文件窗口/写入勾选项按钮", caption, "写入勾选项", "Write ticked"},
    {"参数文件窗口/关闭参数文件窗口按钮", caption, "关闭", "Close"},
    {"参数文件窗口/写入到其他BMC选择框", caption, "写入到其他BMC", "Apply to another BMC"},
    {"参数文件窗口/只显示不同项选择框", caption, "只显示不同项", "Only differences"},
};

// clang-format off
constexpr const char *readButtons[] = {
    "读剩余KWH按钮", "读BMC主机版本按钮", "读本次运行时间按钮", "读BMS累计运行时间按钮", "读运行时间小计1按钮",
    "读运行时间小计2按钮", "读总累计充电电量按钮", "读充电电量小计1按钮", "读充电电量小计2按钮", "读总累计放电电量按钮",
    "读放电电量小计1按钮", "读放电电量小计2按钮", "读最高极限电压按钮", "读最低极限电压按钮", "读充电终止电压按钮",
    "读恢复充电电压按钮", "读降电流充电电压按钮", "读降电流放电电压按钮", "读开始均衡电压按钮", "读恢复放电电压按钮",
    "读放电终止电压按钮", "读均衡开启压差按钮", "读极限高温保护按钮", "读极限低温保护按钮", "读充电高温保护按钮",
    "读降电流充电高温值按钮", "读降电流充电低温值按钮", "读充电低温保护按钮", "读放电高温保护按钮",
    "读降电流放电高温值按钮", "读降电流放电低温值按钮", "读放电低温保护按钮", "读温度恢复回差按钮",
    "读允许均衡温差按钮", "读安装BIC数量按钮", "读BIC检测周期按钮", "读BIC断线故障压差按钮", "读BIC断线预警压差按钮",
    "读热敏电阻类型按钮", "读取BIC地址按钮", "读BIC单体数量按钮", "读BIC温感数量按钮", "读总电流量程按钮",
    "读电流传感器零位按钮", "读总电压量程按钮", "读取额定容量按钮", "读取额定总电压按钮", "读取最高充电总电压按钮",
    "读取最大充电电流按钮", "读取最小充电电流按钮", "读最低放电总电压按钮", "读最大放电电流按钮", "读最小放电电流按钮",
    "读电池类型按钮", "读自动开启放电按钮", "读放电唤醒信号按钮", "读是否打开蜂鸣器按钮", "读是否安装PCC按钮",
    "读是否安装漏电检测模块按钮", "读是否安装烧结检测模块按钮", "读测量电流值来源按钮", "读报告给充电机最高的SOC按钮",
    "读充电插座温度保护值按钮", "读充电插座温度预警值按钮", "读充电插座温度传感器数量按钮", "直流充电口读电流量程按钮",
    "读直流充电口独立电流检测标定界面_实时电流值按钮", "直流充电口读电流传感器零位按钮", "读充电机最高输出电压按钮",
    "读充电机最低输出电压按钮", "读充电机最大输出电流按钮", "读充电机最小输出电流按钮", "读充电机报告当前输出电压按钮",
    "读充电机报告当前输出电流按钮", "读充电机报告当前暂停状态按钮", "读充电机12V供电电压按钮",
    "读直流充电口电流检测值按钮", "读直流充电插座温度值按钮",
};

// The first entry is the button for changing the password, which carries the word Save like the
// others. A button listed under two words would end up with the later one, since writePages goes
// through `words` in order.
constexpr const char *saveButtons[] = {
    "修改密码按钮", "保存最高极限电压按钮", "保存最低极限电压按钮", "保存充电终止电压按钮", "保存恢复充电电压按钮",
    "保存降电流充电电压按钮", "保存降电流放电电压按钮", "保存开始均衡电压按钮", "保存恢复放电电压按钮",
    "保存放电终止电压按钮", "保存均衡开启压差按钮", "保存极限高温保护按钮", "保存极限低温保护按钮",
    "保存充电高温保护按钮", "保存降电流充电高温值按钮", "保存降电流充电低温值按钮", "保存充电低温保护按钮",
    "保存放电高温保护按钮", "保存降电流放电高温值按钮", "保存降电流放电低温值按钮", "保存放电低温保护按钮",
    "保存温度恢复回差按钮", "保存允许均衡温差按钮", "保存安装BIC数量按钮", "保存BIC检测周期按钮",
    "保存BIC断线故障压差按钮", "保存BIC断线预警压差按钮", "保存热敏电阻类型按钮", "保存BIC地址按钮",
    "保存BIC单体数量按钮", "保存BIC温感数量按钮", "保存额定容量按钮", "保存额定总电压按钮", "保存最高充电总电压按钮",
    "保存最大充电电流按钮", "保存最小充电电流按钮", "保存最低放电总电压按钮", "保存最大放电电流按钮",
    "保存最小放电电流按钮", "保存标定电量百分比按钮", "保存电池类型按钮", "保存自动开启放电按钮",
    "保存放电唤醒信号按钮", "保存是否打开蜂鸣器按钮", "保存是否安装PCC按钮", "保存是否安装漏电检测模块按钮",
    "保存是否安装烧结检测模块按钮", "保存测量电流值来源按钮", "保存报告给充电机最高的SOC按钮",
    "保存充电插座温度保护值按钮", "保存充电插座温度预警值按钮", "保存充电插座温度传感器数量按钮",
};

// Covers the two counters for sending and receiving as well as the six subtotals. The hint labels
// that go with the subtotals are captioned from `rows`.
constexpr const char *zeroButtons[] = {
    "清零发送计数按钮", "清零接收计数按钮", "清时间小计1按钮", "清时间小计2按钮", "清充电电量小计1按钮",
    "清充电电量小计2按钮", "清放电电量小计1按钮", "清放电电量小计2按钮",
};
// clang-format on

constexpr ButtonWord words[] = {
    {"读取", "Read", readButtons},
    {"保存", "Save", saveButtons},
    {"清零", "Zero", zeroButtons},
};

// The captions of `通信按钮` that carry the link state, closed then open.
struct StartStopWord {
    // Compared with the whole caption of the button, so both texts have to match what is shown
    // there exactly; a single extra space would leave the button untranslated.
    const char *chinese;
    const char *english;
};

// The matching row is found by its text, so the language switch can keep the button right without
// knowing whether the link is open.
constexpr StartStopWord startStopWords[] = {
    {"开始", "Start"},
    {"停止", "Stop"},
};

namespace mw = names::mainwindow;

// A template because caption rows, button words, combo item rows and start/stop words have no
// common base, only the members `chinese` and `english`.
template<typename Row>
QString textOf(const Row &row, Language language)
{
    return inLanguage(language, row.chinese, row.english);
}

// Used to work out which language is being left, and so which text to look for. This holds only
// while there are exactly two languages; with a third, the previous one would have to be passed
// along.
Language otherThan(Language language)
{
    return language == Language::Chinese ? Language::English : Language::Chinese;
}

// A control not built yet gets its caption when its part is built (applyToPart); with
// `part`, only the controls of that part are written.
bool writesTo(const Controls &c, const QString &name, const QWidget *part)
{
    // A null `part` stands for the whole interface, where it is enough that the control is built.
    // With a part given, a control elsewhere is passed over even if it exists, so building one
    // page does not rewrite the others.
    return part ? c.isBuiltIn(name, part) : c.isBuilt(name);
}

// Writes a single table row, choosing one of three ways by the row's property. Skipping a control
// that is not built is a normal case here and is not reported.
void writeRow(Controls &c, const CaptionRow &row, Language language, const QWidget *part = nullptr)
{
    const QString name = QString::fromUtf8(row.control);
    if (!writesTo(c, name, part))
        return;
    // Such a label has no name to address it by, so it is found by its text in the language being
    // left. Going to English, 最高单体电压位置 inside 分组框3 is replaced by "Max cell voltage position". If
    // the language asked for is already shown, the other text is not found and the label stays as
    // it is.
    if (row.property.unnamed)
        c.replaceUnnamedCaptions(name, textOf(row, otherThan(language)), textOf(row, language));
    else if (row.property.page == 0)
        c.setCaption(name, textOf(row, language));
    else
        c.setPageTitle(name, row.property.page, textOf(row, language));
}

// Only the known captions change; anything else on the button is left as it is.
void translateStartStop(Controls &c, Language language)
{
    const Language other = otherThan(language);
    // The caption itself tells whether the button offers to start or to stop. It has to be read
    // before writing, because a fixed text from the tables would lose that state.
    const QString current = c.caption(mw::startStopButton);
    for (const StartStopWord &word : startStopWords) {
        // With 停止 on the button, a switch to English matches the second row and writes Stop.
        // Asking for English again looks for 开始 and 停止, finds neither and changes nothing.
        if (current == textOf(word, other)) {
            c.setCaption(mw::startStopButton, textOf(word, language));
            // Only one caption can match, and stopping here keeps the text just written from being
            // compared again.
            return;
        }
    }
}

// Replaces texts by position, so the items in a combo box have to stand in the same order as in
// its parameter record.
void writeComboItems(Controls &c, Language language, const QWidget *part = nullptr)
{
    for (const ComboItemRow &row : comboItems()) {
        const QString combo = QString::fromUtf8(row.combo);
        // A combo box appears in as many rows as it has items, and the test is made for each of
        // them; one that is not built yet is passed over entirely.
        if (writesTo(c, combo, part))
            c.setItemText(combo, row.index, textOf(row, language));
    }
}

// The caption table, the one-word buttons and the combo items: what the pages built
// later carry.
void writePages(Controls &c, Language language, const QWidget *part = nullptr)
{
    // The same pass serves a full switch, where `part` is null, and a newly built part. A row
    // added to the table is therefore covered in both cases without further code.
    for (const CaptionRow &row : rows)
        writeRow(c, row, language, part);
    // Buttons that share a word are listed by name only, which saves a full row for each. They are
    // written after `rows`, so a button present in both places would keep the word from here.
    for (const ButtonWord &word : words) {
        for (const char *button : word.buttons) {
            const QString name = QString::fromUtf8(button);
            // Uses the same test as writeRow. A read button on a page not built yet is skipped now
            // and gets its caption when that page is reported as built.
            if (writesTo(c, name, part))
                c.setCaption(name, textOf(word, language));
        }
    }
    // `part` is handed on here too; without it, building one page would rewrite the items of every
    // combo box already built.
    writeComboItems(c, language, part);
}

// Kept apart from writePages, so the callback for newly built parts does not reach these rows;
// applyCalibrationWindowCaptions is the way to write them outside a full switch. The table also
// covers the parameter file window, not just the two calibration windows.
void writeCalibrationWindows(Controls &c, Language language)
{
    // No part is given, so each row is written wherever its control is built. Rows of a window
    // that does not exist yet are passed over, which makes it harmless to run the whole table for
    // a single window.
    for (const CaptionRow &row : calibrationRows)
        writeRow(c, row, language);
}

// Carries out one full switch. The caller passes the title that belongs to `language`; the two are
// not checked against each other. Everything is written again even if the language has not
// changed, so a repeated call is allowed.
void applyCaptions(const Scene &scene, Language language, const QString &title)
{
    Controls &c = scene.controls;
    // The notice is written only once a newer version is known. Otherwise any language switch
    // would put up the announcement for a version nobody has found.
    if (scene.newVersionKnown)
        writeRow(c, newVersionRow, language);
    // The title comes with the scene and not from the constant tables, so it needs its own step.
    c.setCaption(mw::window, title);
    writePages(c, language);
    writeCalibrationWindows(c, language);
    // The start/stop button has no row in `rows`, because its caption depends on the link as well
    // as on the language.
    translateStartStop(c, language);
    indicatortexts::apply(c, language);
    // The run information view and the debug log are given the language directly, since their
    // texts are not in the tables here.
    scene.runInfo.showTimeEstimate(language);
    scene.log.applyLanguage(language);
}

} // namespace

// Gives the rows for the main window only. The calibration rows have their own accessor, and the
// new version notice is in neither table.
std::span<const CaptionRow> captionRows()
{
    return rows;
}

// Each entry holds one word in both languages together with the list of buttons that carry it, so
// a reader has to go through two levels to reach a button.
std::span<const ButtonWord> buttonWords()
{
    return words;
}

// The first call, from here or from a language switch, builds the table; later calls return the
// same rows.
std::span<const ComboItemRow> comboItemRows()
{
    return comboItems();
}

// Includes the rows of the parameter file window. Names with a slash give the window first and the
// control in it second.
std::span<const CaptionRow> calibrationWindowRows()
{
    return calibrationRows;
}

// Meant for a window built after the last full switch, whose controls were skipped at that time.
// It has to be called once the controls exist: those not built are passed over again, and nothing
// here tries a second time.
void applyCalibrationWindowCaptions(Controls &controls)
{
    writeCalibrationWindows(controls, selectedLanguage(controls));
}

// Needs to be called once, before the parts it should caption are built. Calling it again would
// register a second callback doing the same work.
void followOnPartsBuilt(Controls &controls)
{
    // The language is asked for when a part is built, not when the callback is registered, so a
    // page first opened after a switch comes up in the new language. `root` limits the writing to
    // that part. `controls` is captured by reference and has to be alive whenever the callback
    // runs.
    controls.whenPartBuilt([&controls](QWidget *root) { writePages(controls, selectedLanguage(controls), root); });
}

// Writes the texts and nothing more. The onSelected functions build on this pair and are the place
// for what goes beyond captions, such as the note logged for English.
void applyChineseCaptions(const Scene &scene)
{
    applyCaptions(scene, Language::Chinese, scene.titles.chinese);
}

// Picks the English title together with the English language, so the pair handed to applyCaptions
// always fits together.
void applyEnglishCaptions(const Scene &scene)
{
    applyCaptions(scene, Language::English, scene.titles.english);
}

// Does no more than write the captions; unlike the English side, it logs no note.
void onChineseSelected(const Scene &scene)
{
    applyChineseCaptions(scene);
}

void onEnglishSelected(const Scene &scene)
{
    applyEnglishCaptions(scene);
    // Logged after the captions, so the debug log has already been told the new language when the
    // note arrives. It is added each time English is applied through here, not only on a change.
    scene.log.logNote(QString::fromUtf8(englishNote));
}

// Goes through the same functions as a choice by the user, so applying the language in English
// also logs the note.
void applySelectedLanguage(const Scene &scene)
{
    // There is no third branch: any answer other than Chinese is treated as English.
    if (selectedLanguage(scene.controls) == Language::Chinese)
        onChineseSelected(scene);
    else
        onEnglishSelected(scene);
}

// Both buttons get the same handler, which is not told which one was clicked; it is expected to
// ask for the selected language itself, as applySelectedLanguage does. The connections end when
// `context` is destroyed, so whatever `onClick` refers to has to live at least that long.
void wireLanguageButtons(Controls &controls, QObject *context, const std::function<void()> &onClick)
{
    // A click checks its radio button before it is reported, so the check state
    // already names the language clicked.
    for (const QString &radio : {mw::chineseRadio, mw::englishRadio}) {
        // A control that is missing or is not a button gives null and is left unconnected. clicked
        // is not sent when code sets the check state, so after such a change the captions have to
        // be applied by a separate call. It is sent for a click on the button already checked,
        // which simply writes the same language again.
        if (auto *button = qobject_cast<QAbstractButton *>(controls.widget(radio)))
            QObject::connect(button, &QAbstractButton::clicked, context, onClick);
    }
}

// Takes its texts from the row that applyCaptions writes, so the notice reads the same when it is
// first shown and after a later switch.
QString newVersionNotice(const Controls &controls)
{
    return inSelectedLanguage(controls, newVersionRow.chinese, newVersionRow.english);
}

} // namespace languages

} // namespace bms
