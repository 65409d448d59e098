// Draws the pictures of the program's windows.
//
//   artwork OUTPUT_DIR
//
// Everything is painted here from shapes and text, so the pictures are the program's own.

#include "Painting.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <cstdio>

namespace {

using paint::starPath;

// Builds a font by family name with a pixel size rather than a point size, so the glyphs come out
// the same number of image pixels tall whatever the screen's resolution. Each call returns a fresh
// font, so callers can change it freely.
QFont cjkFont(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// The About window's picture: a red envelope with a gold star and the maker's mark.
QImage aboutPicture()
{
    // QImage leaves new pixel data uninitialised, so the fill is required. Everything outside the
    // rounded envelope, meaning the 8-pixel margin and the cut corners, must stay fully
    // transparent.
    QImage img(236, 262, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs straight down the whole image height, so the top of the envelope takes the
    // first stop and its bottom edge takes the second.
    QLinearGradient red(0, 0, 0, img.height());
    red.setColorAt(0, QColor(0xE5, 0x2D, 0x27));
    red.setColorAt(1, QColor(0xB3, 0x12, 0x17));
    p.setBrush(red);
    p.setPen(Qt::NoPen);
    // Leaves an 8-pixel margin on every side: 8 + 220 = 228 of 236 wide and 8 + 246 = 254 of 262
    // tall, with a corner radius of 22.
    p.drawRoundedRect(QRectF(8, 8, 220, 246), 22, 22);
    // The flap.
    QPainterPath flap;
    // The flap's lower edge dips toward the control point at x = 118, which is the envelope's
    // centre (8 + 220 / 2). The path then climbs back along the right side and the top, rounding
    // the corners by 22 through (206, 8) and (8, 30) so they match the body's corners.
    flap.moveTo(8, 40);
    flap.quadTo(118, 130, 228, 40);
    flap.lineTo(228, 30);
    flap.quadTo(228, 8, 206, 8);
    flap.lineTo(30, 8);
    flap.quadTo(8, 8, 8, 30);
    flap.closeSubpath();
    p.setBrush(QColor(0xF0, 0x4B, 0x3A));
    p.drawPath(flap);
    // The gold seal with a star.
    QRadialGradient gold(QPointF(118, 98), 44);
    gold.setColorAt(0, QColor(0xFF, 0xE8, 0x8A));
    gold.setColorAt(1, QColor(0xE8, 0xA8, 0x1E));
    p.setBrush(gold);
    p.drawEllipse(QPointF(118, 98), 40, 40);
    p.setBrush(QColor(0xC6, 0x28, 0x22));
    // Drawn after the seal so the star sits on top of it; its centre is 2 pixels below the disc's.
    p.drawPath(starPath(QPointF(118, 100), 26, 11));
    // The maker's mark.
    p.setPen(QColor(0xFF, 0xE0, 0x7A));
    p.setFont(cjkFont(52, true));
    // Two centred text boxes span the envelope's width: y 140 to 204 for the large mark and y 202
    // to 236 for the smaller line beneath it.
    p.drawText(QRectF(8, 140, 220, 64), Qt::AlignCenter, QStringLiteral("澄野"));
    p.setFont(cjkFont(24, false));
    p.drawText(QRectF(8, 202, 220, 34), Qt::AlignCenter, QStringLiteral("照片抽奖"));
    return img;
}

// The shared starting point for every icon. QImage does not initialise its pixels, so each canvas
// is cleared to transparent before anything is painted.
QImage canvas(int w, int h)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Render hints belong to the painter, so this must be called on each new QPainter before it draws.
void smooth(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// A closed three-point path, used here for play arrows, ribbon ends and hills.
QPainterPath triangle(QPointF a, QPointF b, QPointF c)
{
    QPainterPath t;
    t.moveTo(a);
    t.lineTo(b);
    t.lineTo(c);
    t.closeSubpath();
    return t;
}

// A gift box seen from the front, the main window's sign for an activity and a prize class.
void drawGift(QPainter &p, QRectF r, QColor box, QColor ribbon)
{
    // Splits r into a lid 30% tall, starting 22% down, and a body running from the lid's bottom to
    // r's bottom. The body is inset 8% on each side (0.08 + 0.84 + 0.08 = 1). For r = (1, 1, 14,
    // 14) the lid runs from y 4.08 to 8.28, and the body starts at x 2.12, is 11.76 wide and 6.72
    // tall.
    const qreal lidH = r.height() * 0.3;
    QRectF lid(r.left(), r.top() + r.height() * 0.22, r.width(), lidH);
    QRectF body(r.left() + r.width() * 0.08, lid.bottom(), r.width() * 0.84, r.bottom() - lid.bottom());
    // The outline pen applies to both the body and the lid. The lid is drawn second so it overlaps
    // the body's top edge.
    p.setPen(QPen(box.darker(160), 0.8));
    p.setBrush(box);
    p.drawRect(body);
    p.setBrush(box.lighter(115));
    p.drawRect(lid);
    p.setPen(Qt::NoPen);
    p.setBrush(ribbon);
    // The ribbon band is 16% of the width, centred, and runs from the lid's top down through the
    // body to its bottom.
    const qreal band = r.width() * 0.16;
    p.drawRect(QRectF(r.center().x() - band / 2, lid.top(), band, body.bottom() - lid.top()));
    // The bow.
    const QPointF knot(r.center().x(), lid.top());
    p.drawEllipse(QRectF(knot.x() - band * 1.6, r.top() + 0.5, band * 1.5, lid.top() - r.top()));
    p.drawEllipse(QRectF(knot.x() + band * 0.1, r.top() + 0.5, band * 1.5, lid.top() - r.top()));
}

QImage toolbarStart()
{
    QImage img = canvas(20, 20);
    QPainter p(&img);
    smooth(p);
    // The gradient's centre (8, 7) lies up and left of the disc's centre (10, 10), and its radius
    // of 12 exceeds the disc's 9. This gives the disc a lit upper-left side.
    QRadialGradient g(QPointF(8, 7), 12);
    g.setColorAt(0, QColor(0x7E, 0xE0, 0x6A));
    g.setColorAt(1, QColor(0x1E, 0x8C, 0x2A));
    p.setPen(QPen(QColor(0x14, 0x5E, 0x1C), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1, 1, 18, 18));
    // The pen is turned off so the white triangle has no outline. Its tip at (15, 10) points right
    // along the disc's centre line.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(triangle(QPointF(7.5, 5.5), QPointF(15, 10), QPointF(7.5, 14.5)));
    return img;
}

QImage toolbarView()
{
    QImage img = canvas(20, 20);
    QPainter p(&img);
    smooth(p);
    // A list of winners under a magnifier.
    p.setPen(QPen(QColor(0x6A, 0x6A, 0x6A), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 13, 16));
    p.setPen(QPen(QColor(0x3B, 0x78, 0xC8), 1.4));
    // Draws four lines, at y = 5, 8, 11 and 14.
    for (int y = 5; y <= 14; y += 3)
        p.drawLine(QPointF(4, y), QPointF(11.5, y));
    // The handle is drawn before the half-transparent lens (alpha 200), so the lens sits on top
    // where the two touch.
    p.setPen(QPen(QColor(0x8A, 0x5A, 0x12), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.5, 14.5), QPointF(18.5, 18.5));
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.6));
    p.setBrush(QColor(0xBF, 0xE3, 0xFF, 200));
    p.drawEllipse(QPointF(11.5, 11.5), 4.2, 4.2);
    return img;
}

QImage toolbarClear()
{
    QImage img = canvas(20, 20);
    QPainter p(&img);
    smooth(p);
    // An eraser at an angle over a wiped line.
    p.setPen(QPen(QColor(0x9A, 0x9A, 0x9A), 1.2, Qt::DashLine));
    p.drawLine(QPointF(2, 18), QPointF(18, 18));
    // Moves the origin to (10, 9) and turns the following shapes 35 degrees counter-clockwise
    // about it, since positive angles turn clockwise in Qt's y-down space. The two rectangles,
    // from x −8 to 2 and from 2 to 8, butt together into one 16-wide block centred on that point.
    p.translate(10, 9);
    p.rotate(-35);
    p.setPen(QPen(QColor(0x80, 0x20, 0x30), 1));
    p.setBrush(QColor(0xF2, 0x6B, 0x7A));
    p.drawRoundedRect(QRectF(-8, -4, 10, 8), 1.5, 1.5);
    p.setBrush(QColor(0x4F, 0x8F, 0xE0));
    p.drawRoundedRect(QRectF(2, -4, 6, 8), 1.5, 1.5);
    return img;
}

QImage toolbarAbout()
{
    QImage img = canvas(20, 20);
    QPainter p(&img);
    smooth(p);
    QRadialGradient g(QPointF(8, 7), 12);
    g.setColorAt(0, QColor(0x8C, 0xC8, 0xFF));
    g.setColorAt(1, QColor(0x1F, 0x5F, 0xC0));
    p.setPen(QPen(QColor(0x14, 0x3C, 0x80), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1, 1, 18, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The dot and the bar both centre on x = 10; the bar runs from 8.6 to 11.4.
    p.drawEllipse(QPointF(10, 5.8), 1.6, 1.6);
    p.drawRoundedRect(QRectF(8.6, 8.5, 2.8, 7.5), 1, 1);
    return img;
}

QImage toolbarClose()
{
    QImage img = canvas(20, 20);
    QPainter p(&img);
    smooth(p);
    // A door standing open.
    p.setPen(QPen(QColor(0x5A, 0x3A, 0x1A), 1));
    p.setBrush(QColor(0xE8, 0xE0, 0xD0));
    p.drawRect(QRectF(3.5, 1.5, 12, 17));
    // The door is hinged on the frame's left edge at (3.5, 1.5). Its free edge at x 11 runs from y
    // 4 to 19.5, past the frame's bottom at 18.5.
    QPainterPath door;
    door.moveTo(3.5, 1.5);
    door.lineTo(11, 4);
    door.lineTo(11, 19.5);
    door.lineTo(3.5, 18.5);
    door.closeSubpath();
    p.setBrush(QColor(0xC0, 0x6A, 0x28));
    p.drawPath(door);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD8, 0x4A));
    p.drawEllipse(QPointF(9.2, 11), 1, 1);
    return img;
}

QImage tabIcon(bool selected)
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    smooth(p);
    // Both states share the same geometry; only the box and ribbon colours differ.
    if (selected)
        drawGift(p, QRectF(1, 1, 14, 14), QColor(0xE0, 0x2E, 0x2E), QColor(0xFF, 0xD0, 0x3A));
    else
        drawGift(p, QRectF(1, 1, 14, 14), QColor(0x9C, 0xA8, 0xB4), QColor(0xE6, 0xEA, 0xEE));
    return img;
}

QImage classRow()
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    smooth(p);
    // A medal on its ribbon.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2F, 0x6E, 0xD0));
    // The two triangles meet at the point (8, 8), which the medal disc (y 5.5 to 15.5) then
    // covers.
    p.drawPath(triangle(QPointF(3, 0.5), QPointF(8, 0.5), QPointF(8, 8)));
    p.setBrush(QColor(0xD0, 0x33, 0x33));
    p.drawPath(triangle(QPointF(13, 0.5), QPointF(8, 0.5), QPointF(8, 8)));
    QRadialGradient gold(QPointF(7, 9.5), 6);
    gold.setColorAt(0, QColor(0xFF, 0xEE, 0x9A));
    gold.setColorAt(1, QColor(0xD8, 0x98, 0x10));
    p.setPen(QPen(QColor(0x9A, 0x66, 0x00), 0.8));
    p.setBrush(gold);
    p.drawEllipse(QPointF(8, 10.5), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFF, 0xFF, 210));
    p.drawPath(starPath(QPointF(8, 10.8), 3, 1.3));
    return img;
}

