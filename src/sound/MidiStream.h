#pragma once

#include "sound/PcmStream.h"
#include "sound/PeakLimiter.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace ld {

/// A MIDI file played by the synthesizer with a General MIDI soundfont, rendered as it is read
/// (much faster than real time). The pass ends with the file's last event; the notes still ringing
/// then follow as the release tail, until they have faded. Loud passages where many voices add up
/// are held under full scale by a limiter rather than clipped.
class MidiStream : public PcmStream
{
public:
    /// The synthesizer's own gain: ordinary pieces come out at a good level, and the limiter takes
    /// care of the rare moments that would go beyond full scale.
    static constexpr double kSynthGain = 0.4;

    /// The soundfont to play with: the first ".sf2" or ".sf3" file in the application folder (so a
    /// copy of the program can bring its own), else the system's General MIDI soundfont. Empty when
    /// there is none.
    static QString soundFontPath();
    /// True when the bytes start like a standard MIDI file.
    static bool looksLikeMidi(const QByteArray &head);
    /// The length of the music in frames by the file's own tempo map, -1 when the file cannot be read.
    static qint64 durationFrames(const QByteArray &midiFile);

    /// Loads the soundfont and renders the first frames. Null when the bytes are no playable MIDI
    /// file or the soundfont cannot be loaded.
    static std::unique_ptr<MidiStream> open(const QByteArray &midiFile, const QString &soundFont);
    ~MidiStream() override;

    qint64 read(qint16 *out, qint64 maxFrames) override;
    qint64 passFrames() const override { return m_musicEnd; }
    qint64 expectedFrames() const override { return m_expected; }

private:
    struct Synth;
    MidiStream();
    /// Renders one more block into the frames ready to be read; false once nothing is left.
    bool renderBlock();

    std::unique_ptr<Synth> m_synth;
    PeakLimiter m_limiter;
    std::vector<float> m_block;
    std::vector<qint16> m_ready; ///< rendered, limited, not read yet
    size_t m_readyAt = 0;
    qint64 m_rendered = 0;
    qint64 m_musicEnd = -1;
    qint64 m_expected = -1;
    qint64 m_tailCheckedTo = 0;
    float m_tailPeak = 0;
    bool m_done = false;
};

} // namespace ld
