/*
 * A QLabel that paints its plain text itself, three times: a translucent light copy one pixel up
 * and to the left, a dark copy one pixel down and to the right, and then the text in the palette's
 * WindowText colour. The size hints add kEdge on each axis for those offsets. minimumSizeHint
 * returns the full sizeHint, so layouts never squeeze the label below it.
 */
#include "drawwindow/RaisedLabel.h"

#include <QPainter>

namespace ld::gui {

RaisedLabel::RaisedLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

QSize RaisedLabel::sizeHint() const
{
    // An empty label keeps the height of one line, as the grid's caption room is measured on one.
    const QSize own = text().isEmpty() ? QSize(0, fontMetrics().height()) : QLabel::sizeHint();
    // kEdge gives each axis room for both one-pixel shifts of the edge copies.
    return own + QSize(kEdge, kEdge);
}

QSize RaisedLabel::minimumSizeHint() const
{
    // Matching sizeHint keeps layouts from cutting off the edge copies or the text.
    return sizeHint();
}

void RaisedLabel::paintEvent(QPaintEvent *)
{
    // An empty label still reserves one line's height in sizeHint, but it paints nothing.
    if (text().isEmpty())
        return;
    QPainter p(this);
    p.setFont(font());
    // Inset by one pixel so the shifted copies stay inside the contents rectangle.
    const QRect r = contentsRect().adjusted(1, 1, -1, -1);
    // Uses the label's alignment and word-wrap setting, as QLabel's own painting would.
    const int flags = int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    const QColor ink = palette().color(QPalette::WindowText);
    p.setPen(QColor(255, 255, 255, 170));
    p.drawText(r.translated(-1, -1), flags, text());
    p.setPen(QColor(0, 0, 0, 170));
    p.drawText(r.translated(1, 1), flags, text());
    p.setPen(ink);
    p.drawText(r, flags, text());
}

} // namespace ld::gui
