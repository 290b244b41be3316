#pragma once

#include "core/language.h"

#include <span>

namespace bms {

class Controls;

// What each lamp, indicator and caption-less button of the main window shows, in both
// languages: written as tooltip and accessible description (and, where the control
// has no caption to name it, as its accessible name) by the language switch. A label
// whose text changes keeps its text as its name, so that a screen reader reads what
// it says now.
namespace indicatortexts {

struct IndicatorText {
    const char *control;
    const char *chineseName; // empty: the control's caption names it
    const char *chinese;
    const char *englishName;
    const char *english;
};

std::span<const IndicatorText> rows();

void apply(Controls &controls, Language language);

} // namespace indicatortexts

} // namespace bms
