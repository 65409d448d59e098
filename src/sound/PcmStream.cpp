/*
 * Opens a file as a stream of player-format frames, choosing the MIDI synthesiser or the media
 * framework by the file's first bytes. It also presents a clip in memory as a stream and reads any
 * stream whole into a clip.
 */
#include "sound/PcmStream.h"

#include "sound/MediaStream.h"
#include "sound/MidiStream.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>

namespace ld {

std::unique_ptr<PcmStream> openPcmStream(const QString &path, const CancelFlag &cancel)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // peek() leaves the read position alone, so readAll() hands the whole file to the synthesiser.
    if (MidiStream::looksLikeMidi(file.peek(16)))
        return MidiStream::open(file.readAll(), MidiStream::soundFontPath());
    // Closed before the media framework opens the path by itself.
    file.close();
    return MediaStream::open(path, cancel);
}

ClipStream::ClipStream(std::shared_ptr<const PcmClip> clip, qint64 startFrame)
    : m_clip(std::move(clip))
    , m_at(std::clamp<qint64>(startFrame, 0, m_clip->frames()))
{ }

qint64 ClipStream::read(qint16 *out, qint64 maxFrames)
{
    // Reads past loopFrames into the tail, and returns 0 at the end of the data.
    const qint64 n = std::min(maxFrames, m_clip->frames() - m_at);
    if (n <= 0)
        return 0;
    std::memcpy(out, m_clip->data.constData() + m_at * PcmClip::kBytesPerFrame, size_t(n) * PcmClip::kBytesPerFrame);
    m_at += n;
    return n;
}

std::shared_ptr<PcmClip> readWhole(PcmStream &stream, qint64 maxFrames)
{
    auto clip = std::make_shared<PcmClip>();
    constexpr qint64 kChunk = 4096;
    qint64 frames = 0;
    for (;;) {
        // Checked before every read, so any stream longer than maxFrames gives null before its
        // terminating read.
        if (frames > maxFrames)
            return nullptr;
        // The buffer grows one chunk ahead, so the stream writes straight into it.
        clip->data.resize((frames + kChunk) * PcmClip::kBytesPerFrame);
        const qint64 n
            = stream.read(reinterpret_cast<qint16 *>(clip->data.data()) + frames * PcmClip::kChannels, kChunk);
        if (n <= 0)
            break;
        frames += n;
    }
    clip->data.resize(frames * PcmClip::kBytesPerFrame);
    // Trimmed to the frames actually read, with spare capacity released.
    clip->data.squeeze();
    const qint64 pass = stream.passFrames();
    clip->loopFrames = pass >= 0 ? std::min(pass, frames) : frames;
    if (clip->isEmpty())
        return nullptr;
    return clip;
}

std::shared_ptr<PcmClip> decodeWhole(const QString &path)
{
    std::unique_ptr<PcmStream> stream = openPcmStream(path);
    if (!stream)
        return nullptr;
    // A limit so large it stands for none.
    return readWhole(*stream, std::numeric_limits<qint64>::max() / 2);
}

} // namespace ld
