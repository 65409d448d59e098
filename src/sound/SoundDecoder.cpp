/*
 * Decodes a whole file into one clip without blocking the caller: MIDI is rendered by MidiRenderer
 * through QtConcurrent::run, and other files go through QAudioDecoder on this object's thread.
 * Media buffers are appended as stereo 16-bit frames and resampled at the end when their rate
 * differs. Every outcome, including a missing file, an error and a stall, goes through finish(),
 * which acts only once, releases the decoder and emits done(). result() runs a local event loop
 * until then, and decode() wraps both steps for synchronous callers.
 */
#include "sound/SoundDecoder.h"

#include "sound/MidiRenderer.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>

namespace ld {

namespace {
// 15 seconds without a new buffer ends the decoding with null.
constexpr int kStallMs = 15000;
}

SoundDecoder::SoundDecoder(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
{
    m_stall.setSingleShot(true);
    m_stall.setInterval(kStallMs);
    // Restarted at each buffer, so this fires only after kStallMs with none.
    connect(&m_stall, &QTimer::timeout, this, [this] { finish(nullptr); });

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Reported once the caller is connected, like every other outcome.
        QMetaObject::invokeMethod(
            this, [this] { finish(nullptr); }, Qt::QueuedConnection);
        return;
    }
    const QByteArray head = file.peek(16);
    if (MidiRenderer::looksLikeMidi(head))
        startMidi(file.readAll());
    else
        startMedia();
}

SoundDecoder::~SoundDecoder()
{
    // Disconnected first, so nothing the decoder emits while stopping reaches this object.
    if (m_media) {
        m_media->disconnect(this);
        m_media->stop();
    }
    // The render captures its inputs by value and does not depend on this object.
    if (m_midi)
        m_midi->disconnect(this);
}

void SoundDecoder::startMedia()
{
    m_media = new QAudioDecoder(this);
    // The player's format is requested; buffers may still arrive in another sample format or rate,
    // and these are handled below.
    m_media->setAudioFormat(PcmClip::format());
    m_media->setSource(QUrl::fromLocalFile(QFileInfo(m_path).absoluteFilePath()));
    connect(m_media, &QAudioDecoder::bufferReady, this, [this] {
        const QAudioBuffer buffer = m_media->read();
        if (!buffer.isValid())
            return;
        const int rate = buffer.format().sampleRate();
        // The first buffer fixes the rate; buffers at any other rate are dropped.
        if (m_rate == 0)
            m_rate = rate;
        if (rate == m_rate)
            appendStereo16(m_pcm, buffer);
        m_stall.start();
    });
    connect(m_media, &QAudioDecoder::finished, this, [this] {
        auto clip = std::make_shared<PcmClip>();
        // Example: 1000 frames at 22050 Hz become 2000 frames at 44100 Hz.
        clip->data = m_rate == PcmClip::kSampleRate ? std::move(m_pcm) : resampleStereo16(m_pcm, m_rate);
        clip->loopFrames = clip->frames();
        m_pcm.clear();
        finish(clip->isEmpty() ? nullptr : clip);
    });
    connect(m_media, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), this, [this] { finish(nullptr); });
    m_stall.start();
    m_media->start();
}

void SoundDecoder::startMidi(const QByteArray &bytes)
{
    // The soundfont is looked up here, on the program's thread, where the application folder is known.
    const QString soundFont = MidiRenderer::soundFontPath();
    m_midi = new QFutureWatcher<PcmClip>(this);
    connect(m_midi, &QFutureWatcher<PcmClip>::finished, this, [this] {
        // An empty rendered clip counts as a failure and gives null.
        auto clip = std::make_shared<PcmClip>(m_midi->result());
        finish(clip->isEmpty() ? nullptr : clip);
    });
    m_midi->setFuture(QtConcurrent::run([bytes, soundFont] { return MidiRenderer::render(bytes, soundFont); }));
}

void SoundDecoder::finish(std::shared_ptr<PcmClip> clip)
{
    // The first outcome wins; a later timeout, error or finish is ignored.
    if (m_done)
        return;
    m_done = true;
    m_stall.stop();
    if (m_media) {
        m_media->disconnect(this);
        m_media->stop();
        // deleteLater(), since finish() may be running inside one of the decoder's own signals.
        m_media->deleteLater();
        m_media = nullptr;
    }
    m_pcm.clear();
    m_clip = std::move(clip);
    emit done();
}

std::shared_ptr<const PcmClip> SoundDecoder::result()
{
    if (!m_done) {
        QEventLoop loop;
        connect(this, &SoundDecoder::done, &loop, &QEventLoop::quit);
        // Excludes user input, so the wait does not handle clicks or keys meant for later.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return m_clip;
}

std::shared_ptr<const PcmClip> SoundDecoder::decode(const QString &path)
{
    SoundDecoder decoder(path);
    return decoder.result();
}

void SoundDecoder::appendStereo16(QByteArray &out, const QAudioBuffer &buffer)
{
    const QAudioFormat format = buffer.format();
    const int channels = format.channelCount();
    const qint64 frames = buffer.frameCount();
    if (channels <= 0 || frames <= 0)
        return;
    const qsizetype start = out.size();
    out.resize(start + frames * PcmClip::kBytesPerFrame);
    auto *dst = reinterpret_cast<qint16 *>(out.data() + start);
    // Data already in the player's format is copied as it is.
    if (format.sampleFormat() == QAudioFormat::Int16 && channels == 2) {
        std::copy_n(buffer.constData<qint16>(), frames * 2, dst);
        return;
    }
    const auto *src = buffer.constData<char>();
    const int bytesPerSample = format.bytesPerSample();
    // Clamped before scaling, so values beyond full scale do not wrap.
    auto toInt16 = [](float v) { return qint16(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f)); };
    for (qint64 f = 0; f < frames; ++f) {
        const char *frame = src + f * format.bytesPerFrame();
        const float left = format.normalizedSampleValue(frame);
        // A mono source feeds both channels; channels beyond two are ignored.
        const float right = channels > 1 ? format.normalizedSampleValue(frame + bytesPerSample) : left;
        dst[2 * f] = toInt16(left);
        dst[2 * f + 1] = toInt16(right);
    }
}

QByteArray SoundDecoder::resampleStereo16(const QByteArray &pcm, int fromRate)
{
    const qint64 inFrames = pcm.size() / PcmClip::kBytesPerFrame;
    if (fromRate <= 0 || inFrames == 0)
        return QByteArray();
    // The division floors: 1001 frames at 22050 Hz give 2002 frames.
    const qint64 outFrames = inFrames * PcmClip::kSampleRate / fromRate;
    QByteArray out(outFrames * PcmClip::kBytesPerFrame, Qt::Uninitialized);
    const auto *in = reinterpret_cast<const qint16 *>(pcm.constData());
    auto *dst = reinterpret_cast<qint16 *>(out.data());
    const double step = double(fromRate) / PcmClip::kSampleRate;
    for (qint64 f = 0; f < outFrames; ++f) {
        const double at = f * step;
        // Indices stop at the last input frame, so the final outputs repeat it instead of reading
        // past it.
        const qint64 i = std::min<qint64>(qint64(at), inFrames - 1);
        const qint64 j = std::min<qint64>(i + 1, inFrames - 1);
        // Example: position 2.25 gives 0.75 of frame 2 plus 0.25 of frame 3.
        const double w = at - double(i);
        for (int c = 0; c < 2; ++c)
            dst[2 * f + c] = qint16(std::lround(in[2 * i + c] * (1.0 - w) + in[2 * j + c] * w));
    }
    return out;
}

} // namespace ld
