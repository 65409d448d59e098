#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ld {

/// The music settings of an activity (background and winning music) and the files they name.
namespace MusicFile {

/// The extensions of the music files the draw plays, in capitals: the three of the Windows media
/// player (.WAV, .MID, .WMA) and the ones people have their music in (.MP3, .OGG, .FLAC, .M4A).
const QStringList &extensions();

/// The music picker's filter: "wav,mid,wma,mp3,ogg,flac,m4a文件 (*.wav … *.WAV …)".
QString pickerFilter();
/// The note beside the music fields: "(支持wav、mid、wma、mp3、ogg、flac、m4a)".
QString formatsNote();

/// The path to play for a music setting, or empty when it names no usable music: the extension
/// must be one of extensions() in any letter case, and the file must exist as given or under the
/// application folder.
QString checkedPath(const QString &setting);

/// True when the setting's extension is one the draw plays (extensions(), any letter case).
bool hasMusicExtension(const QString &setting);

/// True when `head` (the first bytes of a file, 16 or more) begins like a sound file the draw can
/// decode: WAV or RMID (RIFF), MIDI, Windows Media (ASF), and the kinds the system's decoder
/// recognises by their content (MP3, Ogg, FLAC, AIFF, MP4 audio).
bool looksLikeSound(const QByteArray &head);

} // namespace MusicFile

} // namespace ld
