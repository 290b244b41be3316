#include "charts/trendlineitem.h"

#include <QChart>
#include <QPainter>

namespace bms {

namespace {

// Above the plot area, its grid and its axes, as a chart's series are.
constexpr qreal seriesZ = 4;

} // namespace

TrendLineItem::TrendLineItem(const QPen &pen, QChart *chart) : QGraphicsItem(chart), m_pen(pen)
{
    setZValue(seriesZ);
}

void TrendLineItem::place(const QRectF &plotArea, double minX, double maxX, double minY, double maxY)
{
    prepareGeometryChange();
    setPos(plotArea.topLeft());
    m_size = plotArea.size();
    m_placed.clear();
    const double xSpan = maxX - minX;
    const double ySpan = maxY - minY;
    if (xSpan == 0.0 || ySpan == 0.0)
        return;
    // The same arithmetic, in the same order, as a chart maps its series' points: the
    // pixels come out the same.
    const qreal deltaX = m_size.width() / xSpan;
    const qreal deltaY = m_size.height() / ySpan;
    m_placed.resize(m_points.size());
    for (qsizetype i = 0; i < m_points.size(); ++i) {
        const qreal x = (m_points[i].x() - minX) * deltaX;
        const qreal y = m_size.height() - (m_points[i].y() - minY) * deltaY;
        m_placed[i] = QPointF(x, y);
    }
}

QRectF TrendLineItem::boundingRect() const
{
    const qreal margin = m_pen.widthF();
    return QRectF(QPointF(0, 0), m_size).adjusted(-margin, -margin, margin, margin);
}

void TrendLineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_placed.size() < 2)
        return;
    // The plot area widened by up to half a pixel, so that a line along its edge is
    // drawn whole but nothing beyond it.
    QRectF clip(QPointF(0, 0), m_size);
    const qreal x1 = pos().x() - int(pos().x());
    const qreal y1 = pos().y() - int(pos().y());
    const qreal x2 = (clip.width() + 0.5) - int(clip.width() + 0.5);
    const qreal y2 = (clip.height() + 0.5) - int(clip.height() + 0.5);
    clip.adjust(-x1, -y1, qMax(x1, x2), qMax(y1, y2));
    painter->save();
    painter->setPen(m_pen);
    painter->setClipRect(clip);
    for (qsizetype i = 1; i < m_placed.size(); ++i)
        painter->drawLine(m_placed[i - 1], m_placed[i]);
    painter->restore();
}

} // namespace bms
