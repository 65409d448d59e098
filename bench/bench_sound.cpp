// Music of the draw: how soon a Start press is heard, and the memory while a long piece plays.
//
// BM_StartPressToSound/<piece>/<way>: the draw window opens (it prepares its music) and the operator
// presses Start at once; the time until the sound output takes the first frames.
//   decode_first: the former way, the whole piece decoded before it can play;
//   streamed:     the player of today, the piece opened and decoded as it plays.
// BM_PressToSoundPrepared/<piece>: a press a second after the window opened.
// BM_ResidentWhilePlaying/<minutes>/<way>: the growth of resident memory while a whole piece passes
//   through the player (as fast as it decodes): counter rss_growth_mb, its peak over what the
//   program held before; rss_mb, what it holds afterwards.
//
// The pieces are made when the benchmark starts: a 5-minute orchestral MIDI file (16 channels,
// chords of three notes every half second: up to about 290 voices sounding), 5-minute WMA and MP3 files, and 1- and
// 60-minute MP3 files made by repeating the frames of a short one. Needs a sound output
// (PulseAudio, or the null sink that tools/test.sh starts).

#include "BenchMain.h"
#include "SoundFiles.h"
#include "TestSupport.h"
#include "sound/AudioPlayer.h"
#include "sound/DrawMusic.h"
#include "sound/PcmLoopSource.h"
#include "sound/PcmStream.h"

#include <QAudioSink>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QMediaDevices>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <functional>

namespace {

using namespace ld;

/// The pieces, made once: name → path; a name missing when this system cannot make it.
class Pieces
{
public:
    static Pieces &get()
    {
        static Pieces pieces;
        return pieces;
    }
    QString path(const QString &name) const { return m_paths.value(name); }

private:
    Pieces()
    {
        // Ten seconds of music: a chord that moves, so that the encoders have work to do.
        const QByteArray music = test::makePcm(441000, [](qint64 f, int ch) {
            const double t = double(f) / 44100.0;
            const double root = 220.0 * std::pow(2.0, double((f / 22050) % 12) / 12.0);
            return qint16(std::lround(5000
                * (std::sin(2 * M_PI * root * t) + std::sin(2 * M_PI * root * 1.5 * t)
                    + (ch ? 0.5 : 0.3) * std::sin(2 * M_PI * root * 2 * t))));
        });
        QString why;
        m_paths[QStringLiteral("bk_wav")] = test::builtAppDir() + QStringLiteral("/bk.wav");

        const QString midi = m_dir.filePath(QStringLiteral("orchestra.mid"));
        if (test::writeAll(midi, test::orchestraMidi(300, 96, 3)))
            m_paths[QStringLiteral("midi_5min")] = midi;

        const QString tenSeconds = m_dir.filePath(QStringLiteral("ten.mp3"));
        if (test::encodeSound(music, QStringLiteral("mp3-plain"), tenSeconds, &why)) {
            // The media framework's first use loads its plugins: done here, so that it is not
            // counted as memory of a piece.
            decodeWhole(tenSeconds);
            const QByteArray frames = test::readAll(tenSeconds);
            for (int minutes : {1, 5, 60}) {
                const QString name = QStringLiteral("mp3_%1min").arg(minutes);
                const QString path = m_dir.filePath(name + QStringLiteral(".mp3"));
                QFile out(path);
                if (!out.open(QIODevice::WriteOnly))
                    continue;
                for (int i = 0; i < minutes * 6; ++i)
                    out.write(frames);
                m_paths[name] = path;
            }
        }
        // WMA cannot be repeated like MP3 frames: five minutes are encoded.
        const QString wma = m_dir.filePath(QStringLiteral("five.wma"));
        const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        QProcess p;
        p.start(gst,
            {"-q", "audiotestsrc", "wave=sine", "freq=330", "num-buffers=3000", "samplesperbuffer=4410", "!",
                "audioconvert", "!", "audio/x-raw,rate=44100,channels=2", "!", "avenc_wmav2", "!", "avmux_asf", "!",
                "filesink", "location=" + wma});
        if (p.waitForFinished(600000) && p.exitCode() == 0 && QFile(wma).size() > 0)
            m_paths[QStringLiteral("wma_5min")] = wma;
    }

