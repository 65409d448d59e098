/*
 * Paints a picture-faced push button. The constructor loads three faces and a large bold font,
 * enter and leave events set a hover flag and repaint, and paintEvent() picks a face from the
 * pressed and hover state and writes the caption over it with a drop shadow.
 */
#include "drawwindow/DrawButton.h"

#include <QIcon>
#include <QPainter>

namespace ld::gui {

DrawButton::DrawButton(QWidget *parent)
    : QAbstractButton(parent)
    // QIcon picks the @2x pictures on screens that need them.
    , m_normal(QStringLiteral(":/draw/btnstart.png"))
    , m_hoverFace(QStringLiteral(":/draw/btnstart_hover.png"))
    , m_down(QStringLiteral(":/draw/btnstart_down.png"))
{
    setFocusPolicy(Qt::NoFocus);
    // A translucent background lets the transparent corners of the face pictures show the widget
    // behind.
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
    QFont f(QStringLiteral("微软雅黑"));
    f.setPixelSize(35);
    f.setBold(true);
    setFont(f);
}

// A fixed design size, independent of the text or the display.
QSize DrawButton::sizeHint() const
{
    return QSize(251, 52);
}

void DrawButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DrawButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DrawButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Pressed beats hover, so the pressed face shows even while the mouse is over the button.
    const QIcon &face = isDown() ? m_down : m_hover ? m_hoverFace : m_normal;
    // The pixmap is asked for at the device pixel ratio so high-density screens get the sharper
    // picture.
    p.drawPixmap(rect(), face.pixmap(size(), devicePixelRatioF()));
    p.setFont(font());
    // The caption sinks with the face when pressed.
    const QRect textRect = rect().translated(0, isDown() ? 1 : 0);
    // The shadow is drawn first, one pixel right and two down in 35% black, so the white caption
    // lies on top.
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(textRect.translated(1, 2), Qt::AlignCenter, text());
    p.setPen(Qt::white);
    p.drawText(textRect, Qt::AlignCenter, text());
}

} // namespace ld::gui
