#include "ui/widgets/paintpacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace bms {

void PaintPacer::pace(QWidget *window)
{
    new PaintPacer(window);
}

PaintPacer::PaintPacer(QWidget *window) : QObject(window), m_window(window)
{
    m_frameEnd.setSingleShot(true);
    m_frameEnd.setTimerType(Qt::PreciseTimer);
    connect(&m_frameEnd, &QTimer::timeout, this, &PaintPacer::paintLeftOver);
    window->installEventFilter(this);
}

// Qt posts one update request to a window for all the changes since its last paint,
// and no other until that request has been handled; one held back here is posted
// again when the frame ends, so no change is left unpainted.
bool PaintPacer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || event->type() != QEvent::UpdateRequest)
        return false;
    if (m_sinceLastPaint.isValid() && m_sinceLastPaint.elapsed() < frameMs) {
        if (!m_frameEnd.isActive())
            m_frameEnd.start(int(frameMs - m_sinceLastPaint.elapsed()));
        return true;
    }
    m_frameEnd.stop();
    m_sinceLastPaint.start();
    return false;
}

void PaintPacer::paintLeftOver()
{
    m_sinceLastPaint.invalidate();
    QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

} // namespace bms
