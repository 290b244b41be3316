#pragma once

#include <QString>

#include <functional>
#include <span>

class QObject;

namespace bms {

class Controls;
class DebugLog;
class RunInfoView;

// Simplified Chinese or English. The language lives only in the check state of the
// radio buttons `简体中文单选框` and `英文单选框`. Switching rewrites the captions
// of the caption table and the main window's title, in every window that is open,
// the run page's time estimate, the debug window's note, the calibration windows and
// the items of the combo box table; all other captions keep
// their form texts in both languages, and messages pick their language when they
// are shown (selectedLanguage in ui/controls/language.h).
namespace languages {

// What a caption row writes: the caption of a label, button, group box, check box
// or radio button, or the title of a tab page by its page number counted from 1.
// A label or button without a name is reached through the control it stands in:
// each of them there that shows the row's text in the other language is rewritten.
struct Property {
    int page = 0;         // 0: the caption
    bool unnamed = false; // the unnamed labels and buttons right inside the control
};
inline constexpr Property caption{};
inline constexpr Property unnamedCaption{0, true};
constexpr Property page(int number)
{
    return {number};
}

struct CaptionRow {
    const char *control;
    Property property;
    const char *chinese;
    const char *english;
};

// Buttons whose whole caption is one word, such as "读取" / "Read".
struct ButtonWord {
    const char *chinese;
    const char *english;
    std::span<const char *const> buttons;
};

// An item of a combo box by its index from 0. Only combo boxes whose index (not
// their item text) goes into the request have rows, so the wire stays the same.
struct ComboItemRow {
    const char *combo;
    int index;
    const char *chinese;
    const char *english;
};

std::span<const CaptionRow> captionRows();
std::span<const ButtonWord> buttonWords();
std::span<const ComboItemRow> comboItemRows();

// The captions of the factory and BIC calibration windows, reached as
// "<window>/<control>" and, for unnamed labels, through the window itself; they are
// written while a window is open, so their controls are not in captionRows().
std::span<const CaptionRow> calibrationWindowRows();

// A calibration window opens with its form texts (Chinese); this writes the selected
// language into every calibration window that is open.
void applyCalibrationWindowCaptions(Controls &controls);

// A part of a window built when first needed (a page not opened before) gets the
// selected language as it is built; until then the switch leaves it alone.
void followOnPartsBuilt(Controls &controls);

// The hint of `新版提示`, written only while a newer version is known.
inline constexpr CaptionRow newVersionRow{"新版提示", caption, "请升级新版本", "Please upgrade to a new version"};

inline constexpr char englishNote[] = "English translation is for reference only";

// The main window's title in each language.
struct Titles {
    QString chinese;
    QString english;
};

// What a switch writes to and logs into, and whether the new-version hint is shown.
struct Scene {
    Controls &controls;
    DebugLog &log;
    RunInfoView &runInfo;
    Titles titles;
    bool newVersionKnown = false;
};

// Write the Chinese or the English column: the new-version hint (while a newer
// version is known), the title, every caption row, and the Start/Stop caption
// translated in place so that the link state it carries survives the switch; then
// the time estimate and the debug window's note (while it is open) in that language.
void applyChineseCaptions(const Scene &scene);
void applyEnglishCaptions(const Scene &scene);

// The radio buttons' click handlers; the English one also logs englishNote.
void onChineseSelected(const Scene &scene);
void onEnglishSelected(const Scene &scene);

// onChineseSelected or onEnglishSelected, as the radio buttons stand: the start-up
// and the clicks both come here.
void applySelectedLanguage(const Scene &scene);

// Calls `onClick` when either radio button is clicked, in `context`'s lifetime.
void wireLanguageButtons(Controls &controls, QObject *context, const std::function<void()> &onClick);

// The new-version hint in the selected language.
QString newVersionNotice(const Controls &controls);

} // namespace languages

} // namespace bms
