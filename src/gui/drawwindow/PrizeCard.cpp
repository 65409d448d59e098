/*
 * Paints the prize card at a size factor m_scale. It draws a translucent shadow offset down and
 * right, then a rounded card with a vertical cream gradient and a gold border, then a thinner
 * inner gold line, and finally a four-pointed gold star near each inner corner. setScale stores
 * the factor and repaints, and nothing is painted while the widget is under 40·s on either side.
 */
#include "drawwindow/PrizeCard.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace ld::gui {

namespace {

// Builds a closed path through 8 points that alternate between the outer and inner radius, 45°
// apart, starting straight up, so the outer tips point up, right, down and left.
QPainterPath sparkle(QPointF c, qreal outer, qreal inner)
{
    QPainterPath p;
    for (int i = 0; i < 8; ++i) {
        const qreal r = (i % 2) ? inner : outer;
        // Angle -π/2 is straight up in Qt's y-down coordinates: point 0 is (c.x, c.y - outer).
        const qreal a = -M_PI / 2 + i * M_PI / 4;
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

} // namespace

PrizeCard::PrizeCard(QWidget *parent)
    : QWidget(parent)
{ }

void PrizeCard::setScale(double scale)
{
    m_scale = scale;
    update();
}

void PrizeCard::paintEvent(QPaintEvent *)
{
    const qreal s = m_scale;
    if (width() < 40 * s || height() < 40 * s)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Leaves 9·s on the right and bottom for the shadow: at s=1 on a 200x100 widget the card is
    // (3,3) 188x88, and the shadow shifted by (5,6) still ends inside, at (196,97).
    const QRectF card = QRectF(rect()).adjusted(3 * s, 3 * s, -9 * s, -9 * s);
    const QColor gold(0xE2, 0xA8, 0x32);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x00, 0x02, 70));
    p.drawRoundedRect(card.translated(5 * s, 6 * s), 16 * s, 16 * s);

    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, QColor(0xFF, 0xF9, 0xEC, 242));
    fill.setColorAt(1, QColor(0xFC, 0xE9, 0xC6, 242));
    p.setBrush(fill);
    p.setPen(QPen(gold, 4 * s));
    p.drawRoundedRect(card, 16 * s, 16 * s);

    p.setPen(QPen(QColor(0xE2, 0xA8, 0x32, 170), 1.5 * s));
    p.setBrush(Qt::NoBrush);
    // Inset 8·s with a smaller corner radius, so this line runs parallel to the border's curve.
    p.drawRoundedRect(card.adjusted(8 * s, 8 * s, -8 * s, -8 * s), 11 * s, 11 * s);

    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    const qreal in = 8 * s;
    // Each star sits 8·s inside a card corner, on the inner line's corner region.
    for (const QPointF &corner : {card.topLeft() + QPointF(in, in), card.topRight() + QPointF(-in, in),
             card.bottomLeft() + QPointF(in, -in), card.bottomRight() + QPointF(-in, -in)})
        p.drawPath(sparkle(corner, 7 * s, 2.8 * s));
}

} // namespace ld::gui
