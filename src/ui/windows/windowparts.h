#pragma once

#include "core/language.h"

#include <QLabel>
#include <QRect>
#include <QString>
#include <QWidget>

#include <span>

namespace bms::windowparts {

// The pieces the tool's own windows (report, publish) are laid out from, in pixels as
// the specified windows are.

template<typename Widget>
Widget *place(QWidget *parent, const QString &name, QRect where)
{
    auto *widget = new Widget(parent);
    widget->setObjectName(name);
    widget->setGeometry(where);
    return widget;
}

// A label standing left of its box, its text against the box.
QLabel *caption(QWidget *parent, const QString &name, QRect where);

// A control's text in both languages, by object name.
struct TextRow {
    const char *name;
    const char *chinese;
    const char *english;
};

// How a caption becomes its control's accessible name: as it stands, or without the
// "…" that only says a dialog follows.
enum class AccessibleName { AsCaption, WithoutEllipsis };

// Writes each row's text into the named label or button of `window` and names the
// control after it.
void writeCaptions(QWidget &window, std::span<const TextRow> rows, Language language, AccessibleName accessible);

} // namespace bms::windowparts
