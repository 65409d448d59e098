#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

#include <functional>

namespace ld::test {

/// Sound files made at test time: PCM, WAV files, files of the other formats through GStreamer's
/// encoders, and MIDI files.

/// Interleaved 16-bit stereo at 44.1 kHz: `frames` frames of `sample(frame, channel)`.
QByteArray makePcm(qint64 frames, const std::function<qint16(qint64 frame, int channel)> &sample);
/// A sine on both channels.
QByteArray tonePcm(int ms, double hz = 440, int amplitude = 8000);
/// A WAV file holding `pcm` (16-bit stereo, 44.1 kHz).
QByteArray wavFile(const QByteArray &pcm);

/// Encodes `pcm` into `path` as `kind`: "wav", "flac", "ogg" (Vorbis), "mp3" (GStreamer's LAME
/// encoder, with a Xing header but no LAME tag), "mp3-tagged" (the lame program: with the tag
/// that states its delay),
/// "mp3-plain" (CBR frames only, which can be repeated into a longer file), "m4a" (AAC) or "wma". False with the reason
/// in `why` when this system has no such encoder.
bool encodeSound(const QByteArray &pcm, const QString &kind, const QString &path, QString *why);

/// One note of a MIDI file.
struct MidiNote
{
    int channel = 0;
    int key = 60;
    int velocity = 100;
    qint64 start = 0;  ///< ticks
    qint64 length = 0; ///< ticks
};
/// A standard MIDI file (format 0, 480 ticks a beat) at `microsecondsPerBeat`, with the General
/// MIDI `programs` of channels 0, 1, … and the notes.
QByteArray midiFile(
    const QVector<MidiNote> &notes, const QVector<int> &programs = {0}, int microsecondsPerBeat = 500000);
/// Music for a full orchestra, `seconds` long: all 16 channels playing chords of `notesPerChord`
/// notes (at most 6) at once, a new one every half second, at `velocity` (127 is as loud as MIDI
/// goes).
QByteArray orchestraMidi(int seconds, int velocity, int notesPerChord = 6);

} // namespace ld::test