QImage pickFolder()
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    smooth(p);
    p.setPen(QPen(QColor(0xA0, 0x78, 0x10), 0.8));
    p.setBrush(QColor(0xF0, 0xC8, 0x4A));
    // The back panel carries a tab along its top left. The front rectangle, drawn after it,
    // reaches the same bottom at y 14 and hides the panel's lower part.
    QPainterPath back;
    back.moveTo(1, 3);
    back.lineTo(6, 3);
    back.lineTo(7.5, 4.5);
    back.lineTo(15, 4.5);
    back.lineTo(15, 14);
    back.lineTo(1, 14);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(QColor(0xFF, 0xE0, 0x7A));
    p.drawRect(QRectF(1, 6.5, 14, 7.5));
    return img;
}

QImage pickPicture()
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    smooth(p);
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 0.8));
    // The sky gradient spans y 2 to 14, exactly the rectangle's height.
    QLinearGradient sky(0, 2, 0, 14);
    sky.setColorAt(0, QColor(0x7C, 0xC4, 0xFF));
    sky.setColorAt(1, QColor(0xD8, 0xF0, 0xFF));
    p.setBrush(sky);
    p.drawRect(QRectF(1, 2, 14, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD0, 0x30));
    p.drawEllipse(QPointF(11, 5.5), 1.8, 1.8);
    p.setBrush(QColor(0x3C, 0xA0, 0x3C));
    p.drawPath(triangle(QPointF(1.5, 13.5), QPointF(6, 6.5), QPointF(10.5, 13.5)));
    // The second hill is drawn after the first, so it overlaps it where they cross.
    p.setBrush(QColor(0x2C, 0x80, 0x2C));
    p.drawPath(triangle(QPointF(7, 13.5), QPointF(10.5, 9), QPointF(14.5, 13.5)));
    return img;
}

