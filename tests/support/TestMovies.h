#pragma once

#include "SwfWriter.h"

#include <QByteArray>
#include <QString>

namespace ld::test {

/// A small well-formed movie of 400 × 400 at 24 frames a second: a red disc crossing the stage
/// on a transparent background. With `closes`, its last frame sends the page the closing command
/// ("window", "closeResult   close"), as the shipped animations do.
QByteArray testMovie(int frames = 24, swf::Packing packing = swf::Packing::Plain, bool closes = true);

/// A movie whose only drawing is `text` in a text field drawn with the player's own font named
/// `font` ("_sans" is the player's default sans-serif face), `height` pixels high, dark red,
/// centred on the stage. It stays on its last frame.
QByteArray deviceTextMovie(
    const QString &text, const QString &font = QStringLiteral("_sans"), double height = 72, int frames = 24);

} // namespace ld::test
