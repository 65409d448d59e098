/*
 * Builds SWF movie files byte by byte. Movie appends every definition and placement tag to m_tags,
 * and it queues actions in m_actions until the next showFrame or finish turns them into one
 * DoAction tag. finish then puts the header, file attributes and white background in front of
 * those tags and can pack the body with zlib or LZMA. Whole-byte fields are written little-endian,
 * while bit fields go through a fresh BitWriter per record, whose take() pads each record to a
 * byte. Shapes get their one fill from fillStyle and their outline from EdgeWriter, which turns
 * painter paths into edge records and approximates cubics with quadratics.
 */
#include "SwfWriter.h"

#include <QtMath>

#include <lzma.h>

#include <algorithm>
#include <cmath>

namespace swf {

namespace {

// SWF tag codes, written into the upper ten bits of each tag header by Movie::tag.
enum TagCode {
    End = 0,
    ShowFrame = 1,
    SetBackgroundColor = 9,
    DoAction = 12,
    PlaceObject2 = 26,
    RemoveObject2 = 28,
    DefineShape3 = 32,
    DefineBitsLossless2 = 36,
    DefineEditText = 37,
    DefineSprite = 39,
    DefineFont2 = 48,
    FileAttributes = 69,
};

// Written as the fourth byte of the file header by finish, and kept by pack.
constexpr int SwfVersion = 10;

void putU8(QByteArray &b, int v)
{
    b.append(char(v & 0xff));
}

// Little-endian; only the low 16 bits of v are kept.
void putU16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

void putU32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// UTF-8 bytes followed by a terminating zero byte, as SWF strings are stored.
void putString(QByteArray &b, const QString &s)
{
    b += s.toUtf8();
    b.append('\0');
}

// Pixels to twips, rounded to the nearest: 12.34 px gives 246.8, stored as 247.
qint32 twips(double px)
{
    return qint32(std::lround(px * 20));
}

// 16.16 fixed point for matrix terms: 1.0 gives 65536 and 0.5 gives 32768.
qint32 fixed16(double v)
{
    return qint32(std::lround(v * 65536));
}

// One width, wide enough for the largest of the four values, serves all four fields after a 5-bit
// count. For an 800×600 stage, xMax is 16000 twips, which needs 15 signed bits, so every field
// takes 15 bits.
void putRect(QByteArray &b, qint32 xMin, qint32 xMax, qint32 yMin, qint32 yMax)
{
    BitWriter w;
    const int n = std::max({BitWriter::bitsSigned(xMin), BitWriter::bitsSigned(xMax), BitWriter::bitsSigned(yMin),
        BitWriter::bitsSigned(yMax)});
    w.writeUB(5, quint32(n));
    w.writeSB(n, xMin);
    w.writeSB(n, xMax);
    w.writeSB(n, yMin);
    w.writeSB(n, yMax);
    b += w.take();
}

// The general matrix: x' = a·x + c·y + tx, y' = b·x + d·y + ty (translation in twips).
struct Matrix
{
    double a = 1, b = 0, c = 0, d = 1;
    qint32 tx = 0, ty = 0;
};

// With y pointing down on screen, a positive angle turns clockwise: rotation 90 and scale 1 give
// a=0, b=1, c=-1, d=0, so (1,0) maps to (0,1), below the origin.
Matrix toMatrix(const Transform &t)
{
    const double r = qDegreesToRadians(t.rotation);
    const double cs = std::cos(r), sn = std::sin(r);
    Matrix m;
    m.a = t.scaleX * cs;
    m.b = t.scaleX * sn;
    m.c = -t.scaleY * sn;
    m.d = t.scaleY * cs;
    m.tx = twips(t.x);
    m.ty = twips(t.y);
    return m;
}

void putMatrix(QByteArray &out, const Matrix &m)
{
    BitWriter w;
    const qint32 a = fixed16(m.a), d = fixed16(m.d), b = fixed16(m.b), c = fixed16(m.c);
    // Identity scale terms are left out. For a 90° turn, b and c are ±65536 and need 18 bits each,
    // so the rotate block is written and the scale block is skipped.
    const bool hasScale = a != 65536 || d != 65536;
    w.writeUB(1, hasScale);
    if (hasScale) {
        const int n = std::max(BitWriter::bitsSigned(a), BitWriter::bitsSigned(d));
        w.writeUB(5, quint32(n));
        w.writeSB(n, a);
        w.writeSB(n, d);
    }
    const bool hasRotate = b != 0 || c != 0;
    w.writeUB(1, hasRotate);
    if (hasRotate) {
        const int n = std::max(BitWriter::bitsSigned(b), BitWriter::bitsSigned(c));
        w.writeUB(5, quint32(n));
        w.writeSB(n, b);
        w.writeSB(n, c);
    }
    // The translation block is always present; with tx = ty = 0 it is a count of 1 and two one-bit
    // zeros.
    const int n = std::max(BitWriter::bitsSigned(m.tx), BitWriter::bitsSigned(m.ty));
    w.writeUB(5, quint32(n));
    w.writeSB(n, m.tx);
    w.writeSB(n, m.ty);
    out += w.take();
}

void putColorTransform(QByteArray &out, const Tint &t)
{
    BitWriter w;
    // Multiplication terms are 8.8 fixed point: brightness 1 gives 256 and alpha 0.5 gives 128, so
    // n = bitsSigned(256) = 10 bits for all four terms.
    const qint32 rgb = qint32(std::lround(256 * t.brightness));
    const qint32 alpha = qint32(std::lround(256 * std::clamp(t.alpha, 0.0, 1.0)));
    const int n = std::max(BitWriter::bitsSigned(rgb), BitWriter::bitsSigned(alpha));
    w.writeUB(1, 0); // no add terms
    w.writeUB(1, 1); // multiplication terms
    w.writeUB(4, quint32(n));
    w.writeSB(n, rgb);
    w.writeSB(n, rgb);
    w.writeSB(n, rgb);
    w.writeSB(n, alpha);
    out += w.take();
}

void putRgba(QByteArray &b, const QColor &c)
{
    putU8(b, c.red());
    putU8(b, c.green());
    putU8(b, c.blue());
    putU8(b, c.alpha());
}

QByteArray fillStyle(const Fill &f)
{
    QByteArray b;
    if (f.kind == Fill::Solid) {
        putU8(b, 0x00);
        putRgba(b, f.color);
        return b;
    }
    // Gradients span the square -16384..16384 twips of their own space.
    Matrix m;
    const QPointF v = f.to - f.from;
    const double length = std::hypot(v.x(), v.y());
    if (f.kind == Fill::Linear) {
        putU8(b, 0x10);
        const double s = length * 20 / 32768;
        const double angle = std::atan2(v.y(), v.x());
        m.a = s * std::cos(angle);
        m.b = s * std::sin(angle);
        m.c = -s * std::sin(angle);
        m.d = s * std::cos(angle);
        const QPointF mid = (f.from + f.to) / 2;
        m.tx = twips(mid.x());
        m.ty = twips(mid.y());
    } else {
        putU8(b, 0x12);
        // Radial gradients reach radius 16384 twips in their own space, so scaling by
        // length·20/16384 makes the outer circle pass through `to`.
        const double s = length * 20 / 16384;
        m.a = m.d = s;
        m.tx = twips(f.from.x());
        m.ty = twips(f.from.y());
    }
    putMatrix(b, m);
    // At most eight stops are written; the count byte's upper bits stay zero, selecting pad spread
    // and RGB interpolation.
    const int count = std::min<int>(f.stops.size(), 8);
    putU8(b, count); // pad spread, RGB interpolation
    for (int i = 0; i < count; ++i) {
        putU8(b, int(std::lround(std::clamp(f.stops.at(i).first, 0.0, 1.0) * 255)));
        putRgba(b, f.stops.at(i).second);
    }
    return b;
}

// Turns a painter path into SWF edge records. Positions are rounded to twips as absolute
// values, so long paths do not drift.
class EdgeWriter
{
public:
    // m_hasLine must match the line styles written by shapeBody, because the first moveTo selects
    // line style 1 only when it is set.
    EdgeWriter(BitWriter &w, bool hasLine)
        : m_w(w)
        , m_hasLine(hasLine)
    { }

