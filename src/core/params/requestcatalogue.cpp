#include "core/params/requestcatalogue.h"

#include "core/params/parametertable.h"

#include <string>

namespace bms {

namespace params {

namespace {

using A = Action;
using C = Check;
using E = Encoding;

constexpr WordLayout fixed(const char *word)
{
    return {word, E::None};
}

constexpr RequestRow read(const char *button, const char *requestId, const char *word1, const char *labels)
{
    return {button, A::Read, requestId, fixed(word1), filler, "", C::None, anyValue, labels};
}

// A parameter's Read and Save rows, from its record.
constexpr RequestRow readOf(const ParameterRecord &record)
{
    RequestRow row{record.readButton, A::Read,  record.read.requestId, fixed(record.read.word1), filler, "",
                   C::None,           anyValue, record.label};
    row.address = record.address;
    return row;
}

constexpr RequestRow saveOf(const ParameterRecord &record)
{
    RequestRow row{record.saveButton, A::Save,           record.save.requestId, record.save.word1, record.save.word2,
                   record.input,      record.save.check, record.save.range,     record.label};
    row.address = record.address;
    if (record.save.word1.value == E::ItemText || record.save.word2.value == E::ItemText)
        row.items = record.items;
    return row;
}

constexpr RequestRow guarded(const char *button, const char *confirmationBox, const char *hint, const char *requestId,
                             const char *word1, const char *label, bool logsRefusal)
{
    RequestRow row{button, A::Guarded, requestId, fixed(word1), filler, confirmationBox, C::None, anyValue, label};
    row.hint = hint;
    row.logsRefusal = logsRefusal;
    return row;
}

constexpr RequestRow sendsNothing(const char *button)
{
    return {button, A::Nothing, "", fixed(""), fixed(""), "", C::None, anyValue, ""};
}

constexpr RequestRow rows[] = {
    // ---- Page "允许设定" --------------------------------------------------------------
    // `打开出厂标定功能按钮` opens the factory calibration window (the tool wires it);
    // `调试指令发送按钮` sends the raw command of the command debug group.
    {"发送进入设定模式的按钮", A::SettingMode, "09A0001E", fixed("00FFFFFF"), filler, "", C::None, anyValue,
     "BMC响应设定模式命令的标签"},
    // The quick settings stay disabled.
    sendsNothing("磷酸铁锂按钮"),
    sendsNothing("钛酸锂按钮"),
    sendsNothing("三元按钮"),
    sendsNothing("聚合物按钮"),
    sendsNothing("超级电容按钮"),
    sendsNothing("钠离子按钮"),

    // ---- Page "单体电压" --------------------------------------------------------------
    // `单体电芯极限保护分组框`: one ID each; hex4(v) + "FFFF"; signed integer, v at least 1.
    // V1 "最高极限电压"
    readOf(parameter("cell.maxLimitVoltage")),
    saveOf(parameter("cell.maxLimitVoltage")),
    // V2 "最低极限电压"
    readOf(parameter("cell.minLimitVoltage")),
    saveOf(parameter("cell.minLimitVoltage")),

    // `单体电芯运行参数设定分组框`: family "09A00180"/"09A00182", sel + hex4(v) + "FF";
    // signed integer, v at least 1.
    // V3 "充电终止电压"
    readOf(parameter("cell.chargeEndVoltage")),
    saveOf(parameter("cell.chargeEndVoltage")),
    // V4 "恢复充电电压"
    readOf(parameter("cell.chargeResumeVoltage")),
    saveOf(parameter("cell.chargeResumeVoltage")),
    // V5 "降电流充电电压"
    readOf(parameter("cell.chargeDeratingVoltage")),
    saveOf(parameter("cell.chargeDeratingVoltage")),
    // V6 "降电流放电电压"
    readOf(parameter("cell.dischargeDeratingVoltage")),
    saveOf(parameter("cell.dischargeDeratingVoltage")),
    // V7 "恢复放电电压"
    readOf(parameter("cell.dischargeResumeVoltage")),
    saveOf(parameter("cell.dischargeResumeVoltage")),
    // V8 "放电终止电压"
    readOf(parameter("cell.dischargeEndVoltage")),
    saveOf(parameter("cell.dischargeEndVoltage")),
    // V9 "均衡开启压差"
    readOf(parameter("cell.balanceStartDifference")),
    saveOf(parameter("cell.balanceStartDifference")),
    // V10 "开始均衡电压"
    readOf(parameter("cell.balanceStartVoltage")),
    saveOf(parameter("cell.balanceStartVoltage")),

    // ---- Page "温度" ------------------------------------------------------------------
    // `充放电温度保护设定分组框`: family "09A00190"/"09A00192", sel + hexByte(v) + "FFFF",
    // so negative temperatures go out as their two's complement byte; signed integer.
    // C1 "极限高温保护"
    readOf(parameter("temperature.limitHigh")),
    saveOf(parameter("temperature.limitHigh")),
    // C2 "极限低温保护"
    readOf(parameter("temperature.limitLow")),
    saveOf(parameter("temperature.limitLow")),
    // C3 "充电高温保护"
    readOf(parameter("temperature.chargeHigh")),
    saveOf(parameter("temperature.chargeHigh")),
    // C4 "降电流充电高温值"
    readOf(parameter("temperature.chargeDeratingHigh")),
    saveOf(parameter("temperature.chargeDeratingHigh")),
    // C5 "降电流充电低温值"
    readOf(parameter("temperature.chargeDeratingLow")),
    saveOf(parameter("temperature.chargeDeratingLow")),
    // C6 "充电低温保护"
    readOf(parameter("temperature.chargeLow")),
    saveOf(parameter("temperature.chargeLow")),
    // C7 "放电高温保护"
    readOf(parameter("temperature.dischargeHigh")),
    saveOf(parameter("temperature.dischargeHigh")),
    // C8 "降电流放电高温值"
    readOf(parameter("temperature.dischargeDeratingHigh")),
    saveOf(parameter("temperature.dischargeDeratingHigh")),
    // C9 "降电流放电低温值"
    readOf(parameter("temperature.dischargeDeratingLow")),
    saveOf(parameter("temperature.dischargeDeratingLow")),
    // C10 "放电低温保护"
    readOf(parameter("temperature.dischargeLow")),
    saveOf(parameter("temperature.dischargeLow")),
    // C11 "温度恢复回差"
    readOf(parameter("temperature.recoveryHysteresis")),
    saveOf(parameter("temperature.recoveryHysteresis")),
    // C12 "允许均衡温差"
    readOf(parameter("temperature.balanceDifference")),
    saveOf(parameter("temperature.balanceDifference")),

    // ---- Page "BIC" -------------------------------------------------------------------
    // S1 "安装BIC数量（个）"
    readOf(parameter("bic.installedCount")),
    saveOf(parameter("bic.installedCount")),
    // "BIC检测周期（次）": disabled, no request.
    sendsNothing("读BIC检测周期按钮"),
    sendsNothing("保存BIC检测周期按钮"),
    // S5 "热敏电阻类型"
    readOf(parameter("bic.thermistorType")),
    saveOf(parameter("bic.thermistorType")),
    // Q1 "BIC地址"
    readOf(parameter("board.address")),
    saveOf(parameter("board.address")),
    // Q2 "安装单体数量", addressed: "09A024" + target, "09A026" + target.
    readOf(parameter("board.cellCount")),
    saveOf(parameter("board.cellCount")),
    // Q3 "温度传感器数量", addressed: "09A028" + target, "09A02A" + target.
    readOf(parameter("board.sensorCount")),
    saveOf(parameter("board.sensorCount")),
    // "BIC断线故障压差" and "BIC断线预警压差": disabled, no request. `BIC校准按钮` opens
    // the BIC calibration window (the tool wires it).
    sendsNothing("读BIC断线故障压差按钮"),
    sendsNothing("保存BIC断线故障压差按钮"),
    sendsNothing("读BIC断线预警压差按钮"),
    sendsNothing("保存BIC断线预警压差按钮"),

    // ---- Page "整组设置" --------------------------------------------------------------
    // Family "09A00130"/"09A00132": word1 sel + "FFFFFF", word2 floatHex8(t); a decimal
    // whose single-precision value is greater than 0.0000001.
    // `分组框7` "kWh"
    readOf(parameter("pack.ratedCapacity")),
    saveOf(parameter("pack.ratedCapacity")),
    readOf(parameter("pack.ratedVoltage")),
    saveOf(parameter("pack.ratedVoltage")),
    // `分组框8` "Charge"
    readOf(parameter("pack.maxChargeVoltage")),
    saveOf(parameter("pack.maxChargeVoltage")),
    readOf(parameter("pack.maxChargeCurrent")),
    saveOf(parameter("pack.maxChargeCurrent")),
    readOf(parameter("pack.minChargeCurrent")),
    saveOf(parameter("pack.minChargeCurrent")),
    // `分组框10` "DisCharge"
    readOf(parameter("pack.minDischargeVoltage")),
    saveOf(parameter("pack.minDischargeVoltage")),
    readOf(parameter("pack.maxDischargeCurrent")),
    saveOf(parameter("pack.maxDischargeCurrent")),
    readOf(parameter("pack.minDischargeCurrent")),
    saveOf(parameter("pack.minDischargeCurrent")),
    // `分组框12` "SOC": the row has no Read button and its Save button no request.
    sendsNothing("保存标定电量百分比按钮"),

    // ---- Page "特性" ------------------------------------------------------------------
    // TY1 "电池类型": the save sends the text of the selected item ("03" gives "03FFFFFF").
    readOf(parameter("battery.type")),
    saveOf(parameter("battery.type")),

    // ---- Page "信号" ------------------------------------------------------------------
    // Family "09A00160"/"09A00162", sel + hexByte(idx) + "FFFF". The buzzer row uses
    // selector 05, the three module rows 02 to 04.
    // F1 "自动开启放电"
    readOf(parameter("signal.autoDischarge")),
    saveOf(parameter("signal.autoDischarge")),
    // F2 "放电唤醒信号"
    readOf(parameter("signal.dischargeWakeUp")),
    saveOf(parameter("signal.dischargeWakeUp")),
    // F3 "是否打开蜂鸣器"
    readOf(parameter("signal.buzzer")),
    saveOf(parameter("signal.buzzer")),
    // F4 "是否安装预充电控制模块"
    readOf(parameter("module.precharge")),
    saveOf(parameter("module.precharge")),
    // F5 "是否安装漏电检测模块"
    readOf(parameter("module.leakageDetection")),
    saveOf(parameter("module.leakageDetection")),
    // F6 "是否安装接触器烧结检测模块"
    readOf(parameter("module.weldDetection")),
    saveOf(parameter("module.weldDetection")),

    // ---- Page "GB/T直流充电", sub-page "基础设置" ---------------------------------------
    // Family "09A0FA10"/"09A0FA12", sel + hexByte(v or idx) + "FFFF".
    readOf(parameter("gbt.currentSource")),
    saveOf(parameter("gbt.currentSource")),
    readOf(parameter("gbt.maxReportedSoc")),
    saveOf(parameter("gbt.maxReportedSoc")),
    readOf(parameter("gbt.socketProtectionTemperature")),
    saveOf(parameter("gbt.socketProtectionTemperature")),
    readOf(parameter("gbt.socketWarningTemperature")),
    saveOf(parameter("gbt.socketWarningTemperature")),
    readOf(parameter("gbt.socketSensorCount")),
    saveOf(parameter("gbt.socketSensorCount")),

    // ---- Page "GB/T直流充电", sub-page "运行信息": read actions only ------------------
    read("读充电机最高输出电压按钮", "09A0FA20", "00FFFFFF", "充电机最高输出电压显示标签"),
    read("读充电机最低输出电压按钮", "09A0FA20", "01FFFFFF", "充电机最低输出电压显示标签"),
    read("读充电机最大输出电流按钮", "09A0FA20", "02FFFFFF", "充电机最大输出电流显示标签"),
    read("读充电机最小输出电流按钮", "09A0FA20", "03FFFFFF", "充电机最小输出电流显示标签"),
    read("读充电机报告当前输出电压按钮", "09A0FA20", "04FFFFFF", "充电机报告当前输出电压显示标签"),
    read("读充电机报告当前输出电流按钮", "09A0FA20", "05FFFFFF", "充电机报告当前输出电流显示标签"),
    read("读充电机报告当前暂停状态按钮", "09A0FA22", "FFFFFFFF", "充电机报告当前暂停状态显示标签"),
    read("控制充电机暂停充电按钮", "09A0FA24", "0100FFFF", "充电机报告当前暂停状态显示标签"),
    read("控制充电机继续充电按钮", "09A0FA24", "0101FFFF", "充电机报告当前暂停状态显示标签"),
    read("读充电机12V供电电压按钮", "09A0FA26", "FFFFFFFF", "充电机12V供电电压显示标签"),
    read("读直流充电口电流检测值按钮", "09A0FA32", "FFFFFFFF", "直流充电口电流检测值显示标签"),
    read("读直流充电插座温度值按钮", "09A0FA30", "FFFFFFFF", "直流充电插座温度值显示标签"),
    read("复位充电故障状态按钮", "09A0FA0E", "00FFFFFF", "复位充电故障状态显示标签"),

    // ---- Page "运行监视", sub-page "附加信息" -------------------------------------------
    read("读最高最低电压温度所在位置按钮", "09A00042", "FFFFFFFF",
         "最高单体电压位置显示标签|最低单体电压位置显示标签|最高温度点位置显示标签|最低温度点位置显示标签"),
    read("读最高最低BIC温度位置按钮", "09A00044", "FFFFFFFF",
         "最高温度的BIC电路板显示标签|最低温度的BIC电路板显示标签"),
    read("读BMC主机版本按钮", "09A00012", "FFFFFFFF", "BMC主机版本显示"),
    read("读剩余KWH按钮", "09A00020", "FFFFFFFF", "剩余电量显示标签"),

    // ---- Page "运行监视", sub-page "控制" -----------------------------------------------
    // A wrong code writes no message. The Read and Save buttons of the four limit rows
    // below it have no names and no action.
    guarded("重新尝试启动按钮", "重新尝试启动确认码编辑框", "重新尝试启动确认码提示标签", "09A0001E", "01FFFFFF",
            "重新尝试启动回应显示标签", false),

    // ---- Page "数据查询", sub-page "数据记录" -------------------------------------------
    // A clear writes "Wait" into the label of its record's Read button; a wrong code is
    // reported in the debug window.
    // `分组框5`
    read("读本次运行时间按钮", "09A00022", "FFFFFFFF", "本次运行时间显示"),
    read("读BMS累计运行时间按钮", "09A00024", "FFFFFFFF", "BMS累计运行时间显示"),
    read("读运行时间小计1按钮", "09A00026", "FFFFFFFF", "运行时间小计1显示"),
    guarded("清时间小计1按钮", "清时间小计1确认码编辑框", "清时间小计1确认码提示标签", "09A00028", "FFFFFFFF",
            "运行时间小计1显示", true),
    read("读运行时间小计2按钮", "09A0002A", "FFFFFFFF", "运行时间小计2显示"),
    guarded("清时间小计2按钮", "清时间小计2确认码编辑框", "清时间小计2确认码提示标签", "09A0002C", "FFFFFFFF",
            "运行时间小计2显示", true),
    // `分组框6`
    read("读总累计充电电量按钮", "09A0002E", "FFFFFFFF", "总累计充电电量显示"),
    read("读充电电量小计1按钮", "09A00030", "FFFFFFFF", "充电电量小计1显示"),
    guarded("清充电电量小计1按钮", "清充电电量小计1确认码编辑框", "清充电电量小计1确认码提示标签", "09A00032",
            "FFFFFFFF", "充电电量小计1显示", true),
    read("读充电电量小计2按钮", "09A00034", "FFFFFFFF", "充电电量小计2显示"),
    guarded("清充电电量小计2按钮", "清充电电量小计2确认码编辑框", "清充电电量小计2确认码提示标签", "09A00036",
            "FFFFFFFF", "充电电量小计2显示", true),
    // `分组框11`
    read("读总累计放电电量按钮", "09A00038", "FFFFFFFF", "总累计放电电量显示"),
    read("读放电电量小计1按钮", "09A0003A", "FFFFFFFF", "放电电量小计1显示"),
    guarded("清放电电量小计1按钮", "清放电电量小计1确认码编辑框", "清放电电量小计1确认码提示标签", "09A0003C",
            "FFFFFFFF", "放电电量小计1显示", true),
    read("读放电电量小计2按钮", "09A0003E", "FFFFFFFF", "放电电量小计2显示"),
    guarded("清放电电量小计2按钮", "清放电电量小计2确认码编辑框", "清放电电量小计2确认码提示标签", "09A00040",
            "FFFFFFFF", "放电电量小计2显示", true),
};

constexpr bool allRowsWellFormed()
{
    for (const RequestRow &row : rows) {
        if (!isWellFormed(row))
            return false;
    }
    return true;
}

static_assert(allRowsWellFormed(), "a request row cannot be sent as it stands");

} // namespace

std::span<const RequestRow> mainWindowRequests()
{
    return rows;
}

} // namespace params

} // namespace bms
