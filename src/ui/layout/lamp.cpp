#include "ui/layout/lamp.h"

#include <QPainter>

namespace bms {

Lamp::Lamp(QWidget *parent, const QColor &fill) : QWidget(parent), m_fill(fill)
{
    setAttribute(Qt::WA_OpaquePaintEvent, m_fill.alpha() == 255);
}

void Lamp::setFill(const QColor &fill)
{
    if (fill == m_fill)
        return;
    m_fill = fill;
    // A solid fill covers the whole rectangle, so a flash repaints the lamp alone and
    // not the page and tabs behind it.
    setAttribute(Qt::WA_OpaquePaintEvent, m_fill.alpha() == 255);
    update();
}

void Lamp::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_fill);
    painter.setPen(QColor(96, 96, 96));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

UnitSign::UnitSign(const QString &sign, QWidget *parent) : QWidget(parent), m_sign(sign)
{
}

void UnitSign::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_sign);
}

} // namespace bms
