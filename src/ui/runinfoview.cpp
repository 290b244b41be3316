#include "ui/runinfoview.h"

#include "core/monitor/runtext.h"
#include "ui/layout/controls.h"

#include <QColor>

#include <cmath>

namespace bms {

using runtext::formatFixed;

namespace {

const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
const QColor green(0, 255, 0);
const QColor silver(192, 192, 192);

const QString mainContactorLabel = QStringLiteral("分压继电器指示灯");

// The labels of the calibration page and the DC charging page whose background
// flips with every pack-measurement frame, so the user sees that the values are live.
const char *const freshnessLabels[] = {
    "直流充电界面电池组当前功率显示值标签",
    "直流充电界面BMS当前电压显示值标签",
    "直流充电界面BMS当前电流显示值标签",
    "参数标定界面实时总电压值标签",
    "参数标定界面实时电流值标签",
};
const QString freshnessLeader = QStringLiteral("参数标定界面实时电流值标签");

QString name(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QString numberWithUnit(double value, int decimals, const char *unit)
{
    // An infinite or NaN value gets the no-reading text without a unit.
    if (!std::isfinite(value))
        return runtext::noReadingText();
    return formatFixed(value, decimals) + QLatin1String(unit);
}

// "x403.2V=20.160kW": the voltage the acceptance refers to and the power it allows.
QString acceptancePowerText(double voltage, double watts)
{
    // One unusable number replaces the whole text, so a valid voltage is not shown beside a
    // meaningless power.
    if (!std::isfinite(voltage) || !std::isfinite(watts))
        return runtext::noReadingText();
    return QLatin1Char('x') + formatFixed(voltage, 1) + QLatin1String("V=") + runtext::powerText(watts);
}

// Below 8 V and above 30 V only the side of the range is shown.
QString supplyText(const runinfo::Status &status)
{
    if (status.supplyBelowRange())
        return QStringLiteral("<8V");
    if (status.supplyAboveRange())
        return QStringLiteral(">30V");
    // The voltage is dereferenced only after both range tests have returned, so keep them first.
    return formatFixed(*status.supplyVolts(), 1) + QLatin1Char('V');
}

QString durationText(int minutes)
{
    if (minutes <= 60)
        return QString::number(minutes);
    return QString::number(minutes / 60) + QStringLiteral("小时") + QString::number(minutes % 60);
}

QString timeEstimateText(const runinfo::TimeEstimate &estimate)
{
    if (!estimate.valid)
        return QStringLiteral("****");
    const QString duration = durationText(estimate.minutes);
    if (estimate.charging)
        return QStringLiteral("预计充电需要时间") + duration + QStringLiteral("分钟");
    return QStringLiteral("预计放电可持续时间") + duration + QStringLiteral("分钟");
}

QString positionText(const runinfo::Position &place, const char *what)
{
    // BIC 3 and index 12 with "Cell" give "BIC-3,Cell-12". The chained arg calls fill the lowest
    // marker left each time, so `what` must not contain a marker such as %1 itself.
    return QStringLiteral("BIC-%1,%2-%3").arg(place.bic).arg(QLatin1String(what)).arg(place.index);
}

} // namespace

RunInfoView::RunInfoView(Controls &controls, RunInfoModel &model) : m_controls(controls), m_model(model)
{
    connect(&model, &RunInfoModel::chargeAcceptanceChanged, this, [this] {
        showAcceptance(*m_model.chargeAcceptance(), "充电控制标签", "最大充电功率标签");
    });
    connect(&model, &RunInfoModel::dischargeAcceptanceChanged, this, [this] {
        showAcceptance(*m_model.dischargeAcceptance(), "放电控制标签", "最大放电功率标签");
    });
    connect(&model, &RunInfoModel::packMeasurementsChanged, this, &RunInfoView::showPackMeasurements);
    connect(&model, &RunInfoModel::chargeStateChanged, this, &RunInfoView::showChargeState);
    connect(&model, &RunInfoModel::statusChanged, this, &RunInfoView::showStatus);
    connect(&model, &RunInfoModel::firmwareVersionChanged, this, &RunInfoView::showFirmwareVersion);
    connect(&model, &RunInfoModel::extremePositionsChanged, this, &RunInfoView::showExtremePositions);
    connect(&model, &RunInfoModel::extremeBoardsChanged, this, &RunInfoView::showExtremeBoards);
    connect(&model, &RunInfoModel::liveValuesCleared, this, &RunInfoView::showLiveValuesCleared);
}

void RunInfoView::showAcceptance(const runinfo::Acceptance &acceptance, const char *limitLabel, const char *powerLabel)
{
    Controls &c = m_controls;
    c.setCaption(name(limitLabel), runtext::currentText(acceptance.currentLimit));
    c.setCaption(name(powerLabel), acceptancePowerText(acceptance.voltage, acceptance.power()));
}

void RunInfoView::showPackMeasurements()
{
    Controls &c = m_controls;
    const runinfo::PackMeasurements &pack = *m_model.packMeasurements();
    const QString voltageText = numberWithUnit(pack.voltage, 1, "V");
    const QString currentText = runtext::currentText(pack.current);
    const QString powerText = runtext::powerText(pack.power());
    c.setCaption(QStringLiteral("总电压标签"), voltageText);
    c.setCaption(QStringLiteral("电流标签"), currentText);
    c.setCaption(QStringLiteral("功率标签"), powerText);
    c.setCaption(QStringLiteral("参数标定界面实时总电压值标签"), numberWithUnit(pack.voltage, 5, "V"));
    c.setCaption(QStringLiteral("参数标定界面实时电流值标签"), numberWithUnit(pack.current, 5, "A"));
    c.setCaption(QStringLiteral("直流充电界面BMS当前电压显示值标签"), voltageText);
    c.setCaption(QStringLiteral("直流充电界面BMS当前电流显示值标签"), currentText);
    c.setCaption(QStringLiteral("直流充电界面电池组当前功率显示值标签"), powerText);

    toggleFreshness();
}

void RunInfoView::toggleFreshness()
{
    Controls &c = m_controls;
    const bool wasSilver = c.background(freshnessLeader).rgb() == silver.rgb();
    for (const char *label : freshnessLabels)
        c.setBackground(name(label), wasSilver ? white : silver);
}

void RunInfoView::showChargeState()
{
    Controls &c = m_controls;
    const runinfo::ChargeState &s = *m_model.chargeState();
    showMainContactor(c, s.mainContactorClosed);
    c.setCaption(QStringLiteral("电量标签"), formatFixed(s.stateOfCharge, 1) + QLatin1Char('%'));
    c.setProgress(QStringLiteral("电量进度条"), static_cast<int>(s.stateOfCharge));
    c.setCaption(QStringLiteral("最高单体电压标签"), formatFixed(s.maxCellVoltage, 3) + QLatin1Char('V'));
    c.setCaption(QStringLiteral("最低单体电压标签"), formatFixed(s.minCellVoltage, 3) + QLatin1Char('V'));
    c.setCaption(QStringLiteral("最高单体温度标签"), QString::number(s.maxCellTemperature));
    c.setCaption(QStringLiteral("最低单体温度标签"), QString::number(s.minCellTemperature));
}

void RunInfoView::showStatus()
{
    Controls &c = m_controls;
    const runinfo::Status &s = *m_model.status();
    // Whole °C; the unit sign stands beside the label.
    c.setCaption(QStringLiteral("管理器主机温度标签"), QString::number(s.bmcTemperature));
    c.setCaption(QStringLiteral("最高BIC温度显示标签"), QString::number(s.maxBoardTemperature));
    c.setCaption(QStringLiteral("最低BIC温度显示标签"), QString::number(s.minBoardTemperature));
    c.setCaption(QStringLiteral("低压供电12V值显示标签"), supplyText(s));
    c.setCaption(QStringLiteral("充放电预计时间标签"), timeEstimateText(s.estimate));
}

void RunInfoView::showFirmwareVersion()
{
    m_controls.setCaption(QStringLiteral("BMC主机版本显示"), QString::number(*m_model.firmwareVersion()));
}

void RunInfoView::showExtremePositions()
{
    Controls &c = m_controls;
    const runinfo::ExtremePositions &p = *m_model.extremePositions();
    c.setCaption(QStringLiteral("最高单体电压位置显示标签"), positionText(p.maxCellVoltage, "Cell"));
    c.setCaption(QStringLiteral("最低单体电压位置显示标签"), positionText(p.minCellVoltage, "Cell"));
    c.setCaption(QStringLiteral("最高温度点位置显示标签"), positionText(p.maxTemperature, "Sensor"));
    c.setCaption(QStringLiteral("最低温度点位置显示标签"), positionText(p.minTemperature, "Sensor"));
}

void RunInfoView::showExtremeBoards()
{
    Controls &c = m_controls;
    const runinfo::ExtremeBoards &b = *m_model.extremeBoards();
    c.setCaption(QStringLiteral("最高温度的BIC电路板显示标签"), QString::number(b.hottest) + QStringLiteral("#BIC"));
    c.setCaption(QStringLiteral("最低温度的BIC电路板显示标签"), QString::number(b.coldest) + QStringLiteral("#BIC"));
}

// Touches no label itself; the texts change when the model answers with liveValuesCleared, so
// clearing the model from elsewhere gives the same display.
void RunInfoView::resetRunInfoDisplay()
{
    m_model.clearLiveValues();
}

void RunInfoView::showLiveValuesCleared()
{
    static const char *const starred[] = {
        "电量标签", "电流标签", "功率标签", "总电压标签", "最高单体电压标签", "最低单体电压标签",
        "最高单体温度标签", "最低单体温度标签", "充电控制标签", "放电控制标签", "管理器主机温度标签",
        "最高BIC温度显示标签", "监视界面的安装BIC数量显示标签", "低压供电12V值显示标签",
        "最低BIC温度显示标签", "剩余电量显示标签",
    };
    Controls &c = m_controls;
    for (const char *name : starred)
        c.setCaption(QString::fromUtf8(name), QStringLiteral("*"));
    c.setProgress(QStringLiteral("电量进度条"), 0);
}

void showMainContactor(Controls &c, bool closed)
{
    c.setBackground(mainContactorLabel, closed ? green : black);
    c.setTextColour(mainContactorLabel, closed ? black : white);
    c.setCaption(mainContactorLabel, closed ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

} // namespace bms
