/*
 * Paints the draw window's pictures into fixed-size QImages: a 1920 x 1080 background built up in
 * layers, a 300 x 400 picture of a cracked framed landscape with two centred lines of text, and a
 * pill-shaped button face in three states at any integer scale. The helpers in the anonymous
 * namespace each draw one ornament with the painter they are given and leave its pen and brush
 * changed, so whatever draws next must set its own. Later layers paint over earlier ones, so the
 * order of the calls decides what covers what. Random placement uses seeded QRandomGenerator
 * instances, so every run gives the same pixels.
 */
#include "Stage.h"

#include "Helpers.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

namespace drawart {

namespace {

void lantern(QPainter &p, qreal x, qreal top, qreal w)
{
    const qreal h = w * 0.82;
    const QColor gold(0xF7, 0xC8, 0x4A);
    const QColor goldDark(0xB8, 0x84, 0x16);
    const qreal bodyTop = top + w * 0.42;
    // String from the top edge.
    p.setPen(QPen(goldDark, qMax<qreal>(2, w * 0.025)));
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
    // Both caps straddle the body's top and bottom edges; the body ellipse is painted after them
    // and hides their inner halves.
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
    // The clip keeps the rib ellipses and the centre line inside the body; toRect() rounds it to
    // whole pixels. restore() removes the clip again.
    p.setClipRegion(QRegion(body.toRect(), QRegion::Ellipse));
    p.setPen(QPen(withAlpha(gold, 150), qMax<qreal>(1.5, w * 0.018)));
    p.setBrush(Qt::NoBrush);
    // Each rib is an ellipse of the full body height, 22 %, 50 % and 78 % of the width wide, so
    // together they read as vertical ribs.
    for (qreal k : {0.22, 0.5, 0.78})
        p.drawEllipse(QRectF(x - w * k / 2, bodyTop, w * k, h));
    p.drawLine(QPointF(x, bodyTop), QPointF(x, bodyTop + h));
    p.restore();
    // The character for luck.
    p.setPen(QColor(0xFF, 0xDE, 0x7A));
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
    // Three overlapping ellipses and a rounded base form one cloud, s being the scale.
    QPainterPath shape;
    shape.addEllipse(QPointF(c.x() - 0.9 * s, c.y()), 0.55 * s, 0.5 * s);
    shape.addEllipse(QPointF(c.x(), c.y() - 0.25 * s), 0.75 * s, 0.72 * s);
    shape.addEllipse(QPointF(c.x() + 0.95 * s, c.y() + 0.05 * s), 0.5 * s, 0.45 * s);
    shape.addRoundedRect(QRectF(c.x() - 1.5 * s, c.y() + 0.05 * s, 3 * s, 0.45 * s), 0.22 * s, 0.22 * s);
    // simplified() merges the overlapping pieces into one outline, so the pen traces only the
    // outer edge and not the seams inside.
    shape = shape.simplified();
    p.setPen(QPen(QColor(0xF6, 0xC6, 0x5B, alpha), qMax<qreal>(2, s * 0.06)));
    // The fill is a fifth as opaque as the outline, e.g. alpha 120 gives 24.
    p.setBrush(QColor(0xFF, 0x6A, 0x3A, alpha / 5));
    p.drawPath(shape);
    // Curls.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xF6, 0xC6, 0x5B, alpha), qMax<qreal>(1.5, s * 0.05), Qt::SolidLine, Qt::RoundCap));
    // One curl sits near the centre of each of the three puffs; each is a two-segment hook.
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
    // Seeding per call fixes the jitter of each burst, so a given seed always gives the same
    // firework.
    QRandomGenerator rng(seed);
    const int rays = 28;
    for (int i = 0; i < rays; ++i) {
        // The 28 rays are evenly spaced and each turned by up to 0.08 radians.
        const qreal a = 2 * M_PI * i / rays + rng.bounded(0.08);
        // Rays reach 75 % to 100 % of r and begin at 0.18 r, leaving the centre open.
        const qreal len = r * (0.75 + rng.bounded(0.25));
        const QPointF from(c.x() + qCos(a) * r * 0.18, c.y() + qSin(a) * r * 0.18);
        const QPointF to(c.x() + qCos(a) * len, c.y() + qSin(a) * len);
        // Each ray fades from transparent at its inner end to alpha 200 at its tip, where a spark
        // dot is placed.
        QLinearGradient g(from, to);
        g.setColorAt(0, QColor(0xFF, 0xE0, 0x8A, 0));
        g.setColorAt(1, QColor(0xFF, 0xE0, 0x8A, 200));
        p.setPen(QPen(QBrush(g), qMax<qreal>(1.5, r * 0.018), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(from, to);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xF4, 0xC8, 230));
        p.drawEllipse(to, r * 0.02, r * 0.02);
    }
    // The glint is drawn last so it lies over the inner ends of the rays.
    glint(p, c, r * 0.16, QColor(0xFF, 0xF1, 0xB8));
}

} // namespace

QImage background()
{
    const int W = 1920, H = 1080;
    // The first fillRect covers every pixel, so the image needs no separate clearing.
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
    // The circle is cut into 40 wedges and i steps by 2, so 20 lit wedges alternate with 20 gaps.
    // At 2200 px each wedge reaches well beyond the farthest corner, about 1123 px from the
    // centre.
    const int n = 40;
    for (int i = 0; i < n; i += 2) {
        const qreal a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
        rays.moveTo(sun);
        rays.lineTo(sun + QPointF(qCos(a0), qSin(a0)) * 2200);
        rays.lineTo(sun + QPointF(qCos(a1), qSin(a1)) * 2200);
        rays.closeSubpath();
    }
    // The rays stay invisible out to 345 px (0.3 of 1150) and then strengthen to alpha 34 at 1150
    // px; beyond that the pad spread keeps alpha 34.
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
    // Transparent out to 0.6 of 1344 px, darkening to alpha 150 at the rim.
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
    // The same wave is drawn twice: gold moved down 14, then dark red moved down 30, leaving a
    // gold band above the red.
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
    // Returns the chance that a candidate point is kept. The right-panel test comes first and
    // overrides the others, e.g. (1700, 500) gives 0, (100, 100) gives 1.0, (960, 100) gives 0.04,
    // (960, 1000) gives 0.1, and the open middle gives 0.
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
    // This is rejection sampling: a rejected point costs two more draws, and the loop ends after
    // 260 accepted pieces.
    while (placed < 260) {
        const qreal x = rng.bounded(double(W)), y = rng.bounded(double(H));
        // bounded(1.0) lies in [0, 1), so weight 0 never accepts and weight 1.0 always does.
        if (rng.bounded(1.0) >= weight(x, y))
            continue;
        ++placed;
        QColor c = confetti[rng.bounded(6)];
        // The alpha ranges from 150 to 239.
        c.setAlpha(150 + rng.bounded(90));
        // Each piece is drawn around the origin after moving and turning the painter; restore()
        // also undoes the ribbon case's pen change.
        p.save();
        p.translate(x, y);
        p.rotate(rng.bounded(360.0));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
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
    // Glints go only where the weight is at least 0.5: the top corners, the bottom away from the
    // centre, and the outer 40 px edges. The --i retries a rejected point without counting it.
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
    // A thin frame 8 px inside the edge.
    p.drawRect(QRectF(8, 8, W - 16, H - 16));

    // A framed landscape, broken in two along a jagged crack.
    const QRectF frame(60, 110, 180, 140);
    // The crack runs from just above the frame to just below it, between 86 and 108 px from the
    // frame's left edge.
    QPainterPath crack;
    crack.moveTo(frame.left() + 100, frame.top() - 4);
    crack.lineTo(frame.left() + 86, frame.top() + 40);
    crack.lineTo(frame.left() + 108, frame.top() + 64);
    crack.lineTo(frame.left() + 88, frame.top() + 100);
    crack.lineTo(frame.left() + 104, frame.bottom() + 4);
    QPainterPath leftSide(crack);
    leftSide.lineTo(frame.left() - 20, frame.bottom() + 4);
    leftSide.lineTo(frame.left() - 20, frame.top() - 4);
    leftSide.closeSubpath();
    QPainterPath whole;
    whole.addRect(frame);
    const QPainterPath leftPart = whole.intersected(leftSide);
    const QPainterPath rightPart = whole.subtracted(leftSide);
    // The piece is turned by turn degrees about the frame centre and then moved by shift. Its
    // offset shadow is drawn first, then the full landscape is painted clipped to the piece, so
    // the two halves show matching parts of one picture.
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
        // Clipping is switched off before the outline so the stroke is not cut in half at the
        // piece's edge.
        p.setClipping(false);
        p.setPen(QPen(QColor(0x7C, 0x84, 0x92), 3, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(piece);
        p.restore();
    };
    // Shifting the halves apart and tilting them in opposite ways opens up the crack.
    drawPiece(leftPart, QPointF(-8, 2), -4);
    drawPiece(rightPart, QPointF(8, -2), 5);

    p.setPen(QColor(0x5A, 0x60, 0x6C));
    p.setFont(cjkFont(30, true));
    // Both lines are centred across the full width, below the broken frame.
    p.drawText(QRectF(0, 282, W, 44), Qt::AlignCenter, QStringLiteral("照片无法显示"));
    p.setPen(QColor(0x80, 0x86, 0x92));
    p.setFont(cjkFont(15, false));
    p.drawText(QRectF(0, 326, W, 26), Qt::AlignCenter, QStringLiteral("文件已损坏或格式不受支持"));
    return img;
}

// ---------------------------------------------------------------------------------------------
// The Start/Stop button faces
// ---------------------------------------------------------------------------------------------

QImage buttonFace(Face state, int scale)
{
    const qreal W = 251, H = 52;
    // The painter is scaled by scale, so every coordinate below is in the 251 x 52 logical size;
    // scale 2 gives a 502 x 104 image. The transparent fill keeps the corners outside the pill
    // clear.
    QImage img(int(W * scale), int(H * scale), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    const QRectF outer(1, 1, W - 2, H - 2);
    // A radius of half the height makes the ends fully round. Outer is 50 high; the rim (inset 2)
    // is 46 and the body (inset 3 more) is 40.
    const qreal round = outer.height() / 2;
    // When pressed, only the stars move down 1 px.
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
    // The pressed gradient runs dark to light, the reverse of the others, so the button looks
    // sunken.
    case Face::Pressed:
        red.setColorAt(0, QColor(0x96, 0x06, 0x10));
        red.setColorAt(0.5, QColor(0xC8, 0x16, 0x1C));
        red.setColorAt(1, QColor(0xE0, 0x3A, 0x2C));
        break;
    }
    p.setBrush(red);
    p.drawRoundedRect(body, body.height() / 2, body.height() / 2);
    // Gloss on the upper half (a pressed button lies in shadow instead).
    if (state != Face::Pressed) {
        // The gloss is inset 10 px at the sides and covers 46 % of the body height, 18.4 px for a
        // 40 px body.
        const QRectF gloss(body.left() + 10, body.top() + 2, body.width() - 20, body.height() * 0.46);
        QLinearGradient shine(gloss.topLeft(), gloss.bottomLeft());
        shine.setColorAt(0, QColor(255, 255, 255, state == Face::Hover ? 150 : 120));
        shine.setColorAt(1, QColor(255, 255, 255, 10));
        p.setBrush(shine);
        p.drawRoundedRect(gloss, gloss.height() / 2, gloss.height() / 2);
    } else {
        QLinearGradient shade(body.topLeft(), body.bottomLeft());
        shade.setColorAt(0, QColor(0, 0, 0, 70));
        // The inner shadow fades to nothing 30 % of the way down.
        shade.setColorAt(0.3, QColor(0, 0, 0, 0));
        p.setBrush(shade);
        p.drawRoundedRect(body, body.height() / 2, body.height() / 2);
    }
    // A gold star at each end, clear of the caption in the middle.
    const QColor star = state == Face::Pressed ? QColor(0xE8, 0xB4, 0x40) : QColor(0xFF, 0xDE, 0x6A);
    p.setBrush(star);
    p.setPen(QPen(QColor(0x9A, 0x5A, 0x06, 160), 0.8));
    // The body spans x 6 to 245, so the stars sit at x 28 and 223, vertically centred at 26 (27
    // when pressed).
    p.drawPath(starPath(QPointF(body.left() + 22, body.center().y() + dy), 10, 4.2));
    p.drawPath(starPath(QPointF(body.right() - 22, body.center().y() + dy), 10, 4.2));
    return img;
}

} // namespace drawart