    // Any open subpath is closed first. Only the first move selects the styles: fill style 0 and,
    // when outlined, the line, each as index 1 in the one-bit index fields declared by shapeBody;
    // later moves keep them.
    void moveTo(QPointF p)
    {
        close();
        const qint32 x = twips(p.x()), y = twips(p.y());
        m_w.writeUB(1, 0);                    // style change record
        m_w.writeUB(1, 0);                    // no new styles
        m_w.writeUB(1, m_first && m_hasLine); // line style
        m_w.writeUB(1, 0);                    // fill style 1
        m_w.writeUB(1, m_first);              // fill style 0
        m_w.writeUB(1, 1);                    // move to
        const int n = std::max(BitWriter::bitsSigned(x), BitWriter::bitsSigned(y));
        m_w.writeUB(5, quint32(n));
        m_w.writeSB(n, x);
        m_w.writeSB(n, y);
        if (m_first) {
            m_w.writeUB(1, 1); // fill style index 1 (one bit for fills)
            if (m_hasLine)
                m_w.writeUB(1, 1);
        }
        m_first = false;
        m_x = m_startX = x;
        m_y = m_startY = y;
        m_open = true;
    }

    void lineTo(QPointF p) { lineToTwips(twips(p.x()), twips(p.y())); }

    void quadTo(QPointF control, QPointF anchor)
    {
        const qint32 cx = twips(control.x()), cy = twips(control.y());
        const qint32 ax = twips(anchor.x()), ay = twips(anchor.y());
        // The control and anchor deltas are relative to the pen, and the pen ends on the rounded
        // anchor, so rounding never accumulates.
        const qint32 d[4] = {cx - m_x, cy - m_y, ax - cx, ay - cy};
        if (d[0] == 0 && d[1] == 0 && d[2] == 0 && d[3] == 0)
            return;
        // n starts at 2 because the 4-bit field stores n − 2.
        int n = 2;
        for (qint32 v : d)
            n = std::max(n, BitWriter::bitsSigned(v));
        m_w.writeUB(1, 1); // edge
        m_w.writeUB(1, 0); // curved
        m_w.writeUB(4, quint32(n - 2));
        for (qint32 v : d)
            m_w.writeSB(n, v);
        m_x = ax;
        m_y = ay;
    }

