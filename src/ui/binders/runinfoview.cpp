/*
 * Puts what the run-information model holds on the labels: a model signal runs a slot, which reads
 * the value back from the model, formats it and writes the captions. The slots for repeating
 * frames first compare the value with the copy in `m_rendered` and write only what differs. Pack
 * measurements are also kept in `m_shownPack`, so a page built after the frame arrived can be
 * filled in, and each pack frame flips the freshness colour. The slots dereference the model's
 * optionals unchecked, so a value has to be set before its signal is sent.
 */
#include "ui/binders/runinfoview.h"

#include "core/protocol/runtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"

#include <QColor>

#include <cmath>

namespace bms {

using runtext::formatFixed;

namespace {

namespace mw = names::mainwindow;

const QColor white(255, 255, 255);
const QColor black(0, 0, 0);
const QColor green(0, 255, 0);
const QColor silver(192, 192, 192);

// The labels of the calibration page and the DC charging page whose background
// flips with every pack-measurement frame, so the user sees that the values are live.
const QString *const freshnessLabels[] = {
    &mw::chargingPowerLabel,      &mw::chargingVoltageLabel,    &mw::chargingCurrentLabel,
    &mw::calibrationVoltageLabel, &mw::calibrationCurrentLabel,
};
// One label stands for the whole group when the colour is read back; showFreshness() writes the
// five together, so they stay in step.
const QString &freshnessLeader = mw::calibrationCurrentLabel;

QString numberWithUnit(double value, int decimals, const char *unit)
{
    // NaN and infinity would otherwise reach the label as a number with a unit.
    if (!std::isfinite(value))
        return runtext::noReadingText();
    return formatFixed(value, decimals) + QLatin1String(unit);
}

// "x403.2V=20.160kW": the voltage the acceptance refers to and the power it allows.
QString acceptancePowerText(double voltage, double watts)
{
    // Both numbers must be finite: one missing makes the whole text "no reading" rather than
    // leaving half of it.
    if (!std::isfinite(voltage) || !std::isfinite(watts))
        return runtext::noReadingText();
    return QLatin1Char('x') + formatFixed(voltage, 1) + QLatin1String("V=") + runtext::powerText(watts);
}

// Below 8 V and above 30 V only the side of the range is shown.
QString supplyText(const runinfo::Status &status)
{
    // The two range checks have to come first, since the voltage is dereferenced below without a
    // check of its own.
    if (status.supplyBelowRange())
        return QStringLiteral("<8V");
    if (status.supplyAboveRange())
        return QStringLiteral(">30V");
    return formatFixed(*status.supplyVolts(), 1) + QLatin1Char('V');
}

// Up to an hour in minutes, beyond in hours and minutes: "2小时5分钟".
QString chineseDuration(int minutes)
{
    // Exactly 60 stays in minutes, "60分钟"; 61 gives "1小时1分钟" and 120 gives "2小时0分钟", with the zero
    // minutes kept.
    if (minutes <= 60)
        return QString::number(minutes) + QStringLiteral("分钟");
    return QString::number(minutes / 60) + QStringLiteral("小时") + QString::number(minutes % 60)
           + QStringLiteral("分钟");
}

// "1 minute", "2 hours"
QString englishCount(int count, const char *unit)
{
    // Only a count of one goes without the "s", so zero reads "0 minutes".
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(unit) + QLatin1String(count == 1 ? "" : "s");
}

// Split as in Chinese: "2 hours 5 minutes".
QString englishDuration(int minutes)
{
    // The same limit as in Chinese: 60 gives "60 minutes", 61 gives "1 hour 1 minute", 120 gives
    // "2 hours 0 minutes".
    if (minutes <= 60)
        return englishCount(minutes, "minute");
    return englishCount(minutes / 60, "hour") + QLatin1Char(' ') + englishCount(minutes % 60, "minute");
}

// Before the first estimate, the label says what it is for.
QString timeEstimateText(const std::optional<runinfo::TimeEstimate> &estimate, Language language)
{
    if (!estimate)
        return inLanguage(language, "预计时间", "Estimated time");
    // An estimate that came but is not valid shows stars in either language, which tells it from
    // one that has not come yet.
    if (!estimate->valid)
        return QStringLiteral("****");
    if (language == Language::Chinese) {
        const QString sentence = estimate->charging ? QStringLiteral("预计充电需要时间")
                                                    : QStringLiteral("预计放电可持续时间");
        return sentence + chineseDuration(estimate->minutes);
    }
    const QString sentence = estimate->charging ? QStringLiteral("Estimated charging time: ")
                                                : QStringLiteral("Estimated discharge time: ");
    return sentence + englishDuration(estimate->minutes);
}

// `what` is the kind of place counted within the board: bic 3, index 7 and "Cell" give
// "BIC-3,Cell-7".
QString positionText(const runinfo::Position &place, const char *what)
{
    return QStringLiteral("BIC-%1,%2-%3").arg(place.bic).arg(QLatin1String(what)).arg(place.index);
}

} // namespace

RunInfoView::RunInfoView(Controls &controls, RunInfoModel &model) : m_controls(controls), m_model(model)
{
    // Charge and discharge share one function, so each lambda hands over its own value, its own
    // remembered copy and its own pair of labels.
    connect(&model, &RunInfoModel::chargeAcceptanceChanged, this, [this] {
        showAcceptance(*m_model.chargeAcceptance(), m_rendered.chargeAcceptance, mw::chargeLimitLabel,
                       mw::chargePowerLabel);
    });
    connect(&model, &RunInfoModel::dischargeAcceptanceChanged, this, [this] {
        showAcceptance(*m_model.dischargeAcceptance(), m_rendered.dischargeAcceptance, mw::dischargeLimitLabel,
                       mw::dischargePowerLabel);
    });
    connect(&model, &RunInfoModel::packMeasurementsChanged, this, &RunInfoView::showPackMeasurements);
    connect(&model, &RunInfoModel::chargeStateChanged, this, &RunInfoView::showChargeState);
    connect(&model, &RunInfoModel::statusChanged, this, &RunInfoView::showStatus);
    connect(&model, &RunInfoModel::firmwareVersionChanged, this, &RunInfoView::showFirmwareVersion);
    connect(&model, &RunInfoModel::extremePositionsChanged, this, &RunInfoView::showExtremePositions);
    connect(&model, &RunInfoModel::extremeBoardsChanged, this, &RunInfoView::showExtremeBoards);
    connect(&model, &RunInfoModel::liveValuesCleared, this, &RunInfoView::showLiveValuesCleared);
    // Unlike the connections above, this callback is not tied to the lifetime of the view by Qt:
    // the view must still exist whenever a page is built.
    controls.whenPartBuilt([this](const QWidget *part) { showOnPageBuiltLater(part); });
}

// The pages built later show the pack measurements, which Start/Stop leaves there, and
// the answers to the firmware and extremes buttons; the run page is built at start.
// Only those of the page built now: a Read click may have put "Wait" on another's.
void RunInfoView::showOnPageBuiltLater(const QWidget *page)
{
    const auto on = [&](const QString &label) { return m_controls.isBuiltIn(label, page); };
    // Each of the two labels stands for its page, calibration and charging. Without a pack frame
    // so far there is nothing to fill in.
    if (m_shownPack && (on(freshnessLeader) || on(mw::chargingVoltageLabel))) {
        showPackOnPagesBuiltLater(*m_shownPack, packTextsOf(*m_shownPack));
        // Shows the current colour without flipping it, because building a page is not a new
        // frame.
        showFreshness();
    }
    // The firmware and extremes slots keep no remembered copy, so calling them again does write
    // the captions of the new page.
    if (m_model.firmwareVersion() && on(mw::firmwareVersionLabel))
        showFirmwareVersion();
    if (m_model.extremePositions() && on(mw::maxCellVoltagePlaceLabel))
        showExtremePositions();
    if (m_model.extremeBoards() && on(mw::hottestBoardLabel))
        showExtremeBoards();
}

// Stores the new value as well as comparing it, so a caller that gets false must go on to write
// the labels; otherwise the next equal frame would be skipped with the old text still showing. An
// empty `rendered` equals no value, so the first frame after a start or a clear is written.
template<typename Value>
bool RunInfoView::alreadyShown(std::optional<Value> &rendered, const Value &value)
{
    if (rendered == value)
        return true;
    rendered = value;
    return false;
}

// `rendered` is the caller's own field of `m_rendered`, so equal charge and discharge values do
// not suppress each other.
void RunInfoView::showAcceptance(const runinfo::Acceptance &acceptance, std::optional<runinfo::Acceptance> &rendered,
                                 const QString &limitLabel, const QString &powerLabel)
{
    if (alreadyShown(rendered, acceptance))
        return;
    Controls &c = m_controls;
    c.showCaption(limitLabel, runtext::currentText(acceptance.currentLimit));
    c.showCaption(powerLabel, acceptancePowerText(acceptance.voltage, acceptance.power()));
}

void RunInfoView::showPackMeasurements()
{
    Controls &c = m_controls;
    const runinfo::PackMeasurements &pack = *m_model.packMeasurements();
    // The freshness flips with every frame, the same values or not.
    if (alreadyShown(m_rendered.pack, pack)) {
        toggleFreshness();
        return;
    }
    const PackTexts texts = packTextsOf(pack);
    c.showCaption(mw::voltageLabel, texts.voltage);
    c.showCaption(mw::currentLabel, texts.current);
    c.showCaption(mw::powerLabel, texts.power);
    // Has to be set before toggleFreshness(), which colours nothing while no pack has been shown.
    // It is kept apart from `m_rendered` because clearing the live values must not lose it.
    m_shownPack = pack;
    showPackOnPagesBuiltLater(pack, texts);

    toggleFreshness();
}

// Made once per frame and used for both the run page and the charging page, so the two cannot
// differ in rounding.
RunInfoView::PackTexts RunInfoView::packTextsOf(const runinfo::PackMeasurements &pack)
{
    return {numberWithUnit(pack.voltage, 1, "V"), runtext::currentText(pack.current), runtext::powerText(pack.power())};
}

void RunInfoView::showPackOnPagesBuiltLater(const runinfo::PackMeasurements &pack, const PackTexts &texts)
{
    Controls &c = m_controls;
    // The calibration page gets five decimals where the other pages show the voltage with one.
    c.showCaption(mw::calibrationVoltageLabel, numberWithUnit(pack.voltage, 5, "V"));
    c.showCaption(mw::calibrationCurrentLabel, numberWithUnit(pack.current, 5, "A"));
    c.showCaption(mw::chargingVoltageLabel, texts.voltage);
    c.showCaption(mw::chargingCurrentLabel, texts.current);
    c.showCaption(mw::chargingPowerLabel, texts.power);
}

void RunInfoView::toggleFreshness()
{
    // Once built, the leader's colour decides (the receive path builds no page to read it).
    Controls &c = m_controls;
    // Compares the RGB values only, so a difference in how the two colours are stored does not
    // count. Anything but silver is taken as white: from an untouched background the first frame
    // gives silver, the second white, the third silver.
    const bool wasSilver = c.isBuilt(freshnessLeader) ? c.background(freshnessLeader).rgb() == silver.rgb()
                                                      : m_freshnessSilver;
    // Updated even when the colour was read from the label, so the flag matches what the labels
    // are given next.
    m_freshnessSilver = !wasSilver;
    showFreshness();
}

void RunInfoView::showFreshness()
{
    // Before the first pack frame the labels keep the background they were built with.
    if (!m_shownPack)
        return;
    for (const QString *label : freshnessLabels)
        m_controls.showBackground(*label, m_freshnessSilver ? silver : white);
}

void RunInfoView::showChargeState()
{
    Controls &c = m_controls;
    const runinfo::ChargeState &s = *m_model.chargeState();
    if (alreadyShown(m_rendered.chargeState, s))
        return;
    showMainContactor(c, s.mainContactorClosed);
    c.showCaption(mw::stateOfChargeLabel, formatFixed(s.stateOfCharge, 1) + QLatin1Char('%'));
    // The bar takes whole percents and the cast cuts the fraction off: at 99.7 the label reads
    // "99.7%" and the bar stands at 99.
    c.setProgress(mw::stateOfChargeBar, static_cast<int>(s.stateOfCharge));
    c.showCaption(mw::maxCellVoltageLabel, formatFixed(s.maxCellVoltage, 3) + QLatin1Char('V'));
    c.showCaption(mw::minCellVoltageLabel, formatFixed(s.minCellVoltage, 3) + QLatin1Char('V'));
    c.showCaption(mw::maxCellTemperatureLabel, QString::number(s.maxCellTemperature));
    c.showCaption(mw::minCellTemperatureLabel, QString::number(s.minCellTemperature));
}

void RunInfoView::showStatus()
{
    Controls &c = m_controls;
    const runinfo::Status &s = *m_model.status();
    if (alreadyShown(m_rendered.status, s))
        return;
    // Whole °C; the unit sign stands beside the label.
    c.showCaption(mw::bmcTemperatureLabel, QString::number(s.bmcTemperature));
    c.showCaption(mw::maxBoardTemperatureLabel, QString::number(s.maxBoardTemperature));
    c.showCaption(mw::minBoardTemperatureLabel, QString::number(s.minBoardTemperature));
    c.showCaption(mw::supplyVoltageLabel, supplyText(s));
    // Set before the call below, which reads the estimate from this member and not from the model.
    // A later language switch can then write it again without a new status frame.
    m_shownEstimate = s.estimate;
    showTimeEstimate(selectedLanguage(c));
}

void RunInfoView::showTimeEstimate(Language language)
{
    m_controls.showCaption(mw::timeEstimateLabel, timeEstimateText(m_shownEstimate, language));
}

// Written on every signal, repeated or not: the caption may have been replaced since by the "Wait"
// of a Read click, and skipping an equal answer would leave that standing.
void RunInfoView::showFirmwareVersion()
{
    m_controls.showCaption(mw::firmwareVersionLabel, QString::number(*m_model.firmwareVersion()));
}

void RunInfoView::showExtremePositions()
{
    Controls &c = m_controls;
    const runinfo::ExtremePositions &p = *m_model.extremePositions();
    // Cell voltages are placed by cell and temperatures by sensor, each counted on its BIC board.
    c.showCaption(mw::maxCellVoltagePlaceLabel, positionText(p.maxCellVoltage, "Cell"));
    c.showCaption(mw::minCellVoltagePlaceLabel, positionText(p.minCellVoltage, "Cell"));
    c.showCaption(mw::maxTemperaturePlaceLabel, positionText(p.maxTemperature, "Sensor"));
    c.showCaption(mw::minTemperaturePlaceLabel, positionText(p.minTemperature, "Sensor"));
}

void RunInfoView::showExtremeBoards()
{
    Controls &c = m_controls;
    const runinfo::ExtremeBoards &b = *m_model.extremeBoards();
    c.showCaption(mw::hottestBoardLabel, QString::number(b.hottest) + QStringLiteral("#BIC"));
    c.showCaption(mw::coldestBoardLabel, QString::number(b.coldest) + QStringLiteral("#BIC"));
}

// Only clears the model; the stars are written by showLiveValuesCleared() on the model's signal,
// so a clear that starts elsewhere shows the same way.
void RunInfoView::resetRunInfoDisplay()
{
    m_model.clearLiveValues();
}

void RunInfoView::showLiveValuesCleared()
{
    // Filled on the first call and not at program start, so it does not depend on the order in
    // which global strings are constructed. The time estimate and the contactor are not listed and
    // keep their last display.
    static const QString starred[] = {
        mw::stateOfChargeLabel,
        mw::currentLabel,
        mw::powerLabel,
        mw::voltageLabel,
        mw::maxCellVoltageLabel,
        mw::minCellVoltageLabel,
        mw::maxCellTemperatureLabel,
        mw::minCellTemperatureLabel,
        mw::chargeLimitLabel,
        mw::dischargeLimitLabel,
        mw::bmcTemperatureLabel,
        mw::maxBoardTemperatureLabel,
        mw::supplyVoltageLabel,
        mw::minBoardTemperatureLabel,
    };
    Controls &c = m_controls;
    // Without this, a frame equal to the last one before the clear would count as already shown
    // and the stars would stay.
    m_rendered = {};
    for (const QString &name : starred)
        c.showCaption(name, QStringLiteral("*"));
    c.setProgress(mw::stateOfChargeBar, 0);
}

// The text colour changes with the background to stay readable: black on green, white on black.
void showMainContactor(Controls &c, bool closed)
{
    c.setBackground(mw::mainContactorLabel, closed ? green : black);
    c.setTextColour(mw::mainContactorLabel, closed ? black : white);
    c.setCaption(mw::mainContactorLabel, closed ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

} // namespace bms
