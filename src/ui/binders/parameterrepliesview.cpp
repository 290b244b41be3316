#include "ui/binders/parameterrepliesview.h"

#include "core/alert.h"
#include "core/monitor/bicnavigation.h"
#include "core/params/inputchecks.h"
#include "core/params/parameterreplies.h"
#include "core/protocol/runtext.h"
#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"

namespace bms {

namespace {

namespace mw = names::mainwindow;

} // namespace

void ParameterRepliesView::show(const ReplyWords &reply)
{
    for (const replies::LabelText &text : replies::labelTextsOf(reply)) {
        // A secondary window's label is written only while that window is open.
        if (text.window && !m_controls.exists(QString::fromUtf8(text.window)))
            continue;
        m_controls.setCaption(QString::fromUtf8(text.label), text.textIn(selectedLanguage(m_controls)));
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

// The link session has taken the count into the BIC navigation already.
void ParameterRepliesView::recordInstalledBicCount(const ReplyWords &)
{
    m_controls.setEnabled(mw::cellReadCheck, true);
}

void ParameterRepliesView::showRatedEnergy()
{
    // The labels may still show "*", "Wait" or "Done"; then there is nothing to multiply.
    const QString capacity = m_controls.caption(mw::ratedCapacityLabel);
    const QString voltage = m_controls.caption(mw::ratedVoltageLabel);
    if (!params::isDecimalText(capacity) || !params::isDecimalText(voltage))
        return;
    const double kWh = params::textToDouble(capacity) * params::textToDouble(voltage) / 1000.0;
    m_controls.setCaption(mw::ratedEnergyLabel, runtext::formatFixed(kWh, 3));
}

} // namespace bms
