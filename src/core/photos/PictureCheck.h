#pragma once

#include <QByteArray>

namespace ld {

/// Tells a picture file cut short (a copy that broke off, a card pulled out too soon) from a
/// whole one. The image decoders fill what is missing with grey or black and report success;
/// on stage such a photo must show as undecodable instead.
namespace PictureCheck {

/// False when `bytes` are a JPEG whose image data ends before its end marker, or a GIF whose
/// first image ends before its data does. Any other content counts as whole: the decoder judges it.
bool isWhole(const QByteArray &bytes);

} // namespace PictureCheck

} // namespace ld
