#include "ui/binders/parameterrepliesview.h"

#include "core/alert.h"
#include "core/monitor/bicnavigation.h"
#include "core/monitor/runinfomodel.h"
#include "core/params/inputchecks.h"
#include "core/params/parameterreplies.h"
#include "core/protocol/runtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"

#include <QWidget>

namespace bms {

namespace {

namespace mw = names::mainwindow;

const QString noValue = QStringLiteral("*");

} // namespace

ParameterRepliesView::ParameterRepliesView(Controls &controls, Alert &alert, BicNavigation &bics, RunInfoModel &runInfo)
    : m_controls(controls), m_alert(alert), m_bics(bics)
{
    connect(&runInfo, &RunInfoModel::liveValuesCleared, this, &ParameterRepliesView::showLiveValuesCleared);
    controls.whenPartBuilt([this](const QWidget *root) { showOnPartBuilt(root); });
}

void ParameterRepliesView::show(const ReplyWords &reply)
{
    for (const replies::LabelText &text : replies::labelTextsOf(reply)) {
        // A secondary window's label is written only while that window is open.
        if (text.window && !m_controls.exists(QString::fromUtf8(text.window)))
            continue;
        showText(QString::fromUtf8(text.label), text.textIn(selectedLanguage(m_controls)));
        if (text.raisesError)
            m_alert.raise();
        switch (text.after) {
        case replies::AfterStep::None:
            break;
        case replies::AfterStep::InstalledBicCount:
            recordInstalledBicCount(reply);
            break;
        case replies::AfterStep::RatedEnergy:
            showRatedEnergy();
            break;
        }
    }
}

void ParameterRepliesView::showText(const QString &label, const QString &text)
{
    m_texts.insert(label, text);
    m_controls.showCaption(label, text);
}

QString ParameterRepliesView::shownText(const QString &label) const
{
    // A label not built yet has had no text but the replies' (any other write builds
    // it); before the first it shows "*".
    if (m_controls.isBuilt(label))
        return m_controls.caption(label);
    return m_texts.value(label, noValue);
}

// The link session has taken the count into the BIC navigation already.
void ParameterRepliesView::recordInstalledBicCount(const ReplyWords &)
{
    m_controls.setEnabled(mw::cellReadCheck, true);
}

void ParameterRepliesView::showRatedEnergy()
{
    // The labels may still show "*", "Wait" or "Done"; then there is nothing to multiply.
    const QString capacity = shownText(mw::ratedCapacityLabel);
    const QString voltage = shownText(mw::ratedVoltageLabel);
    if (!params::isDecimalText(capacity) || !params::isDecimalText(voltage))
        return;
    const double kWh = params::textToDouble(capacity) * params::textToDouble(voltage) / 1000.0;
    showText(mw::ratedEnergyLabel, runtext::formatFixed(kWh, 3));
}

// The installed BIC count and the remaining energy are live values as much as
// parameters: Start/Stop puts them back to "*" with the run values.
void ParameterRepliesView::showLiveValuesCleared()
{
    for (const QString &label : {mw::installedBicCountLabel, mw::remainingEnergyLabel})
        showText(label, noValue);
}

// Only the part's own labels: one built before may show another text since ("Wait").
void ParameterRepliesView::showOnPartBuilt(const QWidget *root)
{
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        if (m_controls.isBuiltIn(it.key(), root))
            m_controls.showCaption(it.key(), it.value());
    }
}

} // namespace bms
