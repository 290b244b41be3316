/*
 * Turns a reply into label captions by walking the texts the catalogue yields for it. Each text is
 * written in the selected language, may raise the error signal, and may then start a follow-up
 * step that stores the BIC count or works out the rated energy. The energy step reads its inputs
 * back from the labels, so captions must be written before it runs.
 */
#include "params/parameterreplies.h"

#include "app/tool.h"
#include "core/monitor/runtext.h"
#include "core/params/inputchecks.h"
#include "core/params/parameterreplies.h"

namespace {

const QString ratedCapacityLabel = QStringLiteral("额定容量Ah显示标签");
const QString ratedVoltageLabel = QStringLiteral("额定总电压显示标签");
const QString ratedEnergyLabel = QStringLiteral("额定kWh显示标签");

void runAfterStep(Tool &tool, replies::AfterStep step, const ReplyWords &reply)
{
    switch (step) {
    case replies::AfterStep::None:
        return;
    case replies::AfterStep::InstalledBicCount:
        recordInstalledBicCount(tool, reply);
        return;
    case replies::AfterStep::RatedEnergy:
        showRatedEnergy(tool);
        return;
    }
}

} // namespace

void recordInstalledBicCount(Tool &tool, const ReplyWords &reply)
{
    tool.bicNavigation().setInstalledCount(static_cast<int>(reply.w1(1, 2)));
    tool.controls().setEnabled(QStringLiteral("读取单体信息选择框"), true);
}

void showRatedEnergy(Tool &tool)
{
    // The labels may still show "*", "Wait" or "Done"; then there is nothing to multiply.
    const QString capacity = tool.controls().caption(ratedCapacityLabel);
    // Unless both captions are numbers, the energy label keeps its previous text. Calling this
    // again once the second value is shown completes the calculation.
    const QString voltage = tool.controls().caption(ratedVoltageLabel);
    if (!params::isDecimalText(capacity) || !params::isDecimalText(voltage))
        return;
    // Ah times V gives Wh, and the division by 1000 makes it kWh: 280 and 512 give 143.36,
    // formatted with three decimals.
    tool.controls().setCaption(ratedEnergyLabel,
                               runtext::formatFixed(params::textToDouble(capacity) * params::textToDouble(voltage) / 1000.0, 3));
}

void decodeParameterReply(Tool &tool, const ReplyWords &reply)
{
    Controls &c = tool.controls();
    for (const replies::LabelText &text : replies::labelTextsOf(reply)) {
        // A secondary window's label is written only while that window is open.
        if (text.window && !c.exists(QString::fromUtf8(text.window)))
            continue;
        c.setCaption(QString::fromUtf8(text.label), text.textIn(tool.isChineseSelected()));
        if (text.raisesError)
            tool.alert().raise();
        // Runs after the caption is set, since the energy step reads the labels. A text skipped
        // for a closed window gets neither its error signal nor its step.
        runAfterStep(tool, text.after, reply);
    }
}