QImage pickMusic()
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    smooth(p);
    const QColor c(0x6A, 0x2C, 0xB0);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(4.5, 12.5), 2.6, 2);
    p.drawEllipse(QPointF(12, 11), 2.6, 2);
    p.setPen(QPen(c, 1.4));
    // Each stem stands 2.3 to the right of its note head's centre, inside the head's 2.6
    // half-width. The thick beam joins the stem tops at y 3 and 1.5.
    p.drawLine(QPointF(6.8, 12.3), QPointF(6.8, 3));
    p.drawLine(QPointF(14.3, 10.8), QPointF(14.3, 1.5));
    p.setPen(QPen(c, 2.4));
    p.drawLine(QPointF(6.8, 3.2), QPointF(14.3, 1.7));
    return img;
}

QImage pickMovie()
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    smooth(p);
    // A strip of film with a star on its frame.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x30, 0x30, 0x38));
    p.drawRoundedRect(QRectF(1, 2, 14, 12), 1.5, 1.5);
    p.setBrush(Qt::white);
    // Places sprocket holes at x = 2, 5, 8, 11 and 14, one in the top row and one in the bottom
    // row each time.
    for (int x = 2; x < 15; x += 3) {
        p.drawRect(QRectF(x, 3, 1.6, 1.4));
        p.drawRect(QRectF(x, 11.6, 1.6, 1.4));
    }
    p.setBrush(QColor(0xFF, 0xC8, 0x20));
    p.drawPath(starPath(QPointF(8, 8.2), 3.4, 1.5));
    return img;
}

