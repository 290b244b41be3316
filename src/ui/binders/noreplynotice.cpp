/*
 * Shows or clears the silence notice in one label, working from nothing but the seconds passed in.
 */
#include "ui/binders/noreplynotice.h"

#include "ui/controls/controls.h"
#include "ui/controls/language.h"
#include "ui/names/mainwindow.h"

#include <QColor>

namespace bms {

void showNoReplyNotice(Controls &controls, int silentSeconds)
{
    const QString &label = names::mainwindow::noReplyLabel;
    // The colour is left as it was, since an empty caption shows none.
    if (silentSeconds <= 0) {
        controls.setCaption(label, QString());
        return;
    }
    controls.setCaption(label, inSelectedLanguage(controls, "%1 秒无应答", "No reply for %1 s").arg(silentSeconds));
    controls.setTextColour(label, QColor(192, 0, 0));
}

} // namespace bms
