#include "ui/parameterrepliesview.h"

#include "core/alert.h"
#include "core/monitor/bicnavigation.h"
#include "core/monitor/runtext.h"
#include "core/params/inputchecks.h"
#include "core/params/parameterreplies.h"
#include "ui/language.h"
#include "ui/layout/controls.h"

namespace bms {

namespace {

const QString ratedCapacityLabel = QStringLiteral("额定容量Ah显示标签");
const QString ratedVoltageLabel = QStringLiteral("额定总电压显示标签");
const QString ratedEnergyLabel = QStringLiteral("额定kWh显示标签");

} // namespace

void ParameterRepliesView::show(const ReplyWords &reply)
{
    for (const replies::LabelText &text : replies::labelTextsOf(reply)) {
        // A secondary window's label is written only while that window is open.
        if (text.window && !m_controls.exists(QString::fromUtf8(text.window)))
            continue;
        // Must come before the switch below: showRatedEnergy reads the captions back, so a
        // capacity or voltage from this reply has to be on screen by then.
        m_controls.setCaption(QString::fromUtf8(text.label), text.textIn(isChineseSelected(m_controls)));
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

void ParameterRepliesView::recordInstalledBicCount(const ReplyWords &reply)
{
    m_bics.setInstalledCount(static_cast<int>(reply.w1(1, 2)));
    m_controls.setEnabled(QStringLiteral("读取单体信息选择框"), true);
}

void ParameterRepliesView::showRatedEnergy()
{
    // The labels may still show "*", "Wait" or "Done"; then there is nothing to multiply.
    const QString capacity = m_controls.caption(ratedCapacityLabel);
    const QString voltage = m_controls.caption(ratedVoltageLabel);
    if (!params::isDecimalText(capacity) || !params::isDecimalText(voltage))
        return;
    const double kWh = params::textToDouble(capacity) * params::textToDouble(voltage) / 1000.0;
    m_controls.setCaption(ratedEnergyLabel, runtext::formatFixed(kWh, 3));
}

} // namespace bms
