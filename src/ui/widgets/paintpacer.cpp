#include "ui/widgets/paintpacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <utility>

namespace bms {

void PaintPacer::pace(QWidget *window)
{
    new PaintPacer(window);
}

PaintPacer::PaintPacer(QWidget *window)
    : QObject(window), m_window(window), m_frames(
                                             frameMs, [this] { paintLeftOver(); }, this)
{
    window->installEventFilter(this);
}

// Qt posts one update request to a window for all the changes since its last paint,
// and no other until that request has been handled; one held back here is posted
// again when the frame ends, so no change is left unpainted.
bool PaintPacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    // The request posted at the frame's end is that frame's paint.
    if (std::exchange(m_leftOverPosted, false))
        return false;
    return !m_frames.mayRunNow();
}

void PaintPacer::paintLeftOver()
{
    m_leftOverPosted = true;
    QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

} // namespace bms
