#include "sound/AudioPlayer.h"

#include "sound/PcmLoopSource.h"
#include "sound/SoundDecoder.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFileInfo>
#include <QMediaDevices>

namespace ld {

namespace {
// The background and the winning music of the activity being drawn.
constexpr size_t kKeptPieces = 2;
}

AudioPlayer::AudioPlayer(QObject *parent)
    : SoundPlayer(parent)
{ }

AudioPlayer::~AudioPlayer()
{
    releaseOutput(true);
}

bool AudioPlayer::hasOutput()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

SoundDecoder *AudioPlayer::decoderFor(const QString &path)
{
    const QFileInfo info(path);
    const QString key = info.absoluteFilePath();
    for (auto it = m_prepared.begin(); it != m_prepared.end(); ++it) {
        if (it->key != key)
            continue;
        // A file replaced since it was decoded is decoded again.
        if (it->modified == info.lastModified() && it->size == info.size())
            return it->decoder;
        it->decoder->deleteLater();
        m_prepared.erase(it);
        break;
    }
    Prepared p{key, info.lastModified(), info.size(), new SoundDecoder(path, this)};
    m_prepared.push_back(p);
    while (m_prepared.size() > kKeptPieces) {
        m_prepared.front().decoder->deleteLater();
        m_prepared.pop_front();
    }
    return p.decoder;
}

void AudioPlayer::prepare(const QString &path)
{
    if (!path.isEmpty())
        decoderFor(path);
}

bool AudioPlayer::open(const QString &path)
{
    close();
    if (path.isEmpty())
        return false;
    std::shared_ptr<const PcmClip> clip = decoderFor(path)->result();
    if (!clip)
        return false;
    m_clip = std::move(clip);
    m_startFrame = 0;
    m_mode = Mode::Stopped;
    return true;
}

void AudioPlayer::rewind()
{
    m_startFrame = 0;
    if (m_mode == Mode::Playing)
        play(m_loop);
}

bool AudioPlayer::play(bool loop)
{
    if (!m_clip)
        return false;
    if (m_mode == Mode::Playing)
        stop();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(PcmClip::format()))
        return false;

    m_loop = loop;
    m_source = new PcmLoopSource(m_clip, loop, m_startFrame, this);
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
    // A loop never runs dry, so idleness there is only a hiccup of the output, which recovers.
    const bool playedOut = state == QAudio::IdleState && m_source->atEnd();
    const bool brokeOff = state == QAudio::StoppedState && m_sink->error() != QAudio::NoError;
    if (playedOut || brokeOff)
        endedByItself();
}

void AudioPlayer::endedByItself()
{
    m_startFrame = m_source->positionFrames();
    // Called from the sink's own signal: it is let go once that signal is done.
    releaseOutput(false);
    m_mode = Mode::Stopped;
    emit finished();
}

void AudioPlayer::stop()
{
    if (m_mode != Mode::Playing)
        return;
    m_startFrame = m_source->positionFrames();
    releaseOutput(true);
    m_mode = Mode::Stopped;
}

void AudioPlayer::close()
{
    stop();
    m_clip.reset();
    m_startFrame = 0;
    m_mode = Mode::Closed;
}

void AudioPlayer::releaseOutput(bool now)
{
    if (m_sink) {
        m_sink->disconnect(this);
        m_sink->stop();
        if (now)
            delete m_sink;
        else
            m_sink->deleteLater();
        m_sink = nullptr;
    }
    if (m_source) {
        if (now)
            delete m_source;
        else
            m_source->deleteLater();
        m_source = nullptr;
    }
}

qint64 AudioPlayer::position() const
{
    const qint64 frame = (m_mode == Mode::Playing && m_source) ? m_source->positionFrames() : m_startFrame;
    return PcmClip::framesToMs(frame);
}

qint64 AudioPlayer::length() const
{
    return m_clip ? m_clip->lengthMs() : 0;
}

} // namespace ld
