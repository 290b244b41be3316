#pragma once

#include <QGraphicsItem>
#include <QList>
#include <QPen>
#include <QPointF>

class QChart;

namespace bms {

// One unbroken run of a trend, drawn on a chart's plot area between the ranges of the
// chart's axes, as a line series draws itself: a straight stroke from each point to
// the next, clipped to the plot area. A line series also works out the outline of its
// stroke at each change, for pointing at it with the mouse; the trend charts change
// every second and are never pointed at, so they draw their lines with this instead.
class TrendLineItem : public QGraphicsItem
{
public:
    TrendLineItem(const QPen &pen, QChart *chart);

    // The run's points, in the axes' values (time in ms since the epoch, value).
    void setPoints(QList<QPointF> points) { m_points = std::move(points); }
    const QList<QPointF> &points() const { return m_points; }
    // Places the points on the plot area as the axes range now; the item is drawn anew.
    void place(const QRectF &plotArea, double minX, double maxX, double minY, double maxY);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPen m_pen;
    QList<QPointF> m_points;
    QList<QPointF> m_placed; // on the plot area, from its top left corner
    QSizeF m_size;
};

} // namespace bms
