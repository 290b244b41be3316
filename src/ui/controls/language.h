#pragma once

#include "core/language.h"

namespace bms {

class Controls;

// The language the radio buttons of the language group select: Chinese while
// `简体中文单选框` is checked, English otherwise.
Language selectedLanguage(const Controls &controls);
QString inSelectedLanguage(const Controls &controls, const char *chinese, const char *english);

} // namespace bms