    QTemporaryDir m_dir;
    QMap<QString, QString> m_paths;
};

/// Processes events until `heard` says so; false after two minutes.
bool waitFor(const std::function<bool()> &heard)
{
    QElapsedTimer t;
    t.start();
    while (!heard()) {
        if (t.elapsed() > 120000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(100);
    }
    return true;
}

double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

} // namespace

static void BM_StartPressToSound(benchmark::State &state, const char *piece, bool streamed)
{
    const QString path = Pieces::get().path(QLatin1String(piece));
    if (path.isEmpty()) {
        state.SkipWithError("this system cannot make the piece");
        return;
    }
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        state.SkipWithError("no sound output");
        return;
    }
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        bool heard = false;
        if (streamed) {
            AudioPlayer player;
            DrawMusic music(&player);
            music.checkPaths(path, QString()); // the window opens
            music.PlayBgMusic();               // and Start is pressed
            heard = waitFor([&] { return player.position() > 0; });
        } else {
            const std::shared_ptr<const PcmClip> clip = decodeWhole(path);
            if (clip) {
                PcmLoopSource source(clip, true);
                QAudioSink sink(device, PcmClip::format());
                sink.start(&source);
                heard = waitFor([&] { return source.positionFrames() > 0; });
                sink.stop();
            }
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        if (!heard) {
            state.SkipWithError("no sound");
            break;
        }
        QCoreApplication::processEvents();
    }
}
BENCHMARK_CAPTURE(BM_StartPressToSound, bk_wav_decode_first, "bk_wav", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_StartPressToSound, bk_wav_streamed, "bk_wav", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_StartPressToSound, midi_5min_decode_first, "midi_5min", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_StartPressToSound, midi_5min_streamed, "midi_5min", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_StartPressToSound, wma_5min_decode_first, "wma_5min", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_StartPressToSound, wma_5min_streamed, "wma_5min", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_StartPressToSound, mp3_5min_decode_first, "mp3_5min", false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_StartPressToSound, mp3_5min_streamed, "mp3_5min", true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

static void BM_PressToSoundPrepared(benchmark::State &state, const char *piece)
{
    const QString path = Pieces::get().path(QLatin1String(piece));
    if (path.isEmpty()) {
        state.SkipWithError("this system cannot make the piece");
        return;
    }
    AudioPlayer player;
    DrawMusic music(&player);
    music.checkPaths(path, QString());
    for (auto _ : state) {
        // A second after the window opened, or after the press before.
        QElapsedTimer settle;
        settle.start();
        waitFor([&] { return settle.elapsed() > 1000; });
        QElapsedTimer t;
        t.start();
        music.PlayBgMusic();
        const bool heard = music.tag() == 1 && waitFor([&] { return player.position() > 0; });
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        music.StopMusic();
        if (!heard) {
            state.SkipWithError("no sound");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_PressToSoundPrepared, bk_wav, "bk_wav")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PressToSoundPrepared, midi_5min, "midi_5min")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PressToSoundPrepared, wma_5min, "wma_5min")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_PressToSoundPrepared, mp3_5min, "mp3_5min")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

static void BM_ResidentWhilePlaying(benchmark::State &state, const char *piece, bool streamed)
{
    const QString path = Pieces::get().path(QLatin1String(piece));
    if (path.isEmpty()) {
        state.SkipWithError("this system cannot make the piece");
        return;
    }
    double growth = 0;
    double minutes = 0;
    for (auto _ : state) {
        const double before = residentMb();
        double peak = before;
        if (streamed) {
            PcmLoopSource source([path](const CancelFlag &cancel) { return openPcmStream(path, cancel); });
            if (!source.waitUntilOpened(60000)) {
                state.SkipWithError("cannot decode");
                break;
            }
            source.setLoop(false);
            qint64 bytes = 0;
            qint64 sampledAt = 0;
            while (!source.atEnd()) {
                const QByteArray chunk = source.read(16384);
                if (chunk.isEmpty()) {
                    QThread::usleep(100);
                    continue;
                }
                bytes += chunk.size();
                if (bytes - sampledAt > 44100 * 4 * 10) { // every ten seconds of music
                    peak = std::max(peak, residentMb());
                    sampledAt = bytes;
                }
            }
            minutes = double(bytes) / (44100.0 * 4 * 60);
        } else {
            const std::shared_ptr<const PcmClip> clip = decodeWhole(path);
            peak = std::max(peak, residentMb());
            minutes = clip ? double(clip->frames()) / (44100.0 * 60) : 0;
        }
        growth = peak - before;
    }
    state.counters["rss_growth_mb"] = growth;
    state.counters["rss_mb"] = residentMb();
    state.counters["music_minutes"] = minutes;
}
BENCHMARK_CAPTURE(BM_ResidentWhilePlaying, 1min_streamed, "mp3_1min", true)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ResidentWhilePlaying, 60min_streamed, "mp3_60min", true)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_ResidentWhilePlaying, 1min_decode_first, "mp3_1min", false)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ResidentWhilePlaying, 60min_decode_first, "mp3_60min", false)
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
