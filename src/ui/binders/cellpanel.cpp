#include "ui/binders/cellpanel.h"

#include "core/monitor/bicnavigation.h"
#include "core/protocol/runtext.h"
#include "ui/binders/toolstate.h"
#include "ui/controls/controls.h"
#include "ui/names/mainwindow.h"

#include <QAbstractButton>
#include <QColor>
#include <QLabel>

namespace bms {

namespace {

namespace mw = names::mainwindow;

constexpr int runMonitorPage = 0;

const QColor cellValueBackground(128, 255, 0);
const QColor sensorValueBackground(255, 205, 155);
const QColor balanceOnText(255, 0, 0);
const QColor balanceOffText(0, 0, 0);

const QString noValue = QStringLiteral("*");

QString cellVoltageLabel(int cell)
{
    return mw::cellVoltageLabelPattern.arg(cell);
}
QString cellBalanceLabel(int cell)
{
    return mw::cellBalanceLabelPattern.arg(cell);
}
QString sensorTemperatureLabel(int sensor)
{
    return mw::sensorTemperatureLabelPattern.arg(sensor);
}

QString cellVoltageText(int millivolts)
{
    return runtext::formatFixed(millivolts / 1000.0, 3) + QLatin1Char('V');
}
QString balanceText(int balancing)
{
    return balancing ? QStringLiteral("ON") : QStringLiteral("OFF");
}
QString temperatureText(int celsius)
{
    return QString::number(celsius);
}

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
    m_controls.setCaption(mw::plannedBicLabel, text);
}

void CellPanel::showLiveBic(const QString &text)
{
    m_numbers.live = text;
    m_controls.setCaption(mw::liveBicLabel, text);
}

QLabel *CellPanel::labelOf(ShownValue &shown, QString (*nameOf)(int index), int index)
{
    if (!shown.label)
        shown.label = qobject_cast<QLabel *>(m_controls.widget(nameOf(index)));
    return shown.label;
}

bool CellPanel::showValue(ShownValue &shown, QString (*nameOf)(int index), int index, std::optional<int> value,
                          QString (*textOf)(int value))
{
    QLabel *label = labelOf(shown, nameOf, index);
    if (!label)
        return false;
    if (value == shown.value && m_controls.caption(label) == shown.text && !shown.text.isEmpty())
        return false;
    shown.value = value;
    shown.text = value ? textOf(*value) : noValue;
    m_controls.setCaption(label, shown.text);
    return true;
}

void CellPanel::showCellVoltages()
{
    const BicDetail &d = m_model.detail();
    for (int i = 1; i <= cellsPerBic; ++i) {
        ShownValue &shown = m_cellVoltages[i - 1];
        const std::optional<int> value = i <= d.cellCount ? std::optional<int>(d.cellMillivolts[i - 1]) : std::nullopt;
        if (showValue(shown, cellVoltageLabel, i, value, cellVoltageText))
            Controls::setBackground(shown.label, cellValueBackground);
    }
}

void CellPanel::showBalanceStates()
{
    const BicDetail &d = m_model.detail();
    for (int i = 1; i <= cellsPerBic; ++i) {
        ShownValue &shown = m_balanceStates[i - 1];
        const bool balancing = d.isBalancing(i);
        const bool present = i <= d.cellCount;
        if (showValue(shown, cellBalanceLabel, i, present ? std::optional<int>(balancing) : std::nullopt, balanceText))
            Controls::setTextColour(shown.label, present && balancing ? balanceOnText : balanceOffText);
    }
}

void CellPanel::showSensorTemperatures()
{
    const BicDetail &d = m_model.detail();
    for (int i = 1; i <= sensorsPerBic; ++i) {
        ShownValue &shown = m_sensorTemperatures[i - 1];
        const std::optional<int> value = i <= d.sensorCount ? std::optional<int>(d.sensorTemperatures[i - 1])
                                                            : std::nullopt;
        if (showValue(shown, sensorTemperatureLabel, i, value, temperatureText))
            Controls::setBackground(shown.label, sensorValueBackground);
    }
}

void CellPanel::showSummary()
{
    const BicDetail &d = m_model.detail();
    showLiveBic(QString::number(*d.bic));
    showBalanceStates();
    m_state.bicInfoReceived = true;
    m_controls.setCaption(mw::boardTemperatureLabel, QString::number(*d.boardTemperature));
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
    c.setCaption(mw::boardTemperatureLabel, noValue);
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
    onClick(mw::cellReadCheck, &CellPanel::onCellCheckBoxClicked);
    onClick(mw::previousBicButton, &CellPanel::selectPreviousBic);
    onClick(mw::nextBicButton, &CellPanel::selectNextBic);
}

void CellPanel::setSteppingEnabled(bool enabled)
{
    m_controls.setEnabled(mw::previousBicButton, enabled);
    m_controls.setEnabled(mw::nextBicButton, enabled);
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
    if (m_controls.isChecked(mw::cellReadCheck)) {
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
    m_controls.setEnabled(mw::cellReadCheck, false);
    m_controls.setChecked(mw::cellReadCheck, false);
}

void CellPanel::switchToCellView()
{
    m_controls.setCurrentPage(mw::mainTabs, runMonitorPage);
    if (!m_controls.isEnabled(mw::cellReadCheck))
        return;
    m_controls.setChecked(mw::cellReadCheck, true);
    startCellReading();
}

} // namespace bms
