/*
 * Computes window rectangles in screen pixels. placedNear gathers candidate places around the main
 * window and picks the one covering least of it, while keepOnScreen applies fittedInto to a real
 * window. QRect's right() and bottom() name the last pixel inside, which is why + 1 comes and goes
 * in the sums.
 */
#include "ui/windows/screenfit.h"

#include <QList>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace bms {

QRect fittedInto(const QRect &frame, const QRect &available)
{
    if (available.isEmpty() || available.contains(frame))
        return frame;
    QRect fitted(frame.topLeft(),
                 QSize(qMin(frame.width(), available.width()), qMin(frame.height(), available.height())));
    // The size was cut first, so the upper bound cannot fall below the lower one. On a screen 1920
    // wide starting at 0, a 500 wide frame gets a left edge of at most 1420.
    fitted.moveLeft(qBound(available.left(), fitted.left(), available.right() + 1 - fitted.width()));
    fitted.moveTop(qBound(available.top(), fitted.top(), available.bottom() + 1 - fitted.height()));
    return fitted;
}

namespace {

qint64 areaOf(const QRect &r)
{
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

} // namespace

QRect placedNear(const QRect &main, int left, QSize size, QSize minimum, int clearLeft, const QRect &available)
{
    const QRect below(QPoint(left, main.bottom() + 1), size);
    if (available.isEmpty())
        return below;
    QList<QRect> places;
    // Rows free under the main window: a screen bottom of 1079 and a window bottom of 799 leave
    // 280.
    const int roomBelow = available.bottom() - main.bottom();
    if (roomBelow >= minimum.height())
        places << fittedInto(QRect(below.topLeft(), QSize(size.width(), qMin(size.height(), roomBelow))), available);
    const int roomRight = available.right() - main.right();
    if (roomRight >= minimum.width())
        places
            << fittedInto(QRect(main.right() + 1, main.top(), qMin(size.width(), roomRight), size.height()), available);
    const int roomLeft = main.left() - available.left();
    if (roomLeft >= minimum.width()) {
        const int width = qMin(size.width(), roomLeft);
        places << fittedInto(QRect(main.left() - width, main.top(), width, size.height()), available);
    }
    // Over the main window: at the bottom of the screen, right of what must stay in
    // sight, only as tall as it has to be.
    const int from = qMax(clearLeft, available.left());
    const int width = qMin(size.width(), available.right() + 1 - from);
    if (width >= minimum.width()) {
        // With 100 rows below, a minimum of 200 and a wanted height of 400, this gives 200.
        const int height = std::min({size.height(), available.height(), qMax(minimum.height(), roomBelow)});
        places << QRect(qMin(qMax(left, from), available.right() + 1 - width), available.bottom() + 1 - height, width,
                        height);
    }
    if (places.isEmpty())
        return fittedInto(below, available);
    // The first of those that cover least: below before beside.
    const auto better = [&](const QRect &a, const QRect &b) {
        return areaOf(a.intersected(main)) < areaOf(b.intersected(main));
    };
    // min_element returns the first of equals, so the order of the appends above is the order of
    // preference.
    return *std::min_element(places.begin(), places.end(), better);
}

void keepOnScreen(QWidget *window, const QWidget *mainWindow)
{
    const QScreen *screen = mainWindow->screen();
    if (!screen)
        return;
    // pos() and move() count the window's borders, size() and resize() do not, so the margins are
    // added for fitting and taken off again before resizing.
    const QSize margins = window->isVisible() ? window->frameGeometry().size() - window->size()
                                              : mainWindow->frameGeometry().size() - mainWindow->size();
    const QRect frame(window->pos(), window->size() + margins);
    const QRect fitted = fittedInto(frame, screen->availableGeometry());
    if (fitted == frame)
        return;
    if (fitted.size() != frame.size())
        window->resize(fitted.size() - margins);
    window->move(fitted.topLeft());
}

} // namespace bms
