#pragma once

#include "sound/PcmStream.h"

#include <QString>

#include <memory>
#include <vector>

namespace ld {

/// A sound file decoded by the media framework (GStreamer) as it is read: WAV, WMA, MP3, Ogg
/// Vorbis, FLAC, M4A and whatever else the installed plugins decode, converted to the player's
/// format. The decoder works only as far ahead as the reader has asked, so memory stays the same
/// whatever the length of the piece.
///
/// Lossy codecs start with the encoder's lead-in and end padded to a whole frame; a loop must lose
/// both or it has a hole at the seam. Where the file states them (the LAME tag of an MP3, the edit
/// list of an M4A, the granule positions of Ogg) the framework trims them itself. Where it does not
/// (WMA never can; MP3 without a LAME tag; M4A without an edit list), the codec's standard lead-in
/// is dropped and the near-silent padding after the last sound is cut, within one codec frame.
class MediaStream : public PcmStream
{
public:
    /// What the decoder was found to need trimmed: for tests and diagnostics.
    struct Trim
    {
        qint64 leadFrames = 0;     ///< dropped from the beginning
        qint64 paddingLimit = 0;   ///< at most this much near-silence is cut from the end
        bool statedByFile = false; ///< the file stated its own delay (the framework trims it)
    };

    /// Starts decoding `path` and waits for the first frames. Null when it cannot be decoded.
    static std::unique_ptr<MediaStream> open(const QString &path, const CancelFlag &cancel = nullptr);
    ~MediaStream() override;

    qint64 read(qint16 *out, qint64 maxFrames) override;
    qint64 passFrames() const override { return m_ended ? m_total : -1; }
    qint64 expectedFrames() const override;
    Trim trim() const { return m_trim; }

    /// The full-scale level under which the end padding of a lossy codec counts as silence.
    static constexpr int kPaddingLevel = 64;

private:
    struct Pipeline;
    MediaStream();
    /// Pulls the next decoded buffer into m_pending; false at the end (or on an error).
    bool pull();
    void decideTrim();

    std::unique_ptr<Pipeline> m_p;
    CancelFlag m_cancel;
    std::vector<qint16> m_pending; ///< decoded, waiting to be read (beyond the held-back end)
    size_t m_pendingAt = 0;
    Trim m_trim;
    bool m_trimDecided = false;
    qint64 m_leadLeft = 0;
    qint64 m_delivered = 0;
    qint64 m_total = 0; ///< frames of the whole pass, once the end is known
    mutable qint64 m_expected = -1;
    bool m_ended = false;
};

} // namespace ld
