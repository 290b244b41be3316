#include "ui/controls/language.h"

#include "ui/controls/controls.h"
#include "ui/names/mainwindow.h"

namespace bms {

bool isChineseSelected(const Controls &controls)
{
    return controls.isChecked(names::mainwindow::chineseRadio);
}

QString byLanguage(const Controls &controls, const char *english, const char *chinese)
{
    return QString::fromUtf8(isChineseSelected(controls) ? chinese : english);
}

} // namespace bms
