/*
 * Fits a window into the usable area of a screen: fittedInto does the rectangle arithmetic alone,
 * and keepOnScreen measures the frame and applies the result.
 */
#include "ui/screenfit.h"

#include <QScreen>
#include <QWidget>

namespace bms {

QRect fittedInto(const QRect &frame, const QRect &available)
{
    if (available.isEmpty() || available.contains(frame))
        return frame;
    QRect fitted(frame.topLeft(),
                 QSize(qMin(frame.width(), available.width()), qMin(frame.height(), available.height())));
    // Shrinking came first, so the upper bound cannot fall below the lower. With an area from 0 to
    // 1919, a frame 800 wide starts at 1120 at most.
    fitted.moveLeft(qBound(available.left(), fitted.left(), available.right() + 1 - fitted.width()));
    fitted.moveTop(qBound(available.top(), fitted.top(), available.bottom() + 1 - fitted.height()));
    return fitted;
}

void keepOnScreen(QWidget *window, const QWidget *mainWindow)
{
    const QScreen *screen = mainWindow->screen();
    if (!screen)
        return;
    const QSize margins = window->isVisible() ? window->frameGeometry().size() - window->size()
                                              : mainWindow->frameGeometry().size() - mainWindow->size();
    const QRect frame(window->pos(), window->size() + margins);
    const QRect fitted = fittedInto(frame, screen->availableGeometry());
    if (fitted == frame)
        return;
    // resize takes the size without the frame, so the margins come off again.
    if (fitted.size() != frame.size())
        window->resize(fitted.size() - margins);
    window->move(fitted.topLeft());
}

} // namespace bms
