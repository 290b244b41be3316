#pragma once

#include <QString>

namespace bms {

class Controls;

// The language the radio buttons of the language group select: Chinese while
// `简体中文单选框` is checked, English otherwise.
bool isChineseSelected(const Controls &controls);
QString byLanguage(const Controls &controls, const char *english, const char *chinese);

} // namespace bms
