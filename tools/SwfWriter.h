#pragma once

// A small writer of SWF movies: vector shapes (solid and gradient fills), bitmaps, static
// groups, text fields drawn with the player's own fonts, frames of placements and the one action
// the winning animations need; written plain or packed with zlib or LZMA.
//
// Coordinates are given in pixels and stored in twips (1/20 pixel). Only what the animations of
// this program and its tests use is written; nothing here reads SWF.

#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QString>

namespace swf {

/// Packs values bit by bit, most significant bit first, as SWF's bit fields want them.
class BitWriter
{
public:
    void writeUB(int bits, quint32 value);
    void writeSB(int bits, qint32 value);
    /// Pads to the next byte and hands the bytes over.
    QByteArray take();

    static int bitsUnsigned(quint32 value);
    static int bitsSigned(qint32 value);

private:
    QByteArray m_bytes;
    quint32 m_acc = 0;
    int m_used = 0;
};

/// An affine placement: scale, rotation (degrees, clockwise on screen) and translation (pixels).
struct Transform
{
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;

    static Transform at(double x, double y, double scale = 1, double rotation = 0)
    {
        return Transform{x, y, scale, scale, rotation};
    }
};

/// Colour multiplication; alpha is all the animations need for fading.
struct Tint
{
    double alpha = 1;
    double brightness = 1;
};

/// How a shape is filled.
struct Fill
{
    enum Kind { Solid, Linear, Radial };
    Kind kind = Solid;
    QColor color;
    QGradientStops stops;
    QPointF from; ///< linear: start; radial: centre
    QPointF to;   ///< linear: end; radial: a point on the outer circle

    static Fill solid(const QColor &c) { return Fill{Solid, c, {}, {}, {}}; }
    static Fill linear(QPointF from, QPointF to, const QGradientStops &stops)
    {
        return Fill{Linear, {}, stops, from, to};
    }
    static Fill radial(QPointF centre, double radius, const QGradientStops &stops)
    {
        return Fill{Radial, {}, stops, centre, centre + QPointF(radius, 0)};
    }
};

/// How the body of a movie file is stored: plain ("FWS"), zlib ("CWS") or LZMA ("ZWS").
enum class Packing { Plain, Zlib, Lzma };

/// The plain movie file `plain` stored with `packing`; the header keeps the unpacked length.
QByteArray pack(const QByteArray &plain, Packing packing);

/// One movie under construction. Define characters, then place, move and remove them frame by
/// frame; finish() returns the file.
class Movie
{
public:
    Movie(int width, int height, double framesPerSecond);

    /// A filled shape, optionally outlined; returns its character id.
    int defineShape(
        const QPainterPath &path, const Fill &fill, const QColor &lineColor = QColor(), double lineWidth = 0);
    /// A picture, centred on its origin; `pixelRatio` pixels of the image make one pixel on stage.
    int defineImage(const QImage &image, double pixelRatio = 1);
    /// A still group of characters, each at its own placement, drawn in list order.
    struct Part
    {
        int character;
        Transform at;
    };
    int defineGroup(const QList<Part> &parts);
    /// A font known by name only: the player draws its texts with a font of its own.
    int defineDeviceFont(const QString &name);
    /// A read-only text field showing `text` centred in `bounds` (pixels, relative to where it is
    /// placed), drawn with the device font `fontId` at `height` pixels in `color`.
    int defineText(const QRectF &bounds, int fontId, double height, const QColor &color, const QString &text);

    void place(int depth, int character, const Transform &at, const Tint &tint = Tint());
    void move(int depth, const Transform &at, const Tint &tint = Tint());
    void remove(int depth);
    /// Sends the host the command `command` with `args` (a GetURL to "FSCommand:").
    void fsCommand(const QString &command, const QString &args);
    void stop();
    void showFrame();

    int frameCount() const { return m_frames; }
    QByteArray finish(Packing packing = Packing::Plain);

private:
    static QByteArray tag(int code, const QByteArray &body);
    static QByteArray placeBody(int depth, int character, const Transform *at, const Tint *tint, bool move);
    void flushActions();
    int nextId() { return m_nextId++; }

    int m_width;
    int m_height;
    double m_fps;
    int m_nextId = 1;
    int m_frames = 0;
    QByteArray m_tags;
    QByteArray m_actions;
};

} // namespace swf
