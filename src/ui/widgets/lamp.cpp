#include "ui/widgets/lamp.h"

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
    drawOutline(painter, rect());
}

// One pixel wide. Unscaled, the outline is four one-pixel rows filled, the same pixels
// as a pen's rectangle and a fraction of its cost (a lamp flashes with every reply);
// scaled, the pen is kept, as its pixels differ there.
void Lamp::drawOutline(QPainter &painter, const QRect &r)
{
    const QColor outline(96, 96, 96);
    const bool unscaled = painter.device()->devicePixelRatio() == 1
                          && painter.deviceTransform().type() <= QTransform::TxTranslate;
    if (!unscaled) {
        painter.setPen(outline);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        return;
    }
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), outline);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), outline);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), outline);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), outline);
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
