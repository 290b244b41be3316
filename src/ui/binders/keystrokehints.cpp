/*
 * Listens for keystrokes that line edits reject, then beeps and shows a tooltip saying what the
 * box takes. Boxes are wired in two passes: those that exist at the call, then those of each part
 * reported by whenPartBuilt(). The hint is worked out at the moment of refusal from the box's
 * current validator, so a changed range or language shows at once.
 */
#include "ui/binders/keystrokehints.h"

#include "ui/controls/controls.h"
#include "ui/controls/language.h"

#include <QApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolTip>

namespace bms {

namespace {

// What each input kind takes, by the pattern of its validator.
struct KeystrokeHint {
    // Compared as an exact string with the validator's pattern, so a pattern changed on one side
    // only loses its tooltip; the beep stays.
    const char *pattern;
    const char *chinese;
    const char *english;
};

// clang-format off
constexpr KeystrokeHint patternHints[] = {
    {"-?[0-9]*",           "只能输入整数",             "Whole numbers only"},
    {"-?[0-9]*\\.?[0-9]*", "只能输入数字和一个小数点", "Numbers only: digits and one decimal point"},
    {"[0-9]*",             "只能输入数字",             "Digits only"},
    {"^.{0,11}$",          "最多输入11个字符",         "At most 11 characters"},
};
// clang-format on

constexpr int hintShownMs = 2500;

// The hint for a box, in the language chosen now; empty for a box without one.
QString hintFor(const Controls &controls, const QValidator *validator)
{
    // An integer validator carries its own limits: a range of 0 to 100 gives "Whole numbers from 0
    // to 100 only".
    if (auto *range = qobject_cast<const QIntValidator *>(validator)) {
        return inSelectedLanguage(controls, "只能输入%1到%2之间的整数", "Whole numbers from %1 to %2 only")
            .arg(range->bottom())
            .arg(range->top());
    }
    auto *expression = qobject_cast<const QRegularExpressionValidator *>(validator);
    if (!expression)
        return {};
    const QString pattern = expression->regularExpression().pattern();
    for (const KeystrokeHint &hint : patternHints) {
        if (pattern == QLatin1String(hint.pattern))
            return inSelectedLanguage(controls, hint.chinese, hint.english);
    }
    return {};
}

void hintRefusedKeystrokesIn(Controls &controls, QWidget *window)
{
    const auto edits = window->findChildren<QLineEdit *>();
    for (QLineEdit *edit : edits) {
        // A box that has no validator at this point stays unwired, even if it is given one later.
        if (!edit->validator())
            continue;
        // The edit is also the context object, so the connection ends with the box; the controls
        // are held by reference and must outlive it.
        QObject::connect(edit, &QLineEdit::inputRejected, edit, [&controls, edit] {
            QApplication::beep();
            const QString hint = hintFor(controls, edit->validator());
            if (!hint.isEmpty())
                QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), hint, edit, QRect(), hintShownMs);
        });
    }
}

} // namespace

void hintRefusedKeystrokes(Controls &controls, QWidget *window)
{
    hintRefusedKeystrokesIn(controls, window);
    // Pages built later bring their own edit boxes.
    controls.whenPartBuilt([&controls, window](QWidget *root) {
        // Parts are reported whichever window they belong to. window() yields the top-level
        // widget, so the caller must pass a top-level one to match.
        if (root->window() == window)
            hintRefusedKeystrokesIn(controls, root);
    });
}

} // namespace bms
