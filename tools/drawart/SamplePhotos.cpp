/*
 * Renders the sample pictures with QPainter vector drawing, and samplePhotos returns each one as a
 * QImage paired with its caption in a Sample. Every picture is painted in the same order: a seeded
 * studio backdrop over the whole image, then the subject, then the caption band last so it lies
 * over everything. Single portraits hand a Look to placePerson. The cat is drawn by hand in its
 * own 400 x 320 art space. Group photos place five Looks in two rows beside a department emblem.
 * All inputs are fixed in samplePhotos, so each run produces the same images.
 */
#include "SamplePhotos.h"

#include "Helpers.h"
#include "People.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

namespace drawart {

namespace {

// A studio backdrop: a soft light behind the subject and a few out-of-focus lights.
void backdrop(QPainter &p, const QRectF &r, const QColor &light, const QColor &dark, quint32 seed)
{
    // The light sits on the centre line at 38% of the height, and the radius of 0.78 times the
    // longer side puts the dark stop out near the corners; for 300 x 400 the radius is 312.
    QRadialGradient g(QPointF(r.center().x(), r.top() + r.height() * 0.38), qMax(r.width(), r.height()) * 0.78);
    g.setColorAt(0, light.lighter(112));
    g.setColorAt(0.55, light);
    g.setColorAt(1, dark);
    // The image is Format_RGB32 and is not cleared first, so this fill must cover all of r before
    // anything else is drawn.
    p.fillRect(r, g);
    // A fixed seed makes the out-of-focus lights land in the same places on every run, and each
    // caller passes its own seed. The calls below draw from the sequence in a fixed order, so
    // changing the loop moves every light.
    QRandomGenerator rng(seed);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        // Centres are kept within the upper 70% of the height, above the caption band at the
        // bottom.
        const QPointF c(r.left() + rng.bounded(r.width()), r.top() + rng.bounded(r.height() * 0.7));
        // Radii run from 5% to just under 14% of the width; for a 300 px wide image that is 15 to
        // about 42 px.
        const qreal rad = r.width() * (0.05 + rng.bounded(0.09));
        QRadialGradient b(c, rad);
        // Peak alpha is 40 to 74, since bounded(35) yields 0 to 34, and the fall to zero at the
        // rim keeps each disc soft.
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
    // The band is the bottom 17% of the height, 68 px for a 400 px tall image, and every size in
    // the band scales from this h.
    const qreal h = r.height() * 0.17;
    const QRectF band(r.left(), r.bottom() - h, r.width(), h);
    QLinearGradient g(band.topLeft(), band.bottomLeft());
    g.setColorAt(0, QColor(0, 0, 0, 0));
    g.setColorAt(0.35, QColor(0, 0, 0, 120));
    g.setColorAt(1, QColor(0, 0, 0, 175));
    // The darkening rises from clear at the band top to alpha 175 at the bottom edge, behind the
    // white text.
    p.fillRect(band.adjusted(0, -h * 0.3, 0, 0), g);
    // The gold rule is centred, spans 24% of the width and sits 12% of h below the band top; the
    // qMax keeps its pen at least 1.5 px wide.
    const qreal rule = r.width() * 0.12;
    p.setPen(QPen(QColor(0xFF, 0xD5, 0x6A, 220), qMax<qreal>(1.5, h / 28)));
    const qreal ly = band.top() + h * 0.12;
    p.drawLine(QPointF(r.center().x() - rule, ly), QPointF(r.center().x() + rule, ly));
    // The text box is inset 5% of the width on each side and starts at the rule's height, with a
    // bold font 0.6 h high, about 41 px when h is 68.
    shadowedText(
        p, band.adjusted(r.width() * 0.05, h * 0.12, -r.width() * 0.05, 0), name, cjkFont(h * 0.6, true), Qt::white);
}
// Draws one person: backdrop, then the Look placed by placePerson, then the caption over both.
QImage portrait(
    QSize size, const QString &name, const QColor &light, const QColor &dark, quint32 seed, const Look &look)
{
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    backdrop(p, r, light, dark, seed);
    // The person frame is fitted to the height but may be up to 10% wider than the image, so its
    // sides can crop. For 300 x 400 this is min(1.1, 1.0) = 1.0; for 280 x 420 it is min(1.027,
    // 1.05) = 1.027, a frame about 308 px wide in a 280 px image.
    const qreal scale = qMin(size.width() * 1.1 / 300.0, size.height() / 400.0);
    placePerson(p, r, look, scale);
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
    // The cat art lives in a 400 x 320 space, shrunk 5% beyond the fit; for a 400 x 320 image s is
    // 0.95.
    const qreal s = qMin(size.width() / 400.0, size.height() / 320.0) * 0.95;
    // Centres the art horizontally and rests its bottom on the image bottom; for 400 x 320 the
    // shift is (10, 16).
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
    // The cream belly patch goes on before the head, so the head covers its top.
    p.setBrush(cream);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(200, 292), 54, 60);
    // Ears.
    for (int side : {-1, 1}) {
        // Ears are drawn before the head so the head hides their bases; side mirrors every x about
        // 200.
        QPainterPath ear;
        ear.moveTo(200 + side * 40, 78);
        ear.quadTo(200 + side * 92, 8, 200 + side * 100, 18);
        ear.quadTo(200 + side * 112, 60, 200 + side * 102, 112);
        ear.closeSubpath();
        p.setPen(QPen(stripe.darker(120), 1.5));
        p.setBrush(fur);
        p.drawPath(ear);
        // The pink inner ear is a smaller version of the ear shape, filled without an outline.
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
    // The gradient centre at (190, 130) is up and left of the head's middle, so the fur is
    // lightest there.
    QRadialGradient hg(QPointF(190, 130), 150);
    hg.setColorAt(0, fur.lighter(112));
    hg.setColorAt(1, fur.darker(108));
    p.setPen(QPen(stripe.darker(120), 1.5));
    p.setBrush(hg);
    p.drawPath(head);
    // Stripes.
    p.save();
    // The clip trims the stripe wedges to the head outline. save and restore drop it again;
    // without that, the muzzle, collar and paws drawn later would also be clipped to the head.
    p.setClipPath(head);
    p.setPen(Qt::NoPen);
    p.setBrush(stripe);
    // Three forehead wedges, each 16 wide along y 60 and spaced 24 apart, taper to points 20
    // apart; the outer two end at y 102, 10 above the middle one at 112.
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
            // Each cheek wedge starts at x 200 ± 122, just past the head's widest point at 200 ±
            // 118, so the clip gives it the head's edge; three per side sit at y 146, 166 and 186.
            st.moveTo(200 + side * 122, y - 6);
            st.lineTo(200 + side * 122, y + 6);
            st.lineTo(200 + side * 86, y + 2);
            st.closeSubpath();
            p.drawPath(st);
        }
    }
    p.restore();
    // Muzzle.
    p.setPen(Qt::NoPen);
    p.setBrush(cream);
    // Two overlapping cheek pads and a chin ellipse below them make up the muzzle.
    p.drawEllipse(QPointF(178, 190), 30, 24);
    p.drawEllipse(QPointF(222, 190), 30, 24);
    p.drawEllipse(QPointF(200, 208), 26, 20);
    // Eyes.
    for (int side : {-1, 1}) {
        const QPointF c(200 + side * 46, 144);
        QPainterPath eye;
        // The eye is a lens of two quadratic curves; control points 28 away make each curve peak
        // 14 from the centre, giving a 48 x 28 eye.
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
        // An 11 x 26 upright pupil slit, then a small highlight up and to the right.
        p.drawEllipse(c, 5.5, 13);
        p.setBrush(Qt::white);
        p.drawEllipse(c + QPointF(6, -6), 4, 4);
    }
    // Nose and mouth.
    QPainterPath nose;
    // A rounded downward triangle whose tip at (200, 192) is where the mouth line begins.
    nose.moveTo(190, 178);
    nose.lineTo(210, 178);
    nose.quadTo(212, 180, 200, 192);
    nose.quadTo(188, 180, 190, 178);
    p.setBrush(QColor(0xEE, 0x7E, 0x92));
    p.drawPath(nose);
    p.setPen(QPen(QColor(0x5A, 0x30, 0x20), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath mouth;
    mouth.moveTo(200, 192);
    mouth.lineTo(200, 200);
    // moveTo starts a new subpath, so no stroke runs from the line's foot at (200, 200) across to
    // (182, 200).
    mouth.moveTo(182, 200);
    mouth.quadTo(190, 210, 200, 200);
    mouth.quadTo(210, 210, 218, 200);
    p.drawPath(mouth);
    // Whiskers.
    p.setPen(QPen(QColor(255, 255, 255, 230), 2, Qt::SolidLine, Qt::RoundCap));
    for (int side : {-1, 1}) {
        for (int k = -1; k <= 1; ++k) {
            QPainterPath w;
            // Three whiskers per side fan out: their starts are 8 apart, their ends 22 apart,
            // reaching x 200 ± 136.
            w.moveTo(200 + side * 40, 196 + k * 8);
            w.quadTo(200 + side * 90, 190 + k * 14, 200 + side * 136, 192 + k * 22);
            p.drawPath(w);
        }
    }
    // Red collar with a gold bell.
    p.setPen(QPen(QColor(0x8E, 0x0E, 0x16), 1.5));
    p.setBrush(QColor(0xD3, 0x22, 0x2A));
    QPainterPath collar;
    // The collar is a curved band, 14 deep at its ends, following the bottom of the head.
    collar.moveTo(132, 226);
    collar.quadTo(200, 254, 268, 226);
    collar.lineTo(270, 240);
    collar.quadTo(200, 270, 130, 240);
    collar.closeSubpath();
    p.drawPath(collar);
    // The gradient centre is 4 left of and 6 above the bell's centre, so the bright spot sits
    // up-left.
    QRadialGradient bell(QPointF(196, 256), 16);
    bell.setColorAt(0, QColor(0xFF, 0xF1, 0x9A));
    bell.setColorAt(1, QColor(0xC9, 0x8A, 0x12));
    p.setPen(QPen(QColor(0x8A, 0x5A, 0x08), 1.5));
    p.setBrush(bell);
    p.drawEllipse(QPointF(200, 262), 14, 14);
    // The slit below the bell's centre reuses the outline pen.
    p.drawLine(QPointF(200, 264), QPointF(200, 276));
    // Front paws.
    p.setPen(QPen(stripe.darker(110), 1.5));
    p.setBrush(cream);
    p.drawEllipse(QPointF(160, 318), 26, 16);
    p.drawEllipse(QPointF(240, 318), 26, 16);
    // Back to image coordinates so the caption band spans the whole image rather than the scaled
    // art.
    p.resetTransform();
    nameBand(p, r, name);
    return img;
}

// Selects the glyph drawn inside the badge.
enum class Emblem { Coin, Bubble, Chart, Clipboard };

// Draws a round badge of radius r at c: a translucent white disc, a tinted ring at 0.9 r, then the
// chosen glyph.
void emblem(QPainter &p, QPointF c, qreal r, Emblem kind, const QColor &tint)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawEllipse(c, r, r);
    p.setPen(QPen(withAlpha(tint, 160), r * 0.06));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r * 0.9, r * 0.9);
    // Glyph sizes are in tenths of the radius, so each glyph fits a disc 20 units across; the
    // group photo passes r = 30, making u = 3.
    const qreal u = r / 10;
    switch (kind) {
    case Emblem::Coin: {
        // The coin's highlight is offset 2u up and left; its radius of 6.4u is 19.2 px when u = 3.
        QRadialGradient gold(c - QPointF(2 * u, 2 * u), 7 * u);
        gold.setColorAt(0, QColor(0xFF, 0xF0, 0x9C));
        gold.setColorAt(1, QColor(0xDB, 0x9B, 0x16));
        p.setPen(QPen(QColor(0xA8, 0x70, 0x08), u * 0.6));
        p.setBrush(gold);
        p.drawEllipse(c, 6.4 * u, 6.4 * u);
        p.setPen(QColor(0x9A, 0x5E, 0x00));
        p.setFont(cjkFont(8 * u, true));
        // The currency sign is centred in a 12u square with a bold font 8u high.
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
        // Uniting box and tail gives a single outline, so the bubble fills as one shape with no
        // seam where they overlap.
        p.drawPath(b.united(tail));
        p.setBrush(Qt::white);
        // Three white dots 3.4u apart along the bubble's middle.
        for (int k = -1; k <= 1; ++k)
            p.drawEllipse(QPointF(c.x() + k * 3.4 * u, c.y() - 0.5 * u), 1.2 * u, 1.2 * u);
        break;
    }
    case Emblem::Chart: {
        p.setPen(Qt::NoPen);
        const QColor bars[] = {tint.lighter(140), tint.lighter(115), tint};
        for (int k = 0; k < 3; ++k) {
            // Bar heights grow 3u, 5.2u, 7.4u with bottoms on c.y + 5.5u; bars are 3.2u wide on a
            // 4.2u pitch and shade from light to the full tint.
            const qreal h = (3 + k * 2.2) * u;
            p.setBrush(bars[k]);
            p.drawRect(QRectF(c.x() - 6 * u + k * 4.2 * u, c.y() + 5.5 * u - h, 3.2 * u, h));
        }
        p.setPen(QPen(QColor(0xE5, 0x39, 0x35), 1.3 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath arrow;
        // The rising trend line ends at the top right, where the next two lines add an arrowhead,
        // each stroke 3.4u long, going left and down.
        arrow.moveTo(c.x() - 6.5 * u, c.y() + 0.5 * u);
        arrow.lineTo(c.x() - 2 * u, c.y() - 2.5 * u);
        arrow.lineTo(c.x() + 1 * u, c.y() - 1 * u);
        arrow.lineTo(c.x() + 6 * u, c.y() - 6 * u);
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);
        p.drawLine(QPointF(c.x() + 6 * u, c.y() - 6 * u), QPointF(c.x() + 2.6 * u, c.y() - 6 * u));
        p.drawLine(QPointF(c.x() + 6 * u, c.y() - 6 * u), QPointF(c.x() + 6 * u, c.y() - 2.6 * u));
        break;
    }
    case Emblem::Clipboard: {
        p.setPen(QPen(tint.darker(130), 0.6 * u));
        p.setBrush(tint);
        // Board, then a white sheet inset on it, then a grey clip over the board's top edge.
        p.drawRoundedRect(QRectF(c.x() - 5.2 * u, c.y() - 6 * u, 10.4 * u, 13 * u), u, u);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(c.x() - 4 * u, c.y() - 4.2 * u, 8 * u, 10 * u));
        p.setBrush(QColor(0x90, 0x90, 0x98));
        p.drawRoundedRect(QRectF(c.x() - 2.5 * u, c.y() - 7 * u, 5 * u, 2.6 * u), 0.8 * u, 0.8 * u);
        p.setPen(QPen(QColor(0x2E, 0x9E, 0x4F), 0.9 * u, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // Three green ticks 3u apart on the left, each matched by a grey line at the same y on the
        // right.
        for (int k = 0; k < 3; ++k) {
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
    // Group art lives in a 400 x 300 space, fitted to the image, centred horizontally and pinned
    // to the top; for 400 x 300, s is 1 and there is no shift.
    const qreal s = qMin(size.width() / 400.0, size.height() / 300.0);
    p.translate((size.width() - 400 * s) / 2, 0);
    p.scale(s, s);
    // The emblem is painted before the people, so anyone reaching its area is drawn over it.
    emblem(p, QPointF(46, 44), 30, kind, tint);
    const qreal back = 0.48;
    const qreal front = 0.54;
    const qreal backX[] = {96, 200, 304};
    // Looks 0 to 2 form the back row in frames centred at x 96, 200 and 304, standing on y 222 at
    // scale 0.48. The size checks mean a shorter list leaves empty places and looks past the fifth
    // are ignored.
    for (int i = 0; i < 3 && i < people.size(); ++i)
        placePerson(p, QRectF(backX[i] - 70, 0, 140, 222), people.at(i), back);
    const qreal frontX[] = {148, 252};
    for (int i = 0; i < 2 && i + 3 < people.size(); ++i)
        placePerson(p, QRectF(frontX[i] - 70, 0, 140, 300), people.at(i + 3), front);
    // Back to image coordinates so the caption spans the full image width.
    p.resetTransform();
    nameBand(p, r, name);
    return img;
}

} // namespace

// Builds the samples in a fixed order: seven single portraits with the cat sixth, then four group
// photos, twelve in all. Each entry pairs a caption with its image, and the same string is drawn
// as that image's caption.
QList<Sample> samplePhotos()
{
    // Skin tones and hair colours shared by the Looks below.
    const QColor light(0xFB, 0xDC, 0xC4), fair(0xF6, 0xD0, 0xB6), medium(0xE4, 0xB0, 0x88), tan(0xD6, 0x9E, 0x74);
    const QColor black(0x24, 0x20, 0x22), brown(0x6B, 0x40, 0x26), auburn(0xA2, 0x42, 0x28), chestnut(0x4A, 0x2C, 0x1E);
    const QColor white(0xFA, 0xFA, 0xFA);
    QList<Sample> out;

    // Each Look starts from the six-value constructor; every other feature keeps its default
    // unless set afterwards.
    Look kelvane{fair, brown, Hair::Spiky, QColor(0xF2, 0x8C, 0x28), QColor(0xFF, 0xF4, 0xE0), Outfit::Hoodie};
    out.append({QStringLiteral("Kelvane"),
        portrait(
            {300, 400}, QStringLiteral("Kelvane"), QColor(0x8E, 0xC9, 0xF2), QColor(0x1F, 0x5F, 0x9E), 101, kelvane)});

    Look baby{light, QColor(0x9A, 0x6A, 0x3C), Hair::Curl, QColor(0xFF, 0xD5, 0x4F), QColor(0xF0, 0x62, 0x92),
        Outfit::Onesie};
    // The baby flag is not a constructor argument, so it is set after construction.
    baby.baby = true;
    out.append({QStringLiteral("Baby"),
        portrait({300, 400}, QStringLiteral("Baby"), QColor(0xFC, 0xC8, 0xD6), QColor(0xD9, 0x5F, 0x86), 202, baby)});

    Look tesk{medium, black, Hair::Short, QColor(0x5E, 0x6B, 0x78), QColor(0xFF, 0xC1, 0x07), Outfit::Tee};
    tesk.cap = QColor(0x1E, 0x3A, 0x8A);
    out.append({QStringLiteral("TESK"),
        portrait({300, 400}, QStringLiteral("TESK"), QColor(0x9E, 0xE0, 0xA8), QColor(0x2E, 0x8B, 0x57), 303, tesk)});

    // A default QColor, which is invalid, is passed as the accent here.
    Look rovena{fair, auburn, Hair::Long, QColor(0x2E, 0x8B, 0x74), QColor(), Outfit::Blouse};
    rovena.earrings = true;
    rovena.lashes = true;
    // At 280 x 420 this image is narrower and taller than the usual 300 x 400, so portrait uses
    // scale 1.027 and the person's sides crop slightly.
    out.append({QStringLiteral("ROVENA"),
        portrait(
            {280, 420}, QStringLiteral("ROVENA"), QColor(0xCF, 0xB8, 0xF0), QColor(0x5E, 0x35, 0xB1), 404, rovena)});

    Look li{tan, black, Hair::Short, QColor(0x1E, 0x6F, 0xC8), QColor(0xE5, 0x39, 0x35), Outfit::WorkShirt};
    li.glasses = true;
    li.hardHat = true;
    li.openSmile = false;
    out.append({QStringLiteral("李工"),
        portrait({300, 400}, QStringLiteral("李工"), QColor(0xC4, 0xD2, 0xDA), QColor(0x45, 0x5A, 0x64), 505, li)});

    // The cat picture is landscape, 400 x 320, and catPortrait supplies its own backdrop colours
    // and seed.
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
    // At 320 x 400 the scale stays 1.0; the 300-wide person frame is centred, leaving 10 px of
    // backdrop on each side.
    out.append({QStringLiteral("赵经理"),
        portrait({320, 400}, QStringLiteral("赵经理"), QColor(0xFF, 0xCF, 0xB0), QColor(0xD0, 0x6A, 0x44), 808, zhao)});

    // Group members, dressed for their department.
    auto member = [](QColor skin, QColor hair, Hair style, QColor cloth, QColor accent, Outfit outfit) {
        Look l{skin, hair, style, cloth, accent, outfit};
        // The face flags follow from the hair style alone: Long, Bob and Bun get lashes; Bun,
        // SidePart and Slick get a closed smile. So Bun gets lashes and a closed smile, while
        // Short keeps the open smile and no lashes.
        l.lashes = style == Hair::Long || style == Hair::Bob || style == Hair::Bun;
        l.openSmile = style != Hair::Bun && style != Hair::SidePart && style != Hair::Slick;
        return l;
    };
    QList<Look> finance{member(fair, black, Hair::Bob, QColor(0x23, 0x3A, 0x6E), white, Outfit::Blazer),
        member(medium, black, Hair::SidePart, QColor(0x2F, 0x3B, 0x48), white, Outfit::Suit),
        member(light, chestnut, Hair::Bun, QColor(0x4A, 0x3A, 0x6E), white, Outfit::Blazer),
        member(tan, black, Hair::Short, QColor(0x1F, 0x45, 0x5C), white, Outfit::Suit),
        member(fair, brown, Hair::Long, QColor(0x6E, 0x2F, 0x44), white, Outfit::Blazer)};
    // Indices 1 and 3 are the two suits; index 3 stands at the front left, since groupPortrait
    // puts looks 3 and 4 in the front row.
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
    // Every member of this group gets a headset.
    for (Look &l : service)
        l.headset = true;
    out.append({QStringLiteral("客服一组"),
        groupPortrait({400, 300}, QStringLiteral("客服一组"), QColor(0xB8, 0xE6, 0xF8), QColor(0x2C, 0x7F, 0xB8), 1010,
            Emblem::Bubble, QColor(0x2C, 0x9C, 0xDB), service)});

    QList<Look> market{member(fair, auburn, Hair::Long, QColor(0xE9, 0x4F, 0x64), QColor(), Outfit::Blouse),
        member(medium, brown, Hair::Spiky, QColor(0x1E, 0x88, 0xE5), QColor(0xFF, 0xEB, 0x3B), Outfit::Tee),
        member(light, black, Hair::Bob, QColor(0x8E, 0x44, 0xAD), QColor(), Outfit::Blouse),
        member(tan, black, Hair::SidePart, QColor(0xFF, 0x98, 0x00), QColor(0xFF, 0xF3, 0xE0), Outfit::Hoodie),
        member(fair, chestnut, Hair::Short, QColor(0x00, 0x96, 0x88), white, Outfit::Tee)};
    // Index 4 is the right-hand place in the front row.
    market[4].glasses = true;
    out.append({QStringLiteral("市场部"),
        groupPortrait({400, 300}, QStringLiteral("市场部"), QColor(0xDD, 0xEE, 0x9A), QColor(0x5E, 0x8C, 0x24), 1111,
            Emblem::Chart, QColor(0x3E, 0x7C, 0x1E), market)});

    QList<Look> admin{member(fair, black, Hair::SidePart, QColor(0x37, 0x47, 0x4F), white, Outfit::Suit),
        member(light, chestnut, Hair::Long, QColor(0x80, 0x3A, 0x7A), white, Outfit::Blazer),
        member(medium, black, Hair::Slick, QColor(0x45, 0x3A, 0x30), white, Outfit::Suit),
        member(fair, brown, Hair::Bun, QColor(0x2E, 0x5E, 0x8C), white, Outfit::Blazer),
        member(tan, black, Hair::Bob, QColor(0x5D, 0x40, 0x37), white, Outfit::Blazer)};
    // Ties go to the two suits, at indices 0 and 2, both in the back row.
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

} // namespace drawart
