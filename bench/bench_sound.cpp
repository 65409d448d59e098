// Music of the draw.
//
// BM_DecodeWav: decoding a WAV file to PCM, what the draw window does for each piece when it opens
// (the background music bk.wav and the fanfare ok.wav that ship with the program).
// BM_RenderMidi: rendering a MIDI file of 32 beats (16 s) with the soundfont.
// BM_StartPressToSound: from the start press (PlayBgMusic) to the output playing, with the piece
// decoded ahead as the draw window does it. Needs a sound output (PulseAudio, or its null sink).

#include "BenchMain.h"
#include "TestSupport.h"
#include "sound/AudioPlayer.h"
#include "sound/DrawMusic.h"
#include "sound/MidiRenderer.h"
#include "sound/SoundDecoder.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

static void BM_DecodeWav(benchmark::State &state, const char *name)
{
    const QString path = ld::test::builtAppDir() + QLatin1Char('/') + QLatin1String(name);
    for (auto _ : state) {
        if (!ld::SoundDecoder::decode(path)) {
            state.SkipWithError("cannot decode");
            break;
        }
    }
}
BENCHMARK_CAPTURE(BM_DecodeWav, bk, "bk.wav")->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_DecodeWav, ok, "ok.wav")->Unit(benchmark::kMillisecond)->Iterations(10);

static QByteArray midiOfBeats(int beats)
{
    QByteArray events = QByteArray::fromHex("00FF510307A120"
                                            "00C000");
    for (int i = 0; i < beats; ++i) {
        const char note = char(60 + (i * 5) % 12);
        events.append(QByteArray::fromHex("0090")).append(note).append('\x64');
        events
            .append(QByteArray::fromHex("8360"
                                        "80"))
            .append(note)
            .append('\x40');
    }
    events.append(QByteArray::fromHex("00FF2F00"));
    QByteArray file = QByteArray::fromHex("4D546864"
                                          "00000006"
                                          "0000"
                                          "0001"
                                          "01E0")
        + "MTrk";
    const quint32 n = quint32(events.size());
    file.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return file + events;
}

static void BM_RenderMidi(benchmark::State &state)
{
    const QByteArray midi = midiOfBeats(32);
    const QString soundFont = ld::MidiRenderer::soundFontPath();
    for (auto _ : state) {
        if (ld::MidiRenderer::render(midi, soundFont).isEmpty()) {
            state.SkipWithError("cannot render");
            break;
        }
    }
}
BENCHMARK(BM_RenderMidi)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_StartPressToSound(benchmark::State &state)
{
    ld::test::TempAppDir app(false);
    ld::AudioPlayer player;
    ld::DrawMusic music(&player);
    QFile::copy(ld::test::builtAppDir() + QStringLiteral("/bk.wav"), app.file(QStringLiteral("bk.wav")));
    music.checkPaths(QStringLiteral("bk.wav"), QString());
    for (auto _ : state) {
        music.PlayBgMusic();
        if (music.tag() != 1) {
            state.SkipWithError("no sound output");
            break;
        }
        state.PauseTiming();
        music.StopMusic();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartPressToSound)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
