/*
 * Paints the label's pixmap itself, scaled to the largest size that fits the contents rectangle in
 * proportion, and centred in it. paintEvent draws at photoRect and rescales only when that size or
 * the pixmap's cache key has changed; otherwise it reuses m_scaled.
 */
#include "resultswindow/PhotoPreview.h"

#include <QPainter>

namespace ld::gui {

PhotoPreview::PhotoPreview(QWidget *parent)
    : QLabel(parent)
{ }

QRect PhotoPreview::photoRect() const
{
    const QPixmap photo = pixmap();
    const QRect area = contentsRect();
    if (photo.isNull() || area.isEmpty())
        return QRect();
    // expandedTo keeps the size at least 1×1, so a very thin photo still gets a rectangle that can
    // be drawn.
    const QSize size = photo.size().scaled(area.size(), Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    return QRect(area.left() + (area.width() - size.width()) / 2, area.top() + (area.height() - size.height()) / 2,
        size.width(), size.height());
}

void PhotoPreview::paintEvent(QPaintEvent *)
{
    const QPixmap photo = pixmap();
    const QRect target = photoRect();
    if (target.isEmpty())
        return;
    if (m_scaled.size() != target.size() || m_scaledFrom != photo.cacheKey()) {
        m_scaled = photo.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_scaledFrom = photo.cacheKey();
    }
    QPainter painter(this);
    painter.drawPixmap(target.topLeft(), m_scaled);
}

} // namespace ld::gui
