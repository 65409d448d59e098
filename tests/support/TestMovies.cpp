/*
 * Builds small SWF movies through swf::Movie: shapes or text are defined once and placed at depth
 * 1, each frame ends with showFrame, and finish() returns the file's bytes.
 */
#include "TestMovies.h"

#include <QPainterPath>

namespace ld::test {

QByteArray testMovie(int frames, swf::Packing packing, bool closes)
{
    swf::Movie m(400, 400, 24);
    QPainterPath disc;
    disc.addEllipse(QPointF(0, 0), 60, 60);
    const int id = m.defineShape(disc, swf::Fill::solid(QColor(200, 30, 30)));
    for (int f = 0; f < frames; ++f) {
        // The centre moves in even steps from x 80 to x 320; qMax keeps a one-frame movie from
        // dividing by zero and leaves it at 80.
        const swf::Transform at = swf::Transform::at(80 + 240.0 * f / qMax(1, frames - 1), 200);
        if (f == 0)
            m.place(1, id, at);
        else
            m.move(1, at);
        if (f == frames - 1) {
            if (closes)
                m.fsCommand(QStringLiteral("window"), QStringLiteral("closeResult   close"));
            m.stop();
        }
        m.showFrame();
    }
    return m.finish(packing);
}

QByteArray deviceTextMovie(const QString &text, const QString &font, double height, int frames)
{
    swf::Movie m(400, 400, 24);
    const int fontId = m.defineDeviceFont(font);
    // The box is 1.6 text heights tall and is placed 0.8 heights above y 200, so it is centred
    // vertically: at 72 pixels it is 115.2 high, from 142.4 down.
    const int textId = m.defineText(QRectF(0, 0, 400, height * 1.6), fontId, height, QColor(160, 0, 0), text);
    m.place(1, textId, swf::Transform::at(0, 200 - height * 0.8));
    for (int f = 0; f < frames; ++f) {
        if (f == frames - 1)
            m.stop();
        m.showFrame();
    }
    return m.finish();
}

} // namespace ld::test
