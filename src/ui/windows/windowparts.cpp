/*
 * Places right-aligned captions and fills in texts for one language, finding the controls by
 * object name.
 */
#include "ui/windows/windowparts.h"

#include <QAbstractButton>

namespace bms::windowparts {

QLabel *caption(QWidget *parent, const QString &name, QRect where)
{
    auto *label = place<QLabel>(parent, name, where);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void writeCaptions(QWidget &window, std::span<const TextRow> rows, Language language, AccessibleName accessible)
{
    const QString ellipsis = QStringLiteral("…");
    for (const TextRow &row : rows) {
        // The search covers nested children too; a row whose control is not in this window is
        // skipped.
        QWidget *widget = window.findChild<QWidget *>(QString::fromUtf8(row.name));
        if (!widget)
            continue;
        const QString text = inLanguage(language, row.chinese, row.english);
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(text);
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setText(text);
        // The ellipsis is a single character, so chopping one turns "Save…" into "Save"; the
        // visible text keeps it.
        const bool drop = accessible == AccessibleName::WithoutEllipsis && text.endsWith(ellipsis);
        widget->setAccessibleName(drop ? text.chopped(1) : text);
    }
}

} // namespace bms::windowparts
