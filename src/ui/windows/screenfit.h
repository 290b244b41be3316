#pragma once

#include <QRect>

class QWidget;

namespace bms {

// A window's frame kept where it is when it lies within `available`, otherwise moved
// (and, where it is larger, shrunk) into it. An empty `available` leaves it alone.
QRect fittedInto(const QRect &frame, const QRect &available);

// Where a window whose frame is `size` goes near the main window's frame `main`, on
// `available`: right below it, `left` kept, as tall as the room there allows down to
// `minimum`; failing that beside it; failing both, where it covers least of the main
// window, never left of `clearLeft` (the main window's part that must stay in sight
// starts at its left edge and ends there), at least `minimum` and no taller than the
// room below the main window would need.
QRect placedNear(const QRect &main, int left, QSize size, QSize minimum, int clearLeft, const QRect &available);

// Puts a window of `mainWindow`, already placed where it belongs, inside the available
// area of the main window's screen (the desktop without its panels) when it does not
// fit there. A window not shown yet has no frame; it is taken to get the main
// window's.
void keepOnScreen(QWidget *window, const QWidget *mainWindow);

} // namespace bms
