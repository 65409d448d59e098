#include "sound/AudioPlayer.h"

#include "sound/PcmLoopSource.h"
#include "sound/PcmStream.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFileInfo>
#include <QMediaDevices>

namespace ld {

namespace {
// The background and the winning music of the activity being drawn.
constexpr size_t kKeptPieces = 2;
} // namespace

AudioPlayer::AudioPlayer(QObject *parent)
    : SoundPlayer(parent)
{ }

AudioPlayer::~AudioPlayer()
{
    releaseOutput(true);
    dropSource();
    for (Piece &piece : m_pieces)
        delete piece.standby;
}

bool AudioPlayer::hasOutput()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

AudioPlayer::Piece &AudioPlayer::pieceFor(const QString &path)
{
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    for (auto it = m_pieces.begin(); it != m_pieces.end(); ++it) {
        if (it->key != key)
            continue;
        // A file replaced since it was prepared is prepared again.
        if (it->modified == info.lastModified() && it->size == info.size())
            return *it;
        delete it->standby;
        m_pieces.erase(it);
        break;
    }
    m_pieces.push_back(Piece{path, key, info.lastModified(), info.size(), nullptr, nullptr});
    while (m_pieces.size() > kKeptPieces) {
        delete m_pieces.front().standby;
        m_pieces.pop_front();
    }
    return m_pieces.back();
}

void AudioPlayer::makeStandby(Piece &piece)
{
    if (piece.whole || piece.standby)
        return;
    const QString path = piece.path;
    auto *source = new PcmLoopSource([path](const CancelFlag &cancel) { return openPcmStream(path, cancel); }, this);
    const QString key = piece.key;
    connect(source, &PcmLoopSource::wholePiece, this, [this, key](std::shared_ptr<const PcmClip> clip) {
        for (Piece &p : m_pieces) {
            if (p.key != key || p.whole)
                continue;
            // Short: from now on it plays from memory, and the piece opened ahead is not needed.
            p.whole = std::move(clip);
            if (p.standby)
                p.standby->deleteLater();
            p.standby = nullptr;
            break;
        }
    });
    piece.standby = source;
}

PcmLoopSource *AudioPlayer::takeSource(Piece &piece)
{
    if (piece.whole)
        return new PcmLoopSource(piece.whole, false, 0, this);
    makeStandby(piece);
    PcmLoopSource *source = piece.standby;
    piece.standby = nullptr;
    // Letting events through while waiting may change the list of pieces: `piece` is not used again.
    if (!source->waitUntilOpened(kOpenWaitMs)) {
        delete source;
        return nullptr;
    }
    return source;
}

void AudioPlayer::prepare(const QString &path)
{
    if (!path.isEmpty())
        makeStandby(pieceFor(path));
}

bool AudioPlayer::open(const QString &path)
{
    close();
    if (path.isEmpty())
        return false;
    PcmLoopSource *source = takeSource(pieceFor(path));
    if (!source)
        return false;
    m_source = source;
    m_path = path;
    m_rewound = false;
    m_mode = Mode::Stopped;
    // The next play of this piece starts at once too.
    makeStandby(pieceFor(path));
    return true;
}

void AudioPlayer::rewind()
{
    // A piece not played yet is at its beginning already.
    if (!m_source || m_source->atBeginning())
        return;
    if (m_mode == Mode::Playing) {
        const bool loop = m_loop;
        stop();
        m_rewound = true;
        play(loop);
        return;
    }
    m_rewound = true;
}

bool AudioPlayer::play(bool loop)
{
    if (!m_source)
        return false;
    if (m_mode == Mode::Playing)
        stop();
    if (m_rewound) {
        // From the beginning: a fresh pass of the piece.
        m_rewound = false;
        PcmLoopSource *fresh = takeSource(pieceFor(m_path));
        dropSource();
        if (!fresh) {
            m_mode = Mode::Closed;
            return false;
        }
        m_source = fresh;
        makeStandby(pieceFor(m_path));
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(PcmClip::format()))
        return false;

    m_loop = loop;
    m_source->setLoop(loop);
    m_sink = new QAudioSink(device, PcmClip::format(), this);
    connect(m_sink, &QAudioSink::stateChanged, this, &AudioPlayer::sinkStateChanged);
    m_sink->start(m_source);
    if (m_sink->error() != QAudio::NoError || m_sink->state() == QAudio::StoppedState) {
        releaseOutput(true);
        return false;
    }
    m_mode = Mode::Playing;
    return true;
}

void AudioPlayer::sinkStateChanged(QAudio::State state)
{
    if (m_mode != Mode::Playing || !m_sink)
        return;
    // The output goes idle when the source has nothing more: for a piece played once, its end.
    // Otherwise idleness is only a hiccup of the output or of the decoding, which recovers.
    const bool playedOut = state == QAudio::IdleState && m_source->atEnd();
    const bool brokeOff = state == QAudio::StoppedState && m_sink->error() != QAudio::NoError;
    if (playedOut || brokeOff)
        endedByItself();
}

void AudioPlayer::endedByItself()
{
    // Called from the sink's own signal: it is let go once that signal is done.
    releaseOutput(false);
    m_mode = Mode::Stopped;
    emit finished();
}

void AudioPlayer::stop()
{
    if (m_mode != Mode::Playing)
        return;
    releaseOutput(true);
    m_mode = Mode::Stopped;
}

void AudioPlayer::close()
{
    stop();
    dropSource();
    m_rewound = false;
    m_mode = Mode::Closed;
}

void AudioPlayer::dropSource()
{
    delete m_source;
    m_source = nullptr;
}

void AudioPlayer::releaseOutput(bool now)
{
    if (!m_sink)
        return;
    m_sink->disconnect(this);
    m_sink->stop();
    if (now)
        delete m_sink;
    else
        m_sink->deleteLater();
    m_sink = nullptr;
}

qint64 AudioPlayer::position() const
{
    if (!m_source || m_rewound)
        return 0;
    return PcmClip::framesToMs(m_source->positionFrames());
}

qint64 AudioPlayer::length() const
{
    return m_source ? PcmClip::framesToMs(m_source->passFrames()) : 0;
}

} // namespace ld
