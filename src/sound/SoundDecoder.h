#pragma once

#include "sound/PcmClip.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

class QAudioBuffer;
class QAudioDecoder;
template <typename T>
class QFutureWatcher;

namespace ld {

/// Decodes one sound file into a clip, in the background from the moment it is made: MIDI files
/// through the synthesizer, everything else (WAV, WMA, …) through the system's media framework.
class SoundDecoder : public QObject
{
    Q_OBJECT

public:
    explicit SoundDecoder(const QString &path, QObject *parent = nullptr);
    ~SoundDecoder() override;

    QString path() const { return m_path; }
    bool isDone() const { return m_done; }
    /// Waits until the decoding has ended, letting events other than user input through. The clip,
    /// or null when the file could not be decoded.
    std::shared_ptr<const PcmClip> result();

    /// Decodes `path` and waits for it.
    static std::shared_ptr<const PcmClip> decode(const QString &path);

    /// Appends the frames of `buffer` to `out` as interleaved 16-bit stereo at the buffer's own rate
    /// (mono is doubled, channels beyond the first two are dropped).
    static void appendStereo16(QByteArray &out, const QAudioBuffer &buffer);
    /// `pcm` (16-bit stereo at `fromRate`) at the clip's rate, by linear interpolation.
    static QByteArray resampleStereo16(const QByteArray &pcm, int fromRate);

signals:
    void done();

private:
    void startMedia();
    void startMidi(const QByteArray &bytes);
    void finish(std::shared_ptr<PcmClip> clip);

    QString m_path;
    QAudioDecoder *m_media = nullptr;
    QFutureWatcher<PcmClip> *m_midi = nullptr;
    /// Gives up on a media decoder that has gone quiet without finishing.
    QTimer m_stall;
    QByteArray m_pcm;
    int m_rate = 0;
    bool m_done = false;
    std::shared_ptr<const PcmClip> m_clip;
};

} // namespace ld
