// A lamp is its fill inside a one-pixel grey outline: the same pixels as a filled
// rectangle stroked with a one-pixel pen, at every scale.
#include "ui/widgets/lamp.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace bms;

namespace {

QImage blankImage(QSize size, qreal ratio)
{
    // Rounding up keeps partly covered edge pixels: 90 by 25 at 1.25 needs 113 by 32. With the
    // ratio set, painting still uses the unscaled size. The opaque grey gives see-through fills a
    // known backdrop.
    QImage image(QSize(qCeil(size.width() * ratio), qCeil(size.height() * ratio)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(200, 200, 200));
    return image;
}

QImage penRectangle(QSize size, qreal ratio, const QColor &fill)
{
    QImage image = blankImage(size, ratio);
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(), size), fill);
    painter.setPen(QColor(96, 96, 96));
    // A one-pixel pen reaches one pixel past the rectangle's width and height, so both shrink by 1
    // to keep the right and bottom edges inside the image.
    painter.drawRect(QRect(QPoint(), size).adjusted(0, 0, -1, -1));
    return image;
}

} // namespace

class TestLamp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void drawsFillInsideOutline_data();
    void drawsFillInsideOutline();
};

void TestLamp::drawsFillInsideOutline_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QColor>("fill");
    const struct {
        const char *name;
        QSize size;
        qreal ratio;
        QColor fill;
    } cases[] = {
        {"run-info lamp", {90, 25}, 1.0, QColor(0, 255, 0)},
        {"square, see-through fill", {20, 20}, 1.0, QColor(255, 0, 0, 128)},
        {"thin", {7, 3}, 1.0, QColor(192, 192, 192)},
        {"scaled 1.25", {90, 25}, 1.25, QColor(0, 255, 0)},
        {"scaled 1.5, see-through", {20, 20}, 1.5, QColor(255, 0, 0, 128)},
        {"scaled 2", {7, 3}, 2.0, QColor(0, 0, 0)},
    };
    for (const auto &c : cases)
        QTest::newRow(c.name) << c.size << c.ratio << c.fill;
}

void TestLamp::drawsFillInsideOutline()
{
    QFETCH(QSize, size);
    QFETCH(qreal, ratio);
    QFETCH(QColor, fill);
    QWidget parent;
    // The lamp is declared after its parent so that it is destroyed first; otherwise the parent
    // would try to delete an object on the stack.
    Lamp lamp(&parent, fill);
    lamp.resize(size);
    QImage drawn = blankImage(size, ratio);
    // Only DrawChildren is passed: the default flags would also paint the window background over
    // the grey that see-through fills must blend with.
    lamp.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
    QCOMPARE(drawn, penRectangle(size, ratio, fill));
}

QTEST_MAIN(TestLamp)
#include "tst_lamp.moc"
