/*
 * Small painting helpers: fonts for CJK lettering, colour and ellipse shortcuts, a four-pointed
 * glint, and text with a shadow that shrinks to fit its box.
 */
#include "Helpers.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRadialGradient>

namespace drawart {

QFont cjkFont(qreal pixelSize, bool bold, bool serif)
{
    QFont f(serif ? QStringLiteral("Noto Serif CJK SC") : QStringLiteral("Noto Sans CJK SC"));
    // The pixel size is rounded and kept at least 1, so a size of 0.4 becomes 1 rather than 0.
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(bold ? QFont::Black : QFont::Normal);
    return f;
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

QPainterPath ellipsePath(QPointF c, qreal rx, qreal ry)
{
    QPainterPath p;
    p.addEllipse(c, rx, ry);
    return p;
}

void glint(QPainter &p, QPointF c, qreal r, const QColor &colour)
{
    QPainterPath s;
    // Four quadratic curves run tip to tip with the centre as their control point, pulling each
    // side inward into a four-pointed star whose tips sit r from c.
    s.moveTo(c.x(), c.y() - r);
    s.quadTo(c.x(), c.y(), c.x() + r, c.y());
    s.quadTo(c.x(), c.y(), c.x(), c.y() + r);
    s.quadTo(c.x(), c.y(), c.x() - r, c.y());
    s.quadTo(c.x(), c.y(), c.x(), c.y() - r);
    QRadialGradient halo(c, r);
    halo.setColorAt(0, withAlpha(colour, 120));
    halo.setColorAt(1, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    // The halo's gradient reaches r but the ellipse is only 0.8r, so it is cut off while still
    // faintly visible.
    p.drawEllipse(c, r * 0.8, r * 0.8);
    p.setBrush(colour);
    p.drawPath(s);
}

void shadowedText(QPainter &p, const QRectF &box, const QString &text, QFont font, const QColor &colour)
{
    // Shrinks one pixel at a time and stops at 8, so very long text can still overflow the box.
    while (font.pixelSize() > 8 && QFontMetricsF(font).horizontalAdvance(text) > box.width())
        font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    // The shadow offset grows with the font, with 1.5 as the floor: 36 px gives 2, 18 px gives
    // 1.5.
    const qreal d = qMax<qreal>(1.5, font.pixelSize() / 18.0);
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(box.translated(d * 1.6, d * 1.6), Qt::AlignCenter, text);
    p.setPen(QColor(0, 0, 0, 130));
    p.drawText(box.translated(d, d), Qt::AlignCenter, text);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

} // namespace drawart