QImage pickFont()
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    smooth(p);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setPixelSize(14);
    f.setBold(true);
    // The painter keeps the font it was given, so changing f's size below has no effect until the
    // font is set again for the small letter.
    p.setFont(f);
    p.setPen(QColor(0x1C, 0x3C, 0x90));
    // The large letter's box (x 0 to 11, raised by a pixel) overlaps the small letter's box (x 7
    // to 16), so the second letter is drawn over the first letter's right edge.
    p.drawText(QRectF(0, -1, 11, 16), Qt::AlignCenter, QStringLiteral("A"));
    p.setPen(QColor(0xC0, 0x28, 0x28));
    f.setPixelSize(10);
    p.setFont(f);
    p.drawText(QRectF(7, 4, 9, 12), Qt::AlignCenter, QStringLiteral("a"));
    return img;
}

QImage classButton(int kind)
{
    QImage img = canvas(16, 16);
    QPainter p(&img);
    smooth(p);
    // kind values 0 to 3 choose add, delete, up and down. Any other value, including the 4 that
    // main passes, draws the bulb.
    switch (kind) {
    case 0: { // add
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x22, 0x9A, 0x3A));
        p.drawRoundedRect(QRectF(6.5, 2, 3, 12), 1, 1);
        p.drawRoundedRect(QRectF(2, 6.5, 12, 3), 1, 1);
        break;
    }
    case 1: { // delete
        p.setPen(QPen(QColor(0xC8, 0x24, 0x24), 2.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
        break;
    }
    case 2:
    case 3: { // up, down
        p.setPen(QPen(QColor(0x1C, 0x5C, 0xB8), 0.8));
        p.setBrush(QColor(0x4A, 0x8C, 0xE8));
        QPainterPath arrow;
        arrow.moveTo(8, 1.5);
        arrow.lineTo(14.5, 8);
        arrow.lineTo(10.5, 8);
        arrow.lineTo(10.5, 14.5);
        arrow.lineTo(5.5, 14.5);
        arrow.lineTo(5.5, 8);
        arrow.lineTo(1.5, 8);
        arrow.closeSubpath();
        // For down, the same arrow is mirrored vertically so that y maps to 16 − y. The tip at 1.5
        // lands at 14.5, and the shaft's foot at 14.5 lands at 1.5.
        if (kind == 3) {
            p.translate(0, 16);
            p.scale(1, -1);
        }
        p.drawPath(arrow);
        break;
    }
    default: { // tips: a light bulb
        QRadialGradient g(QPointF(7, 5.5), 6);
        g.setColorAt(0, QColor(0xFF, 0xFF, 0xC0));
        g.setColorAt(1, QColor(0xF4, 0xC0, 0x20));
        p.setPen(QPen(QColor(0xA0, 0x78, 0x00), 0.8));
        p.setBrush(g);
        p.drawEllipse(QPointF(8, 6.5), 5, 5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x80, 0x80, 0x88));
        p.drawRect(QRectF(5.8, 11, 4.4, 3.6));
        p.setBrush(QColor(0x50, 0x50, 0x58));
        p.drawRect(QRectF(6.5, 14.6, 3, 1.2));
        break;
    }
    }
    return img;
}

