#pragma once

// Drawing helpers shared by the pictures of the draw window and the sample photos.

#include "Painting.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QPainter;

namespace drawart {

using paint::starPath;

/// The CJK face the pictures are lettered in, at `pixelSize`.
QFont cjkFont(qreal pixelSize, bool bold, bool serif = false);
QColor withAlpha(QColor c, int alpha);
QPainterPath ellipsePath(QPointF c, qreal rx, qreal ry);
/// A four-pointed glint, the sparkle of gold in light.
void glint(QPainter &p, QPointF c, qreal r, const QColor &colour);
/// Text with a soft dark shadow, fitted into `box` (shrunk until it fits).
void shadowedText(QPainter &p, const QRectF &box, const QString &text, QFont font, const QColor &colour);

} // namespace drawart
