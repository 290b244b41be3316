#pragma once

#include <QColor>
#include <QWidget>

class QPainter;

namespace bms {

// A coloured shape used as a lamp: its fill colour is its whole state.
class Lamp : public QWidget
{
    Q_OBJECT
public:
    explicit Lamp(QWidget *parent = nullptr, const QColor &fill = Qt::white);

    QColor fill() const { return m_fill; }
    void setFill(const QColor &fill);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static void drawOutline(QPainter &painter, const QRect &r);

    QColor m_fill;
};

// A unit sign (°C, kΩ) drawn beside a value.
class UnitSign : public QWidget
{
    Q_OBJECT
public:
    UnitSign(const QString &sign, QWidget *parent = nullptr);
    QString sign() const { return m_sign; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_sign;
};

} // namespace bms
