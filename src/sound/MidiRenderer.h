#pragma once

#include "sound/PcmClip.h"

#include <QByteArray>
#include <QString>

namespace ld {

/// Turns MIDI files into PCM with a General MIDI soundfont, faster than real time.
namespace MidiRenderer {

/// The soundfont to render with: the first ".sf2" or ".sf3" file in the application folder (so a
/// copy of the program can bring its own), else the system's General MIDI soundfont. Empty when
/// there is none.
QString soundFontPath();

/// Renders a whole MIDI file (its bytes) with the soundfont. The clip's loopFrames end where the
/// music ends; the notes still ringing then follow as its tail. An empty clip when the bytes are
/// no playable MIDI file or the soundfont cannot be loaded. Safe to call from any thread.
PcmClip render(const QByteArray &midiFile, const QString &soundFont);

/// True when the bytes start like a standard MIDI file.
bool looksLikeMidi(const QByteArray &head);

} // namespace MidiRenderer

} // namespace ld
