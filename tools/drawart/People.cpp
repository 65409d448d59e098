/*
 * Paints a stylised person from a Look into a 300 x 400 frame, which placePerson maps onto a
 * target rectangle at a given scale. person stacks the layers from back to front: torso, back hair
 * and neck, outfit details, face, front hair, then accessories, each in its own save/restore so
 * transforms and clips don't leak. For a baby the body layers are shrunk about the bottom centre
 * and the head layers are enlarged and lowered onto the smaller body. Most front-hair styles are
 * the same ellipse dome cut along a style-specific fringe curve by intersecting it with the region
 * above that curve.
 */
#include "People.h"

#include "Helpers.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

#include <functional>

namespace drawart {

namespace {
// The head outline in the 300 x 400 frame of one person: a rounded egg with a softer chin.
QPainterPath headPath()
{
    // Four cubics make an egg centred on x = 150, spanning x 89 to 211 and y 96 to 249.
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
    // The region begins above the frame top at y -40 and spans x 40 to 260, wider than any dome.
    // The fringe callback must continue from (260, 200) and end near the left side, where
    // lineTo(40, 200) closes the region.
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
    // The vertical gradient runs over the path's own bounding box, so every shape is lighter at
    // its top and darker at its bottom whatever its size.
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
    // Only Long, Bob and Bun have a back layer. Long and Bob hang behind the head and shoulders,
    // and Bun is a knot above the crown; every other style returns without drawing.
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
        back.addEllipse(QPointF(150, 80), 30, 26);
    } else {
        return;
    }
    // A slightly darker shade keeps the back layer reading as behind the front hair.
    fillHair(p, back, l.hair.darker(108));
}

void frontHair(QPainter &p, const Look &l)
{
    // The dome covers the top of the head; each style keeps only the part of it above its fringe.
    const QPainterPath dome = ellipsePath(QPointF(150, 160), 67, 73);
    QPainterPath hair;
    switch (l.hairStyle) {
    // Curl is stroked rather than filled, and its early return skips fillHair, the sheen and grey
    // temples.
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
        QPainterPath spikes;
        // Each spike runs from its first base point to its tip and back to its second base,
        // bending through midpoints nudged 4 px left or 2 px right. For the first spike the
        // control point is ((90+96)/2-4, (130+88)/2) = (89, 109).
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
        // The spikes are clipped to a larger ellipse than the dome, which trims any tip that
        // reaches past it, and are then joined to the fringe shape.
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
        // Bob uses a wider ellipse, and its fringe drops to y 230 at both sides, so the hair hangs
        // past the cheeks instead of stopping at the temples.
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
    // Clipping to the hair shape keeps the sheen stroke from painting over the forehead or the
    // background.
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
        // A grey patch is placed at each temple, x 84 and x 216. It fades from clear at y 140 to
        // alpha 190 at y 180 and is clipped to the hair, so only the hair's lower sides turn grey.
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
    // The body reaches past the frame, x -20 to 320 and down to y 700, so the shoulders still fill
    // the frame's edges after a baby's 0.86 scale.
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
    // The neck runs from under the chin into the collar. It is painted before the outfit details
    // and the face, so the neckline covers its base and the head covers its top.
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
    // The clip keeps this chin shadow inside the neck.
    p.drawEllipse(QPointF(150, 244), 26, 12);
    p.restore();
}

void outfitDetails(QPainter &p, const Look &l)
{
    const QColor edge = l.cloth.darker(135);
    switch (l.outfit) {
    case Outfit::Tee:
    // Tee and Hoodie share one neckline. The hood is drawn first so the neckline sits on top of
    // it.
    case Outfit::Hoodie: {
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
            // The star is filled with the cloth colour, so it shows as a cut-out on the accent
            // disc.
            p.drawPath(starPath(QPointF(204, 318), 10, 4));
        }
        break;
    }
    case Outfit::Polo: {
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
        // The Suit's shirt V drops to y 372 and its lapels meet at 380; the Blazer's stop at 350
        // and 352. In both cases the lapel point sits just below the shirt.
        shirt.lineTo(150, l.outfit == Outfit::Suit ? 372 : 350);
        shirt.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(l.accent);
        p.drawPath(shirt);
        if (l.outfit == Outfit::Blazer) {
            // A skin-coloured V over the top of the blouse leaves only a band of the accent colour
            // showing.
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
        // A tie is drawn only when its colour is valid. The blade goes first so the knot overlaps
        // its top.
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
            p.drawPath(knot);
            p.setPen(QPen(withAlpha(l.tie.lighter(160), 150), 2));
            // Stripes at y 326, 340, 354 and 368 give four diagonals, each rising 8 px from left
            // to right across the blade.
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
            // A white pocket square on the jacket's right side, drawn only for Suit.
            p.setBrush(Qt::white);
            p.setPen(Qt::NoPen);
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
        QPainterPath opening;
        opening.moveTo(128, 282);
        opening.lineTo(172, 282);
        opening.lineTo(150, 304);
        opening.closeSubpath();
        // The skin opening is painted before the collar halves so the collar points overlap it.
        p.setBrush(l.skin.darker(108));
        p.setPen(Qt::NoPen);
        p.drawPath(opening);
        p.setPen(QPen(l.cloth.darker(150), 1.5));
        p.setBrush(l.cloth.lighter(112));
        p.drawPath(cl);
        p.drawPath(cr);
        // A placket line, with buttons at y 322, 348 and 374.
        p.drawLine(QPointF(150, 304), QPointF(150, 400));
        p.setBrush(Qt::white);
        for (int y = 322; y < 400; y += 26)
            p.drawEllipse(QPointF(156, y), 3, 3);
        // Pocket with a pen.
        p.setBrush(l.cloth.lighter(106));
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
    // Eleven pearls go from x 122 to 178 along half a sine wave that dips 24 px in the middle. For
    // i = 5, t = 0.5, giving the pearl at (150, 312). Each gradient centre is set up and to the
    // left for a highlight.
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
        p.setPen(QPen(l.skin.darker(125), 1.2));
        p.setBrush(l.skin);
        p.drawEllipse(QPointF(90, 180), 11, 17);
        p.drawEllipse(QPointF(210, 180), 11, 17);
        p.setPen(QPen(l.skin.darker(135), 2));
        // Arc angles are in sixteenths of a degree. Starting at 90° on the left ear and 270° on
        // the right, each sweeps 180°, drawing the outer half.
        p.drawArc(QRectF(84, 170, 10, 20), 90 * 16, 180 * 16);
        p.drawArc(QRectF(206, 170, 10, 20), 270 * 16, 180 * 16);
    }

    const QPainterPath head = headPath();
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
        // A baby's blush gets a larger radius and stronger alpha. The ellipse stays 18 x 14, so an
        // adult's gradient fades out before reaching its edge.
        QRadialGradient blush(QPointF(x, 204), l.baby ? 18 : 14);
        blush.setColorAt(0, QColor(0xFF, 0x6F, 0x7F, l.baby ? 120 : 80));
        blush.setColorAt(1, QColor(0xFF, 0x6F, 0x7F, 0));
        p.setBrush(blush);
        p.drawEllipse(QPointF(x, 204), 18, 14);
    }

    // Eyes.
    const qreal ex = l.baby ? 25 : 24;
    const qreal ey = l.baby ? 182 : 177;
    const qreal rx = l.baby ? 9 : 6.5;
    const qreal ry = l.baby ? 11 : 8.5;
    for (int side : {-1, 1}) {
        const QPointF c(150 + side * ex, ey);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2A, 0x1A, 0x16));
        p.drawEllipse(c, rx, ry);
        p.setBrush(Qt::white);
        // Two catchlights, scaled by rx: a larger one up and right, a small one down and left.
        p.drawEllipse(c + QPointF(rx * 0.35, -ry * 0.38), rx * 0.38, rx * 0.38);
        p.drawEllipse(c + QPointF(-rx * 0.3, ry * 0.35), rx * 0.16, rx * 0.16);
        if (l.lashes) {
            p.setPen(QPen(QColor(0x2A, 0x1A, 0x16), 2.2, Qt::SolidLine, Qt::RoundCap));
            // The side sign mirrors the single lash stroke, so each eye's lash points outward.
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
        // Inside the clip, adults get a strip of teeth along the top and every open smile gets a
        // tongue ellipse at the bottom, both trimmed to the mouth shape.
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
    // Earrings sit at the ear centres' x, just below the ears.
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
        p.drawRoundedRect(QRectF(108, 164, 35, 26), 9, 9);
        p.drawRoundedRect(QRectF(157, 164, 35, 26), 9, 9);
        p.setBrush(Qt::NoBrush);
        QPainterPath bridge;
        bridge.moveTo(143, 172);
        bridge.quadTo(150, 166, 157, 172);
        p.drawPath(bridge);
        // The glasses' arms run from the outer lens edges back toward the ears.
        p.drawLine(QPointF(108, 172), QPointF(92, 168));
        p.drawLine(QPointF(192, 172), QPointF(208, 168));
        p.setPen(QPen(QColor(255, 255, 255, 120), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(114, 170), QPointF(120, 167));
        p.drawLine(QPointF(163, 170), QPointF(169, 167));
    }
    if (l.hardHat) {
        const QColor yellow(0xFF, 0xC1, 0x07);
        QPainterPath shell;
        shell.moveTo(80, 140);
        // The shell's bottom is closed by a straight line at y 140. The brim band and a centre
        // ridge are drawn over it.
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
        p.drawEllipse(QPointF(150, 110), 15, 15);
        // The cap's own colour letters the white disc on its front.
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
        QPainterPath band;
        band.moveTo(84, 176);
        // A thick headband arcs over the head between the ear cups. The mic boom curves from the
        // left cup toward the mouth.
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
    p.save();
    // Scaling by 0.86 about (150, 400) keeps the shoulders on the frame's bottom edge. The body's
    // top at y 276 moves to 400 + (276 - 400) * 0.86 = 293.4.
    if (l.baby) {
        p.translate(150, 400);
        p.scale(0.86, 0.86);
        p.translate(-150, -400);
    }
    torso(p, l);
    p.restore();

    // A baby's head is large and round for its body.
    auto babyHead = [&] {
        // Maps (150, 250) to (150, 302) with scales of 1.36 across and 1.2 down, enlarging the
        // head and lowering it onto the smaller body. The head top at y 96 lands at 302 + (96 -
        // 250) * 1.2 = 117.2.
        p.translate(150, 302);
        p.scale(1.36, 1.2);
        p.translate(-150, -250);
    };
    p.save();
    if (l.baby)
        babyHead();
    backHair(p, l);
    // Babies get no neck; the enlarged head rests straight on the shoulders.
    if (!l.baby)
        neck(p, l);
    p.restore();

    p.save();
    // Outfit details use the same transform as the torso so they stay on the shrunk body.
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
    // Under a hard hat or cap, the front hair is forced to Short with a Look built from the first
    // six members only, so any later members, such as greyTemples, take their default values.
    if (!l.hardHat && !l.cap.isValid())
        frontHair(p, l);
    else
        frontHair(p, Look{l.skin, l.hair, Hair::Short, l.cloth, l.accent, l.outfit});
    accessories(p, l);
    p.restore();
}

} // namespace

void placePerson(QPainter &p, const QRectF &r, const Look &l, qreal scale)
{
    p.save();
    // Places the frame's bottom centre (150, 400) on the rectangle's bottom centre. For a
    // rectangle of 600 x 500 at the origin and scale 1.5, the translation is (75, -100), and (150,
    // 400) lands at (300, 500).
    p.translate(r.center().x() - 150 * scale, r.bottom() - 400 * scale);
    p.scale(scale, scale);
    person(p, l);
    p.restore();
}

} // namespace drawart
