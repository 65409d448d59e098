#pragma once

#include "sound/PcmClip.h"
#include "sound/SoundPlayer.h"

#include <QAudio>
#include <QDateTime>

#include <deque>
#include <memory>

class QAudioSink;

namespace ld {

class PcmLoopSource;
class SoundDecoder;

/// The program's media player: pieces are decoded to PCM ahead of time and fed to the system's
/// default sound output. A loop wraps inside the decoded data, so it repeats with no gap.
class AudioPlayer : public SoundPlayer
{
    Q_OBJECT

public:
    explicit AudioPlayer(QObject *parent = nullptr);
    ~AudioPlayer() override;

    void prepare(const QString &path) override;
    bool open(const QString &path) override;
    void rewind() override;
    bool play(bool loop) override;
    void stop() override;
    void close() override;
    Mode mode() const override { return m_mode; }
    qint64 position() const override;
    qint64 length() const override;

    /// True when the system has a sound output to play to.
    static bool hasOutput();

private:
    struct Prepared
    {
        QString key;
        QDateTime modified;
        qint64 size = 0;
        SoundDecoder *decoder = nullptr;
    };

    SoundDecoder *decoderFor(const QString &path);
    void sinkStateChanged(QAudio::State state);
    void releaseOutput(bool now);
    void endedByItself();

    /// The pieces decoded or being decoded, the newest last; a few are kept for the next draw.
    std::deque<Prepared> m_prepared;
    std::shared_ptr<const PcmClip> m_clip;
    qint64 m_startFrame = 0; ///< where the next play() begins
    bool m_loop = false;
    QAudioSink *m_sink = nullptr;
    PcmLoopSource *m_source = nullptr;
    Mode m_mode = Mode::Closed;
};

} // namespace ld
