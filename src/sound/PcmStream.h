#pragma once

#include "sound/PcmClip.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace ld {

/// One pass through a piece of music, decoded as it is read: frames in the player's format
/// (PcmClip::format()) from the beginning on. Reading may block while the decoder works, so a
/// stream is read on a worker thread, never on the program's own.
class PcmStream
{
public:
    virtual ~PcmStream() = default;

    /// Up to `maxFrames` next frames into `out` (interleaved stereo); 0 once everything, the release
    /// tail included, has been read, or when decoding failed or was cancelled.
    virtual qint64 read(qint16 *out, qint64 maxFrames) = 0;
    /// Frames of the pass, counted from the beginning, once the stream knows where the music ends
    /// (at the latest when it has come there); the frames after it are a release tail (notes of a
    /// synthesised piece ringing on). -1 before that.
    virtual qint64 passFrames() const = 0;
    /// The length of the pass the file announces, in frames; -1 when it announces none.
    virtual qint64 expectedFrames() const = 0;
};

/// Set from any thread to make a stream being opened or read give up at once.
using CancelFlag = std::shared_ptr<std::atomic<bool>>;

/// Opens `path` as a stream: MIDI files through the synthesizer, every other kind through the
/// system's media framework. Null when the file cannot be decoded (or `cancel` was set meanwhile).
/// Blocks until the first frames are decoded.
std::unique_ptr<PcmStream> openPcmStream(const QString &path, const CancelFlag &cancel = nullptr);

/// Makes a new stream of the same piece at each call: one for every pass of a loop.
using StreamOpener = std::function<std::unique_ptr<PcmStream>(const CancelFlag &cancel)>;

/// A clip in memory as a stream: its body, then its release tail.
class ClipStream : public PcmStream
{
public:
    explicit ClipStream(std::shared_ptr<const PcmClip> clip, qint64 startFrame = 0);
    qint64 read(qint16 *out, qint64 maxFrames) override;
    qint64 passFrames() const override { return m_clip->loopFrames; }
    qint64 expectedFrames() const override { return m_clip->loopFrames; }

private:
    std::shared_ptr<const PcmClip> m_clip;
    qint64 m_at = 0;
};

/// Reads a stream to its end into a clip. A stream longer than `maxFrames` gives null, as does one
/// with no music.
std::shared_ptr<PcmClip> readWhole(PcmStream &stream, qint64 maxFrames);

/// Decodes the whole of `path` into memory: for tests and measurements; the player streams.
std::shared_ptr<PcmClip> decodeWhole(const QString &path);

} // namespace ld
