// Draws the winning animations that ship with the program.
//
//   swfgen OUTPUT_DIR
//
// Writes one SWF movie per animation into OUTPUT_DIR and their play times into
// OUTPUT_DIR/movetime.ini. Every movie is 400 × 400, leaves everything around its drawing
// transparent, and on its last frame tells the page it is done (FSCommand "window",
// "closeResult   close"), which removes it from the player page.
//
// Shapes are vectors moved frame by frame; the Chinese texts are painted here with the CJK fonts
// into bitmaps. The random layouts use fixed seeds, so every build writes the same bytes.

#include "SwfWriter.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>

using swf::Fill;
using swf::Movie;
using swf::Tint;
using swf::Transform;

namespace {

// Layout code places everything in these 400-unit stage coordinates, so 200 is the middle both
// ways.
constexpr int Stage = 400;
// play turns a length in seconds into frames at this rate: 4.0 s gives 96 frames and 3.5 s gives
// 84.
constexpr double Fps = 24;
// The player needs a moment to start the movie; the window stays this much longer than the movie.
constexpr int StartAllowanceMs = 1000;

// ---- Timing curves -------------------------------------------------------------------------

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// Fraction of the segment [start, start + length] that has passed at t, held to 0..1. For example,
// t = 0.525 with start 0.15 and length 0.75 gives 0.5. Callers treat a result of 0 or less as "not
// started yet" and hide the actor.
double progress(double t, double start, double length)
{
    return clamp01((t - start) / length);
}

// Fast start that slows toward 1. For example, p = 0.5 gives 1 − 0.125 = 0.875.
double easeOutCubic(double p)
{
    return 1 - std::pow(1 - p, 3);
}

// Gives 0 at p = 0 and 1 at p = 1, but overshoots in between. For example, p = 0.8 gives 1 −
// 2.9·0.008 + 1.9·0.04 = 1.0528. A scale or drop driven by it goes past its target and settles
// back.
double easeOutBack(double p)
{
    const double c = 1.9;
    return 1 + (c + 1) * std::pow(p - 1, 3) + c * std::pow(p - 1, 2);
}

// Four parabolas that each touch 1 and hop back down, so a drop lands, bounces and rests. Results
// never exceed 1. At p = 1 the last branch gives 7.5625·(1 − 2.625/2.75)² + 0.984375 = 0.015625 +
// 0.984375 = 1.
double easeOutBounce(double p)
{
    const double n = 7.5625, d = 2.75;
    if (p < 1 / d)
        return n * p * p;
    if (p < 2 / d) {
        p -= 1.5 / d;
        return n * p * p + 0.75;
    }
    if (p < 2.5 / d) {
        p -= 2.25 / d;
        return n * p * p + 0.9375;
    }
    p -= 2.625 / d;
    return n * p * p + 0.984375;
}

// ---- Shapes --------------------------------------------------------------------------------

QGradientStops stops(std::initializer_list<std::pair<double, QColor>> list)
{
    QGradientStops s;
    for (const auto &p : list)
        s << QGradientStop(p.first, p.second);
    return s;
}

QPainterPath circle(double r, QPointF c = QPointF())
{
    QPainterPath p;
    p.addEllipse(c, r, r);
    return p;
}

QPainterPath ellipse(double rx, double ry, QPointF c = QPointF())
{
    QPainterPath p;
    p.addEllipse(c, rx, ry);
    return p;
}

QPainterPath roundedRect(const QRectF &r, double radius)
{
    QPainterPath p;
    p.addRoundedRect(r, radius, radius);
    return p;
}

QPainterPath rect(const QRectF &r)
{
    QPainterPath p;
    p.addRect(r);
    return p;
}

// Builds points·2 vertices that alternate between the outer and inner radius. It starts straight
// up (−π/2) and steps π/points. For example, star(7, 3, 5) has 10 vertices 36° apart, with tips on
// the outer radius.
QPainterPath star(double outer, double inner, int points)
{
    QPainterPath p;
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2) ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / points;
        const QPointF pt(r * std::cos(a), r * std::sin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

// A four-pointed twinkle with curved sides.
QPainterPath sparkle(double r)
{
    QPainterPath p;
    // The control points sit only k = 12% of r from the centre, which pulls each side inward into
    // a thin curved spike between the four tips.
    const double k = r * 0.12;
    p.moveTo(0, -r);
    p.quadTo(k, -k, r, 0);
    p.quadTo(k, k, 0, r);
    p.quadTo(-k, k, -r, 0);
    p.quadTo(-k, -k, 0, -r);
    return p;
}

// Shared palette used by the gradients, outlines and banner pieces below.
const QColor Gold(0xF7, 0xC8, 0x2A);
const QColor DarkGold(0xB7, 0x7A, 0x07);
const QColor Red(0xE0, 0x22, 0x1B);
const QColor DarkRed(0x9E, 0x0B, 0x0F);

QGradientStops goldStops()
{
    return stops({{0, QColor(0xFF, 0xF6, 0xB8)}, {0.55, Gold}, {1, QColor(0xD8, 0x97, 0x0C)}});
}

QGradientStops redStops()
{
    return stops({{0, QColor(0xFF, 0x5A, 0x45)}, {0.6, Red}, {1, DarkRed}});
}

// ---- Texts ---------------------------------------------------------------------------------

constexpr double TextRatio = 2; // texts are painted at twice their size on stage, for crisp scaling

// `text` in heavy CJK letters `pixelSize` high, filled with a vertical gradient and outlined.
QImage textImage(
    const QString &text, int pixelSize, const QGradientStops &fill, const QColor &outline, double outlineWidth)
{
    QFont font(QStringLiteral("Noto Sans CJK SC"));
    // The glyphs are built at TextRatio times the requested size. The image is later defined with
    // the same ratio, so it shows at pixelSize on stage.
    font.setPixelSize(int(pixelSize * TextRatio));
    font.setWeight(QFont::Black);
    QPainterPath path;
    // addText puts the baseline at y = 0, so most glyphs lie at negative y and the path box does
    // not start at the origin.
    path.addText(0, 0, font, text);
    // The outline pen is 2·outlineWidth·TextRatio wide, so half of it, outlineWidth·TextRatio,
    // reaches past the glyph edge. The extra 2 px leaves room for antialiasing. For example,
    // outlineWidth 3 gives a pad of 8.
    const double pad = outlineWidth * TextRatio + 2;
    const QRectF box = path.boundingRect().adjusted(-pad, -pad, pad, pad);
    QImage img(int(std::ceil(box.width())), int(std::ceil(box.height())), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the padded box's top-left corner to the image origin so the whole path, stroke
    // included, lands inside the image.
    p.translate(-box.topLeft());
    // The outline is stroked first and the fill painted over it. The fill covers the inner half of
    // the stroke, leaving an outline outlineWidth wide outside the letters.
    if (outlineWidth > 0) {
        p.setPen(QPen(outline, outlineWidth * 2 * TextRatio, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    // The gradient runs over the glyph box only, not the padding, so its first and last stops fall
    // on the top and bottom of the letters.
    QLinearGradient g(0, path.boundingRect().top(), 0, path.boundingRect().bottom());
    g.setStops(fill);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    return img;
}

QGradientStops goldText()
{
    return stops({{0, QColor(0xFF, 0xFB, 0xD0)}, {0.45, QColor(0xFF, 0xD8, 0x3A)}, {1, QColor(0xE0, 0x8A, 0x00)}});
}

QGradientStops redText()
{
    return stops({{0, QColor(0xFF, 0x6A, 0x4A)}, {0.5, QColor(0xE8, 0x1E, 0x1E)}, {1, QColor(0xA8, 0x08, 0x10)}});
}

// ---- Frames --------------------------------------------------------------------------------

struct Pose
{
    // play compares whole Poses byte by byte to skip unchanged frames. Each frame starts from
    // these defaults before the actor's function fills it in.
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    // Opacity 0..1. play multiplies it by the closing fade before it becomes the tint.
    double alpha = 1;
};

using PoseAt = std::function<bool(double t, Pose &pose)>;

struct Actor
{
    // Id returned by Movie's define calls. The same id can back many actors.
    int character;
    // Fills the pose for time t in seconds and returns whether the actor shows on that frame. When
    // it returns false, the pose is ignored.
    PoseAt at;
};

// Uniform scale only; actors that need squash or flip set scaleX or scaleY afterwards.
Pose pose(double x, double y, double scale = 1, double rotation = 0, double alpha = 1)
{
    return Pose{x, y, scale, scale, rotation, alpha};
}

// Writes the frames: the actors in list order from back to front, a short fade at the end, and
// on the last frame the command that removes the movie from the page.
void play(Movie &m, const QList<Actor> &actors, double seconds)
{
    // Rounds to whole frames; 4.0 s at 24 fps gives 96 frames.
    const int frames = int(std::lround(seconds * Fps));
    // Last 0.35 s fade-out window.
    const double fade = 0.35;
    // placed and last track, per actor, whether it is on stage and the pose it was last given.
    // They decide between place, move and remove.
    QList<bool> placed(actors.size(), false);
    QList<Pose> last(actors.size());
    for (int f = 0; f < frames; ++f) {
        const double t = f / Fps;
        // Stays 1 until the last 0.35 s, then drops linearly. On the final frame of a 4 s movie, t
        // = 95/24 ≈ 3.958, so the factor is (4 − 3.958)/0.35 ≈ 0.12.
        const double fadeFactor = clamp01((seconds - t) / fade);
        for (int i = 0; i < actors.size(); ++i) {
            Pose p;
            const bool visible = actors.at(i).at(t, p);
            // Depths start at 1 and follow list order, so later actors in the list are drawn over
            // earlier ones.
            const int depth = i + 1;
            if (visible) {
                p.alpha *= fadeFactor;
                const Transform tr{p.x, p.y, p.scaleX, p.scaleY, p.rotation};
                const Tint tint{p.alpha, 1};
                // The first visible frame, or the first one after being hidden, places the
                // character anew. This is how twinkles can vanish and come back.
                if (!placed.at(i)) {
                    m.place(depth, actors.at(i).character, tr, tint);
                    placed[i] = true;
                } else if (std::memcmp(&p, &last.at(i), sizeof(Pose)) != 0) {
                    m.move(depth, tr, tint);
                }
                last[i] = p;
            } else if (placed.at(i)) {
                m.remove(depth);
                placed[i] = false;
            }
        }
        // The close command and the stop go into the last frame itself, before showFrame ends it,
        // so the movie halts on that frame instead of looping.
        if (f == frames - 1) {
            m.fsCommand(QStringLiteral("window"), QStringLiteral("closeResult   close"));
            m.stop();
        }
        m.showFrame();
    }
}

// ---- Characters shared by the animations ----------------------------------------------------

int defineCoin(Movie &m, double r)
{
    // The coin's three layers: a gradient rim with a dark outline, a smaller face at 72% of the
    // radius, and a square hole 48% of the radius wide. They are grouped in that order.
    const int rim
        = m.defineShape(circle(r), Fill::radial(QPointF(-r * 0.35, -r * 0.35), r * 1.6, goldStops()), DarkGold, 1.2);
    const int face = m.defineShape(circle(r * 0.72),
        Fill::radial(
            QPointF(r * 0.2, r * 0.25), r, stops({{0, QColor(0xFF, 0xE0, 0x6A)}, {1, QColor(0xE8, 0xA8, 0x10)}})));
    const int hole
        = m.defineShape(rect(QRectF(-r * 0.24, -r * 0.24, r * 0.48, r * 0.48)), Fill::solid(QColor(0x9A, 0x5E, 0x00)));
    // An empty transform puts a part at the group's origin, so all three are centred on the coin's
    // origin.
    return m.defineGroup({{rim, {}}, {face, {}}, {hole, {}}});
}

int defineEnvelope(Movie &m, double w, double h)
{
    // The envelope is centred on its origin, and its flap curve dips to 55% of the height at the
    // middle.
    const QRectF box(-w / 2, -h / 2, w, h);
    const int body = m.defineShape(roundedRect(box, 3), Fill::linear(box.topLeft(), box.bottomLeft(), redStops()));
    QPainterPath flap;
    flap.moveTo(box.left(), box.top() + 2);
    flap.lineTo(box.right(), box.top() + 2);
    flap.quadTo(box.center().x(), box.top() + h * 0.55, box.left(), box.top() + 2);
    const int flapShape = m.defineShape(flap, Fill::solid(QColor(0xC2, 0x10, 0x14)));
    const int seal = m.defineShape(circle(w * 0.16, QPointF(0, box.top() + h * 0.3)),
        Fill::radial(QPointF(0, box.top() + h * 0.28), w * 0.2, goldStops()));
    return m.defineGroup({{body, {}}, {flapShape, {}}, {seal, {}}});
}

int defineSparkle(Movie &m, double r, const QColor &core)
{
    // White at the centre, the given colour at 35%, and the same colour nearly transparent at the
    // tips.
    return m.defineShape(sparkle(r),
        Fill::radial(QPointF(), r,
            stops({{0, Qt::white}, {0.35, core}, {1, QColor(core.red(), core.green(), core.blue(), 40)}})));
}

// Twinkles: grow, turn and vanish, again and again.
PoseAt twinkle(double x, double y, double start, double period, double size)
{
    // Each cycle, phase runs 0 to 1 and sin(phase·π) rises from 0 to 1 and back. That gives both
    // the scale and a turn of phase·90. For example, with a period of 0.8 and 0.2 s into a cycle,
    // phase is 0.25 and the scale is 0.707·size.
    return [=](double t, Pose &p) {
        if (t < start)
            return false;
        const double phase = std::fmod(t - start, period) / period;
        const double s = std::sin(phase * M_PI);
        // Near the ends of each cycle the twinkle is hidden instead of drawn tiny. play then
        // removes it and places it again on the next cycle.
        if (s <= 0.02)
            return false;
        p = pose(x, y, s * size, phase * 90);
        return true;
    };
}

// ---- The animations -------------------------------------------------------------------------

struct Animation
{
    // Used both as the .swf file name and as its key in movetime.ini, so the two always match.
    QString name;
    double seconds;
    // Defines the characters and writes every frame into the given movie; the seconds come from
    // the same entry.
    std::function<void(Movie &, double seconds)> build;
};

// Gold coins, red envelopes and confetti rain down on a "恭喜中奖" banner; a few coins settle on it.
void buildFallingFromSky(Movie &m, double seconds)
{
    // Fixed seed, and each value is drawn in its own statement. The layout therefore depends only
    // on the order of the draws below.
    std::mt19937 rng(20270105);
    std::uniform_real_distribution<double> uni(0, 1);

    const int coin = defineCoin(m, 15);
    const int envelope = defineEnvelope(m, 24, 32);
    const QColor confettiColours[] = {QColor(0xFF, 0x3B, 0x30), QColor(0xFF, 0xCC, 0x00), QColor(0x34, 0xC7, 0x59),
        QColor(0x00, 0x9C, 0xFF), QColor(0xFF, 0x6F, 0xD8), QColor(0xFF, 0x95, 0x00)};
    QList<int> confetti;
    // One confetti rectangle per colour; the falling loop picks among them.
    for (const QColor &c : confettiColours)
        confetti << m.defineShape(rect(QRectF(-4, -6, 8, 12)), Fill::solid(c));

    // The banner: a red ribbon with tails and a gold border, the words on top.
    QPainterPath tailL;
    // Left tail of the ribbon: a notched flag from x −150 out to −188. The right tail is its
    // mirror image across x = 0.
    tailL.moveTo(-150, -18);
    tailL.lineTo(-188, -18);
    tailL.lineTo(-172, 6);
    tailL.lineTo(-188, 30);
    tailL.lineTo(-150, 30);
    tailL.closeSubpath();
    const QTransform mirror = QTransform::fromScale(-1, 1);
    const int tailShapeL = m.defineShape(tailL, Fill::solid(DarkRed));
    const int tailShapeR = m.defineShape(mirror.map(tailL), Fill::solid(DarkRed));
    const QRectF ribbon(-160, -40, 320, 80);
    const int ribbonShape = m.defineShape(
        roundedRect(ribbon, 14), Fill::linear(ribbon.topLeft(), ribbon.bottomLeft(), redStops()), Gold, 3);
    // The words are painted at size 54 with a gold fill and a dark red outline. They are placed 1
    // unit below the ribbon's centre in the group.
    const int words = m.defineImage(textImage(QStringLiteral("恭喜中奖"), 54, goldText(), DarkRed, 3), TextRatio);
    const int banner
        = m.defineGroup({{tailShapeL, {}}, {tailShapeR, {}}, {ribbonShape, {}}, {words, Transform::at(0, 1)}});

    // bannerTop is the ribbon's top edge when the banner rests: the ribbon reaches 40 above its
    // centre at y 210, so the edge is at 170.
    const double bannerY = 210, bannerTop = bannerY - 40;
    auto bannerPose = [=](double t, Pose &p) {
        // The banner drops in from 0.15 s to 0.9 s, from y −60 to 210. easeOutBack makes it sink
        // past 210 and come back up.
        const double in = progress(t, 0.15, 0.75);
        if (in <= 0)
            return false;
        const double y = -60 + (bannerY + 60) * easeOutBack(in);
        // After 1.2 s the banner breathes in scale by ±2.5%, 1.2 times per second.
        const double pulse = t > 1.2 ? 0.025 * std::sin((t - 1.2) * 2 * M_PI * 1.2) : 0;
        p = pose(200, y, 1 + pulse);
        return true;
    };

    QList<Actor> behind, front;
    for (int i = 0; i < 30; ++i) {
        // Each faller gets a start time, column, initial speed, spin, sway and phase. One more
        // draw picks its kind: below 0.4 a coin, below 0.7 an envelope, otherwise confetti.
        const double start = 0.05 + uni(rng) * 2.7;
        const double x = 20 + uni(rng) * 360;
        const double v0 = 70 + uni(rng) * 90;
        const double spin = 2 + uni(rng) * 3;
        const double sway = (uni(rng) - 0.5) * 40;
        const double kind = uni(rng);
        const double phase = uni(rng) * 2 * M_PI;
        int character;
        std::function<void(double age, Pose &)> style;
        if (kind < 0.4) {
            character = coin;
            // scaleX follows a cosine through zero and below, so the coin narrows, flips and
            // widens as if spinning edge-on.
            style = [=](double age, Pose &p) { p.scaleX = std::cos(age * spin * M_PI + phase); };
        } else if (kind < 0.7) {
            character = envelope;
            style = [=](double age, Pose &p) { p.rotation = 25 * std::sin(age * spin + phase); };
        } else {
            // Confetti takes one extra draw for its colour, so later fallers' values depend on
            // which kinds came before. The modulo keeps the index inside the list.
            character = confetti.at(int(uni(rng) * confetti.size()) % confetti.size());
            style = [=](double age, Pose &p) {
                p.rotation = age * spin * 120 + phase * 57;
                p.scaleY = std::cos(age * spin * 2 * M_PI + phase);
            };
        }
        Actor a{character, [=](double t, Pose &p) {
                    const double age = t - start;
                    if (age < 0)
                        return false;
                    // Starts above the stage at −30 and accelerates with 260 units/s². For
                    // example, v0 = 100 at age 1 gives −30 + 100 + 130 = 200.
                    const double y = -30 + v0 * age + 0.5 * 260 * age * age;
                    // Once 40 below the stage the faller is hidden for good, since y only grows.
                    if (y > Stage + 40)
                        return false;
                    p = pose(x + sway * std::sin(age * 2 + phase), y);
                    style(age, p);
                    return true;
                }};
        (i % 2 ? front : behind) << a;
    }

    // Coins that land on the banner's top edge and stay there.
    QList<Actor> settled;
    for (int i = 0; i < 5; ++i) {
        const double x = 120 + i * 40;
        // Landing times 1.25, 1.57, 1.69, 2.01 and 2.13 s, all after the banner has settled at 0.9
        // s.
        const double land = 1.25 + i * 0.22 + (i % 2) * 0.1;
        // The coin's centre rests 13 above the ribbon's top edge. With radius 15, its lower rim
        // slightly overlaps the edge.
        const double restY = bannerTop - 13;
        settled << Actor{coin, [=](double t, Pose &p) {
                             const double fall = 0.55;
                             const double age = t - (land - fall);
                             if (age < 0)
                                 return false;
                             double y;
                             if (age < fall) {
                                 const double q = age / fall;
                                 // Each coin starts its fall 0.55 s before its landing time,
                                 // accelerating from y −30 to restY.
                                 y = -30 + (restY + 30) * q * q;
                             } else {
                                 const double b = age - fall;
                                 // After landing the coin hops on a decaying sine. max keeps it
                                 // from dipping below the rest line, so only upward hops show.
                                 y = restY - std::max(0.0, 14 * std::sin(b * 9) * std::exp(-b * 6));
                             }
                             p = pose(x, y, 1);
                             // It spins while falling and lies flat once landed.
                             p.scaleX = age < fall ? std::cos(age * 10) : 1;
                             return true;
                         }};
    }

    // Back to front: rear fallers, the banner, settled coins over the banner, then front fallers.
    QList<Actor> all = behind;
    all << Actor{banner, bannerPose};
    all << settled << front;
    play(m, all, seconds);
}

// Three fireworks rise and burst; "恭喜发财" glows in below them.
void buildFireworks(Movie &m, double seconds)
{
    std::mt19937 rng(8888);
    std::uniform_real_distribution<double> uni(0, 1);

    struct Burst
    {
        // x and y are where the burst happens, and launch is when its rocket leaves the bottom
        // edge. a and b colour the star and round sparks.
        double x, y, launch;
        QColor a, b;
    };
    const Burst bursts[] = {
        {115, 125, 0.0, QColor(0xFF, 0x40, 0x30), QColor(0xFF, 0xD0, 0x30)},
        {285, 105, 0.45, QColor(0xFF, 0x5C, 0xC8), QColor(0xB8, 0x6B, 0xFF)},
        {200, 175, 1.0, QColor(0xFF, 0xD7, 0x2E), QColor(0xFF, 0x8A, 0x1C)},
    };
    const int rocket = m.defineShape(circle(4), Fill::radial(QPointF(), 5, stops({{0, Qt::white}, {1, Gold}})));
    const int trail = m.defineShape(circle(2.5), Fill::solid(QColor(0xFF, 0xC0, 0x40, 200)));
    const int flash = m.defineShape(star(40, 12, 8),
        Fill::radial(QPointF(), 40, stops({{0, QColor(0xFF, 0xFF, 0xF0)}, {1, QColor(0xFF, 0xE0, 0x70)}})));
    const int words
        = m.defineImage(textImage(QStringLiteral("恭喜发财"), 60, redText(), QColor(0xFF, 0xE2, 0x6A), 3), TextRatio);

    const double rise = 0.6;
    QList<Actor> actors;
    for (const Burst &b : bursts) {
        // Spark shapes are defined per burst so that each burst has its own two colours.
        const int sparkA = m.defineShape(star(7, 3, 5), Fill::solid(b.a));
        const int sparkB = m.defineShape(circle(3.5), Fill::solid(b.b));
        // The rocket and its trail.
        for (int k = 0; k < 4; ++k) {
            // k = 0 is the rocket head. Trail dots k = 1..3 follow 0.05 s apart, each 15% smaller
            // and 20% fainter than the one before.
            const double lag = k * 0.05;
            actors << Actor{k == 0 ? rocket : trail, [=](double t, Pose &p) {
                                const double q = (t - b.launch - lag) / rise;
                                if (q < 0 || q >= 1)
                                    return false;
                                // Rises from y 410, just below the stage, to the burst height over
                                // 0.6 s. It slows near the top and wobbles 6 units sideways.
                                p = pose(b.x + 6 * std::sin(q * 6), Stage + 10 - (Stage + 10 - b.y) * easeOutCubic(q),
                                    1 - k * 0.15, 0, 1 - k * 0.2);
                                return true;
                            }};
        }
        const double burstAt = b.launch + rise;
        // A star flash lasts 0.3 s from the burst: it grows from 0.3 to 1.2 scale, turns 40 and
        // fades from 0.9 to 0.
        actors << Actor{flash, [=](double t, Pose &p) {
                            const double q = (t - burstAt) / 0.3;
                            if (q < 0 || q >= 1)
                                return false;
                            p = pose(b.x, b.y, 0.3 + 0.9 * q, q * 40, 0.9 * (1 - q));
                            return true;
                        }};
        const int count = 22;
        for (int i = 0; i < count; ++i) {
            // The 22 sparks are spread evenly around the circle, each with a jitter of up to 0.15
            // rad. They alternate between the star and round shapes.
            const double angle = 2 * M_PI * i / count + uni(rng) * 0.15;
            const double reach = 70 + uni(rng) * 25;
            const double life = 1.5 + uni(rng) * 0.4;
            const bool isStar = i % 2 == 0;
            actors << Actor{isStar ? sparkA : sparkB, [=](double t, Pose &p) {
                                const double age = t - burstAt;
                                if (age < 0 || age > life)
                                    return false;
                                // The spark's distance approaches reach quickly: at age 0.5 it is
                                // 1 − e^−1.6 ≈ 80% of reach. The 35·age² term pulls it downward as
                                // it flies.
                                const double r = reach * (1 - std::exp(-age * 3.2));
                                const double q = age / life;
                                p = pose(b.x + r * std::cos(angle), b.y + r * std::sin(angle) + 35 * age * age,
                                    1.1 - 0.5 * q, age * 200, 1 - q * q);
                                return true;
                            }};
        }
    }
    actors << Actor{words, [=](double t, Pose &p) {
                        // The words appear from 1.1 s over 0.6 s. They grow from half size with an
                        // overshoot and are fully opaque halfway through.
                        const double q = progress(t, 1.1, 0.6);
                        if (q <= 0)
                            return false;
                        const double glow = t > 1.8 ? 0.03 * std::sin((t - 1.8) * 7) : 0;
                        p = pose(200, 318, 0.5 + 0.5 * easeOutBack(q) + glow, 0, clamp01(q * 2));
                        return true;
                    }};
    play(m, actors, seconds);
}

// A turning sunburst behind a bouncing "中奖啦", with sparkles all around.
void buildGoldenGlow(Movie &m, double seconds)
{
    std::mt19937 rng(6688);
    std::uniform_real_distribution<double> uni(0, 1);

    QPainterPath rays;
    const int n = 16;
    for (int i = 0; i < n; ++i) {
        // Each of the 16 rays is a thin wedge 0.18 rad wide, reaching 190 units from the centre.
        const double a0 = 2 * M_PI * i / n - 0.09, a1 = 2 * M_PI * i / n + 0.09;
        rays.moveTo(0, 0);
        rays.lineTo(190 * std::cos(a0), 190 * std::sin(a0));
        rays.lineTo(190 * std::cos(a1), 190 * std::sin(a1));
        rays.closeSubpath();
    }
    // The radial fill fades to fully transparent at the tips, so the rays have no hard outer edge.
    const int rayShape = m.defineShape(rays,
        Fill::radial(QPointF(), 190,
            stops({{0, QColor(0xFF, 0xF2, 0x9A, 230)}, {0.6, QColor(0xFF, 0xC8, 0x30, 120)},
                {1, QColor(0xFF, 0xB0, 0x00, 0)}})));
    const int halo = m.defineShape(circle(95),
        Fill::radial(QPointF(), 95,
            stops({{0, QColor(0xFF, 0xF8, 0xD0, 220)}, {0.7, QColor(0xFF, 0xD0, 0x40, 120)},
                {1, QColor(0xFF, 0xC0, 0x20, 0)}})));
    const int words = m.defineImage(textImage(QStringLiteral("中奖啦"), 84, goldText(), DarkRed, 4), TextRatio);
    const int sub
        = m.defineImage(textImage(QStringLiteral("恭喜恭喜"), 30, redText(), QColor(0xFF, 0xF0, 0xA0), 2), TextRatio);
    const int spark = defineSparkle(m, 14, Gold);
    const int bigStar = m.defineShape(star(16, 7, 5), Fill::radial(QPointF(), 16, goldStops()), DarkGold, 1);

    QList<Actor> actors;
    actors << Actor{rayShape, [](double t, Pose &p) {
                        // The rays grow in over the first 0.5 s while turning steadily. Returning
                        // q > 0 hides them only on the first frame, at t = 0.
                        const double q = progress(t, 0, 0.5);
                        p = pose(200, 200, easeOutCubic(q) * 1.0 + 0.02 * std::sin(t * 5), t * 35, 0.9 * q);
                        return q > 0;
                    }};
    actors << Actor{halo, [](double t, Pose &p) {
                        const double q = progress(t, 0.1, 0.4);
                        p = pose(200, 200, 0.2 + 0.8 * easeOutCubic(q) + 0.05 * std::sin(t * 6), 0, q);
                        return q > 0;
                    }};
    for (int i = 0; i < 5; ++i) {
        // Five big stars 72° apart, starting at the top. They orbit at about 130 units and enter
        // one after another, 0.08 s apart.
        const double a = -M_PI / 2 + 2 * M_PI * i / 5;
        actors << Actor{bigStar, [=](double t, Pose &p) {
                            const double q = progress(t, 0.6 + i * 0.08, 0.4);
                            if (q <= 0)
                                return false;
                            const double r = 130 + 8 * std::sin(t * 4 + i);
                            const double turn = a + t * 0.6;
                            p = pose(200 + r * std::cos(turn), 200 + r * std::sin(turn), easeOutBack(q), t * 90);
                            return true;
                        }};
    }
    actors << Actor{words, [](double t, Pose &p) {
                        const double q = progress(t, 0.2, 0.55);
                        if (q <= 0)
                            return false;
                        const double pulse = t > 0.9 ? 0.04 * std::sin((t - 0.9) * 8) : 0;
                        p = pose(200, 190, easeOutBack(q) + pulse, 0, clamp01(q * 3));
                        return true;
                    }};
    actors << Actor{sub, [](double t, Pose &p) {
                        const double q = progress(t, 0.8, 0.4);
                        if (q <= 0)
                            return false;
                        // The subtitle rises 20 units into place at y 262 while fading in.
                        p = pose(200, 262 + 20 * (1 - easeOutCubic(q)), 1, 0, q);
                        return true;
                    }};
    for (int i = 0; i < 16; ++i) {
        // Sparkles are scattered 60 to 190 units from the centre, each with its own start time,
        // period and size.
        const double a = uni(rng) * 2 * M_PI, r = 60 + uni(rng) * 130;
        actors << Actor{spark,
            twinkle(200 + r * std::cos(a), 200 + r * std::sin(a), 0.3 + uni(rng) * 1.2, 0.6 + uni(rng) * 0.5,
                0.6 + uni(rng) * 0.7)};
    }
    play(m, actors, seconds);
}

// Two lanterns swing down on their strings, "好运连连" appears between them.
void buildLanterns(Movie &m, double seconds)
{
    std::mt19937 rng(168);
    std::uniform_real_distribution<double> uni(0, 1);

    // A lantern hangs from its origin, the point where the string is tied.
    const int string = m.defineShape(rect(QRectF(-1, 0, 2, 70)), Fill::solid(DarkGold));
    const int cap = m.defineShape(
        roundedRect(QRectF(-22, -6, 44, 12), 3), Fill::linear(QPointF(0, -6), QPointF(0, 6), goldStops()), DarkGold, 1);
    const int body = m.defineShape(ellipse(52, 44), Fill::radial(QPointF(-12, -12), 70, redStops()), DarkRed, 1.5);
    // The ribs have transparent fills, so only their outlines show over the body.
    const int ribShape
        = m.defineShape(ellipse(34, 44), Fill::solid(QColor(0, 0, 0, 0)), QColor(0x8A, 0x08, 0x0C, 150), 1.5);
    const int ribInner
        = m.defineShape(ellipse(15, 44), Fill::solid(QColor(0, 0, 0, 0)), QColor(0x8A, 0x08, 0x0C, 150), 1.5);
    QPainterPath tassel;
    tassel.moveTo(-6, 0);
    tassel.lineTo(6, 0);
    tassel.lineTo(11, 42);
    tassel.lineTo(-11, 42);
    tassel.closeSubpath();
    const int tasselShape = m.defineShape(
        tassel, Fill::linear(QPointF(0, 0), QPointF(0, 42), stops({{0, Gold}, {1, QColor(0xE0, 0x30, 0x20)}})));
    const int knot = m.defineShape(circle(6), Fill::radial(QPointF(-2, -2), 8, goldStops()));
    const int fu
        = m.defineImage(textImage(QStringLiteral("福"), 46, goldText(), QColor(0x7A, 0x05, 0x08), 1.5), TextRatio);
    // Top to bottom: string, cap at 72, body centred at 120, ribs, the 福 glyph, the lower cap at
    // 168, knot and tassel. The cap shape is used twice.
    const int lantern = m.defineGroup({{string, {}}, {cap, Transform::at(0, 72)}, {body, Transform::at(0, 120)},
        {ribShape, Transform::at(0, 120)}, {ribInner, Transform::at(0, 120)}, {fu, Transform::at(0, 121)},
        {cap, Transform::at(0, 168)}, {knot, Transform::at(0, 178)}, {tasselShape, Transform::at(0, 182)}});
    const int words
        = m.defineImage(textImage(QStringLiteral("好运连连"), 56, redText(), QColor(0xFF, 0xE2, 0x6A), 3), TextRatio);
    const int spark = defineSparkle(m, 12, QColor(0xFF, 0xD8, 0x40));

    QList<Actor> actors;
    for (int i = 0; i < 2; ++i) {
        const double x = i == 0 ? 100 : 300;
        const double delay = i * 0.2;
        actors << Actor{lantern, [=](double t, Pose &p) {
                            const double q = progress(t, 0.1 + delay, 0.9);
                            if (q <= 0)
                                return false;
                            // The lantern's tie point drops from 230 above the stage to its top
                            // edge, bouncing as it lands.
                            const double y = -230 + 230 * easeOutBounce(q);
                            // The swing is 9 wide and grows from 40% to full as the lantern drops.
                            // The second lantern starts 0.2 s later with a 1.3 rad phase offset so
                            // the two don't swing in step.
                            const double swing = 9 * std::sin((t - delay) * 3.1 + (i ? 1.3 : 0)) * (0.4 + 0.6 * q);
                            p = pose(x, y, 1, swing);
                            return true;
                        }};
    }
    actors << Actor{words, [](double t, Pose &p) {
                        const double q = progress(t, 1.0, 0.6);
                        if (q <= 0)
                            return false;
                        p = pose(200, 330, 0.6 + 0.4 * easeOutBack(q) + (t > 1.7 ? 0.03 * std::sin((t - 1.7) * 7) : 0),
                            0, clamp01(q * 2));
                        return true;
                    }};
    for (int i = 0; i < 12; ++i) {
        // Sparkles are scattered over most of the stage, starting between 0.8 and 2.2 s.
        actors << Actor{spark,
            twinkle(30 + uni(rng) * 340, 40 + uni(rng) * 320, 0.8 + uni(rng) * 1.4, 0.5 + uni(rng) * 0.5,
                0.6 + uni(rng) * 0.6)};
    }
    play(m, actors, seconds);
}

} // namespace

int main(int argc, char **argv)
{
    // Uses the offscreen platform unless one is set, so the tool can paint text without a display.
    // The user can still override it through the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application is created before the argument check; fonts and QPainter text need it.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: swfgen OUTPUT_DIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "swfgen: cannot create %s\n", argv[1]);
        return 1;
    }

    const QList<Animation> animations = {
        {QStringLiteral("从天而降"), 4.0, buildFallingFromSky},
        {QStringLiteral("烟花绽放"), 4.0, buildFireworks},
        {QStringLiteral("金光闪闪"), 3.5, buildGoldenGlow},
        {QStringLiteral("灯笼高挂"), 4.0, buildLanterns},
    };
    QStringList ini{QStringLiteral("[movie]")};
    for (const Animation &a : animations) {
        // Each animation gets a fresh movie at the same size and frame rate.
        Movie movie(Stage, Stage, Fps);
        a.build(movie, a.seconds);
        QFile f(out + QLatin1Char('/') + a.name + QStringLiteral(".swf"));
        const QByteArray bytes = movie.finish();
        // A short write counts as a failure just like a failed open. The tool stops at the first
        // file it cannot write.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "swfgen: cannot write %s\n", qPrintable(f.fileName()));
            return 1;
        }
        // Play time in milliseconds plus the start allowance. For example, 4.0 s gives 5000 and
        // 3.5 s gives 4500.
        ini << a.name + QLatin1Char('=') + QString::number(int(a.seconds * 1000) + StartAllowanceMs);
    }
    // The ini lines, starting with the [movie] section header, are written in one call after all
    // movies succeed.
    if (!ld::TextCodec::writeGbkFile(out + QStringLiteral("/movetime.ini"), ini)) {
        std::fprintf(stderr, "swfgen: cannot write movetime.ini\n");
        return 1;
    }
    return 0;
}