// The arrow beside the prize class list: the draw goes from the bottom row up to the top.
QImage orderArrow()
{
    QImage img = canvas(28, 120);
    QPainter p(&img);
    smooth(p);
    // The gradient runs from the bottom (y 120, first stop) to the top (second stop), so it
    // colours the arrow from its tail up to its head.
    QLinearGradient g(0, 120, 0, 0);
    g.setColorAt(0, QColor(0xF6, 0xC8, 0x4C));
    g.setColorAt(1, QColor(0xD8, 0x24, 0x1C));
    QPainterPath arrow;
    // The head runs from y 1 to 22 across the full width from 1 to 27. The shaft is 10 wide (x 9
    // to 19), centred on x = 14.
    arrow.moveTo(14, 1);
    arrow.lineTo(27, 22);
    arrow.lineTo(19, 22);
    arrow.lineTo(19, 119);
    arrow.lineTo(9, 119);
    arrow.lineTo(9, 22);
    arrow.lineTo(1, 22);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(0x8A, 0x20, 0x10), 1));
    p.setBrush(g);
    p.drawPath(arrow);
    return img;
}

// The picture at the lower right of the main window: a present coming down from the sky.
QImage magicPreview()
{
    QImage img = canvas(118, 131);
    QPainter p(&img);
    smooth(p);
    QLinearGradient sky(0, 0, 0, 131);
    sky.setColorAt(0, QColor(0x1E, 0x3C, 0x8C));
    sky.setColorAt(0.7, QColor(0x5A, 0x96, 0xE0));
    sky.setColorAt(1, QColor(0xB4, 0xDC, 0xFF));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(0.5, 0.5, 117, 130), 10, 10);
    p.setBrush(QColor(0xFF, 0xF4, 0xB0));
    const QPointF stars[] = {{14, 14}, {98, 22}, {30, 40}, {104, 58}, {12, 72}, {86, 8}};
    for (const QPointF &s : stars)
        p.drawPath(starPath(s, 3.6, 1.5));
    // Clouds at the bottom.
    p.setBrush(QColor(255, 255, 255, 235));
    // The outer clouds reach past the 118-pixel-wide image, starting at −8 and ending at 124; the
    // image simply cuts them off.
    for (const QRectF &r : {QRectF(-8, 104, 46, 30), QRectF(24, 98, 52, 36), QRectF(66, 104, 58, 30)})
        p.drawEllipse(r);
    // The parachute.
    QPainterPath canopy;
    // The canopy's top is a single cubic from (30, 38) to (88, 38). The bottom edge returns from
    // right to left in three scallops ending at 68.3, 49.6 and 30, each bowing up toward y 32.
    canopy.moveTo(30, 38);
    canopy.cubicTo(30, 8, 88, 8, 88, 38);
    canopy.quadTo(78, 32, 68.3, 38);
    canopy.quadTo(59, 32, 49.6, 38);
    canopy.quadTo(40, 32, 30, 38);
    QLinearGradient silk(30, 0, 88, 0);
    silk.setColorAt(0, QColor(0xFF, 0x6A, 0x3C));
    silk.setColorAt(0.5, QColor(0xFF, 0xD2, 0x3C));
    silk.setColorAt(1, QColor(0xFF, 0x6A, 0x3C));
    p.setBrush(silk);
    p.setPen(QPen(QColor(0xB0, 0x40, 0x10), 1));
    p.drawPath(canopy);
    p.setPen(QPen(QColor(0xEE, 0xEE, 0xEE), 0.9));
    // The shroud lines start along the canopy's lower edge at y 38 and all meet at (59, 62). Here
    // 59 is the gift's centre (45 + 28 / 2), and 62 falls among its bow loops, which reach from y
    // 58.5 down to the lid at 64.16.
    for (qreal x : {31.0, 49.6, 68.3, 87.0})
        p.drawLine(QPointF(x, 38), QPointF(59, 62));
    drawGift(p, QRectF(45, 58, 28, 28), QColor(0xE0, 0x2E, 0x2E), QColor(0xFF, 0xD0, 0x3A));
    // drawGift left the pen as NoPen, so the caption's pen must be set here.
    p.setPen(QColor(0xC0, 0x1A, 0x10));
    p.setFont(cjkFont(17, true));
    p.drawText(QRectF(0, 104, 118, 26), Qt::AlignCenter, QStringLiteral("从天而降"));
    return img;
}

