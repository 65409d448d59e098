#include "sound/PcmLoopSource.h"

#include <algorithm>
#include <cstring>

namespace ld {

PcmLoopSource::PcmLoopSource(std::shared_ptr<const PcmClip> clip, bool loop, qint64 startFrame, QObject *parent)
    : QIODevice(parent)
    , m_clip(std::move(clip))
    , m_loop(loop)
{
    const qint64 loopBytes = m_clip->loopFrames * PcmClip::kBytesPerFrame;
    m_pos = std::clamp<qint64>(startFrame * PcmClip::kBytesPerFrame, 0, loop ? loopBytes : m_clip->data.size());
    if (m_loop && m_pos >= loopBytes)
        m_pos = 0;
    if (m_loop && m_clip->data.size() > loopBytes) {
        // The tail of one pass rings on into the next. A tail longer than a whole pass only
        // happens with a piece shorter than its own release; its remainder is dropped.
        m_laterPass = m_clip->data.left(loopBytes);
        auto *out = reinterpret_cast<qint16 *>(m_laterPass.data());
        const auto *tail = reinterpret_cast<const qint16 *>(m_clip->data.constData() + loopBytes);
        const qint64 n = std::min<qint64>(m_clip->data.size() - loopBytes, loopBytes) / 2;
        for (qint64 i = 0; i < n; ++i)
            out[i] = qint16(std::clamp(int(out[i]) + int(tail[i]), -32768, 32767));
    }
    // Unbuffered: what has been read is what the output took, so the position is true.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

const char *PcmLoopSource::passBytes() const
{
    return (m_pass > 0 && !m_laterPass.isEmpty()) ? m_laterPass.constData() : m_clip->data.constData();
}

qint64 PcmLoopSource::passSize() const
{
    return m_loop ? m_clip->loopFrames * PcmClip::kBytesPerFrame : m_clip->data.size();
}

qint64 PcmLoopSource::readData(char *data, qint64 maxlen)
{
    const qint64 size = passSize();
    if (size <= 0)
        return 0;
    qint64 done = 0;
    while (done < maxlen) {
        if (m_pos >= size) {
            if (!m_loop)
                break;
            m_pos = 0;
            ++m_pass;
        }
        const qint64 n = std::min(maxlen - done, size - m_pos);
        std::memcpy(data + done, passBytes() + m_pos, size_t(n));
        m_pos += n;
        done += n;
    }
    return done;
}

qint64 PcmLoopSource::bytesAvailable() const
{
    const qint64 rest = passSize() - m_pos;
    // A loop never runs dry; say at least one more pass is there.
    return rest + (m_loop ? passSize() : 0) + QIODevice::bytesAvailable();
}

bool PcmLoopSource::atEnd() const
{
    return !m_loop && m_pos >= passSize();
}

qint64 PcmLoopSource::positionFrames() const
{
    return std::min(m_pos / PcmClip::kBytesPerFrame, m_clip->loopFrames);
}

} // namespace ld
