// Draws the pictures of the draw window and the sample photos.
//
//   drawart RESOURCE_DIR APP_DIR
//
// RESOURCE_DIR receives what is compiled into the program: the sample photos (in "testimg/") and the
// Start/Stop button faces. APP_DIR receives what ships beside the program: the sample photos (in
// "testimg/"), the default background "bkimg.jpg" and the picture for undecodable photos "errimg.jpg".
//
// Everything is painted here from shapes and text, so the pictures are the program's own. The random
// sprinkles use fixed seeds: the same build always draws the same pictures.

#include "Painting.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

// Pixel sizes arrive as reals from scaled layouts. They are rounded to the nearest whole pixel
// with a floor of 1, since a pixel size must be positive. For example, a 74-wide lantern asks for
// 74 × 0.34 = 25.16 and gets 25. bold picks the Black weight rather than ordinary bold, and serif
// switches to the serif family.
QFont cjkFont(qreal pixelSize, bool bold, bool serif = false)
{
    QFont f(serif ? QStringLiteral("Noto Serif CJK SC") : QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(bold ? QFont::Black : QFont::Normal);
    return f;
}

// Takes the colour by value, so the caller's colour keeps its own alpha.
QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

using paint::starPath;

// Returns an ellipse as a path so it can be intersected with, or united to, other paths.
QPainterPath ellipsePath(QPointF c, qreal rx, qreal ry)
{
    QPainterPath p;
    p.addEllipse(c, rx, ry);
    return p;
}

// A four-pointed glint, the sparkle of gold in light.
void glint(QPainter &p, QPointF c, qreal r, const QColor &colour)
{
    // Each of the four curves runs between two points r away from c, with its control point at c
    // itself. The sides therefore bow inward to a thin waist, and the shape becomes a four-pointed
    // spark.
    QPainterPath s;
    s.moveTo(c.x(), c.y() - r);
    s.quadTo(c.x(), c.y(), c.x() + r, c.y());
    s.quadTo(c.x(), c.y(), c.x(), c.y() + r);
    s.quadTo(c.x(), c.y(), c.x() - r, c.y());
    s.quadTo(c.x(), c.y(), c.x(), c.y() - r);
    // The halo is drawn first, under the spark. Its disc stops at 0.8 r while the gradient fades
    // out at r, so the halo's edge still has about 120 × 0.2 = 24 alpha.
    QRadialGradient halo(c, r);
    halo.setColorAt(0, withAlpha(colour, 120));
    halo.setColorAt(1, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, r * 0.8, r * 0.8);
    p.setBrush(colour);
    p.drawPath(s);
}

// Text with a soft dark shadow, fitted into `box` (shrunk until it fits).
void shadowedText(QPainter &p, const QRectF &box, const QString &text, QFont font, const QColor &colour)
{
    // Shrinks the font one pixel at a time until the text's width fits the box, but never below 8
    // pixels; over-long text at that size is drawn anyway, and height is never checked. The font
    // is a copy, so the caller's font is unchanged. This relies on a pixel-sized font, because a
    // font set in points reports −1 and skips the loop.
    while (font.pixelSize() > 8 && QFontMetricsF(font).horizontalAdvance(text) > box.width())
        font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    // The shadow offset grows with the text: it is size / 18 but at least 1.5, so 36-pixel text
    // gets 2.
    const qreal d = qMax<qreal>(1.5, font.pixelSize() / 18.0);
    // Draws two shadow passes, a faint one at 1.6 × d and a darker one at d, then the text itself
    // on top in its own colour.
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(box.translated(d * 1.6, d * 1.6), Qt::AlignCenter, text);
    p.setPen(QColor(0, 0, 0, 130));
    p.drawText(box.translated(d, d), Qt::AlignCenter, text);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// ---------------------------------------------------------------------------------------------
// Sample photos
// ---------------------------------------------------------------------------------------------

// A studio backdrop: a soft light behind the subject and a few out-of-focus lights.
void backdrop(QPainter &p, const QRectF &r, const QColor &light, const QColor &dark, quint32 seed)
{
    // The light is centred horizontally and placed 38% down, with a radius of 78% of the longer
    // side. A 300 × 400 photo gets its centre at (150, 152) and a radius of 312.
    QRadialGradient g(QPointF(r.center().x(), r.top() + r.height() * 0.38), qMax(r.width(), r.height()) * 0.78);
    g.setColorAt(0, light.lighter(112));
    g.setColorAt(0.55, light);
    g.setColorAt(1, dark);
    p.fillRect(r, g);
    // A fixed seed gives each photo the same nine lights on every run. Adding or removing any
    // random call here shifts all later values.
    QRandomGenerator rng(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        // Centres fall anywhere across the width but only within the top 70% of the height. Radii
        // run from 5% up to just under 14% of the width (15 to 42 on a 300-wide photo), and the
        // centre alpha runs from 40 to 74.
        const QPointF c(r.left() + rng.bounded(r.width()), r.top() + rng.bounded(r.height() * 0.7));
        const qreal rad = r.width() * (0.05 + rng.bounded(0.09));
        QRadialGradient b(c, rad);
        b.setColorAt(0, QColor(255, 255, 255, 40 + rng.bounded(35)));
        b.setColorAt(0.8, QColor(255, 255, 255, 22));
        b.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(b);
        p.drawEllipse(c, rad, rad);
    }
}

// The caption band along the bottom of a photo: the name in large white letters.
void nameBand(QPainter &p, const QRectF &r, const QString &name)
{
    // The band is the bottom 17% of the photo: on a 400-tall photo h = 68, so the band covers y
    // 332 to 400.
    const qreal h = r.height() * 0.17;
    const QRectF band(r.left(), r.bottom() - h, r.width(), h);
    QLinearGradient g(band.topLeft(), band.bottomLeft());
    g.setColorAt(0, QColor(0, 0, 0, 0));
    g.setColorAt(0.35, QColor(0, 0, 0, 120));
    g.setColorAt(1, QColor(0, 0, 0, 175));
    // The gradient is defined on the band itself, so the strip added above the band takes the
    // first stop, which is fully transparent.
    p.fillRect(band.adjusted(0, -h * 0.3, 0, 0), g);
    const qreal rule = r.width() * 0.12;
    // Draws a short rule spanning 24% of the photo's width, centred, and placed 12% of h below the
    // band's top. Its pen width is at least 1.5.
    p.setPen(QPen(QColor(0xFF, 0xD5, 0x6A, 220), qMax<qreal>(1.5, h / 28)));
    const qreal ly = band.top() + h * 0.12;
    p.drawLine(QPointF(r.center().x() - rule, ly), QPointF(r.center().x() + rule, ly));
    // The name box is inset 5% of the width on each side and 12% of h from the top. The font
    // starts at 60% of h (41 pixels for h = 68), and shadowedText shrinks it if the name is too
    // wide.
    shadowedText(
        p, band.adjusted(r.width() * 0.05, h * 0.12, -r.width() * 0.05, 0), name, cjkFont(h * 0.6, true), Qt::white);
}

enum class Hair { Short, Spiky, SidePart, Slick, Long, Bob, Bun, Curl };
enum class Outfit { Tee, Hoodie, Suit, Blazer, WorkShirt, Onesie, Blouse, Polo };

// Describes one person for person(). The constructor sets the six main choices, and every other
// option starts switched off. An invalid QColor in tie or cap means that item is not drawn, and an
// invalid accent on a Tee means no badge.
struct Look
{
    Look(QColor skin, QColor hair, Hair hairStyle, QColor cloth, QColor accent, Outfit outfit)
        : skin(skin)
        , hair(hair)
        , hairStyle(hairStyle)
        , cloth(cloth)
        , accent(accent)
        , outfit(outfit)
    { }
    QColor skin;
    QColor hair;
    Hair hairStyle = Hair::Short;
    QColor cloth;
    QColor accent; // shirt, bib, print
    Outfit outfit = Outfit::Tee;
    QColor tie; // invalid: no tie
    bool glasses = false;
    bool hardHat = false;
    QColor cap; // invalid: no cap
    bool headset = false;
    bool earrings = false;
    bool necklace = false;
    bool greyTemples = false;
    bool lashes = false;
    bool openSmile = true;
    // Setting baby makes person() shrink the body, enlarge the head and drop the neck. It also
    // makes face() drop the eyebrows and switch the eyes, cheeks, nose and mouth to their baby
    // forms.
    bool baby = false;
};

// The head outline in the 300 x 400 frame of one person: a rounded egg with a softer chin.
QPainterPath headPath()
{
    // All face and hair coordinates share this 300 × 400 frame. The head spans about x 89 to 211
    // and y 96 to 249.
    QPainterPath head;
    head.moveTo(150, 96);
    head.cubicTo(191, 96, 212, 128, 211, 172);
    head.cubicTo(210, 216, 184, 247, 150, 249);
    head.cubicTo(116, 247, 90, 216, 89, 172);
    head.cubicTo(88, 128, 109, 96, 150, 96);
    return head;
}

QPainterPath above(const std::function<void(QPainterPath &)> &fringe)
{
    // A region bounded below by the fringe, drawn from the right temple to the left one.
    QPainterPath region;
    // The region reaches far above the head and out to both sides (x 40 to 260, from y −40). After
    // the right side comes down to (260, 200), the callback adds the fringe. The fringe must run
    // from right to left so the outline does not cross itself, and the path then closes along the
    // left.
    region.moveTo(40, -40);
    region.lineTo(260, -40);
    region.lineTo(260, 200);
    fringe(region);
    region.lineTo(40, 200);
    region.closeSubpath();
    return region;
}

void fillHair(QPainter &p, const QPainterPath &path, const QColor &hair)
{
    // The gradient spans the path's own bounding box from top to bottom: lighter at the top, the
    // base colour 45% down and darker at the bottom.
    const QRectF b = path.boundingRect();
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, hair.lighter(135));
    g.setColorAt(0.45, hair);
    g.setColorAt(1, hair.darker(125));
    p.setPen(QPen(hair.darker(150), 1.2));
    p.setBrush(g);
    p.drawPath(path);
}

void backHair(QPainter &p, const Look &l)
{
    QPainterPath back;
    // Only Long, Bob and Bun have hair behind the head; every other style returns without drawing.
    // person() calls this before the face, so the face covers the middle of this layer.
    if (l.hairStyle == Hair::Long) {
        back.moveTo(150, 84);
        back.cubicTo(62, 84, 66, 160, 72, 225);
        back.cubicTo(76, 280, 66, 320, 56, 352);
        back.quadTo(80, 340, 96, 356);
        back.quadTo(122, 338, 150, 344);
        back.quadTo(178, 338, 204, 356);
        back.quadTo(220, 340, 244, 352);
        back.cubicTo(234, 320, 224, 280, 228, 225);
        back.cubicTo(234, 160, 238, 84, 150, 84);
    } else if (l.hairStyle == Hair::Bob) {
        back.moveTo(150, 84);
        back.cubicTo(70, 84, 70, 150, 74, 205);
        back.cubicTo(76, 240, 80, 258, 98, 262);
        back.lineTo(202, 262);
        back.cubicTo(220, 258, 224, 240, 226, 205);
        back.cubicTo(230, 150, 230, 84, 150, 84);
    } else if (l.hairStyle == Hair::Bun) {
        // The bun is an ellipse centred at y 80, above the head's top at 96, so it shows above the
        // crown.
        back.addEllipse(QPointF(150, 80), 30, 26);
    } else {
        return;
    }
    // The back layer is a little darker than the front hair.
    fillHair(p, back, l.hair.darker(108));
}

void frontHair(QPainter &p, const Look &l)
{
    // This is the default cap of hair: an ellipse spanning x 83 to 217 and y 87 to 233, which each
    // style's fringe then cuts off from below.
    const QPainterPath dome = ellipsePath(QPointF(150, 160), 67, 73);
    QPainterPath hair;
    switch (l.hairStyle) {
    // A curl is only a few stroked lines on the bare head, so it returns early with no fill, no
    // sheen and no grey temples.
    case Hair::Curl: {
        QPen pen(l.hair, 5, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath curl;
        curl.moveTo(142, 104);
        curl.cubicTo(136, 80, 166, 70, 168, 88);
        curl.cubicTo(170, 100, 152, 102, 154, 92);
        p.drawPath(curl);
        pen.setWidthF(3);
        p.setPen(pen);
        p.drawLine(QPointF(128, 104), QPointF(124, 92));
        p.drawLine(QPointF(174, 104), QPointF(180, 94));
        return;
    }
    case Hair::Short:
        hair = dome.intersected(above([](QPainterPath &r) {
            r.lineTo(214, 182);
            r.cubicTo(208, 140, 190, 126, 150, 128);
            r.cubicTo(112, 126, 92, 140, 86, 182);
        }));
        break;
    case Hair::Spiky: {
        hair = dome.intersected(above([](QPainterPath &r) {
            r.lineTo(214, 178);
            r.cubicTo(206, 138, 196, 134, 178, 128);
            r.lineTo(166, 138);
            r.lineTo(154, 124);
            r.lineTo(138, 136);
            r.lineTo(126, 124);
            r.cubicTo(104, 132, 92, 140, 86, 178);
        }));
        // Builds five pointed tufts, each running from a left base point up to its tip and down to
        // a right base point, with curved sides. They are trimmed to an ellipse larger than the
        // dome and added to the cut hair, so they stick up above the crown.
        QPainterPath spikes;
        const QPointF tips[] = {{96, 88}, {124, 66}, {156, 60}, {188, 68}, {212, 94}};
        const QPointF bases[][2] = {{{90, 130}, {122, 100}}, {{110, 104}, {148, 90}}, {{134, 92}, {176, 92}},
            {{160, 90}, {202, 110}}, {{186, 98}, {216, 136}}};
        for (int i = 0; i < 5; ++i) {
            spikes.moveTo(bases[i][0]);
            spikes.quadTo(
                QPointF((bases[i][0].x() + tips[i].x()) / 2 - 4, (bases[i][0].y() + tips[i].y()) / 2), tips[i]);
            spikes.quadTo(
                QPointF((bases[i][1].x() + tips[i].x()) / 2 + 2, (bases[i][1].y() + tips[i].y()) / 2), bases[i][1]);
            spikes.closeSubpath();
        }
        hair = hair.united(spikes.intersected(ellipsePath(QPointF(150, 140), 80, 90)));
        break;
    }
    case Hair::SidePart:
        hair = dome.intersected(above([](QPainterPath &r) {
            r.lineTo(214, 180);
            r.cubicTo(210, 140, 196, 120, 172, 114);
            r.cubicTo(140, 120, 104, 136, 86, 180);
        }));
        break;
    case Hair::Slick:
        hair = dome.intersected(above([](QPainterPath &r) {
            r.lineTo(214, 172);
            r.cubicTo(210, 132, 200, 118, 180, 112);
            r.cubicTo(150, 110, 116, 116, 100, 130);
            r.cubicTo(92, 140, 88, 156, 86, 172);
        }));
        break;
    case Hair::Long:
        hair = dome.intersected(above([](QPainterPath &r) {
            r.lineTo(216, 210);
            r.cubicTo(212, 150, 186, 112, 152, 100);
            r.cubicTo(116, 112, 90, 150, 84, 210);
        }));
        break;
    case Hair::Bob:
        // The bob uses a slightly larger ellipse and a fringe that drops to y 230 at x 222 and at
        // x 78. This leaves long side pieces past the cheeks and a fringe across the brow.
        hair = ellipsePath(QPointF(150, 158), 72, 76).intersected(above([](QPainterPath &r) {
            r.lineTo(222, 230);
            r.lineTo(210, 230);
            r.cubicTo(210, 190, 206, 160, 200, 144);
            r.cubicTo(170, 150, 130, 150, 100, 144);
            r.cubicTo(94, 160, 90, 190, 90, 230);
            r.lineTo(78, 230);
        }));
        break;
    case Hair::Bun:
        hair = dome.intersected(above([](QPainterPath &r) {
            r.lineTo(214, 176);
            r.cubicTo(208, 134, 186, 118, 150, 116);
            r.cubicTo(114, 118, 92, 134, 86, 176);
        }));
        break;
    }
    fillHair(p, hair, l.hair);
    // A sheen along the crown.
    p.save();
    p.setClipPath(hair);
    p.setPen(QPen(QColor(255, 255, 255, 55), 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath sheen;
    sheen.moveTo(112, 112);
    sheen.quadTo(150, 92, 188, 108);
    p.drawPath(sheen);
    p.restore();
    if (l.greyTemples) {
        p.save();
        p.setClipPath(hair);
        p.setPen(Qt::NoPen);
        // Paints a grey patch over each temple, at x 84 and 216, clipped to the hair. The gradient
        // from y 140 to 180 fades in from clear to alpha 190, so the grey shows only on the lower
        // part of the patch, whose ellipse spans y 144 to 188.
        for (qreal x : {84.0, 216.0}) {
            QLinearGradient grey(0, 140, 0, 180);
            grey.setColorAt(0, QColor(0xA8, 0xA8, 0xAC, 0));
            grey.setColorAt(1, QColor(0xA8, 0xA8, 0xAC, 190));
            p.setBrush(grey);
            p.drawEllipse(QPointF(x, 166), 9, 22);
        }
        p.restore();
    }
}

void torso(QPainter &p, const Look &l)
{
    QPainterPath body;
    // The body runs from x −20 to 320 and down to y 700, past the frame's edges, so the shoulders
    // always fill the bottom and sides of the image wherever the frame is placed.
    body.moveTo(-20, 700);
    body.lineTo(-20, 350);
    body.cubicTo(-6, 300, 50, 282, 112, 276);
    body.lineTo(188, 276);
    body.cubicTo(250, 282, 306, 300, 320, 350);
    body.lineTo(320, 700);
    body.closeSubpath();
    QLinearGradient g(0, 280, 0, 400);
    g.setColorAt(0, l.cloth.lighter(115));
    g.setColorAt(1, l.cloth.darker(118));
    p.setPen(QPen(l.cloth.darker(140), 1.5));
    p.setBrush(g);
    p.drawPath(body);
    // Folds at the arms.
    p.setPen(QPen(l.cloth.darker(130), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(54, 335), QPointF(60, 420));
    p.drawLine(QPointF(246, 335), QPointF(240, 420));
}

void neck(QPainter &p, const Look &l)
{
    QPainterPath n;
    // The neck's top at y 210 hides behind the chin, which reaches y 249. Its bottom curves down
    // below y 280, under the outfit's neckline.
    n.moveTo(131, 210);
    n.lineTo(169, 210);
    n.lineTo(171, 280);
    n.quadTo(150, 292, 129, 280);
    n.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(l.skin.darker(108));
    p.drawPath(n);
    // The chin's shadow on the neck.
    p.save();
    p.setClipPath(n);
    p.setBrush(withAlpha(l.skin.darker(140), 110));
    p.drawEllipse(QPointF(150, 244), 26, 12);
    p.restore();
}

void outfitDetails(QPainter &p, const Look &l)
{
    // outfitDetails is called between the neck and the face, so collars and necklines cover the
    // base of the neck.
    const QColor edge = l.cloth.darker(135);
    switch (l.outfit) {
    case Outfit::Tee:
    case Outfit::Hoodie: {
        // The hood is drawn before the neckline, which then sits on top of it; the drawstrings
        // follow in the accent colour.
        if (l.outfit == Outfit::Hoodie) {
            // The hood lying round the neck.
            QPainterPath hood;
            hood.moveTo(92, 290);
            hood.cubicTo(96, 262, 120, 268, 150, 300);
            hood.cubicTo(180, 268, 204, 262, 208, 290);
            hood.cubicTo(190, 318, 110, 318, 92, 290);
            p.setPen(QPen(edge, 1.5));
            p.setBrush(l.cloth.darker(112));
            p.drawPath(hood);
        }
        QPainterPath neckline;
        neckline.moveTo(122, 284);
        neckline.quadTo(150, 316, 178, 284);
        neckline.closeSubpath();
        p.setPen(QPen(l.cloth.darker(125), 5));
        p.setBrush(l.skin.darker(108));
        p.drawPath(neckline);
        if (l.outfit == Outfit::Hoodie) {
            p.setPen(QPen(l.accent, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(136, 310), QPointF(132, 360));
            p.drawLine(QPointF(164, 310), QPointF(168, 360));
            p.setBrush(l.accent);
            p.drawEllipse(QPointF(132, 362), 3, 3);
            p.drawEllipse(QPointF(168, 362), 3, 3);
        } else if (l.accent.isValid()) {
            // A badge on the chest.
            p.setPen(Qt::NoPen);
            p.setBrush(l.accent);
            p.drawEllipse(QPointF(204, 316), 15, 15);
            p.setBrush(l.cloth);
            p.drawPath(starPath(QPointF(204, 318), 10, 4));
        }
        break;
    }
    case Outfit::Polo: {
        // The open V goes down to y 322. The collar flaps in the accent colour are drawn over its
        // top, and a single button sits below at y 330.
        QPainterPath opening;
        opening.moveTo(132, 284);
        opening.lineTo(150, 322);
        opening.lineTo(168, 284);
        opening.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(l.skin.darker(108));
        p.drawPath(opening);
        p.setPen(QPen(edge, 1.5));
        p.setBrush(l.accent);
        QPainterPath left, right;
        left.moveTo(150, 300);
        left.lineTo(112, 280);
        left.lineTo(120, 306);
        left.closeSubpath();
        right.moveTo(150, 300);
        right.lineTo(188, 280);
        right.lineTo(180, 306);
        right.closeSubpath();
        p.drawPath(left);
        p.drawPath(right);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(150, 330), 2.5, 2.5);
        break;
    }
    case Outfit::Suit:
    case Outfit::Blazer: {
        // Shirt or blouse in the opening of the jacket.
        QPainterPath shirt;
        shirt.moveTo(116, 282);
        shirt.lineTo(184, 282);
        // A suit's shirt front goes deeper (to y 372) than a blazer's (to y 350), and the lapels
        // below use matching depths of 380 and 352.
        shirt.lineTo(150, l.outfit == Outfit::Suit ? 372 : 350);
        shirt.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(l.accent);
        p.drawPath(shirt);
        // A blazer shows skin in a short V, down to y 318, inside the shirt opening.
        if (l.outfit == Outfit::Blazer) {
            QPainterPath skinV;
            skinV.moveTo(128, 282);
            skinV.lineTo(172, 282);
            skinV.lineTo(150, 318);
            skinV.closeSubpath();
            p.setBrush(l.skin.darker(108));
            p.drawPath(skinV);
        }
        if (l.outfit == Outfit::Suit) {
            p.setPen(QPen(l.accent.darker(115), 1));
            p.setBrush(l.accent);
            QPainterPath cl, cr;
            cl.moveTo(150, 300);
            cl.lineTo(122, 278);
            cl.lineTo(130, 312);
            cl.closeSubpath();
            cr.moveTo(150, 300);
            cr.lineTo(178, 278);
            cr.lineTo(170, 312);
            cr.closeSubpath();
            p.drawPath(cl);
            p.drawPath(cr);
        }
        // The tie is drawn after the shirt and collar but before the lapels, which overlap its
        // edges. Its stripes go at y = 326, 340, 354 and 368, each a short diagonal.
        if (l.tie.isValid()) {
            QPainterPath knot, blade;
            knot.moveTo(142, 298);
            knot.lineTo(158, 298);
            knot.lineTo(155, 312);
            knot.lineTo(145, 312);
            knot.closeSubpath();
            blade.moveTo(145, 312);
            blade.lineTo(155, 312);
            blade.lineTo(164, 372);
            blade.lineTo(150, 388);
            blade.lineTo(136, 372);
            blade.closeSubpath();
            QLinearGradient tg(0, 298, 0, 388);
            tg.setColorAt(0, l.tie.lighter(120));
            tg.setColorAt(1, l.tie.darker(115));
            p.setPen(QPen(l.tie.darker(150), 1));
            p.setBrush(tg);
            p.drawPath(blade);
            // The knot is drawn after the blade so it covers the blade's top end.
            p.drawPath(knot);
            p.setPen(QPen(withAlpha(l.tie.lighter(160), 150), 2));
            for (int y = 326; y < 380; y += 14)
                p.drawLine(QPointF(142, y + 4), QPointF(158, y - 4));
        }
        // The lapels.
        QPainterPath ll, lr;
        ll.moveTo(112, 282);
        ll.lineTo(150, l.outfit == Outfit::Suit ? 380 : 352);
        ll.lineTo(118, 336);
        ll.lineTo(128, 322);
        ll.lineTo(100, 292);
        ll.closeSubpath();
        lr.moveTo(188, 282);
        lr.lineTo(150, l.outfit == Outfit::Suit ? 380 : 352);
        lr.lineTo(182, 336);
        lr.lineTo(172, 322);
        lr.lineTo(200, 292);
        lr.closeSubpath();
        p.setPen(QPen(l.cloth.darker(150), 1.5));
        p.setBrush(l.cloth.darker(108));
        p.drawPath(ll);
        p.drawPath(lr);
        if (l.outfit == Outfit::Suit) {
            p.setBrush(Qt::white);
            p.setPen(Qt::NoPen);
            // The suit's pocket square is drawn on the jacket on the picture's right side, over
            // the lapel layer.
            QPainterPath square;
            square.moveTo(206, 344);
            square.lineTo(230, 340);
            square.lineTo(226, 350);
            square.lineTo(208, 352);
            square.closeSubpath();
            p.drawPath(square);
        }
        break;
    }
    case Outfit::WorkShirt: {
        p.setPen(QPen(l.cloth.darker(150), 1.5));
        p.setBrush(l.cloth.lighter(112));
        QPainterPath cl, cr;
        cl.moveTo(150, 300);
        cl.lineTo(114, 278);
        cl.lineTo(124, 318);
        cl.closeSubpath();
        cr.moveTo(150, 300);
        cr.lineTo(186, 278);
        cr.lineTo(176, 318);
        cr.closeSubpath();
        // The skin opening is drawn before the collar points, which then overlap it.
        QPainterPath opening;
        opening.moveTo(128, 282);
        opening.lineTo(172, 282);
        opening.lineTo(150, 304);
        opening.closeSubpath();
        p.setBrush(l.skin.darker(108));
        p.setPen(Qt::NoPen);
        p.drawPath(opening);
        p.setPen(QPen(l.cloth.darker(150), 1.5));
        p.setBrush(l.cloth.lighter(112));
        p.drawPath(cl);
        p.drawPath(cr);
        // Draws the placket line from the opening down to the frame's bottom, with buttons at y
        // 322, 348 and 374.
        p.drawLine(QPointF(150, 304), QPointF(150, 400));
        p.setBrush(Qt::white);
        for (int y = 322; y < 400; y += 26)
            p.drawEllipse(QPointF(156, y), 3, 3);
        // Pocket with a pen.
        p.setBrush(l.cloth.lighter(106));
        // The pen, drawn after the pocket, rises from y 302, above the pocket's top at 314. Its
        // first 5 pixels form a cap.
        p.drawRoundedRect(QRectF(182, 314, 40, 38), 4, 4);
        p.setPen(Qt::NoPen);
        p.setBrush(l.accent);
        p.drawRoundedRect(QRectF(192, 302, 6, 24), 2, 2);
        p.setBrush(QColor(0xEE, 0xEE, 0xEE));
        p.drawRect(QRectF(192, 302, 6, 5));
        break;
    }
    case Outfit::Onesie: {
        // A round bib with a heart.
        p.setPen(QPen(l.accent.darker(120), 2));
        p.setBrush(Qt::white);
        QPainterPath bib;
        bib.moveTo(104, 290);
        bib.cubicTo(100, 360, 200, 360, 196, 290);
        bib.quadTo(150, 318, 104, 290);
        p.drawPath(bib);
        QPainterPath heart;
        heart.moveTo(150, 342);
        heart.cubicTo(126, 326, 134, 306, 150, 318);
        heart.cubicTo(166, 306, 174, 326, 150, 342);
        p.setPen(Qt::NoPen);
        p.setBrush(l.accent);
        p.drawPath(heart);
        break;
    }
    case Outfit::Blouse: {
        QPainterPath scoop;
        scoop.moveTo(110, 283);
        scoop.quadTo(150, 336, 190, 283);
        scoop.closeSubpath();
        p.setPen(QPen(l.cloth.darker(120), 3));
        p.setBrush(l.skin.darker(108));
        p.drawPath(scoop);
        break;
    }
    }
    // Places eleven pearls for t = 0, 0.1, … 1, spaced evenly from x 122 to 178 and hanging on a
    // half sine. They sit at y 288 at the ends and y 312 in the middle (x 150). Each pearl's
    // highlight is 1.2 up and left of its centre.
    if (l.necklace) {
        p.setPen(Qt::NoPen);
        for (int i = 0; i <= 10; ++i) {
            const qreal t = i / 10.0;
            const qreal x = 122 + 56 * t;
            const qreal y = 288 + 24 * qSin(t * M_PI);
            QRadialGradient pearl(QPointF(x - 1.2, y - 1.2), 4.5);
            pearl.setColorAt(0, Qt::white);
            pearl.setColorAt(1, QColor(0xD8, 0xD0, 0xC4));
            p.setBrush(pearl);
            p.drawEllipse(QPointF(x, y), 3.8, 3.8);
        }
    }
}

void face(QPainter &p, const Look &l)
{
    // Ears, unless the hair covers them.
    if (l.hairStyle != Hair::Long && l.hairStyle != Hair::Bob) {
        // Ears are drawn before the head so the head covers their inner halves. drawArc angles are
        // in sixteenths of a degree, so the left ear's arc covers 90 to 270 degrees and the right
        // ear's covers 270 to 450.
        p.setPen(QPen(l.skin.darker(125), 1.2));
        p.setBrush(l.skin);
        p.drawEllipse(QPointF(90, 180), 11, 17);
        p.drawEllipse(QPointF(210, 180), 11, 17);
        p.setPen(QPen(l.skin.darker(135), 2));
        p.drawArc(QRectF(84, 170, 10, 20), 90 * 16, 180 * 16);
        p.drawArc(QRectF(206, 170, 10, 20), 270 * 16, 180 * 16);
    }

    const QPainterPath head = headPath();
    // The skin gradient is centred up and left of the head's middle with a radius of 100. It is
    // lighter in the centre and darker toward the outline.
    QRadialGradient skin(QPointF(140, 160), 100);
    skin.setColorAt(0, l.skin.lighter(106));
    skin.setColorAt(0.7, l.skin);
    skin.setColorAt(1, l.skin.darker(110));
    p.setPen(QPen(l.skin.darker(128), 1.2));
    p.setBrush(skin);
    p.drawPath(head);

    // Cheeks.
    p.setPen(Qt::NoPen);
    for (qreal x : {115.0, 185.0}) {
        // A baby gets a larger gradient radius (18 against 14) and stronger blush (alpha 120
        // against 80), while the drawn ellipse stays 18 × 14 in both cases.
        QRadialGradient blush(QPointF(x, 204), l.baby ? 18 : 14);
        blush.setColorAt(0, QColor(0xFF, 0x6F, 0x7F, l.baby ? 120 : 80));
        blush.setColorAt(1, QColor(0xFF, 0x6F, 0x7F, 0));
        p.setBrush(blush);
        p.drawEllipse(QPointF(x, 204), 18, 14);
    }

    // Eyes.
    const qreal ex = l.baby ? 25 : 24;
    // Baby eyes sit 1 pixel farther out on each side, 5 pixels lower and larger: 9 × 11 against
    // 6.5 × 8.5.
    const qreal ey = l.baby ? 182 : 177;
    const qreal rx = l.baby ? 9 : 6.5;
    const qreal ry = l.baby ? 11 : 8.5;
    for (int side : {-1, 1}) {
        const QPointF c(150 + side * ex, ey);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2A, 0x1A, 0x16));
        p.drawEllipse(c, rx, ry);
        p.setBrush(Qt::white);
        // Draws two catchlights, sized from the eye's width: a large one up and to the right and a
        // small one down and to the left.
        p.drawEllipse(c + QPointF(rx * 0.35, -ry * 0.38), rx * 0.38, rx * 0.38);
        p.drawEllipse(c + QPointF(-rx * 0.3, ry * 0.35), rx * 0.16, rx * 0.16);
        if (l.lashes) {
            p.setPen(QPen(QColor(0x2A, 0x1A, 0x16), 2.2, Qt::SolidLine, Qt::RoundCap));
            // Draws one lash stroke per eye, pointing outward because side flips the x offsets.
            // For an adult's left eye at (126, 177), it runs from about (120.8, 171.9) to (114.5,
            // 166.5).
            p.drawLine(c + QPointF(side * rx * 0.8, -ry * 0.6), c + QPointF(side * (rx + 5), -ry - 2));
        }
    }
    // Eyebrows.
    if (!l.baby) {
        p.setPen(QPen(l.hair.darker(120), 4.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        for (int side : {-1, 1}) {
            QPainterPath brow;
            brow.moveTo(150 + side * 12, 160);
            brow.quadTo(150 + side * 24, 151, 150 + side * 36, 157);
            p.drawPath(brow);
        }
    }
    // Nose.
    p.setPen(QPen(l.skin.darker(140), 2.4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath nose;
    if (l.baby) {
        nose.moveTo(146, 203);
        nose.quadTo(150, 206, 154, 203);
    } else {
        nose.moveTo(151, 186);
        nose.quadTo(143, 204, 150, 206);
        nose.quadTo(154, 207, 157, 204);
    }
    p.drawPath(nose);
    // Mouth.
    const qreal my = l.baby ? 220 : 221;
    // The open smile's top line sags slightly between (132, my) and (168, my), and its bottom
    // reaches my + 23. Teeth (adults only) and tongue are then painted clipped to the mouth's
    // outline. The closed smile is instead a single stroked curve whose control point is 12 below
    // its ends.
    if (l.openSmile) {
        QPainterPath mouth;
        mouth.moveTo(132, my);
        mouth.quadTo(150, my + 4, 168, my);
        mouth.quadTo(166, my + 22, 150, my + 23);
        mouth.quadTo(134, my + 22, 132, my);
        p.setPen(QPen(QColor(0x7A, 0x22, 0x22), 1.5));
        p.setBrush(QColor(0x8E, 0x2A, 0x2E));
        p.drawPath(mouth);
        p.save();
        p.setClipPath(mouth);
        p.setPen(Qt::NoPen);
        if (!l.baby) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(130, my - 2, 40, 8));
        }
        p.setBrush(QColor(0xF0, 0x7C, 0x84));
        p.drawEllipse(QPointF(150, my + 22), 12, 8);
        p.restore();
    } else {
        p.setPen(QPen(QColor(0x9A, 0x3A, 0x3A), 3.2, Qt::SolidLine, Qt::RoundCap));
        QPainterPath smile;
        smile.moveTo(135, my);
        smile.quadTo(150, my + 12, 165, my);
        p.drawPath(smile);
    }
}

void accessories(QPainter &p, const Look &l)
{
    // Accessories are drawn in this order, each over the last: earrings, glasses, hard hat, cap,
    // headset. Earrings hang at y 202 even when Long or Bob hair leaves the ears undrawn, and they
    // paint over that hair.
    if (l.earrings) {
        p.setPen(Qt::NoPen);
        for (qreal x : {90.0, 210.0}) {
            QRadialGradient gold(QPointF(x - 1, 201), 6);
            gold.setColorAt(0, QColor(0xFF, 0xF1, 0xA8));
            gold.setColorAt(1, QColor(0xD4, 0x9A, 0x1E));
            p.setBrush(gold);
            p.drawEllipse(QPointF(x, 202), 5, 5);
        }
    }
    if (l.glasses) {
        const QColor frame(0x22, 0x22, 0x2A);
        p.setPen(QPen(frame, 3.4));
        p.setBrush(QColor(255, 255, 255, 45));
        // The lenses (x 108 to 143 and 157 to 192) frame the adult eyes at x 126 and 174, and the
        // temple arms run out toward the ears.
        p.drawRoundedRect(QRectF(108, 164, 35, 26), 9, 9);
        p.drawRoundedRect(QRectF(157, 164, 35, 26), 9, 9);
        p.setBrush(Qt::NoBrush);
        QPainterPath bridge;
        bridge.moveTo(143, 172);
        bridge.quadTo(150, 166, 157, 172);
        p.drawPath(bridge);
        p.drawLine(QPointF(108, 172), QPointF(92, 168));
        p.drawLine(QPointF(192, 172), QPointF(208, 168));
        p.setPen(QPen(QColor(255, 255, 255, 120), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(114, 170), QPointF(120, 167));
        p.drawLine(QPointF(163, 170), QPointF(169, 167));
    }
    if (l.hardHat) {
        const QColor yellow(0xFF, 0xC1, 0x07);
        QPainterPath shell;
        // The shell's base at y 140 sits over the brow, and its top rises to about y 82, above the
        // hair. The brim band and a centre ridge are then drawn on it in turn.
        shell.moveTo(80, 140);
        shell.cubicTo(78, 62, 222, 62, 220, 140);
        shell.closeSubpath();
        QLinearGradient g(0, 70, 0, 140);
        g.setColorAt(0, yellow.lighter(125));
        g.setColorAt(1, yellow.darker(110));
        p.setPen(QPen(yellow.darker(150), 1.5));
        p.setBrush(g);
        p.drawPath(shell);
        p.setBrush(yellow.darker(106));
        p.drawRoundedRect(QRectF(68, 132, 164, 16), 8, 8);
        p.setBrush(yellow.lighter(110));
        p.drawRoundedRect(QRectF(140, 72, 20, 64), 8, 8);
        p.setPen(QPen(QColor(255, 255, 255, 130), 5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        QPainterPath sheen;
        sheen.moveTo(100, 118);
        sheen.quadTo(104, 92, 126, 84);
        p.drawPath(sheen);
    }
    if (l.cap.isValid()) {
        QPainterPath crown;
        crown.moveTo(82, 142);
        crown.cubicTo(80, 74, 220, 74, 218, 142);
        crown.closeSubpath();
        QLinearGradient g(0, 80, 0, 142);
        g.setColorAt(0, l.cap.lighter(125));
        g.setColorAt(1, l.cap.darker(110));
        p.setPen(QPen(l.cap.darker(150), 1.5));
        p.setBrush(g);
        p.drawPath(crown);
        QPainterPath brim;
        brim.moveTo(80, 138);
        brim.cubicTo(100, 128, 200, 128, 220, 138);
        brim.cubicTo(236, 146, 236, 158, 214, 156);
        brim.cubicTo(180, 150, 120, 150, 86, 156);
        brim.cubicTo(64, 158, 64, 146, 80, 138);
        p.setBrush(l.cap.darker(125));
        p.drawPath(brim);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // A white disc on the crown carries one letter in the cap's own colour, and the button at
        // y 78 sits on top of the crown.
        p.drawEllipse(QPointF(150, 110), 15, 15);
        p.setPen(l.cap);
        p.setFont(cjkFont(20, true));
        p.drawText(QRectF(135, 95, 30, 30), Qt::AlignCenter, QStringLiteral("T"));
        p.setPen(Qt::NoPen);
        p.setBrush(l.cap.darker(140));
        p.drawEllipse(QPointF(150, 78), 5, 3);
    }
    if (l.headset) {
        const QColor dark(0x30, 0x34, 0x3C);
        p.setPen(QPen(dark, 8, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The band arches over the head between the ear cups (x 74 to 96 and 204 to 226). The boom
        // runs from the left cup to the microphone at (128, 229).
        QPainterPath band;
        band.moveTo(84, 176);
        band.cubicTo(76, 70, 224, 70, 216, 176);
        p.drawPath(band);
        p.setPen(Qt::NoPen);
        p.setBrush(dark);
        p.drawRoundedRect(QRectF(74, 160, 22, 38), 9, 9);
        p.drawRoundedRect(QRectF(204, 160, 22, 38), 9, 9);
        p.setPen(QPen(dark, 4, Qt::SolidLine, Qt::RoundCap));
        QPainterPath boom;
        boom.moveTo(86, 194);
        boom.cubicTo(92, 232, 110, 236, 126, 230);
        p.drawPath(boom);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x55, 0x5A, 0x66));
        p.drawEllipse(QPointF(128, 229), 6, 5);
    }
}

// One person in a 300 x 400 frame: the head a little above the middle, shoulders at the bottom.
void person(QPainter &p, const Look &l)
{
    // Layers go from back to front: body, then back hair and neck, then outfit details, then face,
    // front hair and accessories. Each group has its own save/restore so its transform does not
    // leak into the next.
    p.save();
    if (l.baby) {
        // For a baby, the body and outfit shrink to 86% about the frame's bottom centre (150,
        // 400), which stays put. The shoulder line at y 276 drops to 400 − 124 × 0.86 ≈ 293.
        p.translate(150, 400);
        p.scale(0.86, 0.86);
        p.translate(-150, -400);
    }
    torso(p, l);
    p.restore();

    // A baby's head is large and round for its body.
    auto babyHead = [&] {
        // Scales the head 1.36 wide and 1.2 tall and moves y 250 to y 302. The head's top at 96
        // lands at 302 + (96 − 250) × 1.2 = 117.2, and its chin at 249 lands near 300.8, over the
        // lowered shoulders.
        p.translate(150, 302);
        p.scale(1.36, 1.2);
        p.translate(-150, -250);
    };
    p.save();
    if (l.baby)
        babyHead();
    backHair(p, l);
    // A baby has no neck, so the enlarged head sits straight on the body.
    if (!l.baby)
        neck(p, l);
    p.restore();

    p.save();
    if (l.baby) {
        p.translate(150, 400);
        p.scale(0.86, 0.86);
        p.translate(-150, -400);
    }
    outfitDetails(p, l);
    p.restore();

    p.save();
    if (l.baby)
        babyHead();
    face(p, l);
    // Under a hard hat or cap, the hair is drawn in the Short style whatever style was chosen. It
    // uses a fresh Look that keeps only the six main fields, so extras such as grey temples are
    // not drawn.
    if (!l.hardHat && !l.cap.isValid())
        frontHair(p, l);
    else
        frontHair(p, Look{l.skin, l.hair, Hair::Short, l.cloth, l.accent, l.outfit});
    accessories(p, l);
    p.restore();
}

// Puts the 300 x 400 person frame into `r`, standing on its bottom edge and centred.
void placePerson(QPainter &p, const QRectF &r, const Look &l, qreal scale)
{
    p.save();
    // Shifts the frame so its centre x (150 × scale) meets the middle of r and its bottom (400 ×
    // scale) sits on r's bottom. For r from x 26 to 166 with its bottom at 222 and a scale of
    // 0.48, the frame moves to (24, 30).
    p.translate(r.center().x() - 150 * scale, r.bottom() - 400 * scale);
    p.scale(scale, scale);
    person(p, l);
    p.restore();
}

QImage portrait(
    QSize size, const QString &name, const QColor &light, const QColor &dark, quint32 seed, const Look &look)
{
    // RGB32 has no alpha channel. backdrop fills every pixel, so no uninitialised data is left.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    backdrop(p, r, light, dark, seed);
    // The scale is the smaller of 110% of the width fit and the height fit. A 300 × 400 photo
    // gives min(1.1, 1) = 1, a 280 × 420 photo gives min(1.027, 1.05) ≈ 1.027, and a 320 × 400
    // photo gives 1.
    const qreal scale = qMin(size.width() * 1.1 / 300.0, size.height() / 400.0);
    placePerson(p, r, look, scale);
    // The name band is drawn last so the caption lies over the person.
    nameBand(p, r, name);
    return img;
}

// A ginger cat sitting for its portrait, with a festive collar and bell.
QImage catPortrait(QSize size, const QString &name)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    backdrop(p, r, QColor(0x9C, 0xE0, 0xD2), QColor(0x1F, 0x7F, 0x74), 606);
    // The cat is laid out in a 400 × 320 frame, scaled to 95% of the fit and stood on the bottom
    // edge, centred. A 400 × 320 photo gets s = 0.95 and a shift of (10, 16).
    const qreal s = qMin(size.width() / 400.0, size.height() / 320.0) * 0.95;
    p.translate((size.width() - 400 * s) / 2, size.height() - 320 * s);
    p.scale(s, s);

    const QColor fur(0xF2, 0x9A, 0x3A);
    const QColor stripe(0xC4, 0x63, 0x14);
    const QColor cream(0xFF, 0xF3, 0xE0);
    // Body.
    QPainterPath body;
    body.moveTo(80, 330);
    body.cubicTo(70, 250, 120, 200, 200, 200);
    body.cubicTo(280, 200, 330, 250, 320, 330);
    body.closeSubpath();
    QLinearGradient bg(0, 200, 0, 320);
    bg.setColorAt(0, fur.lighter(110));
    bg.setColorAt(1, fur.darker(115));
    p.setPen(QPen(stripe.darker(120), 1.5));
    p.setBrush(bg);
    p.drawPath(body);
    // The cream chest patch is drawn right after the body, so the head and collar later cover its
    // top.
    p.setBrush(cream);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(200, 292), 54, 60);
    // Ears.
    for (int side : {-1, 1}) {
        QPainterPath ear;
        // Ears come before the head so the head hides their bases; side mirrors each point about x
        // 200.
        ear.moveTo(200 + side * 40, 78);
        ear.quadTo(200 + side * 92, 8, 200 + side * 100, 18);
        ear.quadTo(200 + side * 112, 60, 200 + side * 102, 112);
        ear.closeSubpath();
        p.setPen(QPen(stripe.darker(120), 1.5));
        p.setBrush(fur);
        p.drawPath(ear);
        QPainterPath inner;
        inner.moveTo(200 + side * 54, 80);
        inner.quadTo(200 + side * 88, 34, 200 + side * 96, 36);
        inner.quadTo(200 + side * 102, 66, 200 + side * 96, 100);
        inner.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xF7, 0xA8, 0xB2));
        p.drawPath(inner);
    }
    // Head.
    QPainterPath head;
    head.moveTo(200, 62);
    head.cubicTo(282, 62, 322, 110, 318, 160);
    head.cubicTo(314, 214, 262, 238, 200, 238);
    head.cubicTo(138, 238, 86, 214, 82, 160);
    head.cubicTo(78, 110, 118, 62, 200, 62);
    QRadialGradient hg(QPointF(190, 130), 150);
    hg.setColorAt(0, fur.lighter(112));
    hg.setColorAt(1, fur.darker(108));
    p.setPen(QPen(stripe.darker(120), 1.5));
    p.setBrush(hg);
    p.drawPath(head);
    // Stripes.
    p.save();
    // Stripes are clipped to the head. There are three tapering forehead stripes, the middle one
    // reaching y 112 and the side ones y 102. There are also three cheek stripes per side, at y
    // 146, 166 and 186, starting from x 200 ± 122; this lies outside the head's span of about x 82
    // to 318, so the clip trims their outer ends.
    p.setClipPath(head);
    p.setPen(Qt::NoPen);
    p.setBrush(stripe);
    for (int i = -1; i <= 1; ++i) {
        QPainterPath st;
        st.moveTo(200 + i * 24 - 8, 60);
        st.lineTo(200 + i * 24 + 8, 60);
        st.lineTo(200 + i * 20, 112 - qAbs(i) * 10);
        st.closeSubpath();
        p.drawPath(st);
    }
    for (int side : {-1, 1}) {
        for (int k = 0; k < 3; ++k) {
            QPainterPath st;
            const qreal y = 146 + k * 20;
            st.moveTo(200 + side * 122, y - 6);
            st.lineTo(200 + side * 122, y + 6);
            st.lineTo(200 + side * 86, y + 2);
            st.closeSubpath();
            p.drawPath(st);
        }
    }
    // The restore drops the clip before the muzzle is drawn.
    p.restore();
    // Muzzle.
    p.setPen(Qt::NoPen);
    p.setBrush(cream);
    p.drawEllipse(QPointF(178, 190), 30, 24);
    p.drawEllipse(QPointF(222, 190), 30, 24);
    p.drawEllipse(QPointF(200, 208), 26, 20);
    // Eyes.
    for (int side : {-1, 1}) {
        const QPointF c(200 + side * 46, 144);
        QPainterPath eye;
        // Builds an almond-shaped eye from two curves between points 24 either side of the centre,
        // bowing toward controls 28 above and 28 below. The slit pupil and a catchlight go on top.
        eye.moveTo(c.x() - 24, c.y());
        eye.quadTo(c.x(), c.y() - 28, c.x() + 24, c.y());
        eye.quadTo(c.x(), c.y() + 28, c.x() - 24, c.y());
        QRadialGradient iris(c, 22);
        iris.setColorAt(0, QColor(0xD8, 0xEC, 0x5A));
        iris.setColorAt(1, QColor(0x6C, 0xA8, 0x2C));
        p.setPen(QPen(QColor(0x3A, 0x24, 0x10), 2.5));
        p.setBrush(iris);
        p.drawPath(eye);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x1C, 0x14, 0x10));
        p.drawEllipse(c, 5.5, 13);
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(6, -6), 4, 4);
    }
    // Nose and mouth.
    QPainterPath nose;
    nose.moveTo(190, 178);
    nose.lineTo(210, 178);
    nose.quadTo(212, 180, 200, 192);
    nose.quadTo(188, 180, 190, 178);
    p.setBrush(QColor(0xEE, 0x7E, 0x92));
    p.drawPath(nose);
    p.setPen(QPen(QColor(0x5A, 0x30, 0x20), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    // The first segment is the short line down from the nose. moveTo then starts a separate
    // subpath for the two curves of the mouth, which meet at that line's foot.
    mouth.moveTo(200, 192);
    mouth.lineTo(200, 200);
    mouth.moveTo(182, 200);
    mouth.quadTo(190, 210, 200, 200);
    mouth.quadTo(210, 210, 218, 200);
    p.drawPath(mouth);
    // Whiskers.
    p.setPen(QPen(QColor(255, 255, 255, 230), 2, Qt::SolidLine, Qt::RoundCap));
    for (int side : {-1, 1}) {
        for (int k = -1; k <= 1; ++k) {
            QPainterPath w;
            // Three whiskers per side fan out: k shifts the start by 8, the control by 14 and the
            // end by 22, so they spread apart toward the tips.
            w.moveTo(200 + side * 40, 196 + k * 8);
            w.quadTo(200 + side * 90, 190 + k * 14, 200 + side * 136, 192 + k * 22);
            p.drawPath(w);
        }
    }
    // Red collar with a gold bell.
    p.setPen(QPen(QColor(0x8E, 0x0E, 0x16), 1.5));
    p.setBrush(QColor(0xD3, 0x22, 0x2A));
    QPainterPath collar;
    collar.moveTo(132, 226);
    collar.quadTo(200, 254, 268, 226);
    collar.lineTo(270, 240);
    collar.quadTo(200, 270, 130, 240);
    collar.closeSubpath();
    p.drawPath(collar);
    // The bell's gradient centre (196, 256) sits up and left of its disc centre (200, 262), so the
    // bell is lit from that side.
    QRadialGradient bell(QPointF(196, 256), 16);
    bell.setColorAt(0, QColor(0xFF, 0xF1, 0x9A));
    bell.setColorAt(1, QColor(0xC9, 0x8A, 0x12));
    p.setPen(QPen(QColor(0x8A, 0x5A, 0x08), 1.5));
    p.setBrush(bell);
    p.drawEllipse(QPointF(200, 262), 14, 14);
    p.drawLine(QPointF(200, 264), QPointF(200, 276));
    // Front paws.
    p.setPen(QPen(stripe.darker(110), 1.5));
    p.setBrush(cream);
    p.drawEllipse(QPointF(160, 318), 26, 16);
    p.drawEllipse(QPointF(240, 318), 26, 16);
    // The transform is cleared so the name band is laid out in the image's own pixels, not the
    // cat's frame.
    p.resetTransform();
    nameBand(p, r, name);
    return img;
}

enum class Emblem { Coin, Bubble, Chart, Clipboard };

void emblem(QPainter &p, QPointF c, qreal r, Emblem kind, const QColor &tint)
{
    // Every emblem shares a white disc of radius r and a tinted ring at 0.9 r.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(withAlpha(tint, 160), r * 0.06));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.9, r * 0.9);
    // u is one tenth of the radius and sizes every detail below; groupPortrait passes r = 30, so u
    // = 3.
    const qreal u = r / 10;
    switch (kind) {
    case Emblem::Coin: {
        QRadialGradient gold(c - QPointF(2 * u, 2 * u), 7 * u);
        gold.setColorAt(0, QColor(0xFF, 0xF0, 0x9C));
        gold.setColorAt(1, QColor(0xDB, 0x9B, 0x16));
        p.setPen(QPen(QColor(0xA8, 0x70, 0x08), u * 0.6));
        p.setBrush(gold);
        p.drawEllipse(c, 6.4 * u, 6.4 * u);
        p.setPen(QColor(0x9A, 0x5E, 0x00));
        p.setFont(cjkFont(8 * u, true));
        p.drawText(QRectF(c.x() - 6 * u, c.y() - 6 * u, 12 * u, 12 * u), Qt::AlignCenter, QStringLiteral("¥"));
        break;
    }
    case Emblem::Bubble: {
        QPainterPath b;
        b.addRoundedRect(QRectF(c.x() - 6.5 * u, c.y() - 5 * u, 13 * u, 9 * u), 3 * u, 3 * u);
        QPainterPath tail;
        tail.moveTo(c.x() - 3 * u, c.y() + 3.5 * u);
        tail.lineTo(c.x() - 4.5 * u, c.y() + 7 * u);
        tail.lineTo(c.x() + 0.5 * u, c.y() + 3.5 * u);
        tail.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        // The tail is united with the bubble so the two fill as one shape.
        p.drawPath(b.united(tail));
        p.setBrush(Qt::white);
        for (int k = -1; k <= 1; ++k)
            p.drawEllipse(QPointF(c.x() + k * 3.4 * u, c.y() - 0.5 * u), 1.2 * u, 1.2 * u);
        break;
    }
    case Emblem::Chart: {
        p.setPen(Qt::NoPen);
        const QColor bars[] = {tint.lighter(140), tint.lighter(115), tint};
        for (int k = 0; k < 3; ++k) {
            // Bar heights grow by 2.2 u: 3 u, 5.2 u and 7.4 u, which is 9, 15.6 and 22.2 for u =
            // 3. All the bars stand on c.y() + 5.5 u and are spaced 4.2 u apart.
            const qreal h = (3 + k * 2.2) * u;
            p.setBrush(bars[k]);
            p.drawRect(QRectF(c.x() - 6 * u + k * 4.2 * u, c.y() + 5.5 * u - h, 3.2 * u, h));
        }
        p.setPen(QPen(QColor(0xE5, 0x39, 0x35), 1.3 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath arrow;
        arrow.moveTo(c.x() - 6.5 * u, c.y() + 0.5 * u);
        arrow.lineTo(c.x() - 2 * u, c.y() - 2.5 * u);
        arrow.lineTo(c.x() + 1 * u, c.y() - 1 * u);
        arrow.lineTo(c.x() + 6 * u, c.y() - 6 * u);
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);
        // Two short strokes from the zigzag's end, one leftward and one downward, form its
        // arrowhead.
        p.drawLine(QPointF(c.x() + 6 * u, c.y() - 6 * u), QPointF(c.x() + 2.6 * u, c.y() - 6 * u));
        p.drawLine(QPointF(c.x() + 6 * u, c.y() - 6 * u), QPointF(c.x() + 6 * u, c.y() - 2.6 * u));
        break;
    }
    case Emblem::Clipboard: {
        p.setPen(QPen(tint.darker(130), 0.6 * u));
        p.setBrush(tint);
        p.drawRoundedRect(QRectF(c.x() - 5.2 * u, c.y() - 6 * u, 10.4 * u, 13 * u), u, u);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(c.x() - 4 * u, c.y() - 4.2 * u, 8 * u, 10 * u));
        p.setBrush(QColor(0x90, 0x90, 0x98));
        p.drawRoundedRect(QRectF(c.x() - 2.5 * u, c.y() - 7 * u, 5 * u, 2.6 * u), 0.8 * u, 0.8 * u);
        p.setPen(QPen(QColor(0x2E, 0x9E, 0x4F), 0.9 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        for (int k = 0; k < 3; ++k) {
            // Three rows sit at c.y() − 2 u, + u and + 4 u, each with a tick on the left and a
            // line on the right.
            const qreal y = c.y() - 2 * u + k * 3 * u;
            QPainterPath tick;
            tick.moveTo(c.x() - 3.2 * u, y);
            tick.lineTo(c.x() - 2.3 * u, y + 0.9 * u);
            tick.lineTo(c.x() - 0.8 * u, y - 0.9 * u);
            p.drawPath(tick);
        }
        p.setPen(QPen(QColor(0xA0, 0xA0, 0xA8), 0.7 * u, Qt::SolidLine, Qt::RoundCap));
        for (int k = 0; k < 3; ++k) {
            const qreal y = c.y() - 2 * u + k * 3 * u;
            p.drawLine(QPointF(c.x() + 0.2 * u, y), QPointF(c.x() + 3.2 * u, y));
        }
        break;
    }
    }
}

// A department's group photo: a back row of three and a front row of two, the department's emblem.
QImage groupPortrait(QSize size, const QString &name, const QColor &light, const QColor &dark, quint32 seed,
    Emblem kind, const QColor &tint, const QList<Look> &people)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    backdrop(p, r, light, dark, seed);
    // The group is laid out in a 400 × 300 frame, scaled to fit and centred sideways, with its top
    // kept at the image's top. For a 400 × 300 image, s = 1 and there is no shift.
    const qreal s = qMin(size.width() / 400.0, size.height() / 300.0);
    p.translate((size.width() - 400 * s) / 2, 0);
    p.scale(s, s);
    emblem(p, QPointF(46, 44), 30, kind, tint);
    // The back row is drawn smaller, at 0.48 of the person frame (192 tall), standing on y 222.
    // The front row is larger, at 0.54 (216 tall), stands on the bottom edge and is drawn second
    // so it overlaps the back row.
    const qreal back = 0.48;
    const qreal front = 0.54;
    const qreal backX[] = {96, 200, 304};
    // people[0..2] fill the back row and people[3..4] the front. Extra entries are ignored and
    // missing ones leave their places empty; for example, four people fill only the left front
    // place.
    for (int i = 0; i < 3 && i < people.size(); ++i)
        placePerson(p, QRectF(backX[i] - 70, 0, 140, 222), people.at(i), back);
    const qreal frontX[] = {148, 252};
    for (int i = 0; i < 2 && i + 3 < people.size(); ++i)
        placePerson(p, QRectF(frontX[i] - 70, 0, 140, 300), people.at(i + 3), front);
    // The transform is reset so the name band is placed in image pixels rather than in the scaled
    // frame.
    p.resetTransform();
    nameBand(p, r, name);
    return img;
}

// Pairs a name with its picture; main turns each name into a file name under testimg/.
struct Sample
{
    QString name;
    QImage image;
};

QList<Sample> samplePhotos()
{
    const QColor light(0xFB, 0xDC, 0xC4), fair(0xF6, 0xD0, 0xB6), medium(0xE4, 0xB0, 0x88), tan(0xD6, 0x9E, 0x74);
    const QColor black(0x24, 0x20, 0x22), brown(0x6B, 0x40, 0x26), auburn(0xA2, 0x42, 0x28), chestnut(0x4A, 0x2C, 0x1E);
    const QColor white(0xFA, 0xFA, 0xFA);
    QList<Sample> out;

    // Each portrait gets its own size, backdrop colours and seed, so no two backdrops share the
    // same lights.
    Look kelvane{fair, brown, Hair::Spiky, QColor(0xF2, 0x8C, 0x28), QColor(0xFF, 0xF4, 0xE0), Outfit::Hoodie};
    out.append({QStringLiteral("Kelvane"),
        portrait(
            {300, 400}, QStringLiteral("Kelvane"), QColor(0x8E, 0xC9, 0xF2), QColor(0x1F, 0x5F, 0x9E), 101, kelvane)});

    Look baby{light, QColor(0x9A, 0x6A, 0x3C), Hair::Curl, QColor(0xFF, 0xD5, 0x4F), QColor(0xF0, 0x62, 0x92),
        Outfit::Onesie};
    // Setting baby switches person() and face() to their baby proportions.
    baby.baby = true;
    out.append({QStringLiteral("Baby"),
        portrait({300, 400}, QStringLiteral("Baby"), QColor(0xFC, 0xC8, 0xD6), QColor(0xD9, 0x5F, 0x86), 202, baby)});

    Look tesk{medium, black, Hair::Short, QColor(0x5E, 0x6B, 0x78), QColor(0xFF, 0xC1, 0x07), Outfit::Tee};
    // A valid cap colour makes person() draw the cap and use the short cut of hair under it.
    tesk.cap = QColor(0x1E, 0x3A, 0x8A);
    out.append({QStringLiteral("TESK"),
        portrait({300, 400}, QStringLiteral("TESK"), QColor(0x9E, 0xE0, 0xA8), QColor(0x2E, 0x8B, 0x57), 303, tesk)});

    Look rovena{fair, auburn, Hair::Long, QColor(0x2E, 0x8B, 0x74), QColor(), Outfit::Blouse};
    rovena.earrings = true;
    rovena.lashes = true;
    out.append({QStringLiteral("ROVENA"),
        portrait(
            {280, 420}, QStringLiteral("ROVENA"), QColor(0xCF, 0xB8, 0xF0), QColor(0x5E, 0x35, 0xB1), 404, rovena)});

    Look li{tan, black, Hair::Short, QColor(0x1E, 0x6F, 0xC8), QColor(0xE5, 0x39, 0x35), Outfit::WorkShirt};
    li.glasses = true;
    li.hardHat = true;
    li.openSmile = false;
    out.append({QStringLiteral("李工"),
        portrait({300, 400}, QStringLiteral("李工"), QColor(0xC4, 0xD2, 0xDA), QColor(0x45, 0x5A, 0x64), 505, li)});

    out.append({QStringLiteral("小猫"), catPortrait({400, 320}, QStringLiteral("小猫"))});

    Look wang{medium, black, Hair::Slick, QColor(0x26, 0x30, 0x3A), white, Outfit::Suit};
    wang.tie = QColor(0xC6, 0x28, 0x28);
    wang.greyTemples = true;
    wang.openSmile = false;
    out.append({QStringLiteral("王总"),
        portrait({300, 400}, QStringLiteral("王总"), QColor(0xF8, 0xE0, 0x96), QColor(0xB0, 0x7E, 0x22), 707, wang)});

    Look zhao{light, black, Hair::Bob, QColor(0x1F, 0x2A, 0x7A), white, Outfit::Blazer};
    zhao.necklace = true;
    zhao.lashes = true;
    zhao.earrings = true;
    zhao.openSmile = false;
    out.append({QStringLiteral("赵经理"),
        portrait({320, 400}, QStringLiteral("赵经理"), QColor(0xFF, 0xCF, 0xB0), QColor(0xD0, 0x6A, 0x44), 808, zhao)});

    // Group members, dressed for their department.
    auto member = [](QColor skin, QColor hair, Hair style, QColor cloth, QColor accent, Outfit outfit) {
        // Group members get lashes with Long, Bob or Bun hair, and a closed smile with Bun,
        // SidePart or Slick hair. Everything else keeps Look's defaults.
        Look l{skin, hair, style, cloth, accent, outfit};
        l.lashes = style == Hair::Long || style == Hair::Bob || style == Hair::Bun;
        l.openSmile = style != Hair::Bun && style != Hair::SidePart && style != Hair::Slick;
        return l;
    };
    // Order matters here: groupPortrait puts the first three in the back row and the last two in
    // front.
    QList<Look> finance{member(fair, black, Hair::Bob, QColor(0x23, 0x3A, 0x6E), white, Outfit::Blazer),
        member(medium, black, Hair::SidePart, QColor(0x2F, 0x3B, 0x48), white, Outfit::Suit),
        member(light, chestnut, Hair::Bun, QColor(0x4A, 0x3A, 0x6E), white, Outfit::Blazer),
        member(tan, black, Hair::Short, QColor(0x1F, 0x45, 0x5C), white, Outfit::Suit),
        member(fair, brown, Hair::Long, QColor(0x6E, 0x2F, 0x44), white, Outfit::Blazer)};
    finance[1].tie = QColor(0x1E, 0x88, 0xE5);
    finance[3].tie = QColor(0xD3, 0x2F, 0x2F);
    finance[3].glasses = true;
    out.append({QStringLiteral("财务部"),
        groupPortrait({400, 300}, QStringLiteral("财务部"), QColor(0x9F, 0xB8, 0xE6), QColor(0x1F, 0x3A, 0x68), 909,
            Emblem::Coin, QColor(0xD8, 0x9B, 0x1C), finance)});

    const QColor teal(0x12, 0x9C, 0x96);
    QList<Look> service{member(light, brown, Hair::Long, teal, white, Outfit::Polo),
        member(medium, black, Hair::Short, teal, white, Outfit::Polo),
        member(fair, black, Hair::Bun, teal, white, Outfit::Polo),
        member(tan, black, Hair::Spiky, teal, white, Outfit::Polo),
        member(fair, chestnut, Hair::Bob, teal, white, Outfit::Polo)};
    // Every member of this group wears a headset.
    for (Look &l : service)
        l.headset = true;
    out.append({QStringLiteral("客服一组"),
        groupPortrait({400, 300}, QStringLiteral("客服一组"), QColor(0xB8, 0xE6, 0xF8), QColor(0x2C, 0x7F, 0xB8), 1010,
            Emblem::Bubble, QColor(0x2C, 0x9C, 0xDB), service)});

    // The Tee wearers' valid accents give them chest badges, and the Hoodie's accent colours its
    // drawstrings.
    QList<Look> market{member(fair, auburn, Hair::Long, QColor(0xE9, 0x4F, 0x64), QColor(), Outfit::Blouse),
        member(medium, brown, Hair::Spiky, QColor(0x1E, 0x88, 0xE5), QColor(0xFF, 0xEB, 0x3B), Outfit::Tee),
        member(light, black, Hair::Bob, QColor(0x8E, 0x44, 0xAD), QColor(), Outfit::Blouse),
        member(tan, black, Hair::SidePart, QColor(0xFF, 0x98, 0x00), QColor(0xFF, 0xF3, 0xE0), Outfit::Hoodie),
        member(fair, chestnut, Hair::Short, QColor(0x00, 0x96, 0x88), white, Outfit::Tee)};
    market[4].glasses = true;
    out.append({QStringLiteral("市场部"),
        groupPortrait({400, 300}, QStringLiteral("市场部"), QColor(0xDD, 0xEE, 0x9A), QColor(0x5E, 0x8C, 0x24), 1111,
            Emblem::Chart, QColor(0x3E, 0x7C, 0x1E), market)});

    QList<Look> admin{member(fair, black, Hair::SidePart, QColor(0x37, 0x47, 0x4F), white, Outfit::Suit),
        member(light, chestnut, Hair::Long, QColor(0x80, 0x3A, 0x7A), white, Outfit::Blazer),
        member(medium, black, Hair::Slick, QColor(0x45, 0x3A, 0x30), white, Outfit::Suit),
        member(fair, brown, Hair::Bun, QColor(0x2E, 0x5E, 0x8C), white, Outfit::Blazer),
        member(tan, black, Hair::Bob, QColor(0x5D, 0x40, 0x37), white, Outfit::Blazer)};
    admin[0].tie = QColor(0x7B, 0x1F, 0xA2);
    admin[2].tie = QColor(0xF9, 0xA8, 0x25);
    admin[2].glasses = true;
    admin[2].greyTemples = true;
    admin[3].necklace = true;
    out.append({QStringLiteral("行政部"),
        groupPortrait({400, 300}, QStringLiteral("行政部"), QColor(0xEE, 0xC4, 0xE8), QColor(0x8E, 0x4A, 0x8A), 1212,
            Emblem::Clipboard, QColor(0x8E, 0x4A, 0x8A), admin)});
    return out;
}

// ---------------------------------------------------------------------------------------------
// Background of the draw window
// ---------------------------------------------------------------------------------------------

void lantern(QPainter &p, qreal x, qreal top, qreal w)
{
    // The lantern is sized from w alone: its body is w wide and 0.82 w tall and starts 0.42 w
    // below top. For w = 98 and top = −18, the body spans y 23.16 to 103.52.
    const qreal h = w * 0.82;
    const QColor gold(0xF7, 0xC8, 0x4A);
    const QColor goldDark(0xB8, 0x84, 0x16);
    const qreal bodyTop = top + w * 0.42;
    // String from the top edge.
    p.setPen(QPen(goldDark, qMax<qreal>(2, w * 0.025)));
    // The string always runs from the image's top edge, so the lantern hangs from it whatever top
    // is.
    p.drawLine(QPointF(x, 0), QPointF(x, bodyTop));
    // Glow.
    QRadialGradient glow(QPointF(x, bodyTop + h / 2), w * 1.1);
    glow.setColorAt(0, QColor(0xFF, 0x9A, 0x3C, 90));
    glow.setColorAt(1, QColor(0xFF, 0x9A, 0x3C, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(x, bodyTop + h / 2), w * 1.1, w * 1.1);
    // Caps.
    QLinearGradient capG(x - w * 0.3, 0, x + w * 0.3, 0);
    capG.setColorAt(0, goldDark);
    capG.setColorAt(0.5, gold.lighter(120));
    capG.setColorAt(1, goldDark);
    p.setBrush(capG);
    // Draws two caps, each 0.56 w wide: one straddling the body's top and one overlapping its
    // bottom.
    p.drawRoundedRect(QRectF(x - w * 0.28, bodyTop - w * 0.07, w * 0.56, w * 0.12), w * 0.03, w * 0.03);
    p.drawRoundedRect(QRectF(x - w * 0.28, bodyTop + h - w * 0.05, w * 0.56, w * 0.12), w * 0.03, w * 0.03);
    // Body.
    const QRectF body(x - w / 2, bodyTop, w, h);
    QRadialGradient red(QPointF(x - w * 0.12, bodyTop + h * 0.42), w * 0.62);
    red.setColorAt(0, QColor(0xFF, 0x6A, 0x3A));
    red.setColorAt(0.55, QColor(0xE0, 0x1E, 0x22));
    red.setColorAt(1, QColor(0x96, 0x08, 0x10));
    p.setPen(QPen(QColor(0x7A, 0x04, 0x0A), 1.5));
    p.setBrush(red);
    p.drawEllipse(body);
    // Ribs.
    p.save();
    // Ribs are clipped to the body's ellipse. QRegion takes an integer rectangle, so toRect rounds
    // the ellipse's edges.
    p.setClipRegion(QRegion(body.toRect(), QRegion::Ellipse));
    p.setPen(QPen(withAlpha(gold, 150), qMax<qreal>(1.5, w * 0.018)));
    p.setBrush(Qt::NoBrush);
    // Three inner ellipses, 22%, 50% and 78% as wide as the body, plus a centre line make up the
    // ribs.
    for (qreal k : {0.22, 0.5, 0.78})
        p.drawEllipse(QRectF(x - w * k / 2, bodyTop, w * k, h));
    p.drawLine(QPointF(x, bodyTop), QPointF(x, bodyTop + h));
    p.restore();
    // The character for luck.
    p.setPen(QColor(0xFF, 0xDE, 0x7A));
    // The character is 0.34 w in pixel size (33 pixels for w = 98) and is centred on the body.
    p.setFont(cjkFont(w * 0.34, true, true));
    p.drawText(body, Qt::AlignCenter, QStringLiteral("福"));
    // Tassel.
    const qreal tTop = bodyTop + h + w * 0.07;
    p.setPen(QPen(goldDark, qMax<qreal>(2, w * 0.025)));
    p.drawLine(QPointF(x, tTop), QPointF(x, tTop + w * 0.12));
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawEllipse(QPointF(x, tTop + w * 0.14), w * 0.05, w * 0.05);
    QPainterPath tassel;
    tassel.moveTo(x - w * 0.04, tTop + w * 0.17);
    tassel.lineTo(x + w * 0.04, tTop + w * 0.17);
    tassel.lineTo(x + w * 0.09, tTop + w * 0.5);
    tassel.lineTo(x - w * 0.09, tTop + w * 0.5);
    tassel.closeSubpath();
    QLinearGradient tg(0, tTop, 0, tTop + w * 0.5);
    tg.setColorAt(0, QColor(0xE8, 0x20, 0x28));
    tg.setColorAt(1, QColor(0xA0, 0x08, 0x10));
    p.setBrush(tg);
    p.drawPath(tassel);
}

// An auspicious cloud: a row of curls on a flat base, drawn as a gold outline.
void cloud(QPainter &p, QPointF c, qreal s, int alpha)
{
    QPainterPath shape;
    shape.addEllipse(QPointF(c.x() - 0.9 * s, c.y()), 0.55 * s, 0.5 * s);
    shape.addEllipse(QPointF(c.x(), c.y() - 0.25 * s), 0.75 * s, 0.72 * s);
    shape.addEllipse(QPointF(c.x() + 0.95 * s, c.y() + 0.05 * s), 0.5 * s, 0.45 * s);
    shape.addRoundedRect(QRectF(c.x() - 1.5 * s, c.y() + 0.05 * s, 3 * s, 0.45 * s), 0.22 * s, 0.22 * s);
    // simplified() merges the overlapping ellipses and the base into one outline, so the pen does
    // not trace lines where they overlap.
    shape = shape.simplified();
    p.setPen(QPen(QColor(0xF6, 0xC6, 0x5B, alpha), qMax<qreal>(2, s * 0.06)));
    // The fill is a fifth as strong as the outline: an alpha of 120 gives 24.
    p.setBrush(QColor(0xFF, 0x6A, 0x3A, alpha / 5));
    p.drawPath(shape);
    // Curls.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xF6, 0xC6, 0x5B, alpha), qMax<qreal>(1.5, s * 0.05), Qt::SolidLine, Qt::RoundCap));
    // Draws one curl on each of the three lobes, at offsets from the centre given in units of s.
    for (const QPointF &k : {QPointF(-0.9, 0.05), QPointF(0, -0.2), QPointF(0.95, 0.08)}) {
        const QPointF m(c.x() + k.x() * s, c.y() + k.y() * s);
        QPainterPath curl;
        curl.moveTo(m.x() - 0.28 * s, m.y() + 0.1 * s);
        curl.cubicTo(
            m.x() - 0.3 * s, m.y() - 0.3 * s, m.x() + 0.3 * s, m.y() - 0.3 * s, m.x() + 0.22 * s, m.y() + 0.05 * s);
        curl.cubicTo(
            m.x() + 0.15 * s, m.y() + 0.25 * s, m.x() - 0.1 * s, m.y() + 0.2 * s, m.x() - 0.05 * s, m.y() + 0.02 * s);
        p.drawPath(curl);
    }
}

// A burst of gold sparks: a firework high in a corner.
void firework(QPainter &p, QPointF c, qreal r, quint32 seed)
{
    // A fixed seed gives the same burst on every run.
    QRandomGenerator rng(seed);
    const int rays = 28;
    for (int i = 0; i < rays; ++i) {
        // Draws 28 evenly spaced rays, each turned up to 0.08 radian further. Each ray starts 0.18
        // r from the centre and ends between 0.75 r and r out. For r = 95, that is from 17.1 out
        // to between 71.25 and 95.
        const qreal a = 2 * M_PI * i / rays + rng.bounded(0.08);
        const qreal len = r * (0.75 + rng.bounded(0.25));
        const QPointF from(c.x() + qCos(a) * r * 0.18, c.y() + qSin(a) * r * 0.18);
        const QPointF to(c.x() + qCos(a) * len, c.y() + qSin(a) * len);
        // Each ray fades in from transparent at its inner end to alpha 200 at its tip, where a dot
        // is drawn.
        QLinearGradient g(from, to);
        g.setColorAt(0, QColor(0xFF, 0xE0, 0x8A, 0));
        g.setColorAt(1, QColor(0xFF, 0xE0, 0x8A, 200));
        p.setPen(QPen(QBrush(g), qMax<qreal>(1.5, r * 0.018), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xF4, 0xC8, 230));
        p.drawEllipse(to, r * 0.02, r * 0.02);
    }
    glint(p, c, r * 0.16, QColor(0xFF, 0xF1, 0xB8));
}

QImage background()
{
    const int W = 1920, H = 1080;
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);

    // Deep red, lit from the middle.
    QRadialGradient base(QPointF(W / 2.0, H * 0.48), W * 0.62);
    base.setColorAt(0, QColor(0xD2, 0x1E, 0x26));
    base.setColorAt(0.5, QColor(0xA6, 0x0E, 0x18));
    base.setColorAt(1, QColor(0x50, 0x03, 0x09));
    p.fillRect(img.rect(), base);

    // Gold rays from the middle, faint where the photos roll and stronger towards the edges.
    const QPointF sun(W / 2.0, H * 0.46);
    QPainterPath rays;
    const int n = 40;
    // Only even i make a wedge, giving 20 wedges of 9 degrees with 9-degree gaps. 2200 pixels is
    // longer than the sun's farthest distance to a corner (about 1123), so every wedge reaches the
    // image's edge.
    for (int i = 0; i < n; i += 2) {
        const qreal a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
        rays.moveTo(sun);
        rays.lineTo(sun + QPointF(qCos(a0), qSin(a0)) * 2200);
        rays.lineTo(sun + QPointF(qCos(a1), qSin(a1)) * 2200);
        rays.closeSubpath();
    }
    // The rays are transparent within 30% of 1150 (345 pixels) of the centre, then rise to alpha
    // 22 by 713 pixels and 34 at 1150.
    QRadialGradient rayLight(sun, 1150);
    rayLight.setColorAt(0, QColor(0xFF, 0xD0, 0x70, 0));
    rayLight.setColorAt(0.3, QColor(0xFF, 0xD0, 0x70, 0));
    rayLight.setColorAt(0.62, QColor(0xFF, 0xD0, 0x70, 22));
    rayLight.setColorAt(1, QColor(0xFF, 0xD0, 0x70, 34));
    p.setPen(Qt::NoPen);
    p.setBrush(rayLight);
    p.drawPath(rays);

    // Darken the rim so the eye goes to the middle.
    QRadialGradient vignette(QPointF(W / 2.0, H / 2.0), W * 0.7);
    vignette.setColorAt(0.6, QColor(0x30, 0x00, 0x04, 0));
    vignette.setColorAt(1, QColor(0x30, 0x00, 0x04, 150));
    p.fillRect(img.rect(), vignette);

    // Auspicious clouds low in the corners.
    cloud(p, QPointF(150, 960), 90, 120);
    cloud(p, QPointF(380, 1010), 60, 90);
    cloud(p, QPointF(W - 150, 960), 90, 120);
    cloud(p, QPointF(W - 380, 1010), 60, 90);

    // A gold wave along the bottom.
    QPainterPath wave;
    wave.moveTo(0, H);
    wave.lineTo(0, H - 46);
    // Builds eight segments, each 240 wide, each rising toward y H − 70 and dipping toward H − 22
    // between anchors at H − 46.
    for (int k = 0; k < 8; ++k) {
        const qreal x0 = k * W / 8.0, x1 = (k + 1) * W / 8.0;
        wave.cubicTo(x0 + (x1 - x0) * 0.3, H - 70, x0 + (x1 - x0) * 0.7, H - 22, x1, H - 46);
    }
    wave.lineTo(W, H);
    wave.closeSubpath();
    QLinearGradient waveG(0, H - 70, 0, H);
    waveG.setColorAt(0, QColor(0xFF, 0xD8, 0x6A, 200));
    waveG.setColorAt(1, QColor(0xB8, 0x7A, 0x12, 230));
    p.setBrush(waveG);
    // The wave is drawn twice: a gold one shifted 14 down, then a dark one shifted 30 down over
    // it. This leaves a 16-pixel gold edge showing above the dark band.
    p.drawPath(wave.translated(0, 14));
    p.setBrush(QColor(0x8E, 0x06, 0x0E, 235));
    p.drawPath(wave.translated(0, 30));

    // Fireworks high in the corners.
    firework(p, QPointF(420, 120), 95, 7);
    firework(p, QPointF(W - 420, 110), 80, 8);

    // Lanterns hang in the top corners.
    lantern(p, 76, -18, 98);
    lantern(p, 210, -34, 74);
    lantern(p, W - 76, -18, 98);
    lantern(p, W - 210, -34, 74);

    // Confetti and glints where nothing is written: the top band beside the title, the bottom, the far edges.
    QRandomGenerator rng(2027);
    const QColor confetti[] = {QColor(0xFF, 0xD5, 0x4F), QColor(0xFF, 0xC1, 0x07), QColor(0xFF, 0xF3, 0xC4),
        QColor(0xFF, 0x8A, 0x65), QColor(0xF8, 0xBB, 0xD0), QColor(0xFF, 0xE0, 0x82)};
    // Returns the chance of keeping a random point, and the checks run in order. The right-hand
    // panel area (x beyond 1560, y 120 to 990) is cleared first. The top band under y 150 then
    // gets 1, except its middle from x 600 to 1320. The bottom band beyond y 960 gets 0.7, except
    // within 200 of the centre. The outermost 40 pixels on each side get 0.5, x from 40 to 260
    // gets 0.08, and the rest gets 0.
    auto weight = [&](qreal x, qreal y) -> qreal {
        // The prize panel's card stands on the right: keep that area calm.
        if (x > W - 360 && y > 120 && y < H - 90)
            return 0;
        if (y < 150)
            return (x > 600 && x < W - 600) ? 0.04 : 1.0;
        if (y > H - 120)
            return (qAbs(x - W / 2.0) < 200) ? 0.1 : 0.7;
        if (x < 40 || x > W - 40)
            return 0.5;
        if (x < 260)
            return 0.08;
        return 0;
    };
    int placed = 0;
    // Uses rejection sampling: a point is kept when a random number in [0, 1) falls below its
    // weight, so zero-weight areas never get any pieces. The loop runs until 260 pieces are
    // placed.
    while (placed < 260) {
        const qreal x = rng.bounded(double(W)), y = rng.bounded(double(H));
        if (rng.bounded(1.0) >= weight(x, y))
            continue;
        ++placed;
        QColor c = confetti[rng.bounded(6)];
        c.setAlpha(150 + rng.bounded(90));
        p.save();
        p.translate(x, y);
        p.rotate(rng.bounded(360.0));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // Picks one of four shapes with equal chance: a strip, a dot, a star, or a wavy ribbon
        // stroked in the piece's colour.
        switch (rng.bounded(4)) {
        case 0:
            p.drawRect(QRectF(-4, -8, 8, 16));
            break;
        case 1:
            p.drawEllipse(QPointF(0, 0), 4.5, 4.5);
            break;
        case 2:
            p.drawPath(starPath(QPointF(0, 0), 8, 3.5));
            break;
        default: {
            QPainterPath ribbon;
            ribbon.moveTo(-10, 0);
            ribbon.cubicTo(-4, -7, 4, 7, 10, 0);
            p.setPen(QPen(c, 3, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(ribbon);
        }
        }
        p.restore();
    }
    // Glints go only where the weight is at least 0.5: the outer parts of the top band, the bottom
    // away from the middle, and the far edges. --i retries a rejected point, and since such areas
    // exist the loop ends. Radii run from 8 to just under 22.
    for (int i = 0; i < 18; ++i) {
        const qreal x = rng.bounded(double(W)), y = rng.bounded(double(H));
        if (weight(x, y) < 0.5) {
            --i;
            continue;
        }
        glint(p, QPointF(x, y), 8 + rng.bounded(14.0), QColor(0xFF, 0xF4, 0xD0));
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// The picture shown for a photo that cannot be decoded
// ---------------------------------------------------------------------------------------------

QImage errorPicture()
{
    // Uses the same 300 × 400 frame as a portrait.
    const int W = 300, H = 400;
    QImage img(W, H, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, H);
    g.setColorAt(0, QColor(0xEE, 0xEF, 0xF2));
    g.setColorAt(1, QColor(0xC9, 0xCC, 0xD3));
    p.fillRect(img.rect(), g);
    p.setPen(QPen(QColor(0xB0, 0xB4, 0xBC), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(8, 8, W - 16, H - 16));

    // A framed landscape, broken in two along a jagged crack.
    const QRectF frame(60, 110, 180, 140);
    // The crack runs from 4 above the frame to 4 below it, zigzagging between 86 and 108 to the
    // right of the frame's left edge.
    QPainterPath crack;
    crack.moveTo(frame.left() + 100, frame.top() - 4);
    crack.lineTo(frame.left() + 86, frame.top() + 40);
    crack.lineTo(frame.left() + 108, frame.top() + 64);
    crack.lineTo(frame.left() + 88, frame.top() + 100);
    crack.lineTo(frame.left() + 104, frame.bottom() + 4);
    // leftSide closes the crack with points 20 to the left of the frame. Intersecting and
    // subtracting it from the frame give two pieces that meet exactly along the crack.
    QPainterPath leftSide(crack);
    leftSide.lineTo(frame.left() - 20, frame.bottom() + 4);
    leftSide.lineTo(frame.left() - 20, frame.top() - 4);
    leftSide.closeSubpath();
    QPainterPath whole;
    whole.addRect(frame);
    const QPainterPath leftPart = whole.intersected(leftSide);
    const QPainterPath rightPart = whole.subtracted(leftSide);
    // Both pieces are drawn the same way. Each is turned about the frame's centre and shifted,
    // gets a shadow offset by (4, 5), and then has the same landscape painted clipped to it, so
    // the two halves show matching parts of one picture. Clipping is turned off before the outline
    // so the stroke is not cut in half.
    auto drawPiece = [&](const QPainterPath &piece, QPointF shift, qreal turn) {
        p.save();
        p.translate(frame.center() + shift);
        p.rotate(turn);
        p.translate(-frame.center());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 40));
        p.drawPath(piece.translated(4, 5));
        p.setClipPath(piece);
        p.fillRect(frame, QColor(0xFF, 0xFF, 0xFF));
        const QRectF inner = frame.adjusted(12, 12, -12, -12);
        QLinearGradient sky(inner.topLeft(), inner.bottomLeft());
        sky.setColorAt(0, QColor(0xA9, 0xB8, 0xCC));
        sky.setColorAt(1, QColor(0xD5, 0xDC, 0xE6));
        p.fillRect(inner, sky);
        p.setBrush(QColor(0xF2, 0xF3, 0xF5));
        p.drawEllipse(QPointF(inner.left() + 34, inner.top() + 30), 14, 14);
        QPainterPath hills;
        hills.moveTo(inner.left(), inner.bottom());
        hills.lineTo(inner.left() + 50, inner.top() + 50);
        hills.lineTo(inner.left() + 86, inner.top() + 84);
        hills.lineTo(inner.left() + 116, inner.top() + 40);
        hills.lineTo(inner.right(), inner.bottom());
        hills.closeSubpath();
        p.setBrush(QColor(0x8A, 0x96, 0xA8));
        p.drawPath(hills);
        p.setClipping(false);
        p.setPen(QPen(QColor(0x7C, 0x84, 0x92), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(piece);
        p.restore();
    };
    // The left piece moves 8 left and turns 4 degrees counter-clockwise; the right piece moves 8
    // right and turns 5 degrees clockwise, which opens the crack.
    drawPiece(leftPart, QPointF(-8, 2), -4);
    drawPiece(rightPart, QPointF(8, -2), 5);

    p.setPen(QColor(0x5A, 0x60, 0x6C));
    p.setFont(cjkFont(30, true));
    p.drawText(QRectF(0, 282, W, 44), Qt::AlignCenter, QStringLiteral("照片无法显示"));
    p.setPen(QColor(0x80, 0x86, 0x92));
    p.setFont(cjkFont(15, false));
    p.drawText(QRectF(0, 326, W, 26), Qt::AlignCenter, QStringLiteral("文件已损坏或格式不受支持"));
    return img;
}

// ---------------------------------------------------------------------------------------------
// The Start/Stop button faces
// ---------------------------------------------------------------------------------------------

enum class Face { Normal, Hover, Pressed };

// A red lozenge with a gold rim and a white border; the button writes its own caption on it.
QImage buttonFace(Face state, int scale)
{
    const qreal W = 251, H = 52;
    // The face is laid out in a 251 × 52 frame. A scale of 2 doubles the pixel size, and the
    // painter's scale maps the same layout onto it.
    QImage img(int(W * scale), int(H * scale), QImage::Format_ARGB32_Premultiplied);
    // Cleared because QImage does not initialise its pixels; the corners outside the pill stay
    // transparent.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // Draws three nested pills inside a 1-pixel margin: the white border, the gold rim 2 in from
    // it, and the body a further 3 in. Their sizes are 249 × 50, 245 × 46 and 239 × 40, each with
    // half its height as the corner radius.
    const QRectF outer(1, 1, W - 2, H - 2);
    const qreal round = outer.height() / 2;
    // When pressed, only the stars move, shifting down by 1.
    const qreal dy = state == Face::Pressed ? 1.0 : 0.0;

    // White border.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(outer, round, round);
    // Gold rim.
    const QRectF rim = outer.adjusted(2, 2, -2, -2);
    QLinearGradient gold(rim.topLeft(), rim.bottomLeft());
    gold.setColorAt(0, QColor(0xFF, 0xEC, 0x9E));
    gold.setColorAt(0.5, QColor(0xF0, 0xB4, 0x2E));
    gold.setColorAt(1, QColor(0xB0, 0x74, 0x0E));
    p.setBrush(gold);
    p.drawRoundedRect(rim, rim.height() / 2, rim.height() / 2);
    // Body.
    const QRectF body = rim.adjusted(3, 3, -3, -3);
    QLinearGradient red(body.topLeft(), body.bottomLeft());
    switch (state) {
    case Face::Normal:
        red.setColorAt(0, QColor(0xFF, 0x6B, 0x3D));
        red.setColorAt(0.5, QColor(0xE8, 0x24, 0x24));
        red.setColorAt(1, QColor(0xB0, 0x0C, 0x16));
        break;
    case Face::Hover:
        red.setColorAt(0, QColor(0xFF, 0x86, 0x50));
        red.setColorAt(0.5, QColor(0xF6, 0x3A, 0x30));
        red.setColorAt(1, QColor(0xC4, 0x16, 0x1C));
        break;
    case Face::Pressed:
        // The pressed state reverses the light: dark at the top and lighter at the bottom.
        red.setColorAt(0, QColor(0x96, 0x06, 0x10));
        red.setColorAt(0.5, QColor(0xC8, 0x16, 0x1C));
        red.setColorAt(1, QColor(0xE0, 0x3A, 0x2C));
        break;
    }
    p.setBrush(red);
    p.drawRoundedRect(body, body.height() / 2, body.height() / 2);
    // Gloss on the upper half (a pressed button lies in shadow instead).
    if (state != Face::Pressed) {
        // The gloss covers the upper 46% of the body, inset 10 at each end. It is stronger when
        // hovered (alpha 150) than in the normal state (120).
        const QRectF gloss(body.left() + 10, body.top() + 2, body.width() - 20, body.height() * 0.46);
        QLinearGradient shine(gloss.topLeft(), gloss.bottomLeft());
        shine.setColorAt(0, QColor(255, 255, 255, state == Face::Hover ? 150 : 120));
        shine.setColorAt(1, QColor(255, 255, 255, 10));
        p.setBrush(shine);
        p.drawRoundedRect(gloss, gloss.height() / 2, gloss.height() / 2);
    } else {
        QLinearGradient shade(body.topLeft(), body.bottomLeft());
        shade.setColorAt(0, QColor(0, 0, 0, 70));
        shade.setColorAt(0.3, QColor(0, 0, 0, 0));
        p.setBrush(shade);
        p.drawRoundedRect(body, body.height() / 2, body.height() / 2);
    }
    // A gold star at each end, clear of the caption in the middle.
    const QColor star = state == Face::Pressed ? QColor(0xE8, 0xB4, 0x40) : QColor(0xFF, 0xDE, 0x6A);
    p.setBrush(star);
    p.setPen(QPen(QColor(0x9A, 0x5A, 0x06, 160), 0.8));
    // The stars sit 22 in from each end of the body.
    p.drawPath(starPath(QPointF(body.left() + 22, body.center().y() + dy), 10, 4.2));
    p.drawPath(starPath(QPointF(body.right() - 22, body.center().y() + dy), 10, 4.2));
    return img;
}

bool save(const QImage &img, const QString &path)
{
    // Creates the file's parent directories first; if that fails, the failure shows up as a save
    // error below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The suffix test is case-sensitive: only a lowercase ".jpg" is written as JPEG.
    const bool jpeg = path.endsWith(QLatin1String(".jpg"));
    // JPEG has no alpha channel, so the image is converted to RGB32 first. JPEG files are saved at
    // quality 90 and PNG files with the default setting.
    const QImage out = jpeg ? img.convertToFormat(QImage::Format_RGB32) : img;
    if (!out.save(path, jpeg ? "JPG" : "PNG", jpeg ? 90 : -1)) {
        std::fprintf(stderr, "drawart: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    paint::useOffscreenPlatform();
    QGuiApplication app(argc, argv);
    // Both directories are required, and arguments() counts the program name too.
    if (app.arguments().size() < 3) {
        std::fprintf(stderr, "usage: drawart RESOURCE_DIR APP_DIR\n");
        return 2;
    }
    // A slash is appended so the relative file names below can be added straight on.
    const QString res = app.arguments().at(1) + QLatin1Char('/');
    const QString appDir = app.arguments().at(2) + QLatin1Char('/');
    bool ok = true;
    // Each sample is written twice, once into each directory, as testimg/<name>.jpg.
    for (const Sample &s : samplePhotos()) {
        const QString file = QStringLiteral("testimg/") + s.name + QStringLiteral(".jpg");
        ok &= save(s.image, res + file);
        ok &= save(s.image, appDir + file);
    }
    ok &= save(background(), appDir + QStringLiteral("bkimg.jpg"));
    ok &= save(errorPicture(), appDir + QStringLiteral("errimg.jpg"));
    // Pairs each button face state with a file base name. Each face is written at 1x and again as
    // an @2x file at double size.
    const struct
    {
        Face face;
        const char *name;
    } faces[] = {{Face::Normal, "btnstart"}, {Face::Hover, "btnstart_hover"}, {Face::Pressed, "btnstart_down"}};
    for (const auto &f : faces) {
        ok &= save(buttonFace(f.face, 1), res + QLatin1String(f.name) + QStringLiteral(".png"));
        ok &= save(buttonFace(f.face, 2), res + QLatin1String(f.name) + QStringLiteral("@2x.png"));
    }
    // ok collects every save's result, and the exit code is 1 if any file failed.
    return ok ? 0 : 1;
}
