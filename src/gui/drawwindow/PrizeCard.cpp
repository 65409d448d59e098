#include "drawwindow/PrizeCard.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace ld::gui {

namespace {

QPainterPath sparkle(QPointF c, qreal outer, qreal inner)
{
    QPainterPath p;
    for (int i = 0; i < 8; ++i) {
        const qreal r = (i % 2) ? inner : outer;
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

void PrizeCard::paintEvent(QPaintEvent *)
{
    if (width() < 40 || height() < 40)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(3, 3, -9, -9);
    const QColor gold(0xE2, 0xA8, 0x32);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x00, 0x02, 70));
    p.drawRoundedRect(card.translated(5, 6), 16, 16);

    QLinearGradient fill(card.topLeft(), card.bottomLeft());
    fill.setColorAt(0, QColor(0xFF, 0xF9, 0xEC, 242));
    fill.setColorAt(1, QColor(0xFC, 0xE9, 0xC6, 242));
    p.setBrush(fill);
    p.setPen(QPen(gold, 4));
    p.drawRoundedRect(card, 16, 16);

    p.setPen(QPen(QColor(0xE2, 0xA8, 0x32, 170), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(card.adjusted(8, 8, -8, -8), 11, 11);

    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    for (const QPointF &corner : {card.topLeft() + QPointF(8, 8), card.topRight() + QPointF(-8, 8),
             card.bottomLeft() + QPointF(8, -8), card.bottomRight() + QPointF(-8, -8)})
        p.drawPath(sparkle(corner, 7, 2.8));
}

} // namespace ld::gui
