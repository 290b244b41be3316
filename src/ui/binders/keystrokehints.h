#pragma once

class QWidget;

namespace bms {

class Controls;

// A keystroke that a box's input kind refuses (a "." in a whole-number box, say) is
// not lost without a word: the tool beeps and shows at the box what it takes, in the
// language chosen at that moment. Applies to every box of `window` that has a
// validator; the boxes keep their input kinds.
void hintRefusedKeystrokes(Controls &controls, QWidget *window);

} // namespace bms
