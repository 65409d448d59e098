#pragma once

#include "sound/PcmClip.h"
#include "sound/SoundPlayer.h"

#include <QAudio>
#include <QDateTime>
#include <QPointer>

#include <deque>
#include <memory>

class QAudioSink;

namespace ld {

class PcmLoopSource;

/// The program's media player: pieces are decoded as they play and fed to the system's default
/// sound output. Preparing a piece opens it and decodes its first seconds ahead, so that a play
/// starts at once; a piece short enough is kept in memory after its first pass. Loops go on with
/// no gap.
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

    /// How long open() waits for a piece that is not ready yet to start decoding.
    static constexpr int kOpenWaitMs = 20000;

private:
    /// A piece of the draw: opened ahead of its next play, or kept whole when it is short.
    struct Piece
    {
        QString path;
        QString key;
        QDateTime modified;
        qint64 size = 0;
        std::shared_ptr<const PcmClip> whole;
        QPointer<PcmLoopSource> standby;
    };

    Piece &pieceFor(const QString &path);
    void makeStandby(Piece &piece);
    /// A source of `piece` from its beginning: its standby, or a new one; null when it cannot decode.
    PcmLoopSource *takeSource(Piece &piece);
    void sinkStateChanged(QAudio::State state);
    void releaseOutput(bool now);
    void endedByItself();
    void dropSource();

    /// The pieces prepared, the newest last; a few are kept for the next draw.
    std::deque<Piece> m_pieces;
    QString m_path; ///< the current piece
    PcmLoopSource *m_source = nullptr;
    bool m_rewound = false; ///< play() starts the current piece from its beginning
    bool m_loop = false;
    QAudioSink *m_sink = nullptr;
    Mode m_mode = Mode::Closed;
};

} // namespace ld
