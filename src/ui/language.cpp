/*
 * Chooses between two UTF-8 texts by a radio button's current state.
 */
#include "ui/language.h"

#include "ui/layout/controls.h"

namespace bms {

bool isChineseSelected(const Controls &controls)
{
    return controls.isChecked(QStringLiteral("简体中文单选框"));
}

// English comes first, unlike in inSelectedLanguage.
QString byLanguage(const Controls &controls, const char *english, const char *chinese)
{
    return QString::fromUtf8(isChineseSelected(controls) ? chinese : english);
}

} // namespace bms