    void cubicTo(QPointF p0, QPointF p1, QPointF p2, QPointF p3)
    {
        // Split into pieces small enough that one quadratic each follows the cubic closely.
        const double chord = QLineF(p0, p3).length() + QLineF(p0, p1).length() + QLineF(p2, p3).length();
        // The size estimate adds the chord to both handle lengths: below 40 px one quadratic is
        // used, below 120 px two, otherwise four.
        const int pieces = chord < 40 ? 1 : chord < 120 ? 2 : 4;
        for (int i = 0; i < pieces; ++i) {
            const double t0 = double(i) / pieces, t1 = double(i + 1) / pieces;
            auto at = [&](double t) {
                const double u = 1 - t;
                return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
            };
            auto tangent = [&](double t) {
                const double u = 1 - t;
                return 3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2);
            };
            const QPointF a = at(t0), b = at(t1);
            const double h = t1 - t0;
            // The control points of the piece, then the usual cubic-to-quadratic estimate.
            const QPointF c1 = a + tangent(t0) * (h / 3);
            const QPointF c2 = b - tangent(t1) * (h / 3);
            // The quadratic's control point is the average of the two control points that each
            // quadratic end would imply, (3·(c1+c2) − a − b)/4; for a straight cubic it lies on
            // the line.
            quadTo((3 * (c1 + c2) - a - b) / 4, b);
        }
    }

    void close()
    {
        // Each subpath is closed back to its start so the fill has closed edges even when the path
        // did not close itself.
        if (m_open && (m_x != m_startX || m_y != m_startY))
            lineToTwips(m_startX, m_startY);
        m_open = false;
    }

    void end()
    {
        close();
        // Six zero bits: a non-edge record with no flags set marks the end of the shape.
        m_w.writeUB(6, 0); // end of shape
    }

private:
    void lineToTwips(qint32 x, qint32 y)
    {
        const qint32 dx = x - m_x, dy = y - m_y;
        if (dx == 0 && dy == 0)
            return;
        // Lines need at least 2 bits for the same n − 2 encoding as curves.
        const int n = std::max({2, BitWriter::bitsSigned(dx), BitWriter::bitsSigned(dy)});
        m_w.writeUB(1, 1); // edge
        m_w.writeUB(1, 1); // straight
        m_w.writeUB(4, quint32(n - 2));
        // A general line carries both deltas. A line along an axis carries one delta after a flag
        // that says vertical (dx == 0) or horizontal.
        if (dx != 0 && dy != 0) {
            m_w.writeUB(1, 1);
            m_w.writeSB(n, dx);
            m_w.writeSB(n, dy);
        } else {
            m_w.writeUB(1, 0);
            m_w.writeUB(1, dx == 0);
            m_w.writeSB(n, dx == 0 ? dy : dx);
        }
        m_x = x;
        m_y = y;
    }

