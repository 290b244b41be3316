#include "ui/cellpanel.h"

#include "core/monitor/bicnavigation.h"
#include "core/monitor/runtext.h"
#include "ui/layout/controls.h"
#include "ui/toolstate.h"

#include <QAbstractButton>
#include <QColor>

namespace bms {

namespace {

const QString cellReadCheck = QStringLiteral("读取单体信息选择框");
const QString previousBicButton = QStringLiteral("上一个BIC按钮");
const QString nextBicButton = QStringLiteral("下一个BIC按钮");
const QString mainTabs = QStringLiteral("总选择夹");
constexpr int runMonitorPage = 0;
const QString plannedBicLabel = QStringLiteral("计划读取的BIC编号标签");
const QString liveBicLabel = QStringLiteral("实时返回的BIC编号标签");
const QString boardTemperatureLabel = QStringLiteral("实时返回的BIC电路温度标签");

const QColor cellValueBackground(128, 255, 0);
const QColor sensorValueBackground(255, 205, 155);
const QColor balanceOnText(255, 0, 0);
const QColor balanceOffText(0, 0, 0);

const QString noValue = QStringLiteral("*");

QString cellVoltageLabel(int cell) { return QStringLiteral("单体%1电压标签").arg(cell); }
QString cellBalanceLabel(int cell) { return QStringLiteral("单体%1平衡标签").arg(cell); }
QString sensorTemperatureLabel(int sensor) { return QStringLiteral("温度%1标签").arg(sensor); }

} // namespace

CellPanel::CellPanel(Controls &controls, CellDetailModel &model, BicNavigation &bics, ToolState &state)
    : m_controls(controls), m_model(model), m_bics(bics), m_state(state)
{
    connect(&model, &CellDetailModel::summaryChanged, this, &CellPanel::showSummary);
    connect(&model, &CellDetailModel::cellVoltagesChanged, this, &CellPanel::showCellGroup);
    connect(&model, &CellDetailModel::sensorTemperaturesChanged, this, &CellPanel::showSensorGroup);
    connect(&model, &CellDetailModel::valuesCleared, this, &CellPanel::showCleared);
}

void CellPanel::showPlannedBic(const QString &text)
{
    m_numbers.planned = text;
    m_controls.setCaption(plannedBicLabel, text);
}

void CellPanel::showLiveBic(const QString &text)
{
    m_numbers.live = text;
    m_controls.setCaption(liveBicLabel, text);
}

void CellPanel::showCellVoltages()
{
    const BicDetail &d = m_model.detail();
    Controls &c = m_controls;
    for (int i = 1; i <= cellsPerBic; ++i) {
        const QString text = i <= d.cellCount
                                 ? runtext::formatFixed(d.cellMillivolts[i - 1] / 1000.0, 3) + QLatin1Char('V')
                                 : noValue;
        c.setCaption(cellVoltageLabel(i), text);
        c.setBackground(cellVoltageLabel(i), cellValueBackground);
    }
}

void CellPanel::showBalanceStates()
{
    const BicDetail &d = m_model.detail();
    Controls &c = m_controls;
    for (int i = 1; i <= cellsPerBic; ++i) {
        const bool balancing = d.isBalancing(i);
        const bool present = i <= d.cellCount;
        c.setCaption(cellBalanceLabel(i),
                     !present ? noValue : (balancing ? QStringLiteral("ON") : QStringLiteral("OFF")));
        c.setTextColour(cellBalanceLabel(i), present && balancing ? balanceOnText : balanceOffText);
    }
}

void CellPanel::showSensorTemperatures()
{
    const BicDetail &d = m_model.detail();
    Controls &c = m_controls;
    for (int i = 1; i <= sensorsPerBic; ++i) {
        const QString text = i <= d.sensorCount ? QString::number(d.sensorTemperatures[i - 1]) : noValue;
        c.setCaption(sensorTemperatureLabel(i), text);
        c.setBackground(sensorTemperatureLabel(i), sensorValueBackground);
    }
}

void CellPanel::showSummary()
{
    const BicDetail &d = m_model.detail();
    showLiveBic(QString::number(*d.bic));
    showBalanceStates();
    m_state.bicInfoReceived = true;
    m_controls.setCaption(boardTemperatureLabel, QString::number(*d.boardTemperature));
}

void CellPanel::showCellGroup(int group)
{
    showCellVoltages();
    m_state.cellGroupReceived[group - 1] = true;
}

void CellPanel::showSensorGroup(int group)
{
    showSensorTemperatures();
    m_state.cellGroupReceived[group - 1] = true;
}

void CellPanel::showCleared()
{
    Controls &c = m_controls;
    showPlannedBic(noValue);
    showLiveBic(noValue);
    c.setCaption(boardTemperatureLabel, noValue);
    for (int i = 1; i <= cellsPerBic; ++i) {
        c.setCaption(cellVoltageLabel(i), noValue);
        c.setBackground(cellVoltageLabel(i), cellValueBackground);
        c.setCaption(cellBalanceLabel(i), noValue);
        c.setTextColour(cellBalanceLabel(i), balanceOffText);
        c.setBackground(cellBalanceLabel(i), cellValueBackground);
    }
    for (int i = 1; i <= sensorsPerBic; ++i) {
        c.setCaption(sensorTemperatureLabel(i), noValue);
        c.setBackground(sensorTemperatureLabel(i), sensorValueBackground);
    }
}

void CellPanel::wireControls()
{
    const auto onClick = [this](const QString &name, void (CellPanel::*handler)()) {
        if (auto *button = qobject_cast<QAbstractButton *>(m_controls.widget(name)))
            connect(button, &QAbstractButton::clicked, this, handler);
    };
    onClick(cellReadCheck, &CellPanel::onCellCheckBoxClicked);
    onClick(previousBicButton, &CellPanel::selectPreviousBic);
    onClick(nextBicButton, &CellPanel::selectNextBic);
}

void CellPanel::setSteppingEnabled(bool enabled)
{
    m_controls.setEnabled(previousBicButton, enabled);
    m_controls.setEnabled(nextBicButton, enabled);
}

void CellPanel::startCellReading()
{
    showPlannedBic(QString::number(m_bics.selected()));
    setSteppingEnabled(true);
}

void CellPanel::selectPreviousBic()
{
    m_bics.selectPrevious();
    showPlannedBic(QString::number(m_bics.selected()));
}

void CellPanel::selectNextBic()
{
    m_bics.selectNext();
    showPlannedBic(QString::number(m_bics.selected()));
}

void CellPanel::onCellCheckBoxClicked()
{
    if (m_controls.isChecked(cellReadCheck)) {
        startCellReading();
        return;
    }
    clearCellView();
    setSteppingEnabled(false);
    m_bics.selectFirst();
}

void CellPanel::clearCellView()
{
    m_model.clearValues();
}

void CellPanel::resetBicNavigation()
{
    setSteppingEnabled(false);
    m_bics.selectFirst();
    m_controls.setEnabled(cellReadCheck, false);
    m_controls.setChecked(cellReadCheck, false);
}

void CellPanel::switchToCellView()
{
    m_controls.setCurrentPage(mainTabs, runMonitorPage);
    if (!m_controls.isEnabled(cellReadCheck))
        return;
    m_controls.setChecked(cellReadCheck, true);
    startCellReading();
}

} // namespace bms
