#include "core/params/requestcatalogue.h"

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

constexpr WordLayout filler = fixed("FFFFFFFF");

constexpr RequestRow read(const char *button, const char *requestId, const char *word1, const char *labels)
{
    return {button, A::Read, requestId, fixed(word1), filler, "", C::None, anyValue, labels};
}

constexpr RequestRow save(const char *button, const char *requestId, WordLayout word1, WordLayout word2,
                          const char *source, Check check, Range range, const char *label)
{
    return {button, A::Save, requestId, word1, word2, source, check, range, label};
}

constexpr RequestRow addressed(RequestRow row)
{
    row.address = Address::BicTarget;
    return row;
}

constexpr RequestRow withItems(RequestRow row, const char *items)
{
    row.items = items;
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

// Single-parameter saves of two bytes in mV, one byte, and the pack family's single.
constexpr WordLayout word16 = {"", E::Word16};
constexpr WordLayout byte = {"", E::Byte};
constexpr WordLayout single = {"", E::Single};

// Family saves: the selector byte, then the value.
constexpr WordLayout selWord16(const char *sel)
{
    return {sel, E::Word16};
}
constexpr WordLayout selByte(const char *sel)
{
    return {sel, E::Byte};
}
constexpr WordLayout selIndex(const char *sel)
{
    return {sel, E::Index};
}

// A save whose value must be greater than this is a decimal parameter.
constexpr Range positiveDecimal = above(0.0000001);
constexpr Range temperature = between(-100, 120);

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
    read("读最高极限电压按钮", "09A00174", "FFFFFFFF", "最高极限电压显示标签"),
    save("保存最高极限电压按钮", "09A00176", word16, filler, "最高极限电压设定编辑框", C::SignedInteger, atLeast(1),
         "最高极限电压显示标签"),
    // V2 "最低极限电压"
    read("读最低极限电压按钮", "09A00178", "FFFFFFFF", "最低极限电压显示标签"),
    save("保存最低极限电压按钮", "09A0017A", word16, filler, "最低极限电压设定编辑框", C::SignedInteger, atLeast(1),
         "最低极限电压显示标签"),

    // `单体电芯运行参数设定分组框`: family "09A00180"/"09A00182", sel + hex4(v) + "FF";
    // signed integer, v at least 1.
    // V3 "充电终止电压"
    read("读充电终止电压按钮", "09A00180", "00FFFFFF", "充电终止电压显示标签"),
    save("保存充电终止电压按钮", "09A00182", selWord16("00"), filler, "充电终止电压设定编辑框", C::SignedInteger,
         atLeast(1), "充电终止电压显示标签"),
    // V4 "恢复充电电压"
    read("读恢复充电电压按钮", "09A00180", "01FFFFFF", "恢复充电电压显示标签"),
    save("保存恢复充电电压按钮", "09A00182", selWord16("01"), filler, "恢复充电电压设定编辑框", C::SignedInteger,
         atLeast(1), "恢复充电电压显示标签"),
    // V5 "降电流充电电压"
    read("读降电流充电电压按钮", "09A00180", "02FFFFFF", "降电流充电电压显示标签"),
    save("保存降电流充电电压按钮", "09A00182", selWord16("02"), filler, "降电流充电电压设定编辑框", C::SignedInteger,
         atLeast(1), "降电流充电电压显示标签"),
    // V6 "降电流放电电压"
    read("读降电流放电电压按钮", "09A00180", "03FFFFFF", "降电流放电电压显示标签"),
    save("保存降电流放电电压按钮", "09A00182", selWord16("03"), filler, "降电流放电电压设定编辑框", C::SignedInteger,
         atLeast(1), "降电流放电电压显示标签"),
    // V7 "恢复放电电压"
    read("读恢复放电电压按钮", "09A00180", "04FFFFFF", "恢复放电电压显示标签"),
    save("保存恢复放电电压按钮", "09A00182", selWord16("04"), filler, "恢复放电电压设定编辑框", C::SignedInteger,
         atLeast(1), "恢复放电电压显示标签"),
    // V8 "放电终止电压"
    read("读放电终止电压按钮", "09A00180", "05FFFFFF", "放电终止电压显示标签"),
    save("保存放电终止电压按钮", "09A00182", selWord16("05"), filler, "放电终止电压设定编辑框", C::SignedInteger,
         atLeast(1), "放电终止电压显示标签"),
    // V9 "均衡开启压差"
    read("读均衡开启压差按钮", "09A00180", "06FFFFFF", "均衡开启压差显示标签"),
    save("保存均衡开启压差按钮", "09A00182", selWord16("06"), filler, "均衡开启压差设定编辑框", C::SignedInteger,
         atLeast(1), "均衡开启压差显示标签"),
    // V10 "开始均衡电压"
    read("读开始均衡电压按钮", "09A00180", "07FFFFFF", "开始均衡电压显示标签"),
    save("保存开始均衡电压按钮", "09A00182", selWord16("07"), filler, "开始均衡电压设定编辑框", C::SignedInteger,
         atLeast(1), "开始均衡电压显示标签"),

    // ---- Page "温度" ------------------------------------------------------------------
    // `充放电温度保护设定分组框`: family "09A00190"/"09A00192", sel + hexByte(v) + "FFFF",
    // so negative temperatures go out as their two's complement byte; signed integer.
    // C1 "极限高温保护"
    read("读极限高温保护按钮", "09A00190", "00FFFFFF", "极限高温保护显示标签"),
    save("保存极限高温保护按钮", "09A00192", selByte("00"), filler, "极限高温保护设定编辑框", C::SignedInteger,
         temperature, "极限高温保护显示标签"),
    // C2 "极限低温保护"
    read("读极限低温保护按钮", "09A00190", "01FFFFFF", "极限低温保护显示标签"),
    save("保存极限低温保护按钮", "09A00192", selByte("01"), filler, "极限低温保护设定编辑框", C::SignedInteger,
         temperature, "极限低温保护显示标签"),
    // C3 "充电高温保护"
    read("读充电高温保护按钮", "09A00190", "02FFFFFF", "充电高温保护显示标签"),
    save("保存充电高温保护按钮", "09A00192", selByte("02"), filler, "充电高温保护设定编辑框", C::SignedInteger,
         temperature, "充电高温保护显示标签"),
    // C4 "降电流充电高温值"
    read("读降电流充电高温值按钮", "09A00190", "03FFFFFF", "降电流充电高温值显示标签"),
    save("保存降电流充电高温值按钮", "09A00192", selByte("03"), filler, "降电流充电高温值设定编辑框", C::SignedInteger,
         temperature, "降电流充电高温值显示标签"),
    // C5 "降电流充电低温值"
    read("读降电流充电低温值按钮", "09A00190", "04FFFFFF", "降电流充电低温值显示标签"),
    save("保存降电流充电低温值按钮", "09A00192", selByte("04"), filler, "降电流充电低温值设定编辑框", C::SignedInteger,
         temperature, "降电流充电低温值显示标签"),
    // C6 "充电低温保护"
    read("读充电低温保护按钮", "09A00190", "05FFFFFF", "充电低温保护显示标签"),
    save("保存充电低温保护按钮", "09A00192", selByte("05"), filler, "充电低温保护设定编辑框", C::SignedInteger,
         temperature, "充电低温保护显示标签"),
    // C7 "放电高温保护"
    read("读放电高温保护按钮", "09A00190", "06FFFFFF", "放电高温保护显示标签"),
    save("保存放电高温保护按钮", "09A00192", selByte("06"), filler, "放电高温保护设定编辑框", C::SignedInteger,
         temperature, "放电高温保护显示标签"),
    // C8 "降电流放电高温值"
    read("读降电流放电高温值按钮", "09A00190", "07FFFFFF", "降电流放电高温值显示标签"),
    save("保存降电流放电高温值按钮", "09A00192", selByte("07"), filler, "降电流放电高温值设定编辑框", C::SignedInteger,
         temperature, "降电流放电高温值显示标签"),
    // C9 "降电流放电低温值"
    read("读降电流放电低温值按钮", "09A00190", "08FFFFFF", "降电流放电低温值显示标签"),
    save("保存降电流放电低温值按钮", "09A00192", selByte("08"), filler, "降电流放电低温值设定编辑框", C::SignedInteger,
         temperature, "降电流放电低温值显示标签"),
    // C10 "放电低温保护"
    read("读放电低温保护按钮", "09A00190", "09FFFFFF", "放电低温保护显示标签"),
    save("保存放电低温保护按钮", "09A00192", selByte("09"), filler, "放电低温保护设定编辑框", C::SignedInteger,
         temperature, "放电低温保护显示标签"),
    // C11 "温度恢复回差"
    read("读温度恢复回差按钮", "09A00190", "0AFFFFFF", "温度恢复回差显示标签"),
    save("保存温度恢复回差按钮", "09A00192", selByte("0A"), filler, "温度恢复回差设定编辑框", C::SignedInteger,
         atLeast(0), "温度恢复回差显示标签"),
    // C12 "允许均衡温差"
    read("读允许均衡温差按钮", "09A00190", "0BFFFFFF", "允许均衡温差显示标签"),
    save("保存允许均衡温差按钮", "09A00192", selByte("0B"), filler, "允许均衡温差设定编辑框", C::SignedInteger,
         atLeast(0), "允许均衡温差显示标签"),

    // ---- Page "BIC" -------------------------------------------------------------------
    // S1 "安装BIC数量（个）"
    read("读安装BIC数量按钮", "09A00100", "FFFFFFFF", "参数标定界面安装BIC数量显示标签"),
    save("保存安装BIC数量按钮", "09A00102", byte, filler, "安装BIC数量设定编辑框", C::SignedInteger, between(1, 253),
         "参数标定界面安装BIC数量显示标签"),
    // "BIC检测周期（次）": disabled, no request.
    sendsNothing("读BIC检测周期按钮"),
    sendsNothing("保存BIC检测周期按钮"),
    // S5 "热敏电阻类型"
    read("读热敏电阻类型按钮", "09A00104", "FFFFFFFF", "热敏电阻类型显示标签"),
    save("保存热敏电阻类型按钮", "09A00106", byte, filler, "热敏电阻类型设定编辑框", C::SignedInteger, atLeast(0),
         "热敏电阻类型显示标签"),
    // Q1 "BIC地址"
    read("读取BIC地址按钮", "09A02000", "FFFFFFFF", "BIC地址显示标签"),
    save("保存BIC地址按钮", "09A02200", byte, filler, "BIC地址设定编辑框", C::PositiveInteger, anyValue,
         "BIC地址显示标签"),
    // Q2 "安装单体数量", addressed: "09A024" + target, "09A026" + target.
    addressed(read("读BIC单体数量按钮", "09A024", "FFFFFFFF", "BIC安装单体数量显示标签")),
    addressed(save("保存BIC单体数量按钮", "09A026", byte, filler, "BIC安装单体数量设定编辑框", C::PositiveInteger,
                   anyValue, "BIC安装单体数量显示标签")),
    // Q3 "温度传感器数量", addressed: "09A028" + target, "09A02A" + target.
    addressed(read("读BIC温感数量按钮", "09A028", "FFFFFFFF", "BIC温度传感器数量显示标签")),
    addressed(save("保存BIC温感数量按钮", "09A02A", byte, filler, "BIC温度传感器数量设定编辑框", C::UnsignedInteger,
                   anyValue, "BIC温度传感器数量显示标签")),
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
    read("读取额定容量按钮", "09A00130", "00FFFFFF", "额定容量Ah显示标签"),
    save("保存额定容量按钮", "09A00132", fixed("00"), single, "修改额定容量编辑框", C::Decimal, positiveDecimal,
         "额定容量Ah显示标签"),
    read("读取额定总电压按钮", "09A00130", "01FFFFFF", "额定总电压显示标签"),
    save("保存额定总电压按钮", "09A00132", fixed("01"), single, "修改额定总电压编辑框", C::Decimal, positiveDecimal,
         "额定总电压显示标签"),
    // `分组框8` "Charge"
    read("读取最高充电总电压按钮", "09A00130", "02FFFFFF", "最高充电总电压显示标签"),
    save("保存最高充电总电压按钮", "09A00132", fixed("02"), single, "修改最高充电总电压编辑框", C::Decimal,
         positiveDecimal, "最高充电总电压显示标签"),
    read("读取最大充电电流按钮", "09A00130", "03FFFFFF", "最大充电电流显示标签"),
    save("保存最大充电电流按钮", "09A00132", fixed("03"), single, "修改最大充电电流编辑框", C::Decimal, positiveDecimal,
         "最大充电电流显示标签"),
    read("读取最小充电电流按钮", "09A00130", "04FFFFFF", "最小充电电流显示标签"),
    save("保存最小充电电流按钮", "09A00132", fixed("04"), single, "修改最小充电电流编辑框", C::Decimal, positiveDecimal,
         "最小充电电流显示标签"),
    // `分组框10` "DisCharge"
    read("读最低放电总电压按钮", "09A00130", "05FFFFFF", "最低放电总电压显示标签"),
    save("保存最低放电总电压按钮", "09A00132", fixed("05"), single, "修改最低放电总电压编辑框", C::Decimal,
         positiveDecimal, "最低放电总电压显示标签"),
    read("读最大放电电流按钮", "09A00130", "06FFFFFF", "最大放电电流显示标签"),
    save("保存最大放电电流按钮", "09A00132", fixed("06"), single, "修改最大放电电流编辑框", C::Decimal, positiveDecimal,
         "最大放电电流显示标签"),
    read("读最小放电电流按钮", "09A00130", "07FFFFFF", "最小放电电流显示标签"),
    save("保存最小放电电流按钮", "09A00132", fixed("07"), single, "修改最小放电电流编辑框", C::Decimal, positiveDecimal,
         "最小放电电流显示标签"),
    // `分组框12` "SOC": the row has no Read button and its Save button no request.
    sendsNothing("保存标定电量百分比按钮"),

    // ---- Page "特性" ------------------------------------------------------------------
    // TY1 "电池类型": the save sends the text of the selected item ("03" gives "03FFFFFF").
    read("读电池类型按钮", "09A0012C", "FFFFFFFF", "电池类型显示标签"),
    withItems(save("保存电池类型按钮", "09A0012E", {"", E::ItemText}, filler, "电池类型选择组合框", C::Selection,
                   atLeast(0), "电池类型显示标签"),
              "01|02|03|04|05|06|07|08|FF"),

    // ---- Page "信号" ------------------------------------------------------------------
    // Family "09A00160"/"09A00162", sel + hexByte(idx) + "FFFF". The buzzer row uses
    // selector 05, the three module rows 02 to 04.
    // F1 "自动开启放电"
    read("读自动开启放电按钮", "09A00160", "00FFFFFF", "自动开启放电显示标签"),
    save("保存自动开启放电按钮", "09A00162", selIndex("00"), filler, "自动开放电选择组合框", C::Selection, atLeast(0),
         "自动开启放电显示标签"),
    // F2 "放电唤醒信号"
    read("读放电唤醒信号按钮", "09A00160", "01FFFFFF", "放电唤醒信号显示标签"),
    save("保存放电唤醒信号按钮", "09A00162", selIndex("01"), filler, "放电唤醒信号选择组合框", C::Selection, atLeast(0),
         "放电唤醒信号显示标签"),
    // F3 "是否打开蜂鸣器"
    read("读是否打开蜂鸣器按钮", "09A00160", "05FFFFFF", "是否打开蜂鸣器显示标签"),
    save("保存是否打开蜂鸣器按钮", "09A00162", selIndex("05"), filler, "是否打开蜂鸣器选择组合框", C::Selection,
         atLeast(0), "是否打开蜂鸣器显示标签"),
    // F4 "是否安装预充电控制模块"
    read("读是否安装PCC按钮", "09A00160", "02FFFFFF", "是否安装PCC显示标签"),
    save("保存是否安装PCC按钮", "09A00162", selIndex("02"), filler, "是否安装PCC选择组合框", C::Selection, atLeast(0),
         "是否安装PCC显示标签"),
    // F5 "是否安装漏电检测模块"
    read("读是否安装漏电检测模块按钮", "09A00160", "03FFFFFF", "是否安装漏电检测模块显示标签"),
    save("保存是否安装漏电检测模块按钮", "09A00162", selIndex("03"), filler, "是否安装漏电检测模块选择组合框",
         C::Selection, atLeast(0), "是否安装漏电检测模块显示标签"),
    // F6 "是否安装接触器烧结检测模块"
    read("读是否安装烧结检测模块按钮", "09A00160", "04FFFFFF", "是否安装烧结检测模块显示标签"),
    save("保存是否安装烧结检测模块按钮", "09A00162", selIndex("04"), filler, "是否安装烧结检测模块选择组合框",
         C::Selection, atLeast(0), "是否安装烧结检测模块显示标签"),

    // ---- Page "GB/T直流充电", sub-page "基础设置" ---------------------------------------
    // Family "09A0FA10"/"09A0FA12", sel + hexByte(v or idx) + "FFFF".
    read("读测量电流值来源按钮", "09A0FA10", "00FFFFFF", "测量电流值来源显示标签"),
    save("保存测量电流值来源按钮", "09A0FA12", selIndex("00"), filler, "测量电流值来源选择组合框", C::Selection,
         atLeast(0), "测量电流值来源显示标签"),
    read("读报告给充电机最高的SOC按钮", "09A0FA10", "01FFFFFF", "报告给充电机最高的SOC显示标签"),
    save("保存报告给充电机最高的SOC按钮", "09A0FA12", selByte("01"), filler, "报告给充电机最高的SOC设定编辑框",
         C::UnsignedInteger, atMost(100), "报告给充电机最高的SOC显示标签"),
    read("读充电插座温度保护值按钮", "09A0FA10", "02FFFFFF", "充电插座温度保护值显示标签"),
    save("保存充电插座温度保护值按钮", "09A0FA12", selByte("02"), filler, "充电插座温度保护值设定编辑框",
         C::UnsignedInteger, atMost(95), "充电插座温度保护值显示标签"),
    read("读充电插座温度预警值按钮", "09A0FA10", "03FFFFFF", "充电插座温度预警值显示标签"),
    save("保存充电插座温度预警值按钮", "09A0FA12", selByte("03"), filler, "充电插座温度预警值设定编辑框",
         C::UnsignedInteger, atMost(95), "充电插座温度预警值显示标签"),
    read("读充电插座温度传感器数量按钮", "09A0FA10", "04FFFFFF", "充电插座温度传感器数量显示标签"),
    save("保存充电插座温度传感器数量按钮", "09A0FA12", selIndex("04"), filler, "充电插座温度传感器数量选择组合框",
         C::Selection, atLeast(0), "充电插座温度传感器数量显示标签"),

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
