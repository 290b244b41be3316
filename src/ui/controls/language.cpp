/*
 * Picks between a Chinese and an English text by reading the radio button afresh on each call, so
 * no choice is cached here.
 */
#include "ui/controls/language.h"

#include "ui/controls/controls.h"
#include "ui/names/mainwindow.h"

namespace bms {

Language selectedLanguage(const Controls &controls)
{
    return controls.isChecked(names::mainwindow::chineseRadio) ? Language::Chinese : Language::English;
}

QString inSelectedLanguage(const Controls &controls, const char *chinese, const char *english)
{
    return inLanguage(selectedLanguage(controls), chinese, english);
}

} // namespace bms
