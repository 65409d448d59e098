#pragma once

// The pictures of the draw window: its festive background, the picture shown for a photo that cannot
// be decoded, and the faces of the Start/Stop button.

#include <QImage>

namespace drawart {

/// The default background "bkimg.jpg", 1920 x 1080.
QImage background();
/// The picture shown for a photo that cannot be decoded, "errimg.jpg".
QImage errorPicture();

enum class Face { Normal, Hover, Pressed };
/// A red lozenge with a gold rim and a white border; the button writes its own caption on it.
QImage buttonFace(Face state, int scale);

} // namespace drawart
