#pragma once

#include <QRect>

class QWidget;

namespace bms {

// A window's frame kept where it is when it lies within `available`, otherwise moved
// (and, where it is larger, shrunk) into it. An empty `available` leaves it alone.
QRect fittedInto(const QRect &frame, const QRect &available);

// Puts a window of `mainWindow`, already placed where it belongs, inside the available
// area of the main window's screen (the desktop without its panels) when it does not
// fit there. A window not shown yet has no frame; it is taken to get the main
// window's.
void keepOnScreen(QWidget *window, const QWidget *mainWindow);

} // namespace bms