    BitWriter &m_w;
    bool m_hasLine;
    bool m_first = true;
    bool m_open = false;
    qint32 m_x = 0, m_y = 0, m_startX = 0, m_startY = 0;
};

QByteArray shapeBody(
    int id, const QPainterPath &path, const QByteArray &fill, const QColor &lineColor, double lineWidth)
{
    const bool hasLine = lineWidth > 0 && lineColor.isValid();
    QByteArray b;
    putU16(b, quint32(id));
    // The bounds grow by the line width plus one pixel on every side, so strokes fit inside them.
    const QRectF r = path.controlPointRect().adjusted(-lineWidth - 1, -lineWidth - 1, lineWidth + 1, lineWidth + 1);
    putRect(b, twips(r.left()), twips(r.right()), twips(r.top()), twips(r.bottom()));
    // Exactly one fill style is written, which is why the edge records use one-bit fill indices.
    putU8(b, 1);
    b += fill;
    putU8(b, hasLine ? 1 : 0);
    if (hasLine) {
        putU16(b, quint32(twips(lineWidth)));
        putRgba(b, lineColor);
    }
    BitWriter w;
    w.writeUB(4, 1);               // fill index bits
    w.writeUB(4, hasLine ? 1 : 0); // line index bits
    EdgeWriter edges(w, hasLine);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            edges.moveTo(e);
            break;
        case QPainterPath::LineToElement:
            edges.lineTo(e);
            break;
        case QPainterPath::CurveToElement: {
            // Qt stores a cubic as CurveTo plus two CurveToData elements, with the start point
            // being the element before; i += 2 skips the data elements.
            const QPainterPath::Element prev = path.elementAt(i - 1);
            edges.cubicTo(prev, e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    edges.end();
    b += w.take();
    return b;
}

} // namespace

// Bits go in most significant first and are emitted byte by byte; a partial byte waits in m_acc
// until take() pads it.
void BitWriter::writeUB(int bits, quint32 value)
{
    for (int i = bits - 1; i >= 0; --i) {
        m_acc = (m_acc << 1) | ((value >> i) & 1u);
        if (++m_used == 8) {
            m_bytes.append(char(m_acc & 0xff));
            m_acc = 0;
            m_used = 0;
        }
    }
}

// Two's complement: only the low `bits` bits are kept, so −1 in 3 bits is 111.
void BitWriter::writeSB(int bits, qint32 value)
{
    writeUB(bits, quint32(value));
}

QByteArray BitWriter::take()
{
    if (m_used > 0)
        writeUB(8 - m_used, 0);
    QByteArray out;
    out.swap(m_bytes);
    return out;
}

int BitWriter::bitsUnsigned(quint32 value)
{
    int n = 0;
    while (value) {
        ++n;
        value >>= 1;
    }
    return n;
}

int BitWriter::bitsSigned(qint32 value)
{
    // One extra bit holds the sign: 5 and −5 both need 4 bits (range −8..7), and 0 needs 1.
    return bitsUnsigned(quint32(value < 0 ? ~value : value)) + 1;
}

Movie::Movie(int width, int height, double framesPerSecond)
    : m_width(width)
    , m_height(height)
    , m_fps(framesPerSecond)
{ }

QByteArray Movie::tag(int code, const QByteArray &body)
{
    QByteArray b;
    // Bodies under 63 bytes fit in the short header's six length bits. Longer bodies set those
    // bits to 0x3f and follow with a 32-bit length; an empty ShowFrame tag becomes bytes 0x40
    // 0x00.
    if (body.size() < 63) {
        putU16(b, quint32(code << 6 | body.size()));
    } else {
        putU16(b, quint32(code << 6 | 0x3f));
        putU32(b, quint32(body.size()));
    }
    return b + body;
}

int Movie::defineShape(const QPainterPath &path, const Fill &fill, const QColor &lineColor, double lineWidth)
{
    const int id = nextId();
    m_tags += tag(DefineShape3, shapeBody(id, path, fillStyle(fill), lineColor, lineWidth));
    return id;
}

int Movie::defineImage(const QImage &image, double pixelRatio)
{
    // Premultiplied ARGB matches bitmap format 5, written below as one A, R, G, B byte quad per
    // pixel.
    const QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray argb;
    argb.reserve(img.width() * img.height() * 4);
    for (int y = 0; y < img.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            putU8(argb, qAlpha(line[x]));
            putU8(argb, qRed(line[x]));
            putU8(argb, qGreen(line[x]));
            putU8(argb, qBlue(line[x]));
        }
    }
    const int bitmapId = nextId();
    QByteArray bits;
    putU16(bits, quint32(bitmapId));
    putU8(bits, 5); // 32-bit premultiplied ARGB
    putU16(bits, quint32(img.width()));
    putU16(bits, quint32(img.height()));
    // qCompress puts a 4-byte length before the zlib stream; mid(4) removes it.
    bits += qCompress(argb, 9).mid(4); // a plain zlib stream, without Qt's length prefix
    m_tags += tag(DefineBitsLossless2, bits);

    // A rectangle centred on the origin, filled with the picture.
    const double w = img.width() / pixelRatio, h = img.height() / pixelRatio;
    QPainterPath rect;
    rect.addRect(QRectF(-w / 2, -h / 2, w, h));
    QByteArray fill;
    putU8(fill, 0x41); // clipped, smoothed bitmap
    putU16(fill, quint32(bitmapId));
    Matrix m;
    m.a = m.d = 20 / pixelRatio;
    m.tx = twips(-w / 2);
    m.ty = twips(-h / 2);
    putMatrix(fill, m);
    const int id = nextId();
    m_tags += tag(DefineShape3, shapeBody(id, rect, fill, QColor(), 0));
    return id;
}

int Movie::defineGroup(const QList<Part> &parts)
{
    const int id = nextId();
    QByteArray b;
    putU16(b, quint32(id));
    // The sprite has exactly one frame. Its parts take depths 1, 2, … in list order, so later
    // parts are drawn on top.
    putU16(b, 1);
    int depth = 1;
    for (const Part &p : parts)
        b += tag(PlaceObject2, placeBody(depth++, p.character, &p.at, nullptr, false));
    b += tag(ShowFrame, {});
    b += tag(End, {});
    m_tags += tag(DefineSprite, b);
    return id;
}

int Movie::defineDeviceFont(const QString &name)
{
    const int id = nextId();
    const QByteArray utf8 = name.toUtf8();
    QByteArray b;
    putU16(b, quint32(id));
    putU8(b, 0x04); // wide codes, no glyph outlines
    putU8(b, 0);    // no language
    putU8(b, int(utf8.size()));
    b += utf8;
    putU16(b, 0); // no glyphs
    putU16(b, 2); // the code table starts right after this offset, and is empty
    m_tags += tag(DefineFont2, b);
    return id;
}

int Movie::defineText(const QRectF &bounds, int fontId, double height, const QColor &color, const QString &text)
{
    const int id = nextId();
    QByteArray b;
    putU16(b, quint32(id));
    putRect(b, twips(bounds.left()), twips(bounds.right()), twips(bounds.top()), twips(bounds.bottom()));
    putU8(b, 0x80 | 0x08 | 0x04 | 0x01); // text, read-only, colour, font
    putU8(b, 0x20 | 0x10);               // layout, not selectable; no outlines: the device font draws
    putU16(b, quint32(fontId));
    putU16(b, quint32(twips(height)));
    putRgba(b, color);
    putU8(b, 2);  // centred
    putU16(b, 0); // left margin
    putU16(b, 0); // right margin
    putU16(b, 0); // indent
    putU16(b, 0); // leading
    // An empty variable name, then the initial text.
    putString(b, QString());
    putString(b, text);
    m_tags += tag(DefineEditText, b);
    return id;
}

QByteArray Movie::placeBody(int depth, int character, const Transform *at, const Tint *tint, bool move)
{
    QByteArray b;
    int flags = 0;
    if (move)
        flags |= 0x01;
    // Character ids start at 1, so 0 means keep the character already at this depth, as move()
    // does.
    if (character > 0)
        flags |= 0x02;
    if (at)
        flags |= 0x04;
    if (tint)
        flags |= 0x08;
    putU8(b, flags);
    putU16(b, quint32(depth));
    if (character > 0)
        putU16(b, quint32(character));
    if (at)
        putMatrix(b, toMatrix(*at));
    if (tint)
        putColorTransform(b, *tint);
    return b;
}

void Movie::place(int depth, int character, const Transform &at, const Tint &tint)
{
    m_tags += tag(PlaceObject2, placeBody(depth, character, &at, &tint, false));
}

void Movie::move(int depth, const Transform &at, const Tint &tint)
{
    m_tags += tag(PlaceObject2, placeBody(depth, 0, &at, &tint, true));
}

void Movie::remove(int depth)
{
    QByteArray b;
    putU16(b, quint32(depth));
    m_tags += tag(RemoveObject2, b);
}

void Movie::fsCommand(const QString &command, const QString &args)
{
    QByteArray payload;
    putString(payload, QStringLiteral("FSCommand:") + command);
    putString(payload, args);
    // A GetURL action whose URL starts with "FSCommand:" and whose target is the arguments; the
    // length counts both zero-terminated strings.
    putU8(m_actions, 0x83); // GetURL
    putU16(m_actions, quint32(payload.size()));
    m_actions += payload;
}

void Movie::stop()
{
    putU8(m_actions, 0x07);
}

void Movie::flushActions()
{
    // Frames without queued actions get no DoAction tag. A zero byte ends the action list.
    if (m_actions.isEmpty())
        return;
    m_actions.append('\0');
    m_tags += tag(DoAction, m_actions);
    m_actions.clear();
}

void Movie::showFrame()
{
    flushActions();
    m_tags += tag(ShowFrame, {});
    ++m_frames;
}

QByteArray Movie::finish(Packing packing)
{
    // Actions queued after the last showFrame still go in, but the frame count only includes shown
    // frames.
    flushActions();
    QByteArray body;
    putRect(body, 0, twips(m_width), 0, twips(m_height));
    // 8.8 fixed point: 24 fps is stored as 6144.
    putU16(body, quint32(std::lround(m_fps * 256))); // 8.8 fixed point
    putU16(body, quint32(m_frames));
    QByteArray attributes;
    putU32(attributes, 0); // ActionScript 1/2, no network access needed
    body += tag(FileAttributes, attributes);
    QByteArray white;
    putU8(white, 255);
    putU8(white, 255);
    putU8(white, 255);
    body += tag(SetBackgroundColor, white);
    body += m_tags;
    body += tag(End, {});

    QByteArray file("FWS");
    putU8(file, SwfVersion);
    // The stored length includes the 8-byte header, and pack keeps it as the unpacked length.
    putU32(file, quint32(8 + body.size()));
    return pack(file + body, packing);
}

QByteArray pack(const QByteArray &plain, Packing packing)
{
    // Input shorter than a header is returned unchanged.
    if (packing == Packing::Plain || plain.size() < 8)
        return plain;
    const QByteArray header = plain.left(8);
    const QByteArray body = plain.mid(8);
    if (packing == Packing::Zlib)
        return "CWS" + header.mid(3) + qCompress(body, 9).mid(4); // a plain zlib stream
    // LZMA: the ".lzma" encoder writes the properties (5 bytes) and the unpacked length (8 bytes)
    // before the data; a movie keeps the properties, preceded by the packed length.
    lzma_options_lzma options;
    lzma_lzma_preset(&options, 6);
    lzma_stream z = LZMA_STREAM_INIT;
    // Encoder failures give an empty array.
    if (lzma_alone_encoder(&z, &options) != LZMA_OK)
        return QByteArray();
    QByteArray out(int(lzma_stream_buffer_bound(size_t(body.size()))) + 64, Qt::Uninitialized);
    z.next_in = reinterpret_cast<const uint8_t *>(body.constData());
    z.avail_in = size_t(body.size());
    z.next_out = reinterpret_cast<uint8_t *>(out.data());
    z.avail_out = size_t(out.size());
    const lzma_ret rc = lzma_code(&z, LZMA_FINISH);
    const qsizetype written = out.size() - qsizetype(z.avail_out);
    lzma_end(&z);
    if (rc != LZMA_STREAM_END)
        return QByteArray();
    const QByteArray alone = out.left(written);
    QByteArray file = "ZWS" + header.mid(3);
    // Only the packed data is counted, the .lzma header's 13 bytes being taken off. Then come the
    // 5 property bytes and the data; the .lzma file's 8-byte unpacked length is dropped.
    putU32(file, quint32(alone.size() - 13));
    file += alone.mid(0, 5);
    file += alone.mid(13);
    return file;
}

} // namespace swf
