#pragma once

#include <QByteArray>
#include <QString>

namespace ld {

/// The music settings of an activity (background and winning music) and the files they name.
namespace MusicFile {

/// The path to play for a music setting, or empty when it names no usable music: the extension
/// must be .WAV, .MID or .WMA in any letter case, and the file must exist as given or under the
/// application folder.
QString checkedPath(const QString &setting);

/// True when the setting's extension is one the draw plays (.WAV, .MID, .WMA, any letter case).
bool hasMusicExtension(const QString &setting);

/// True when `head` (the first bytes of a file, 16 or more) begins like a sound file the draw can
/// decode: WAV or RMID (RIFF), MIDI, Windows Media (ASF), and the kinds the system's decoder
/// recognises by their content (MP3, Ogg, FLAC, AIFF, MP4 audio).
bool looksLikeSound(const QByteArray &head);

} // namespace MusicFile

} // namespace ld
