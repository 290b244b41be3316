/*
 * Shows the details of one BIC board and lets the user step through the boards. The board selected
 * in BicNavigation appears as the planned number, the board whose data is on display as the live
 * number, and the two can differ until an answer arrives. Values come in by the model's signals,
 * which rewrite the labels from the model's current detail and raise freshness flags in ToolState
 * for the status tick to flash. Clicks take the other way, through the navigation to the planned
 * number.
 */
#include "ui/cellpanel.h"

#include "core/monitor/bicnavigation.h"
#include "core/monitor/runtext.h"
#include "ui/layout/controls.h"
#include "ui/names/mainwindow.h"
#include "ui/toolstate.h"

#include <QAbstractButton>
#include <QColor>

namespace bms {

namespace {

namespace mw = names::mainwindow;

// An index into the main tabs, so it has to follow a change in their order.
constexpr int runMonitorPage = 0;

const QColor cellValueBackground(128, 255, 0);
const QColor sensorValueBackground(255, 205, 155);
const QColor balanceOnText(255, 0, 0);
const QColor balanceOffText(0, 0, 0);

const QString noValue = QStringLiteral("*");

// The label numbers start at 1 while the arrays of the model start at 0, hence the `i - 1` in the
// loops below.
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

} // namespace

// Only the model is connected here; clicks do nothing until wireControls() has run.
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

void CellPanel::showCellVoltages()
{
    const BicDetail &d = m_model.detail();
    Controls &c = m_controls;
    // Goes over every row and not only the cells present, so a board with fewer cells leaves no
    // values of the one before. With a `cellCount` of 12, row 13 and those after it show "*".
    for (int i = 1; i <= cellsPerBic; ++i) {
        // The count is tested before the array is read. Millivolts become volts with three
        // decimals: 3275 gives "3.275V".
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
        // Asked for absent cells too, so it must accept each number up to `cellsPerBic`; `present`
        // then overrides the answer.
        const bool balancing = d.isBalancing(i);
        const bool present = i <= d.cellCount;
        c.setCaption(cellBalanceLabel(i),
                     !present ? noValue : (balancing ? QStringLiteral("ON") : QStringLiteral("OFF")));
        // An absent cell gets the normal text colour, so its "*" does not stay red from a board
        // that was balancing.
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

// The board number and its temperature are both dereferenced unchecked, so the model may signal a
// summary only once it has the two.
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
    // Groups count from 1 and the flags from 0, so group 1 raises flag 0. A group outside 1 to 6
    // would write past the array.
    m_state.cellGroupReceived[group - 1] = true;
}

void CellPanel::showSensorGroup(int group)
{
    showSensorTemperatures();
    // Shares the array with the cell groups and adds no offset: the sensor labels flash on flags 4
    // and 5, so `group` has to be 5 or 6 here.
    m_state.cellGroupReceived[group - 1] = true;
}

// Raises no freshness flag, since no frame arrived, and leaves the selected board alone, so
// startCellReading() can show its number again.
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

// To be called once, after the controls can be found: a second call would connect the buttons
// twice and each click would step two boards.
void CellPanel::wireControls()
{
    const auto onClick = [this](const QString &name, void (CellPanel::*handler)()) {
        // A name that gives no button is passed over, because the cast yields null.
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
    // The number is read back from the navigation and not computed here, so the label follows
    // whatever it does at the first and last board.
    showPlannedBic(QString::number(m_bics.selected()));
}

void CellPanel::selectNextBic()
{
    m_bics.selectNext();
    showPlannedBic(QString::number(m_bics.selected()));
}

void CellPanel::onCellCheckBoxClicked()
{
    // Qt sends clicked() after the box has changed, so this is the new state.
    if (m_controls.isChecked(mw::cellReadCheck)) {
        startCellReading();
        return;
    }
    // Clearing also stars the planned number. Going back to the first board afterwards writes no
    // caption, so the star stays until reading starts again.
    clearCellView();
    setSteppingEnabled(false);
    m_bics.selectFirst();
}

void CellPanel::clearCellView()
{
    m_model.clearValues();
}

// Unchecking from code sends no clicked(), so onCellCheckBoxClicked() does not run and the values
// on display stay; a caller that wants them gone also has to call clearCellView().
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
    // The page is switched in either case, but reading starts only if the box is enabled, which
    // resetBicNavigation() turns off.
    if (!m_controls.isEnabled(mw::cellReadCheck))
        return;
    m_controls.setChecked(mw::cellReadCheck, true);
    // Called directly because checking the box from code sends no clicked(). If the box was
    // already checked, this only shows the same number again.
    startCellReading();
}

} // namespace bms
