#pragma once

// Drawing helpers shared by the picture generators.

#include <QPainterPath>
#include <QPointF>
#include <QtMath>

namespace paint {

/// A star of `points` points around `c`, the first point straight up (turned by `turn` radians).
inline QPainterPath starPath(QPointF c, qreal outer, qreal inner, int points = 5, qreal turn = 0)
{
    QPainterPath p;
    for (int i = 0; i < points * 2; ++i) {
        const qreal r = (i % 2) ? inner : outer;
        const qreal a = -M_PI / 2 + turn + i * M_PI / points;
        const QPointF pt(c.x() + r * qCos(a), c.y() + r * qSin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

/// The generators paint without a screen.
inline void useOffscreenPlatform()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace paint
