/*
 * Holds the constant tables that tell, for a reply ID, which digits to test, how to show the value
 * and which label receives it. A row ties one ID pattern to one label, while a family shares one
 * read reply, and possibly one save reply, among members told apart by a selector byte.
 * labelTextsOf goes through the rows and then the families and takes the first choice that
 * matches, so the order inside a choice list matters. Labels of page parameters are looked up in
 * the parameter table at compile time, so a label changed there changes here too.
 */
#include "core/params/replycatalogue.h"

#include "core/params/parametertable.h"

namespace bms {

namespace replies {

namespace {

// Acknowledgements: the BMC answers a save, clear or command with "AA" in its first
// data byte. Most refusals show nothing, so the label keeps "Wait".
constexpr Choice doneTexts[] = {{"AA", "Done"}};
// The empty pattern accepts whatever "AA" did not, so it must come second. The nullptr leaves the
// Chinese text out, and true marks the text as raising an error.
constexpr Choice doneOrErrorTexts[] = {{"AA", "Done"}, {"", "Error", nullptr, true}};
// Only digits 1-2 are tested: a first word starting with "AA" gives "Done" whatever follows, and
// another start gives no text.
constexpr Reading doneMark = texts(w1(1, 2), doneTexts);
// Here a word that is empty or cut short also ends as "Error", since the empty pattern does not
// look at the length.
constexpr Reading doneOrErrorMark = texts(w1(1, 2), doneOrErrorTexts);

constexpr Choice settingModeAnswers[] = {
    {"00AA", "The setting mode has been entered", "已经进入设定模式"},
    {"00??", "Failed to enter the setting mode. Please check the BMC status,etc.",
     "未能进入设定模式，请检查BMC状态等。", true},
};
// The leading "01" keeps this answer apart from the setting mode's "00". A "01" followed by
// something other than "AA" writes nothing.
constexpr Choice restartAnswers[] = {{"01AA", "BMS is received"}};
constexpr Choice chargingFaultResetAnswers[] = {{"00AA", "Module is received"}};

// Entries without a text act as a filter: a listed code is shown as received, and "09" leaves the
// label unchanged. The codes repeat the items of battery.type in the parameter table, so a new
// type has to be added in both places.
constexpr Choice batteryTypes[] = {{"01"}, {"02"}, {"03"}, {"04"}, {"05"}, {"06"}, {"07"}, {"08"}, {"FF"}};

// w1 1-2 "01" says the charger reported its state, w1 3-4 "01" that it continues.
constexpr Choice chargerPauseStates[] = {{"0101", "Continue"}, {"01??", "Pause"}, {"", "Not read"}};

// w1 1-2: how many socket sensors report.
constexpr Choice socketSensorCounts[] = {{"00", "No Sensor"}, {"01"}, {"02"}};
// The count is checked before the temperatures are formatted: "00" shows the fixed text, "01" and
// "02" show the readings, and "03" shows nothing.
constexpr Reading socketTemperatures = valueOrTexts({{ValueKind::SocketTemperatures}}, w1(1, 2), socketSensorCounts);

// w1 1-2: whether the DC port's own current sensor is in use.
constexpr Choice portCurrentUse[] = {{"00", "Not used"}, {"01"}, {"02", "Not used"}};

// A row that names a window marks its text as meant for that window only; rows without one leave
// the pointer null.
constexpr const char *bicWindow = "BIC校准窗口";
constexpr const char *factoryWindow = "出厂标定窗口";

// Each row whose pattern fits is applied, so an ID may appear more than once. With 09A10101 and a
// first byte of "0C", both labels show "12", but only the first row carries the InstalledBicCount
// step, which keeps it from being asked for twice. 09A1FA33 shows its value in the first label
// only when w1 1-2 is "01", and in the calibration label regardless of that byte.
constexpr ReplyRow rows[] = {
    // reply ID, reading, display label, window, step after
    {"09A1001F", texts(w1(1, 4), settingModeAnswers), "BMC响应设定模式命令的标签"},
    {"09A1001F", texts(w1(1, 4), restartAnswers), "重新尝试启动回应显示标签"},
    {"09A10021", singleValue(w1(1, 8), 3), "剩余电量显示标签"},
    {"09A10023", hexValue(w1(1, 8)), "本次运行时间显示"},
    {"09A10025", hexValue(w1(1, 8)), "BMS累计运行时间显示"},
    {"09A10027", hexValue(w1(1, 8)), "运行时间小计1显示"},
    {"09A10029", doneMark, "运行时间小计1显示"},
    {"09A1002B", hexValue(w1(1, 8)), "运行时间小计2显示"},
    {"09A1002D", doneMark, "运行时间小计2显示"},
    {"09A1002F", energyValue(), "总累计充电电量显示"},
    {"09A10031", energyValue(), "充电电量小计1显示"},
    {"09A10033", doneMark, "充电电量小计1显示"},
    {"09A10035", energyValue(), "充电电量小计2显示"},
    {"09A10037", doneMark, "充电电量小计2显示"},
    {"09A10039", energyValue(), "总累计放电电量显示"},
    {"09A1003B", energyValue(), "放电电量小计1显示"},
    {"09A1003D", doneMark, "放电电量小计1显示"},
    {"09A1003F", energyValue(), "放电电量小计2显示"},
    {"09A10041", doneMark, "放电电量小计2显示"},
    {"09A10101", hexValue(w1(1, 2)), params::labelOf("bic.installedCount"), nullptr, AfterStep::InstalledBicCount},
    {"09A10101", hexValue(w1(1, 2)), "监视界面的安装BIC数量显示标签"},
    {"09A10103", doneOrErrorMark, params::labelOf("bic.installedCount")},
    {"09A10105", hexValue(w1(1, 2)), params::labelOf("bic.thermistorType")},
    {"09A10107", doneOrErrorMark, params::labelOf("bic.thermistorType")},
    {"09A10119", singleValue(w1(1, 8), 3), "总电压量程显示标签"},
    {"09A1011B", doneMark, "总电压量程显示标签"},
    {"09A1011D", singleValue(w1(1, 8), 3), "总电流量程显示标签"},
    {"09A1011F", doneMark, "总电流量程显示标签"},
    {"09A10121", hexValue(w1(1, 4)), "电流传感器零位显示标签"},
    {"09A10123", doneMark, "电流传感器零位显示标签"},
    {"09A1012D", valueOrTexts({{ValueKind::Raw, w1(1, 2)}}, w1(1, 2), batteryTypes), params::labelOf("battery.type")},
    {"09A1012F", doneMark, params::labelOf("battery.type")},
    {"09A10175", hexValue(w1(1, 4)), params::labelOf("cell.maxLimitVoltage")},
    {"09A10177", doneMark, params::labelOf("cell.maxLimitVoltage")},
    {"09A10179", hexValue(w1(1, 4)), params::labelOf("cell.minLimitVoltage")},
    {"09A1017B", doneMark, params::labelOf("cell.minLimitVoltage")},
    {"09A1FA0F", texts(w1(1, 4), chargingFaultResetAnswers), "复位充电故障状态显示标签"},
    {"09A1FA19", singleValue(w1(1, 8), 3), "直流充电口电流量程显示标签"},
    {"09A1FA1B", doneMark, "直流充电口电流量程显示标签"},
    {"09A1FA1D", hexValue(w1(1, 4)), "直流充电口电流传感器零位显示标签"},
    {"09A1FA1F", doneMark, "直流充电口电流传感器零位显示标签"},
    {"09A1FA23", texts(w1(1, 4), chargerPauseStates), "充电机报告当前暂停状态显示标签"},
    {"09A1FA25", doneMark, "充电机报告当前暂停状态显示标签"},
    {"09A1FA27", singleValue(w1(1, 8), 2), "充电机12V供电电压显示标签"},
    {"09A1FA31", socketTemperatures, "直流充电插座温度值显示标签"},
    {"09A1FA33", valueOrTexts(singleValue(w2(1, 8), 3), w1(1, 2), portCurrentUse), "直流充电口电流检测值显示标签"},
    {"09A1FA33", singleValue(w2(1, 8), 4), "独立的直流充电口电流检测标定界面_实时电流值显示标签"},

    // BIC configuration: the last two digits are the BIC the request was for.
    {"09A121??", hexValue(w1(1, 2)), params::labelOf("board.address")},
    {"09A123??", doneMark, params::labelOf("board.address")},
    {"09A125??", hexValue(w1(1, 2)), params::labelOf("board.cellCount")},
    {"09A127??", doneMark, params::labelOf("board.cellCount")},
    {"09A129??", hexValue(w1(1, 2)), params::labelOf("board.sensorCount")},
    {"09A12B??", doneMark, params::labelOf("board.sensorCount")},
    {"09A12D??", hexValue(w1(1, 4)), "BIC基准电压显示标签", bicWindow},
    {"09A12F??", doneMark, "BIC基准电压显示标签", bicWindow},

    // Factory calibration: character 8 names the item.
    {"09A130?1", doneMark, "标定BMC编号回应显示标签", factoryWindow},
    {"09A130?3", doneMark, "标定累计工作时间回应显示标签", factoryWindow},
    {"09A130?5", doneMark, "标定累计充电电量回应显示标签", factoryWindow},
    {"09A130?7", doneMark, "标定累计放电电量回应显示标签", factoryWindow},
};

// Page "整组设置": singles in w2, in V, A and Ah. The rated kWh follows the first two.
constexpr FamilyMember packMembers[] = {
    {"00", singleValue(w2(1, 8), 3), params::labelOf("pack.ratedCapacity"), AfterStep::RatedEnergy},
    {"01", singleValue(w2(1, 8), 1), params::labelOf("pack.ratedVoltage"), AfterStep::RatedEnergy},
    {"02", singleValue(w2(1, 8), 1), params::labelOf("pack.maxChargeVoltage")},
    {"03", singleValue(w2(1, 8), 3), params::labelOf("pack.maxChargeCurrent")},
    {"04", singleValue(w2(1, 8), 3), params::labelOf("pack.minChargeCurrent")},
    {"05", singleValue(w2(1, 8), 1), params::labelOf("pack.minDischargeVoltage")},
    {"06", singleValue(w2(1, 8), 3), params::labelOf("pack.maxDischargeCurrent")},
    {"07", singleValue(w2(1, 8), 3), params::labelOf("pack.minDischargeCurrent")},
};

// Page "信号": the combo box index the option was saved with, in w1 3-4.
constexpr Choice noYes[] = {{"00", "NO"}, {"01", "YES"}};
// The codes are item indexes, so the order must follow the items of signal.dischargeWakeUp in the
// parameter table: "01" is the second item, "Only Turn ON".
constexpr Choice wakeUpModes[] = {{"00", "Turn ON/OFF"}, {"01", "Only Turn ON"}};

// Selectors must equal the first byte of the record's read word and of its save, and they do not
// follow the page order: the buzzer is third on the page but has "05". A read answer starting
// "0501" therefore shows "YES" in the buzzer's label.
constexpr FamilyMember signalMembers[] = {
    {"00", texts(w1(3, 2), noYes), params::labelOf("signal.autoDischarge")},
    {"01", texts(w1(3, 2), wakeUpModes), params::labelOf("signal.dischargeWakeUp")},
    {"02", texts(w1(3, 2), noYes), params::labelOf("module.precharge")},
    {"03", texts(w1(3, 2), noYes), params::labelOf("module.leakageDetection")},
    {"04", texts(w1(3, 2), noYes), params::labelOf("module.weldDetection")},
    {"05", texts(w1(3, 2), noYes), params::labelOf("signal.buzzer")},
};

// Page "单体电压": 16 bits in mV.
// clang-format off
constexpr FamilyMember cellVoltageMembers[] = {
    {"00", hexValue(w1(3, 4)), params::labelOf("cell.chargeEndVoltage")},
    {"01", hexValue(w1(3, 4)), params::labelOf("cell.chargeResumeVoltage")},
    {"02", hexValue(w1(3, 4)), params::labelOf("cell.chargeDeratingVoltage")},
    {"03", hexValue(w1(3, 4)), params::labelOf("cell.dischargeDeratingVoltage")},
    {"04", hexValue(w1(3, 4)), params::labelOf("cell.dischargeResumeVoltage")},
    {"05", hexValue(w1(3, 4)), params::labelOf("cell.dischargeEndVoltage")},
    {"06", hexValue(w1(3, 4)), params::labelOf("cell.balanceStartDifference")},
    {"07", hexValue(w1(3, 4)), params::labelOf("cell.balanceStartVoltage")},
};
// clang-format on

// Page "温度": signed bytes in °C.
constexpr FamilyMember temperatureMembers[] = {
    {"00", signedValue(w1(3, 2)), params::labelOf("temperature.limitHigh")},
    {"01", signedValue(w1(3, 2)), params::labelOf("temperature.limitLow")},
    {"02", signedValue(w1(3, 2)), params::labelOf("temperature.chargeHigh")},
    {"03", signedValue(w1(3, 2)), params::labelOf("temperature.chargeDeratingHigh")},
    {"04", signedValue(w1(3, 2)), params::labelOf("temperature.chargeDeratingLow")},
    {"05", signedValue(w1(3, 2)), params::labelOf("temperature.chargeLow")},
    {"06", signedValue(w1(3, 2)), params::labelOf("temperature.dischargeHigh")},
    {"07", signedValue(w1(3, 2)), params::labelOf("temperature.dischargeDeratingHigh")},
    {"08", signedValue(w1(3, 2)), params::labelOf("temperature.dischargeDeratingLow")},
    {"09", signedValue(w1(3, 2)), params::labelOf("temperature.dischargeLow")},
    {"0A", signedValue(w1(3, 2)), params::labelOf("temperature.recoveryHysteresis")},
    {"0B", signedValue(w1(3, 2)), params::labelOf("temperature.balanceDifference")},
};

// Sub-page "基础设置" of the GB/T page.
constexpr Choice currentSources[] = {
    {"00", "充电机测量值"}, {"01", "独立的电流检测"}, {"02", "BMC测量值"}, {"", "未设置"}};

// The numbers are read as signed bytes, which agrees with the page's limits of 100 and 95: "0164"
// shows 100 for the SOC, but a byte from "80" up would show as negative. The sensor count appears
// as a bare number, so "0402" shows "2".
constexpr FamilyMember gbtBasicMembers[] = {
    {"00", texts(w1(3, 2), currentSources), params::labelOf("gbt.currentSource")},
    {"01", signedValue(w1(3, 2)), params::labelOf("gbt.maxReportedSoc")},
    {"02", signedValue(w1(3, 2)), params::labelOf("gbt.socketProtectionTemperature")},
    {"03", signedValue(w1(3, 2)), params::labelOf("gbt.socketWarningTemperature")},
    {"04", signedValue(w1(3, 2)), params::labelOf("gbt.socketSensorCount")},
};

// Sub-page "运行信息" of the GB/T page: w1 3-4 "01" says the charger sent the value.
constexpr Choice chargerValuePresence[] = {{"01"}, {"", "Not read"}};
// The flag decides before the float is looked at: w1 "0001" with a float of 750 in w2 shows
// "750.0", and w1 "0000" shows "Not read" whatever w2 holds.
constexpr Reading chargerValue = valueOrTexts(singleValue(w2(1, 8), 1), w1(3, 2), chargerValuePresence);

// clang-format off
constexpr FamilyMember chargerMembers[] = {
    {"00", chargerValue, "充电机最高输出电压显示标签"},
    {"01", chargerValue, "充电机最低输出电压显示标签"},
    {"02", chargerValue, "充电机最大输出电流显示标签"},
    {"03", chargerValue, "充电机最小输出电流显示标签"},
    {"04", chargerValue, "充电机报告当前输出电压显示标签"},
    {"05", chargerValue, "充电机报告当前输出电流显示标签"},
};

// A read answer 09A10181 with w1 starting "000E10" selects member "00" and shows 0E10 as "3600" in
// the stop charging voltage label; the save answer 09A10183 with "00AA" puts "Done" in the same
// label. The IDs are matched exactly, so '?' has no special meaning here. The charger's values
// have no save reply, hence the nullptr.
constexpr ReplyFamily families[] = {
    // read reply, save reply, members
    {"09A10131", "09A10133", packMembers},
    {"09A10161", "09A10163", signalMembers},
    {"09A10181", "09A10183", cellVoltageMembers},
    {"09A10191", "09A10193", temperatureMembers},
    {"09A1FA11", "09A1FA13", gbtBasicMembers},
    {"09A1FA21", nullptr, chargerMembers},
};
// clang-format on

} // namespace

// The span points at a constant table with static lifetime, so it can be kept; its order is the
// order in which labelTextsOf lists the texts.
std::span<const ReplyRow> replyRows()
{
    return rows;
}

std::span<const ReplyFamily> replyFamilies()
{
    return families;
}

} // namespace replies

} // namespace bms
