/*
 * A top-level, frameless, always-on-top window that centres itself on the given screen. It paints
 * the screen's number large, with the screen's name and size beneath. It closes after kShowMs or
 * at any mouse press, and WA_DeleteOnClose makes closing also delete it.
 */
#include "mainwindow/ScreenBadge.h"

#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace ld::gui {

ScreenBadge::ScreenBadge(int number, QScreen *screen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_number(number)
    , m_caption(QStringLiteral("%1  %2×%3")
                    .arg(screen->name())
                    .arg(screen->geometry().width())
                    .arg(screen->geometry().height()))
{
    setObjectName(QStringLiteral("ScreenBadge%1").arg(number));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setScreen(screen);
    const QRect area = screen->geometry();
    // Two fifths of the screen's shorter side, but at least 120 px. On 1920×1080 that is 1080 * 2
    // / 5 = 432.
    const int side = qMax(120, qMin(area.width(), area.height()) * 2 / 5);
    setGeometry(QRect(area.center() - QPoint(side / 2, side / 2), QSize(side, side)));
    // The timer is tied to this widget, so it is dropped if a click closes the badge first.
    QTimer::singleShot(kShowMs, this, &QWidget::close);
}

void ScreenBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0x7E, 0x00, 0x12));
    p.setPen(QPen(QColor(0xF5, 0xC5, 0x42), qMax(4, width() / 60)));
    p.drawRect(rect().adjusted(4, 4, -4, -4));
    QFont f(QStringLiteral("微软雅黑"));
    f.setBold(true);
    f.setPixelSize(height() * 3 / 5);
    p.setFont(f);
    p.setPen(Qt::white);
    // The number is centred in the area above the bottom sixth, which lifts it clear of the
    // caption.
    p.drawText(rect().adjusted(0, 0, 0, -height() / 6), Qt::AlignCenter, QString::number(m_number));
    f.setBold(false);
    f.setPixelSize(qMax(12, height() / 14));
    p.setFont(f);
    p.setPen(QColor(0xFF, 0xF6, 0xE0));
    p.drawText(rect().adjusted(8, 0, -8, -height() / 12), Qt::AlignHCenter | Qt::AlignBottom, m_caption);
}

// Any mouse button closes the badge, not only the left one.
void ScreenBadge::mousePressEvent(QMouseEvent *)
{
    close();
}

} // namespace ld::gui
