#include "core/params/calibrationcatalogue.h"

#include "core/params/inputchecks.h"

#include <cmath>

namespace bms {

namespace params {

namespace {

using A = Action;
using C = Check;
using E = Encoding;
using F = Formula;

constexpr WordLayout filler = {"FFFFFFFF", E::None};
constexpr WordLayout computedSingle = {"", E::Computed};

constexpr RequestRow read(const char *button, const char *requestId, const char *word1, const char *label)
{
    return {button, A::Read, requestId, {word1, E::None}, filler, "", C::None, anyValue, label};
}

constexpr RequestRow save(const char *button, const char *requestId, WordLayout word1, const char *sources, Check check,
                          Range range, const char *label)
{
    return {button, A::Save, requestId, word1, filler, sources, check, range, label};
}

// word1 is the command word, word2 the formula's value.
constexpr RequestRow computed(const char *button, const char *requestId, const char *word1, const char *sources,
                              Formula formula, const char *label)
{
    RequestRow row{button, A::Computed, requestId, {word1, E::None}, computedSingle, sources, C::None, anyValue, label};
    row.formula = formula;
    return row;
}

constexpr RequestRow calibratedBic(RequestRow row)
{
    row.address = Address::CalibratedBic;
    return row;
}

// A sensor zero is accepted from 20000 to 40000, each end with a margin of 0.0000001.
constexpr Range sensorZero = between(20000 - 0.0000001, 40000 + 0.0000001);

// Command words: "00" sets the full range or takes the zero from the sensor, "01"
// multiplies the range by a step or sets the zero to the value that follows.
constexpr RequestRow measurementRows[] = {
    // ---- Page "功率表", `总电流检测标定分组框` ----------------------------------------
    computed("总电流检测标定按钮", "09A0011E", "00FFFFFF", "BMC型号选择组合框|电流传感器参数输入编辑框",
             F::CurrentRange, "总电流量程显示标签"),
    computed("总电流检测步进微调加大按钮", "09A0011E", "01FFFFFF", "总电流步进标定选择组合框", F::StepUp,
             "总电流量程显示标签"),
    computed("总电流检测步进微调减小按钮", "09A0011E", "01FFFFFF", "总电流步进标定选择组合框", F::StepDown,
             "总电流量程显示标签"),
    read("读总电流量程按钮", "09A0011C", "FFFFFFFF", "总电流量程显示标签"),
    read("读电流传感器零位按钮", "09A00120", "FFFFFFFF", "电流传感器零位显示标签"),
    read("自动设置电流传感器零位按钮", "09A00122", "00FFFFFF", "电流传感器零位显示标签"),
    save("手动设置电流传感器零位按钮", "09A00122", {"01", E::Word16}, "电流传感器零位值编辑框", C::Number, sensorZero,
         "电流传感器零位显示标签"),

    // ---- Page "功率表", `总电压检测标定分组框` ----------------------------------------
    computed("总电压检测标定按钮", "09A0011A", "00FFFFFF", "扩展电阻编辑框|内置电阻RA编辑框|内置电阻RB编辑框",
             F::VoltageRange, "总电压量程显示标签"),
    computed("总电压检测步进微调加大按钮", "09A0011A", "01FFFFFF", "总电压步进标定选择组合框", F::StepUp,
             "总电压量程显示标签"),
    computed("总电压检测步进微调减小按钮", "09A0011A", "01FFFFFF", "总电压步进标定选择组合框", F::StepDown,
             "总电压量程显示标签"),
    read("读总电压量程按钮", "09A00118", "FFFFFFFF", "总电压量程显示标签"),

    // ---- Page "GB/T直流充电", sub-page "基础设置", `总电流检测标定分组框1` ---------------
    computed("直流充电口电流检测标定按钮", "09A0FA1A", "00FFFFFF",
             "直流充电口模块型号选择组合框|直流充电口电流传感器参数输入编辑框", F::CurrentRange,
             "直流充电口电流量程显示标签"),
    computed("直流充电口电流检测步进微调加大按钮", "09A0FA1A", "01FFFFFF", "直流充电口电流步进标定选择组合框",
             F::StepUp, "直流充电口电流量程显示标签"),
    computed("直流充电口电流检测步进微调减小按钮", "09A0FA1A", "01FFFFFF", "直流充电口电流步进标定选择组合框",
             F::StepDown, "直流充电口电流量程显示标签"),
    read("直流充电口读电流量程按钮", "09A0FA18", "FFFFFFFF", "直流充电口电流量程显示标签"),
    read("读直流充电口独立电流检测标定界面_实时电流值按钮", "09A0FA32", "FFFFFFFF",
         "独立的直流充电口电流检测标定界面_实时电流值显示标签"),
    read("直流充电口读电流传感器零位按钮", "09A0FA1C", "FFFFFFFF", "直流充电口电流传感器零位显示标签"),
    read("直流充电口自动设置电流传感器零位按钮", "09A0FA1E", "00FFFFFF", "直流充电口电流传感器零位显示标签"),
    save("直流充电口手动设置电流传感器零位按钮", "09A0FA1E", {"01", E::Word16}, "直流充电口电流传感器零位值编辑框",
         C::Number, sensorZero, "直流充电口电流传感器零位显示标签"),
};

// "09A02C" + BIC reads REF; "09A02E" + BIC with "00" sets it, with "01" tells the BIC
// the measured voltage of one of its cells, counted from 0 on the wire.
constexpr RequestRow bicRows[] = {
    calibratedBic(read("读BIC基准电压按钮", "09A02C", "FFFFFFFF", "BIC基准电压显示标签")),
    calibratedBic(save("保存BIC基准电压按钮", "09A02E", {"00", E::Word16}, "BIC基准电压设定编辑框", C::PositiveInteger,
                       anyValue, "BIC基准电压显示标签")),
    calibratedBic(save("校准BIC某节单体电压按钮", "09A02E", {"01", E::MeasuredCell},
                       "BIC某节单体编号输入编辑框|BIC某节单体电压输入编辑框", C::PositiveInteger, anyValue,
                       "BIC基准电压显示标签")),
};

constexpr bool allWellFormed(std::span<const RequestRow> rows)
{
    for (const RequestRow &row : rows) {
        if (!isWellFormed(row))
            return false;
    }
    return true;
}

static_assert(allWellFormed(measurementRows), "a measurement calibration row cannot be sent as it stands");
static_assert(allWellFormed(bicRows), "a BIC calibration row cannot be sent as it stands");

constexpr FactoryCalibrationRow factoryRows[] = {
    // button, code, word1 boxes (joined), word2 box, box test, answer label
    {"标定BMC编号按钮", "00", "编号1至3位编辑框|编号4至6位编辑框|编号7至9位编辑框", "", BoxTest::ThreeBytes,
     "标定BMC编号回应显示标签"},
    {"标定累计工作时间按钮", "02", "标定累计工作时间编辑框", "", BoxTest::NotEmpty, "标定累计工作时间回应显示标签"},
    {"标定累计充电电量按钮", "04", "标定累计充电电量整数编辑框", "标定累计充电电量浮点编辑框", BoxTest::NotEmpty,
     "标定累计充电电量回应显示标签"},
    {"标定累计放电电量按钮", "06", "标定累计放电电量整数编辑框", "标定累计放电电量浮点编辑框", BoxTest::NotEmpty,
     "标定累计放电电量回应显示标签"},
};

// Items "0.01%", "0.1%", "1%", "10%" of the step combo boxes.
constexpr float stepFractions[] = {0.0001f, 0.001f, 0.01f, 0.1f};

// Items "KVC-5520(50mV)", "KVC-5520(40mV)", "KVC-5520(25mV)" of `BMC型号选择组合框`
// and "50mV", "40mV", "25mV" of `直流充电口模块型号选择组合框`.
constexpr double modelFullScales[] = {50, 40, 25};

// The current channel reads a signed 16-bit count, the voltage channel an unsigned
// one across a 5 V reference.
constexpr double currentCountsAtFullScale = 32767;
constexpr double voltageReference = 5;
constexpr double voltageCountsAtReference = 65535;

// Values within this of zero count as zero; it also marks the ends of the resistor checks.
constexpr double nothing = 0.0000001;

std::optional<float> asSingle(double value)
{
    const float single = static_cast<float>(value);
    if (!std::isfinite(single))
        return std::nullopt;
    return single;
}

} // namespace

std::span<const RequestRow> measurementCalibrationRequests()
{
    return measurementRows;
}

std::span<const RequestRow> bicCalibrationRequests()
{
    return bicRows;
}

std::span<const FactoryCalibrationRow> factoryCalibrationRows()
{
    return factoryRows;
}

float stepFraction(int index)
{
    return index >= 0 && index < int(std::size(stepFractions)) ? stepFractions[index] : 0.0f;
}

double modelFullScale(int index)
{
    return index >= 0 && index < int(std::size(modelFullScales)) ? modelFullScales[index] : 0.0;
}

std::optional<float> stepMultiplier(int stepIndex, bool increase)
{
    // The multiplier is relative to the range the BMC holds, which is not read first.
    const float fraction = stepFraction(stepIndex);
    if (!(std::fabs(fraction) > nothing))
        return std::nullopt;
    return increase ? 1.0f + fraction : 1.0f - fraction;
}

std::optional<float> currentRange(int modelIndex, const QString &sensorText)
{
    // The sensor value itself has no range: 0 or a negative value is sent as it gives.
    const double fullScale = modelFullScale(modelIndex);
    if (!isDecimalText(sensorText) || !(fullScale > nothing))
        return std::nullopt;
    return asSingle(double(textToSingle(sensorText)) * fullScale / currentCountsAtFullScale);
}

std::optional<float> voltageRange(const QString &extensionText, const QString &raText, const QString &rbText)
{
    if (!isDecimalText(extensionText) || !isDecimalText(raText) || !isDecimalText(rbText))
        return std::nullopt;
    const float extension = textToSingle(extensionText);
    const float ra = textToSingle(raText);
    const float rb = textToSingle(rbText);
    if (!(extension >= -nothing) || !(ra >= -nothing) || !(rb > nothing))
        return std::nullopt;
    const double divider = (double(extension) + ra + rb) / rb;
    return asSingle(divider * voltageReference / voltageCountsAtReference);
}

} // namespace params

} // namespace bms
