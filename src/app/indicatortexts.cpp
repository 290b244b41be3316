/*
 * Keeps a constant table of names and descriptions in Chinese and English, keyed by control name,
 * and hands one language's half of it to the controls. The language switch calls apply after it
 * has written the captions, while rows gives read access to the same table. Nothing is remembered
 * between calls: each one goes through the whole table again, so it can be repeated with either
 * language. A row leaves its name empty in both languages or in neither.
 */
#include "app/indicatortexts.h"

#include "ui/controls/controls.h"

namespace bms {

namespace indicatortexts {

namespace {

// clang-format off
constexpr IndicatorText indicatorRows[] = {
    // control, Chinese name, Chinese description, English name, English description
    {"串口状态显示", "串口连接", "串口连接：串口打开时为绿色",
     "Serial link", "Serial link: green while the serial port is open"},
    {"网络状态显示", "网络连接", "网络连接：网络连接打开时为绿色",
     "Network link", "Network link: green while the network link is open"},
    {"串口列表按钮", "串口列表", "列出系统的串口，选择所选串口号打开的串口",
     "Serial ports", "List the system's serial ports and choose the one the selected item opens"},
    {"界面缩放选择框", "界面缩放", "整个界面的缩放比例，下次启动时生效；取不超过此值且适合屏幕的最大比例",
     "Scale", "Scale of the whole layout from the next start; the largest that fits the screen is taken"},
    {"数据记录状态标签", "", "数据记录：记录时显示正在写的文件和行数",
     "", "Data logging: the file being written and its rows, while logging runs"},
    {"无应答提示标签", "", "无应答：链路打开时多久没有收到数据",
     "", "No reply: how long no line has arrived while the link is open"},
    {"链路状态说明标签", "", "链路说明：自动重连的次数，或正在回放的录制文件",
     "", "Link note: reconnect attempts, or the recording being played"},
    {"错误指示灯标签", "", "错误：出错后短时间变红并显示ERR（详情见调试窗口）",
     "", "Error: red, with ERR, for a moment after an error (the Debug window says which)"},
    {"TX标签", "", "发送：发送数据时闪白", "", "Sent: flashes white when lines were sent"},
    {"RX标签", "", "接收：收到数据时闪白", "", "Received: flashes white when lines were received"},
    {"运行信息指示灯", "运行信息", "运行信息：每收到一组完整的运行数据短时间变为青色",
     "Run information", "Run information: cyan for a moment at each complete set of run values"},
    {"电量进度条", "电量", "电池组的剩余电量", "State of charge", "State of charge of the pack"},
    {"外形框1", "电量", "电池组的剩余电量", "State of charge", "State of charge of the pack"},
    {"分压继电器指示灯", "", "主接触器：接通（ON）或断开（OFF）", "", "Main contactor: ON or OFF"},
    {"均衡详情指示灯", "BIC详情", "BIC详情：每收到所看BIC的汇总数据短时间变为青色",
     "BIC details", "BIC details: cyan for a moment at each summary of the watched BIC"},
    {"BIC通信故障指示灯", "BIC通信故障", "BIC通信故障：BMC报告时红色闪烁",
     "BIC communication fault", "BIC communication fault: blinks red while the BMC reports it"},
    {"BIC通信预警指示灯", "BIC通信预警", "BIC通信预警：BMC报告时橙色闪烁",
     "BIC communication warning", "BIC communication warning: blinks orange while the BMC reports it"},
    {"单体电压故障指示灯", "单体电压故障", "单体电压故障：BMC报告时红色闪烁",
     "Cell voltage fault", "Cell voltage fault: blinks red while the BMC reports it"},
    {"单体电压预警指示灯", "单体电压预警", "单体电压预警：BMC报告时橙色闪烁",
     "Cell voltage warning", "Cell voltage warning: blinks orange while the BMC reports it"},
    {"温度故障指示灯", "温度故障", "温度故障：BMC报告时红色闪烁",
     "Temperature fault", "Temperature fault: blinks red while the BMC reports it"},
    {"温度预警指示灯", "温度预警", "温度预警：BMC报告时橙色闪烁",
     "Temperature warning", "Temperature warning: blinks orange while the BMC reports it"},
    {"PCC故障指示灯", "PCC故障", "PCC故障：BMC报告时红色闪烁",
     "PCC fault", "PCC fault: blinks red while the BMC reports it"},
    {"PCC预警指示灯", "PCC预警", "PCC预警：BMC报告时橙色闪烁",
     "PCC warning", "PCC warning: blinks orange while the BMC reports it"},
    {"绝缘故障指示灯", "绝缘故障", "绝缘故障：BMC报告时红色闪烁",
     "Insulation fault", "Insulation fault: blinks red while the BMC reports it"},
    {"绝缘预警指示灯", "绝缘预警", "绝缘预警：BMC报告时橙色闪烁",
     "Insulation warning", "Insulation warning: blinks orange while the BMC reports it"},
    {"触点故障指示灯", "触点故障", "触点故障：BMC报告时红色闪烁",
     "Contact fault", "Contact fault: blinks red while the BMC reports it"},
    {"触点预警指示灯", "触点预警", "触点预警：BMC报告时橙色闪烁",
     "Contact warning", "Contact warning: blinks orange while the BMC reports it"},
    {"参数故障指示灯", "参数故障", "参数故障：BMC报告时红色闪烁",
     "Parameter fault", "Parameter fault: blinks red while the BMC reports it"},
    {"参数预警指示灯", "参数预警", "参数预警：BMC报告时橙色闪烁",
     "Parameter warning", "Parameter warning: blinks orange while the BMC reports it"},
    {"其他故障指示灯", "其他故障", "其他故障：BMC报告时红色闪烁",
     "Other fault", "Other fault: blinks red while the BMC reports it"},
    {"其他预警指示灯", "其他预警", "其他预警：BMC报告时橙色闪烁",
     "Other warning", "Other warning: blinks orange while the BMC reports it"},
};
// clang-format on

} // namespace

// The span refers to the constant table itself, which exists for the whole run, so a caller may
// keep it without copying the rows.
std::span<const IndicatorText> rows()
{
    return indicatorRows;
}

// Takes the language as an argument instead of asking the controls for it, so the caller decides
// which half of the table is written and keeps it in step with the captions.
void apply(Controls &controls, Language language)
{
    // The control name tells rows apart, not the text: 电量进度条 and 外形框1 carry equal texts, so both
    // describe the charge in the same words.
    for (const IndicatorText &row : indicatorRows) {
        // The names hold Chinese characters as UTF-8 bytes, so they have to be decoded as such to
        // match a control. An empty name is passed on as it is: for TX标签 in English the name is
        // empty and the description is "Sent: flashes white when lines were sent".
        controls.describe(QString::fromUtf8(row.control), inLanguage(language, row.chineseName, row.englishName),
                          inLanguage(language, row.chinese, row.english));
    }
}

} // namespace indicatortexts

} // namespace bms
