/*
 * Keeps the list's lines in a string list and paints them itself, without wrapping or background.
 * DrawLayout::visibleListLines turns the widget height, line spacing and line count into the first
 * line in sight and the y it stands at. Both lineRect and paintEvent use that result, so setLine
 * repaints just the strip where paintEvent draws that line.
 */
#include "drawwindow/WinnersList.h"

#include "draw/DrawLayout.h"

#include <QPaintEvent>
#include <QPainter>

namespace ld::gui {

WinnersList::WinnersList(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void WinnersList::addLine(const QString &line)
{
    m_lines.append(line);
    update();
}

void WinnersList::setLine(int i, const QString &line)
{
    if (i < 0 || i >= m_lines.size())
        return;
    m_lines[i] = line;
    update(lineRect(i));
}

void WinnersList::clear()
{
    m_lines.clear();
    update();
}

QRect WinnersList::lineRect(int i) const
{
    const int lineHeight = fontMetrics().lineSpacing();
    const DrawLayout::ListWindow shown = DrawLayout::visibleListLines(height(), lineHeight, int(m_lines.size()));
    return QRect(0, shown.top + (i - shown.first) * lineHeight, width(), lineHeight);
}

void WinnersList::paintEvent(QPaintEvent *event)
{
    if (m_lines.isEmpty())
        return;
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    // At least 1, so y grows on each pass and the loop ends.
    const int lineHeight = qMax(1, fontMetrics().lineSpacing());
    const DrawLayout::ListWindow shown = DrawLayout::visibleListLines(height(), lineHeight, int(m_lines.size()));
    const QRect dirty = event->rect();
    for (int i = shown.first, y = shown.top; i < m_lines.size() && y < height(); ++i, y += lineHeight) {
        const QRect r(0, y, width(), lineHeight);
        if (r.intersects(dirty))
            p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, m_lines.at(i));
    }
}

} // namespace ld::gui
