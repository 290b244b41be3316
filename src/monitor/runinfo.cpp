/*
 * Turns the run-information replies into numbers in m_snapshot and texts on the labels. The free
 * functions at the end have the signature the reply dispatcher calls and pass each reply to the
 * RunInfo method of the same name. That method reads its fields from the two reply words, stores
 * what is kept and sets the captions. The runtext helpers do the number reading and formatting,
 * and a value that is not finite becomes "*" there.
 */
#include "monitor/runinfo.h"

#include "app/tool.h"
#include "core/protocol/gatewaylines.h"
#include "monitor/celldetail.h"
#include "monitor/indicators.h"

#include <QColor>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>

namespace runtext {

namespace {

// `size` is both the smallest absolute value that selects the unit and the divisor for it.
struct UnitStep {
    double size;
    const char *unit;
};

// Largest unit first; the unit is chosen on the unrounded absolute value.
constexpr UnitStep powerUnits[] = {
    {1e9, "GW"},
    {1e6, "MW"},
    {1e3, "kW"},
    {1, "W"},
};

constexpr UnitStep currentUnits[] = {
    {1e3, "kA"},
    {1, "A"},
};

QString withUnitStep(double value, std::span<const UnitStep> steps)
{
    // formatFixed would give "*" as well, but the unit would then be appended to it.
    if (!std::isfinite(value))
        return noReadingText();
    // The search stops short of the last step, which is the fallback for smaller values, zero
    // included; the table must therefore not be empty. 20160 W gives "20.160kW", while 999.9996 W
    // stays below the kW step and reads "1000.000W".
    const auto step = std::find_if(steps.begin(), steps.end() - 1,
                                   [&](const UnitStep &s) { return std::abs(value) >= s.size; });
    return formatFixed(value / step->size, 3) + QLatin1String(step->unit);
}

} // namespace

QString noReadingText()
{
    // The label holds no number rather than "inf" or "nan"; the run-info lamp and
    // the freshness colours still show that frames arrive.
    return QStringLiteral("*");
}

double floatFromHex(const QByteArray &eightDigits)
{
    // The digits are the bit pattern of a 32-bit float, not a whole number: "42480000" gives 50.0.
    // Text that parseHex refuses gives 0.
    const auto bits = static_cast<quint32>(gateway::parseHex(eightDigits));
    return std::bit_cast<float>(bits);
}

QString signedByteText(const QByteArray &twoDigits)
{
    return QString::number(signedByte(static_cast<quint32>(gateway::parseHex(twoDigits))));
}

int signedByte(quint32 value)
{
    // Only the low byte counts, read as two's complement: 0xF6 (246) gives -10.
    return static_cast<std::int8_t>(value & 0xFF);
}

QString formatFixed(double v, int decimals)
{
    if (!std::isfinite(v))
        return noReadingText();
    decimals = std::clamp(decimals, 0, 15);
    const double scale = std::pow(10.0, decimals);
    // For a huge value this product may overflow to infinity; the test below then fails and the
    // value is printed unrounded.
    const double scaled = v * scale;
    // Rounded here, half away from zero, while the scaled value still has a
    // fraction; past 2^52 a double holds whole numbers only.
    if (std::abs(scaled) < 0x1p52) {
        const double whole = std::round(scaled);
        // A value that rounds to zero shows no sign: "0.000", not "-0.000".
        v = whole == 0 ? 0.0 : whole / scale;
    }
    return QString::number(v, 'f', decimals);
}

QString currentText(double amperes)
{
    return withUnitStep(amperes, currentUnits);
}

QString powerText(double watts)
{
    return withUnitStep(watts, powerUnits);
}

} // namespace runtext

using runtext::formatFixed;
using runtext::signedByte;

