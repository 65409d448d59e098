#pragma once

#include <QAudioFormat>
#include <QByteArray>

namespace ld {

/// A decoded piece of music ready for the sound output: interleaved signed 16-bit stereo at 44.1 kHz,
/// the one format every piece is turned into, so that playing never converts anything.
struct PcmClip
{
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 2;
    static constexpr int kBytesPerFrame = kChannels * 2;

    static QAudioFormat format();

    QByteArray data;
    /// Frames of one pass through the piece. Frames beyond it are a release tail (notes that ring
    /// on after a synthesised piece ends): a piece played once plays them, a looping piece lets
    /// them sound over the beginning of its next pass.
    qint64 loopFrames = 0;

    qint64 frames() const { return data.size() / kBytesPerFrame; }
    bool isEmpty() const { return loopFrames <= 0; }
    /// Milliseconds of one pass.
    qint64 lengthMs() const { return framesToMs(loopFrames); }

    static qint64 framesToMs(qint64 frames) { return frames * 1000 / kSampleRate; }
};

} // namespace ld
