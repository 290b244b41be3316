#pragma once

#include "core/params/requestrow.h"

#include <string_view>

namespace bms {

// The parameters of the parameter pages, one record each: the one place a parameter is
// written. Its page row, its captions, its Read and Save requests and the label its
// answer lands in are derived from it by the layout, the caption rows, the request and
// reply catalogues, read all and the parameter files.
namespace params {

enum class ValueType {
    Integer, // whole numbers, as typed into the page's edit box
    Decimal, // decimal numbers, as typed
    Choice,  // one of the combo box's items
};

// What a parameter belongs to. Read all, parameter files and bms-cli cover the pack's
// settings; the board rows configure the one BIC the page addresses, which a file made
// on another pack must never re-address.
enum class Scope { Pack, Board };

// The read request: its ID (six digits when addressed) and its first word; the second
// is filler.
struct ReadSpec {
    const char *requestId;
    const char *word1;
};

// The save request: its ID, its two words, and the check and range of the value.
struct SaveSpec {
    const char *requestId;
    WordLayout word1;
    WordLayout word2;
    Check check;
    Range range;
};

struct ParameterRecord {
    const char *id;        // "pack.ratedCapacity", the key files and scripts name it by
    const char *page;      // the page the row is on, by its object name
    const char *code;      // the row's code tag ("V3"), or ""
    const char *nameLabel; // the row's name label
    const char *chinese;   // its caption in each language
    const char *english;
    const char *unit; // "" when the value has none
    ValueType type;
    const char *readButton;
    const char *saveButton;
    const char *label; // the display label the answer lands in, "Wait" until then
    const char *input; // the setting input: an edit box, or a combo box for a choice
    ReadSpec read;
    SaveSpec save;
    const char *items = ""; // Choice: the items in index order, separated by '|'
    Scope scope = Scope::Pack;
    const char *englishItems = ""; // Choice: the items in English, where they follow the language
    Address address = Address::Fixed;
    const char *formText = ""; // the name label's form text where it is not the Chinese caption
};

namespace records {

using T = ValueType;
using C = Check;

inline constexpr char noYesItems[] = "NO|YES";

// clang-format off
inline constexpr ParameterRecord parameterTable[] = {
    // id, page, code, name label, Chinese, English, unit, type, Read button, Save button, display label,
    // setting input, {read ID, word1}, {save ID, word1, word2, check, range}, items, scope, English items,
    // address, form text
    // Page "单体电压"
    {"cell.maxLimitVoltage", "单体电压页", "V1", "最高极限电压标记标签", "最高极限电压", "Maximum Limit Cell Voltage", "mV", T::Integer,
     "读最高极限电压按钮", "保存最高极限电压按钮", "最高极限电压显示标签", "最高极限电压设定编辑框",
     {"09A00174", "FFFFFFFF"}, {"09A00176", word16, filler, C::SignedInteger, atLeast(1)}},
    {"cell.minLimitVoltage", "单体电压页", "V2", "最低极限电压标记标签", "最低极限电压", "Minimum Limit Cell Voltage", "mV", T::Integer,
     "读最低极限电压按钮", "保存最低极限电压按钮", "最低极限电压显示标签", "最低极限电压设定编辑框",
     {"09A00178", "FFFFFFFF"}, {"09A0017A", word16, filler, C::SignedInteger, atLeast(1)}},
    {"cell.chargeEndVoltage", "单体电压页", "V3", "充电终止电压标记标签", "充电终止电压", "Stop charging voltage", "mV", T::Integer,
     "读充电终止电压按钮", "保存充电终止电压按钮", "充电终止电压显示标签", "充电终止电压设定编辑框",
     {"09A00180", "00FFFFFF"}, {"09A00182", selWord16("00"), filler, C::SignedInteger, atLeast(1)}},
    {"cell.chargeResumeVoltage", "单体电压页", "V4", "恢复充电电压标记标签", "恢复充电电压", "Restore charging voltage", "mV", T::Integer,
     "读恢复充电电压按钮", "保存恢复充电电压按钮", "恢复充电电压显示标签", "恢复充电电压设定编辑框",
     {"09A00180", "01FFFFFF"}, {"09A00182", selWord16("01"), filler, C::SignedInteger, atLeast(1)}},
    {"cell.chargeDeratingVoltage", "单体电压页", "V5", "降电流充电电压标记标签", "降电流充电电压", "Charge derating voltage", "mV", T::Integer,
     "读降电流充电电压按钮", "保存降电流充电电压按钮", "降电流充电电压显示标签", "降电流充电电压设定编辑框",
     {"09A00180", "02FFFFFF"}, {"09A00182", selWord16("02"), filler, C::SignedInteger, atLeast(1)}},
    {"cell.dischargeDeratingVoltage", "单体电压页", "V6", "降电流放电电压标记标签", "降电流放电电压", "Discharge derating voltage", "mV", T::Integer,
     "读降电流放电电压按钮", "保存降电流放电电压按钮", "降电流放电电压显示标签", "降电流放电电压设定编辑框",
     {"09A00180", "03FFFFFF"}, {"09A00182", selWord16("03"), filler, C::SignedInteger, atLeast(1)}},
    {"cell.dischargeResumeVoltage", "单体电压页", "V7", "恢复放电电压标记标签", "恢复放电电压", "Restore discharge voltage", "mV", T::Integer,
     "读恢复放电电压按钮", "保存恢复放电电压按钮", "恢复放电电压显示标签", "恢复放电电压设定编辑框",
     {"09A00180", "04FFFFFF"}, {"09A00182", selWord16("04"), filler, C::SignedInteger, atLeast(1)}},
    {"cell.dischargeEndVoltage", "单体电压页", "V8", "放电终止电压标记标签", "放电终止电压", "Stop discharge voltage", "mV", T::Integer,
     "读放电终止电压按钮", "保存放电终止电压按钮", "放电终止电压显示标签", "放电终止电压设定编辑框",
     {"09A00180", "05FFFFFF"}, {"09A00182", selWord16("05"), filler, C::SignedInteger, atLeast(1)}},
    {"cell.balanceStartDifference", "单体电压页", "V9", "均衡开启压差标记标签", "均衡开启压差", "Balance ON voltage diff", "mV", T::Integer,
     "读均衡开启压差按钮", "保存均衡开启压差按钮", "均衡开启压差显示标签", "均衡开启压差设定编辑框",
     {"09A00180", "06FFFFFF"}, {"09A00182", selWord16("06"), filler, C::SignedInteger, atLeast(1)}},
    {"cell.balanceStartVoltage", "单体电压页", "V10", "开始均衡电压标记标签", "开始均衡电压", "Start Balance voltage", "mV", T::Integer,
     "读开始均衡电压按钮", "保存开始均衡电压按钮", "开始均衡电压显示标签", "开始均衡电压设定编辑框",
     {"09A00180", "07FFFFFF"}, {"09A00182", selWord16("07"), filler, C::SignedInteger, atLeast(1)}},

    // Page "温度"
    {"temperature.limitHigh", "温度页", "C1", "极限高温保护标记标签", "极限高温保护", "Limit high temperature protection", "°C", T::Integer,
     "读极限高温保护按钮", "保存极限高温保护按钮", "极限高温保护显示标签", "极限高温保护设定编辑框",
     {"09A00190", "00FFFFFF"}, {"09A00192", selByte("00"), filler, C::SignedInteger, temperatureRange}},
    {"temperature.limitLow", "温度页", "C2", "极限低温保护标记标签", "极限低温保护", "Limit low temperature protection", "°C", T::Integer,
     "读极限低温保护按钮", "保存极限低温保护按钮", "极限低温保护显示标签", "极限低温保护设定编辑框",
     {"09A00190", "01FFFFFF"}, {"09A00192", selByte("01"), filler, C::SignedInteger, temperatureRange}},
    {"temperature.chargeHigh", "温度页", "C3", "充电高温保护标记标签", "充电高温保护", "Charge high temperature protection", "°C", T::Integer,
     "读充电高温保护按钮", "保存充电高温保护按钮", "充电高温保护显示标签", "充电高温保护设定编辑框",
     {"09A00190", "02FFFFFF"}, {"09A00192", selByte("02"), filler, C::SignedInteger, temperatureRange}},
    {"temperature.chargeDeratingHigh", "温度页", "C4", "降电流充电高温值标记标签", "降电流充电高温值", "Charge derating high temperature", "°C", T::Integer,
     "读降电流充电高温值按钮", "保存降电流充电高温值按钮", "降电流充电高温值显示标签", "降电流充电高温值设定编辑框",
     {"09A00190", "03FFFFFF"}, {"09A00192", selByte("03"), filler, C::SignedInteger, temperatureRange}},
    {"temperature.chargeDeratingLow", "温度页", "C5", "降电流充电低温值标记标签", "降电流充电低温值", "Charge derating low temperature", "°C", T::Integer,
     "读降电流充电低温值按钮", "保存降电流充电低温值按钮", "降电流充电低温值显示标签", "降电流充电低温值设定编辑框",
     {"09A00190", "04FFFFFF"}, {"09A00192", selByte("04"), filler, C::SignedInteger, temperatureRange}},
    {"temperature.chargeLow", "温度页", "C6", "充电低温保护标记标签", "充电低温保护", "Charge low temperature protection", "°C", T::Integer,
     "读充电低温保护按钮", "保存充电低温保护按钮", "充电低温保护显示标签", "充电低温保护设定编辑框",
     {"09A00190", "05FFFFFF"}, {"09A00192", selByte("05"), filler, C::SignedInteger, temperatureRange}},
    {"temperature.dischargeHigh", "温度页", "C7", "放电高温保护标记标签", "放电高温保护", "Discharge high temperature protection", "°C", T::Integer,
     "读放电高温保护按钮", "保存放电高温保护按钮", "放电高温保护显示标签", "放电高温保护设定编辑框",
     {"09A00190", "06FFFFFF"}, {"09A00192", selByte("06"), filler, C::SignedInteger, temperatureRange}},
    {"temperature.dischargeDeratingHigh", "温度页", "C8", "降电流放电高温值标记标签", "降电流放电高温值", "Discharge derating high temperature", "°C", T::Integer,
     "读降电流放电高温值按钮", "保存降电流放电高温值按钮", "降电流放电高温值显示标签", "降电流放电高温值设定编辑框",
     {"09A00190", "07FFFFFF"}, {"09A00192", selByte("07"), filler, C::SignedInteger, temperatureRange}},
    {"temperature.dischargeDeratingLow", "温度页", "C9", "降电流放电低温值标记标签", "降电流放电低温值", "Discharge derating low temperature", "°C", T::Integer,
     "读降电流放电低温值按钮", "保存降电流放电低温值按钮", "降电流放电低温值显示标签", "降电流放电低温值设定编辑框",
     {"09A00190", "08FFFFFF"}, {"09A00192", selByte("08"), filler, C::SignedInteger, temperatureRange}},
    {"temperature.dischargeLow", "温度页", "C10", "放电低温保护标记标签", "放电低温保护", "Discharge low temperature protection", "°C", T::Integer,
     "读放电低温保护按钮", "保存放电低温保护按钮", "放电低温保护显示标签", "放电低温保护设定编辑框",
     {"09A00190", "09FFFFFF"}, {"09A00192", selByte("09"), filler, C::SignedInteger, temperatureRange}},
    {"temperature.recoveryHysteresis", "温度页", "C11", "温度恢复回差标记标签", "温度恢复回差", "Temp recovery return difference", "°C", T::Integer,
     "读温度恢复回差按钮", "保存温度恢复回差按钮", "温度恢复回差显示标签", "温度恢复回差设定编辑框",
     {"09A00190", "0AFFFFFF"}, {"09A00192", selByte("0A"), filler, C::SignedInteger, atLeast(0)}},
    {"temperature.balanceDifference", "温度页", "C12", "允许均衡温差标记标签", "允许均衡温差", "Allowable balance temp-diff", "°C", T::Integer,
     "读允许均衡温差按钮", "保存允许均衡温差按钮", "允许均衡温差显示标签", "允许均衡温差设定编辑框",
     {"09A00190", "0BFFFFFF"}, {"09A00192", selByte("0B"), filler, C::SignedInteger, atLeast(0)}},

    // Page "BIC"
    {"bic.installedCount", "BIC页", "S1", "安装BIC数量标记标签", "安装BIC数量", "Number of installed BICs", "", T::Integer,
     "读安装BIC数量按钮", "保存安装BIC数量按钮", "参数标定界面安装BIC数量显示标签", "安装BIC数量设定编辑框",
     {"09A00100", "FFFFFFFF"}, {"09A00102", byteWord, filler, C::SignedInteger, between(1, 253)}, "", Scope::Pack, "", Address::Fixed, "安装BIC数量（个）"},
    {"bic.thermistorType", "BIC页", "S5", "热敏电阻类型标记标签", "热敏电阻类型", "Thermistor type", "", T::Integer,
     "读热敏电阻类型按钮", "保存热敏电阻类型按钮", "热敏电阻类型显示标签", "热敏电阻类型设定编辑框",
     {"09A00104", "FFFFFFFF"}, {"09A00106", byteWord, filler, C::SignedInteger, atLeast(0)}},
    {"board.address", "BIC页", "Q1", "BIC地址标记标签", "BIC地址", "BIC address", "", T::Integer,
     "读取BIC地址按钮", "保存BIC地址按钮", "BIC地址显示标签", "BIC地址设定编辑框",
     {"09A02000", "FFFFFFFF"}, {"09A02200", byteWord, filler, C::PositiveInteger, anyValue}, "", Scope::Board},
    {"board.cellCount", "BIC页", "Q2", "安装单体数量标记标签", "安装单体数量", "Number of installed cells", "", T::Integer,
     "读BIC单体数量按钮", "保存BIC单体数量按钮", "BIC安装单体数量显示标签", "BIC安装单体数量设定编辑框",
     {"09A024", "FFFFFFFF"}, {"09A026", byteWord, filler, C::PositiveInteger, anyValue}, "", Scope::Board, "", Address::BicTarget},
    {"board.sensorCount", "BIC页", "Q3", "温度传感器数量标记标签", "温度传感器数量", "Number of installed Temp sensors", "", T::Integer,
     "读BIC温感数量按钮", "保存BIC温感数量按钮", "BIC温度传感器数量显示标签", "BIC温度传感器数量设定编辑框",
     {"09A028", "FFFFFFFF"}, {"09A02A", byteWord, filler, C::UnsignedInteger, anyValue}, "", Scope::Board, "", Address::BicTarget},

    // Page "整组设置"
    {"pack.ratedCapacity", "整组设置页", "", "额定容量标记标签", "电池组容量", "Battery capacity", "Ah", T::Decimal,
     "读取额定容量按钮", "保存额定容量按钮", "额定容量Ah显示标签", "修改额定容量编辑框",
     {"09A00130", "00FFFFFF"}, {"09A00132", fixedWord("00"), singleWord, C::Decimal, positiveDecimal}, "", Scope::Pack, "", Address::Fixed, "额定容量"},
    {"pack.ratedVoltage", "整组设置页", "", "额定总电压标记标签", "额定总电压", "Rated total voltage", "V", T::Decimal,
     "读取额定总电压按钮", "保存额定总电压按钮", "额定总电压显示标签", "修改额定总电压编辑框",
     {"09A00130", "01FFFFFF"}, {"09A00132", fixedWord("01"), singleWord, C::Decimal, positiveDecimal}},
    {"pack.maxChargeVoltage", "整组设置页", "", "最高充电总电压标记标签", "最高充电总电压", "Max charging voltage", "V", T::Decimal,
     "读取最高充电总电压按钮", "保存最高充电总电压按钮", "最高充电总电压显示标签", "修改最高充电总电压编辑框",
     {"09A00130", "02FFFFFF"}, {"09A00132", fixedWord("02"), singleWord, C::Decimal, positiveDecimal}},
    {"pack.maxChargeCurrent", "整组设置页", "", "最大充电电流标记标签", "最大充电电流", "Max charging current", "A", T::Decimal,
     "读取最大充电电流按钮", "保存最大充电电流按钮", "最大充电电流显示标签", "修改最大充电电流编辑框",
     {"09A00130", "03FFFFFF"}, {"09A00132", fixedWord("03"), singleWord, C::Decimal, positiveDecimal}},
    {"pack.minChargeCurrent", "整组设置页", "", "最小充电电流标记标签", "最小充电电流", "Min charging current", "A", T::Decimal,
     "读取最小充电电流按钮", "保存最小充电电流按钮", "最小充电电流显示标签", "修改最小充电电流编辑框",
     {"09A00130", "04FFFFFF"}, {"09A00132", fixedWord("04"), singleWord, C::Decimal, positiveDecimal}},
    {"pack.minDischargeVoltage", "整组设置页", "", "最低放电总电压标记标签", "最低放电总电压", "Min discharge voltage", "V", T::Decimal,
     "读最低放电总电压按钮", "保存最低放电总电压按钮", "最低放电总电压显示标签", "修改最低放电总电压编辑框",
     {"09A00130", "05FFFFFF"}, {"09A00132", fixedWord("05"), singleWord, C::Decimal, positiveDecimal}},
    {"pack.maxDischargeCurrent", "整组设置页", "", "最大放电电流标记标签", "最大放电电流", "Max discharge current", "A", T::Decimal,
     "读最大放电电流按钮", "保存最大放电电流按钮", "最大放电电流显示标签", "修改最大放电电流编辑框",
     {"09A00130", "06FFFFFF"}, {"09A00132", fixedWord("06"), singleWord, C::Decimal, positiveDecimal}},
    {"pack.minDischargeCurrent", "整组设置页", "", "最小放电电流标记标签", "最小放电电流", "Min discharge current", "A", T::Decimal,
     "读最小放电电流按钮", "保存最小放电电流按钮", "最小放电电流显示标签", "修改最小放电电流编辑框",
     {"09A00130", "07FFFFFF"}, {"09A00132", fixedWord("07"), singleWord, C::Decimal, positiveDecimal}},

    // Page "特性": the item text is what the save sends.
    {"battery.type", "特性页", "TY1", "电池类型标记标签", "电池类型", "Battery type", "", T::Choice,
     "读电池类型按钮", "保存电池类型按钮", "电池类型显示标签", "电池类型选择组合框",
     {"09A0012C", "FFFFFFFF"}, {"09A0012E", itemTextWord, filler, C::Selection, atLeast(0)}, "01|02|03|04|05|06|07|08|FF"},

    // Page "信号"
    {"signal.autoDischarge", "信号页", "F1", "自动开启放电标记标签", "自动开启放电", "Automatic start discharge", "", T::Choice,
     "读自动开启放电按钮", "保存自动开启放电按钮", "自动开启放电显示标签", "自动开放电选择组合框",
     {"09A00160", "00FFFFFF"}, {"09A00162", selIndex("00"), filler, C::Selection, atLeast(0)}, noYesItems},
    {"signal.dischargeWakeUp", "信号页", "F2", "放电唤醒信号标记标签", "放电唤醒信号", "Wakeup signal for discharge", "", T::Choice,
     "读放电唤醒信号按钮", "保存放电唤醒信号按钮", "放电唤醒信号显示标签", "放电唤醒信号选择组合框",
     {"09A00160", "01FFFFFF"}, {"09A00162", selIndex("01"), filler, C::Selection, atLeast(0)}, "Turn ON/OFF|Only Turn ON"},
    {"signal.buzzer", "信号页", "F3", "是否打开蜂鸣器标记标签", "是否打开蜂鸣器", "Enable buzzer", "", T::Choice,
     "读是否打开蜂鸣器按钮", "保存是否打开蜂鸣器按钮", "是否打开蜂鸣器显示标签", "是否打开蜂鸣器选择组合框",
     {"09A00160", "05FFFFFF"}, {"09A00162", selIndex("05"), filler, C::Selection, atLeast(0)}, noYesItems},
    {"module.precharge", "信号页", "F4", "是否安装PCC标记标签", "是否安装预充电控制模块", "Precharge control module installed", "", T::Choice,
     "读是否安装PCC按钮", "保存是否安装PCC按钮", "是否安装PCC显示标签", "是否安装PCC选择组合框",
     {"09A00160", "02FFFFFF"}, {"09A00162", selIndex("02"), filler, C::Selection, atLeast(0)}, noYesItems},
    {"module.leakageDetection", "信号页", "F5", "是否安装漏电检测模块标记标签", "是否安装漏电检测模块", "Leakage detection module installed", "", T::Choice,
     "读是否安装漏电检测模块按钮", "保存是否安装漏电检测模块按钮", "是否安装漏电检测模块显示标签", "是否安装漏电检测模块选择组合框",
     {"09A00160", "03FFFFFF"}, {"09A00162", selIndex("03"), filler, C::Selection, atLeast(0)}, noYesItems},
    {"module.weldDetection", "信号页", "F6", "是否安装烧结检测模块标记标签", "是否安装接触器烧结检测模块", "Contactor weld detection installed", "", T::Choice,
     "读是否安装烧结检测模块按钮", "保存是否安装烧结检测模块按钮", "是否安装烧结检测模块显示标签", "是否安装烧结检测模块选择组合框",
     {"09A00160", "04FFFFFF"}, {"09A00162", selIndex("04"), filler, C::Selection, atLeast(0)}, noYesItems},

    // Page "GB/T直流充电", sub-page "基础设置"
    {"gbt.currentSource", "基础设置页", "", "测量电流值来源标记标签", "测量电流值来源", "Current measured by", "", T::Choice,
     "读测量电流值来源按钮", "保存测量电流值来源按钮", "测量电流值来源显示标签", "测量电流值来源选择组合框",
     {"09A0FA10", "00FFFFFF"}, {"09A0FA12", selIndex("00"), filler, C::Selection, atLeast(0)}, "00-充电机测量值|01-独立的电流检测|02-BMC测量值", Scope::Pack, "00-Charger|01-Separate sensor|02-BMC"},
    {"gbt.maxReportedSoc", "基础设置页", "", "报告给充电机最高的SOC标记标签", "报告给充电机最高的SOC", "Max SOC reported to charger", "%", T::Integer,
     "读报告给充电机最高的SOC按钮", "保存报告给充电机最高的SOC按钮", "报告给充电机最高的SOC显示标签", "报告给充电机最高的SOC设定编辑框",
     {"09A0FA10", "01FFFFFF"}, {"09A0FA12", selByte("01"), filler, C::UnsignedInteger, atMost(100)}},
    {"gbt.socketProtectionTemperature", "基础设置页", "", "充电插座温度保护值标记标签", "充电插座温度保护值", "Socket temp protection", "°C", T::Integer,
     "读充电插座温度保护值按钮", "保存充电插座温度保护值按钮", "充电插座温度保护值显示标签", "充电插座温度保护值设定编辑框",
     {"09A0FA10", "02FFFFFF"}, {"09A0FA12", selByte("02"), filler, C::UnsignedInteger, atMost(95)}},
    {"gbt.socketWarningTemperature", "基础设置页", "", "充电插座温度预警值标记标签", "充电插座温度预警值", "Socket temp warning", "°C", T::Integer,
     "读充电插座温度预警值按钮", "保存充电插座温度预警值按钮", "充电插座温度预警值显示标签", "充电插座温度预警值设定编辑框",
     {"09A0FA10", "03FFFFFF"}, {"09A0FA12", selByte("03"), filler, C::UnsignedInteger, atMost(95)}},
    {"gbt.socketSensorCount", "基础设置页", "", "充电插座温度传感器数量标记标签", "充电插座温度传感器数量", "Socket temp sensors", "", T::Choice,
     "读充电插座温度传感器数量按钮", "保存充电插座温度传感器数量按钮", "充电插座温度传感器数量显示标签", "充电插座温度传感器数量选择组合框",
     {"09A0FA10", "04FFFFFF"}, {"09A0FA12", selIndex("04"), filler, C::Selection, atLeast(0)}, "不使用温感|1个温感|2个温感", Scope::Pack, "No sensor|1 sensor|2 sensors"},
};
// clang-format on

} // namespace records

using records::parameterTable;

// The record of an identifier, where a table names a parameter: an unknown one does not
// build.
consteval const ParameterRecord &parameter(std::string_view id)
{
    for (const ParameterRecord &record : parameterTable) {
        if (std::string_view(record.id) == id)
            return record;
    }
    throw "no parameter of that identifier";
}

// The display label of a parameter, where a table names it.
consteval const char *labelOf(std::string_view id)
{
    return parameter(id).label;
}

} // namespace params

} // namespace bms