namespace {

const QColor white(255, 255, 255);
const QColor silver(192, 192, 192);

// The labels of the calibration page and the DC charging page whose background
// flips with every pack-measurement frame, so the user sees that the values are live.
const char *const freshnessLabels[] = {
    "直流充电界面电池组当前功率显示值标签",
    "直流充电界面BMS当前电压显示值标签",
    "直流充电界面BMS当前电流显示值标签",
    "参数标定界面实时总电压值标签",
    "参数标定界面实时电流值标签",
};
// The label whose present colour decides the next one for the whole group. It has to be in the
// list above, or its colour would not change and the group would stop flipping.
const QString freshnessLeader = QStringLiteral("参数标定界面实时电流值标签");

QString name(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString numberWithUnit(double value, int decimals, const char *unit)
{
    if (!std::isfinite(value))
        return runtext::noReadingText();
    return formatFixed(value, decimals) + QLatin1String(unit);
}

// "x403.2V=20.160kW": the voltage the acceptance refers to and the power it allows.
QString acceptancePowerText(double voltage, double watts)
{
    // A current limit that is not finite needs no test of its own, as it makes the product
    // non-finite too.
    if (!std::isfinite(voltage) || !std::isfinite(watts))
        return runtext::noReadingText();
    return QLatin1Char('x') + formatFixed(voltage, 1) + QLatin1String("V=") + runtext::powerText(watts);
}

// Whole °C; the unit sign stands beside the label.
QString temperatureText(quint32 byte)
{
    return QString::number(signedByte(byte));
}

// The 12 V supply byte x stands for (x + 65) / 10 V; below 8 V and above 30 V
// only the side of the range is shown.
QString supplyText(quint32 x)
{
    // The limits themselves still show as numbers: 15 gives "8.0V" and 235 gives "30.0V". A byte
    // of 55 gives "12.0V".
    if (x < 15)
        return QStringLiteral("<8V");
    if (x > 235)
        return QStringLiteral(">30V");
    return formatFixed((x + 65) / 10.0, 1) + QLatin1Char('V');
}

QString durationText(int minutes)
{
    // Sixty minutes still shows as "60"; 125 gives "2小时5". The caller adds the closing "分钟".
    if (minutes <= 60)
        return QString::number(minutes);
    return QString::number(minutes / 60) + QStringLiteral("小时") + QString::number(minutes % 60);
}

constexpr quint32 estimateMinutesMask = 0x3FFF;
constexpr quint32 estimateValidBit = 0x4000;
constexpr quint32 estimateChargingBit = 0x8000;

QString timeEstimateText(quint32 word)
{
    // Without the valid bit the other bits are not shown. 0xC07D has the valid and charging bits
    // set and 125 in the low 14 bits, so it reads "预计充电需要时间2小时5分钟".
    if (!(word & estimateValidBit))
        return QStringLiteral("****");
    const QString duration = durationText(static_cast<int>(word & estimateMinutesMask));
    if (word & estimateChargingBit)
        return QStringLiteral("预计充电需要时间") + duration + QStringLiteral("分钟");
    return QStringLiteral("预计放电可持续时间") + duration + QStringLiteral("分钟");
}

QString positionText(quint32 bic, const char *what, quint32 index)
{
    return QStringLiteral("BIC-%1,%2-%3").arg(bic).arg(QLatin1String(what)).arg(index);
}

// Bit n goes to flags[n], and clear bits reset their flag: 0x05 leaves only flags 0 and 2 set,
// whatever was there before.
void setFlags(std::array<bool, 8> &flags, quint32 bits)
{
    for (int n = 0; n < 8; ++n)
        flags[n] = bits & (1u << n);
}

} // namespace

void RunInfo::showAcceptance(const ReplyWords &reply, double &currentLimit, double &voltage,
                             const char *limitLabel, const char *powerLabel)
{
    Controls &c = m_tool.controls();
    // The references point into m_snapshot, which lets charge and discharge share this code. The
    // values are stored as received, even when not finite; only the labels fall back to "*".
    currentLimit = runtext::floatFromHex(reply.word1);
    voltage = runtext::floatFromHex(reply.word2);
    c.setCaption(name(limitLabel), runtext::currentText(currentLimit));
    c.setCaption(name(powerLabel), acceptancePowerText(voltage, currentLimit * voltage));
}

void RunInfo::decodeChargeAcceptance(const ReplyWords &reply)
{
    showAcceptance(reply, m_snapshot.chargeCurrentLimit, m_snapshot.chargeVoltage, "充电控制标签",
                   "最大充电功率标签");
}

void RunInfo::decodeDischargeAcceptance(const ReplyWords &reply)
{
    showAcceptance(reply, m_snapshot.dischargeCurrentLimit, m_snapshot.dischargeVoltage,
                   "放电控制标签", "最大放电功率标签");
}

void RunInfo::decodePackMeasurements(const ReplyWords &reply)
{
    Controls &c = m_tool.controls();
    RunInfoSnapshot &r = m_snapshot;
    // The voltage comes in the second word and the current in the first. The power takes its sign
    // from the two: 403.2 V and -50 A show as "-20.160kW".
    r.packVoltage = runtext::floatFromHex(reply.word2);
    r.packCurrent = runtext::floatFromHex(reply.word1);
    r.packPower = r.packCurrent * r.packVoltage;

    const QString voltageText = numberWithUnit(r.packVoltage, 1, "V");
    const QString currentText = runtext::currentText(r.packCurrent);
    const QString powerText = runtext::powerText(r.packPower);
    c.setCaption(QStringLiteral("总电压标签"), voltageText);
    c.setCaption(QStringLiteral("电流标签"), currentText);
    c.setCaption(QStringLiteral("功率标签"), powerText);
    // The calibration page shows five decimals and does not step up to kA: 1500 A reads
    // "1500.00000A" here and "1.500kA" on the main label.
    c.setCaption(QStringLiteral("参数标定界面实时总电压值标签"), numberWithUnit(r.packVoltage, 5, "V"));
    c.setCaption(QStringLiteral("参数标定界面实时电流值标签"), numberWithUnit(r.packCurrent, 5, "A"));
    c.setCaption(QStringLiteral("直流充电界面BMS当前电压显示值标签"), voltageText);
    c.setCaption(QStringLiteral("直流充电界面BMS当前电流显示值标签"), currentText);
    c.setCaption(QStringLiteral("直流充电界面电池组当前功率显示值标签"), powerText);

    toggleFreshness();
}

void RunInfo::toggleFreshness()
{
    Controls &c = m_tool.controls();
    // The colour is read once, before any label is repainted, so the whole group gets the same
    // colour even if it had drifted apart. Any background other than silver turns silver on the
    // next frame.
    const bool wasSilver = c.background(freshnessLeader).rgb() == silver.rgb();
    for (const char *label : freshnessLabels)
        c.setBackground(name(label), wasSilver ? white : silver);
}

void RunInfo::decodeChargeStateAndCells(const ReplyWords &reply)
{
    Controls &c = m_tool.controls();
    RunInfoSnapshot &r = m_snapshot;
    // One field carries both the relay state and the charge: 0x8237 has bit 15 set, so the relay
    // shows as closed, and its low ten bits are 567, which gives "56.7%" and a progress bar at 56.
    const quint32 status = reply.w1(1, 4);

    r.relayClosed = status & 0x8000;
    showRelay(m_tool, r.relayClosed);

    // Tenths of a percent in bits 0-9, 102.3 % at most; bits 10-14 carry nothing.
    r.stateOfCharge = static_cast<float>(status & 0x3FF) / 10.0f;
    c.setCaption(QStringLiteral("电量标签"), formatFixed(r.stateOfCharge, 1) + QLatin1Char('%'));
    c.setProgress(QStringLiteral("电量进度条"), static_cast<int>(r.stateOfCharge));

    // Cell voltages arrive in millivolts: 0x0D16 is 3350 and shows as "3.350V".
    r.maxCellVoltage = reply.w1(5, 4) / 1000.0;
    c.setCaption(QStringLiteral("最高单体电压标签"), formatFixed(r.maxCellVoltage, 3) + QLatin1Char('V'));
    r.minCellVoltage = reply.w2(1, 4) / 1000.0;
    c.setCaption(QStringLiteral("最低单体电压标签"), formatFixed(r.minCellVoltage, 3) + QLatin1Char('V'));

    // Temperatures are signed bytes, so 0xFB shows as -5 and not 251.
    r.maxCellTemperature = signedByte(reply.w2(5, 2));
    c.setCaption(QStringLiteral("最高单体温度标签"), QString::number(r.maxCellTemperature));
    r.minCellTemperature = signedByte(reply.w2(7, 2));
    c.setCaption(QStringLiteral("最低单体温度标签"), QString::number(r.minCellTemperature));
}

void RunInfo::decodeStatusAndTemperatures(const ReplyWords &reply)
{
    Controls &c = m_tool.controls();
    ToolState &s = m_tool.state();
    // The flags live in the shared ToolState, not in m_snapshot, and every frame replaces both
    // sets completely.
    setFlags(s.faultFlags, reply.w1(1, 2));
    setFlags(s.warningFlags, reply.w1(3, 2));

    c.setCaption(QStringLiteral("管理器主机温度标签"), temperatureText(reply.w1(5, 2)));
    c.setCaption(QStringLiteral("最高BIC温度显示标签"), temperatureText(reply.w1(7, 2)));
    c.setCaption(QStringLiteral("最低BIC温度显示标签"), temperatureText(reply.w2(1, 2)));
    c.setCaption(QStringLiteral("低压供电12V值显示标签"), supplyText(reply.w2(7, 2)));

    // The estimate lies between the lowest BIC temperature and the supply byte of the second word.
    // The minutes are stored even when the valid bit is clear and the label shows "****", so the
    // stored number alone does not tell whether it is valid.
    const quint32 estimate = reply.w2(3, 4);
    m_snapshot.estimateMinutes = static_cast<int>(estimate & estimateMinutesMask);
    c.setCaption(QStringLiteral("充放电预计时间标签"), timeEstimateText(estimate));
}

void RunInfo::decodeFirmwareVersion(const ReplyWords &reply)
{
    // The whole first word is one number shown in decimal: "0000000A" gives "10".
    m_tool.controls().setCaption(QStringLiteral("BMC主机版本显示"), QString::number(reply.w1(1, 8)));
}

void RunInfo::decodeExtremePositions(const ReplyWords &reply)
{
    Controls &c = m_tool.controls();
    // Each position is a pair of bytes, the BIC first and the cell or sensor after it. A first
    // word of "02050107" gives "BIC-2,Cell-5" for the highest voltage and "BIC-1,Cell-7" for the
    // lowest.
    c.setCaption(QStringLiteral("最高单体电压位置显示标签"), positionText(reply.w1(1, 2), "Cell", reply.w1(3, 2)));
    c.setCaption(QStringLiteral("最低单体电压位置显示标签"), positionText(reply.w1(5, 2), "Cell", reply.w1(7, 2)));
    c.setCaption(QStringLiteral("最高温度点位置显示标签"), positionText(reply.w2(1, 2), "Sensor", reply.w2(3, 2)));
    c.setCaption(QStringLiteral("最低温度点位置显示标签"), positionText(reply.w2(5, 2), "Sensor", reply.w2(7, 2)));
}

void RunInfo::decodeExtremeBoards(const ReplyWords &reply)
{
    Controls &c = m_tool.controls();
    // The board number is shown in decimal, so a byte of 0x0C reads "12#BIC". The second word is
    // not used.
    c.setCaption(QStringLiteral("最高温度的BIC电路板显示标签"), QString::number(reply.w1(1, 2)) + QStringLiteral("#BIC"));
    c.setCaption(QStringLiteral("最低温度的BIC电路板显示标签"), QString::number(reply.w1(3, 2)) + QStringLiteral("#BIC"));
}

// Resets what the window shows, including both password entries; the numbers in m_snapshot stay as
// the last frames left them.
void RunInfo::resetRunInfoDisplay()
{
    static const char *const starred[] = {
        "电量标签", "电流标签", "功率标签", "总电压标签", "最高单体电压标签", "最低单体电压标签",
        "最高单体温度标签", "最低单体温度标签", "充电控制标签", "放电控制标签", "管理器主机温度标签",
        "最高BIC温度显示标签", "监视界面的安装BIC数量显示标签", "低压供电12V值显示标签",
        "最低BIC温度显示标签", "剩余电量显示标签",
    };
    Controls &c = m_tool.controls();
    // The loop variable hides the name() helper above, so the conversion is written out here.
    for (const char *name : starred)
        c.setCaption(QString::fromUtf8(name), QStringLiteral("*"));
    c.setProgress(QStringLiteral("电量进度条"), 0);
    c.setText(QStringLiteral("新密码编辑框"), QString());
    c.setText(QStringLiteral("重复输入密码编辑框"), QString());
    clearCellView(m_tool);
}

// These forwarders all reach the RunInfo that the tool owns or refers to, so the decoders work on
// one common snapshot.
void decodeChargeAcceptance(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodeChargeAcceptance(reply); }
void decodeDischargeAcceptance(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodeDischargeAcceptance(reply); }
void decodePackMeasurements(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodePackMeasurements(reply); }
void decodeChargeStateAndCells(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodeChargeStateAndCells(reply); }
void decodeStatusAndTemperatures(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodeStatusAndTemperatures(reply); }
void decodeFirmwareVersion(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodeFirmwareVersion(reply); }
void decodeExtremePositions(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodeExtremePositions(reply); }
void decodeExtremeBoards(Tool &tool, const ReplyWords &reply) { tool.runInfo().decodeExtremeBoards(reply); }