bool save(const QImage &img, const QString &dir, const QString &name)
{
    // QImage::save picks the file format from the name's suffix, here PNG.
    const QString path = QDir(dir).filePath(name);
    // Reports the failing path on stderr but does not stop; the caller carries on with the other
    // pictures.
    if (!img.save(path)) {
        std::fprintf(stderr, "artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    paint::useOffscreenPlatform();
    // Fonts can only be used once a QGuiApplication exists, and every picture that draws text
    // depends on this.
    QGuiApplication app(argc, argv);
    // arguments() includes the program name, so fewer than 2 entries means no output directory was
    // given. Exit code 2 marks bad usage.
    if (app.arguments().size() < 2) {
        std::fprintf(stderr, "usage: artwork OUTPUT_DIR\n");
        return 2;
    }
    const QString out = app.arguments().at(1);
    // Creates the directory and any missing parents. The result is not checked, so a directory
    // that cannot be made shows up only as write errors from save.
    QDir().mkpath(out);
    // Using &= keeps calling every later save after a failure, so all pictures are attempted. The
    // exit code is 1 if any of them failed.
    bool ok = true;
    ok &= save(aboutPicture(), out, QStringLiteral("about.png"));
    ok &= save(toolbarStart(), out, QStringLiteral("tb_start.png"));
    ok &= save(toolbarView(), out, QStringLiteral("tb_view.png"));
    ok &= save(toolbarClear(), out, QStringLiteral("tb_clear.png"));
    ok &= save(toolbarAbout(), out, QStringLiteral("tb_about.png"));
    ok &= save(toolbarClose(), out, QStringLiteral("tb_close.png"));
    ok &= save(classRow(), out, QStringLiteral("class_row.png"));
    ok &= save(tabIcon(false), out, QStringLiteral("tab_idle.png"));
    ok &= save(tabIcon(true), out, QStringLiteral("tab_active.png"));
    ok &= save(pickFolder(), out, QStringLiteral("pick_folder.png"));
    ok &= save(pickPicture(), out, QStringLiteral("pick_picture.png"));
    ok &= save(pickMusic(), out, QStringLiteral("pick_music.png"));
    ok &= save(pickMovie(), out, QStringLiteral("pick_movie.png"));
    ok &= save(pickFont(), out, QStringLiteral("pick_font.png"));
    ok &= save(classButton(0), out, QStringLiteral("class_add.png"));
    ok &= save(classButton(1), out, QStringLiteral("class_delete.png"));
    ok &= save(classButton(2), out, QStringLiteral("class_up.png"));
    ok &= save(classButton(3), out, QStringLiteral("class_down.png"));
    ok &= save(classButton(4), out, QStringLiteral("class_tips.png"));
    ok &= save(orderArrow(), out, QStringLiteral("order_arrow.png"));
    ok &= save(magicPreview(), out, QStringLiteral("magic_preview.png"));
    return ok ? 0 : 1;
}
