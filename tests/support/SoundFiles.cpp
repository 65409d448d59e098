/*
 * Makes sound files for tests: 16-bit stereo PCM at 44100 Hz from a sample function or a sine
 * tone, and a WAV around it. Other formats come from running lame or a gst-launch-1.0 pipeline on
 * that WAV. Standard MIDI files are built from notes, including a loud full-orchestra piece.
 * encodeSound writes why it failed into `why`, which must not be null, so a test can tell an
 * encoder missing from the system from a failed encoding.
 */
#include "SoundFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

namespace ld::test {

QByteArray makePcm(qint64 frames, const std::function<qint16(qint64, int)> &sample)
{
    // Four bytes per frame: two 16-bit samples, channel 0 then channel 1, interleaved.
    QByteArray pcm(frames * 4, Qt::Uninitialized);
    auto *out = reinterpret_cast<qint16 *>(pcm.data());
    for (qint64 f = 0; f < frames; ++f) {
        out[2 * f] = sample(f, 0);
        out[2 * f + 1] = sample(f, 1);
    }
    return pcm;
}

QByteArray tonePcm(int ms, double hz, int amplitude)
{
    // Both channels get the same sample; 250 ms gives 44100*250/1000 = 11025 frames, 44100 bytes.
    return makePcm(qint64(44100) * ms / 1000,
        [=](qint64 f, int) { return qint16(std::lround(amplitude * std::sin(2 * M_PI * hz * double(f) / 44100.0))); });
}

QByteArray wavFile(const QByteArray &pcm)
{
    QByteArray h("RIFF");
    auto put32 = [&h](quint32 v) { h.append(reinterpret_cast<const char *>(&v), 4); };
    auto put16 = [&h](quint16 v) { h.append(reinterpret_cast<const char *>(&v), 2); };
    // The RIFF size counts what follows its own field: the 36 header bytes left plus the data, for
    // a 44-byte header in all.
    put32(quint32(36 + pcm.size()));
    h.append("WAVEfmt ");
    put32(16);
    // The fields describe what makePcm writes: plain PCM, 2 channels, 44100 frames a second,
    // 44100*4 bytes a second, 4 bytes a frame, 16 bits a sample.
    put16(1);
    put16(2);
    put32(44100);
    put32(44100 * 4);
    put16(4);
    put16(16);
    h.append("data");
    put32(quint32(pcm.size()));
    return h + pcm;
}

bool encodeSound(const QByteArray &pcm, const QString &kind, const QString &path, QString *why)
{
    // The input WAV lives in a temporary folder removed when the function returns.
    QTemporaryDir work;
    const QString wav = work.filePath(QStringLiteral("in.wav"));
    QFile in(wav);
    // The write is checked against the data plus the 44 header bytes.
    if (!in.open(QIODevice::WriteOnly) || in.write(wavFile(pcm)) != pcm.size() + 44) {
        *why = QStringLiteral("cannot write the input");
        return false;
    }
    in.close();
    // QFile::copy does not overwrite, so an existing file at path makes this fail.
    if (kind == QLatin1String("wav"))
        return QFile::copy(wav, path);

    QString program;
    QStringList args;
    // mp3-tagged runs lame on the WAV; every other kind builds a pipeline that reads, parses and
    // converts the WAV, applies the kind's encoder elements and writes to path.
    if (kind == QLatin1String("mp3-tagged")) {
        program = QStandardPaths::findExecutable(QStringLiteral("lame"));
        args = QStringList{"--silent", "-b", "192", wav, path};
    } else {
        program = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
        const QMap<QString, QStringList> encoders{
            {"flac", {"flacenc"}},
            {"ogg", {"vorbisenc", "!", "oggmux"}},
            {"mp3", {"lamemp3enc", "target=bitrate", "bitrate=192", "!", "xingmux"}},
            {"mp3-plain", {"lamemp3enc", "target=bitrate", "bitrate=128", "cbr=true"}},
            {"m4a", {"avenc_aac", "!", "mp4mux"}},
            {"wma", {"avenc_wmav2", "!", "avmux_asf"}},
        };
        if (!encoders.contains(kind)) {
            *why = QStringLiteral("no such kind: ") + kind;
            return false;
        }
        args = QStringList{"-q", "filesrc", "location=" + wav, "!", "wavparse", "!", "audioconvert", "!"}
            + encoders.value(kind) + QStringList{"!", "filesink", "location=" + path};
    }
    if (program.isEmpty()) {
        *why = kind + QStringLiteral(": the encoding program is not installed");
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Up to two minutes; a crash, a nonzero exit or empty output is a failure, with the encoder's
    // merged output in `why`.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0
        || QFileInfo(path).size() == 0) {
        *why = kind + QStringLiteral(": this system cannot encode it: ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

QByteArray midiFile(const QVector<MidiNote> &notes, const QVector<int> &programs, int microsecondsPerBeat)
{
    // (tick, note-offs before note-ons, bytes)
    std::vector<std::tuple<qint64, int, QByteArray>> events;
    const quint32 tempo = quint32(microsecondsPerBeat);
    // Tick-0 set-up events get order 0, so the tempo and program changes come before any note at
    // tick 0.
    events.emplace_back(
        0, 0, QByteArray("\xFF\x51\x03", 3) + char(tempo >> 16) + char((tempo >> 8) & 0xFF) + char(tempo & 0xFF));
    for (int c = 0; c < programs.size(); ++c)
        events.emplace_back(0, 0, QByteArray(1, char(0xC0 | c)) + char(programs[c]));
    for (const MidiNote &n : notes) {
        events.emplace_back(n.start, 2, QByteArray(1, char(0x90 | n.channel)) + char(n.key) + char(n.velocity));
        // A note-off gets order 1 and a note-on 2, so a key that ends and starts at the same tick
        // is released first and sounds again.
        events.emplace_back(n.start + n.length, 1, QByteArray(1, char(0x80 | n.channel)) + char(n.key) + char(64));
    }
    // stable_sort keeps insertion order among equal (tick, order) pairs, so the tempo stays before
    // the program changes.
    std::stable_sort(events.begin(), events.end(), [](const auto &a, const auto &b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    QByteArray track;
    qint64 last = 0;
    // Seven bits a byte, most significant first, the high bit set on all but the last; 480 becomes
    // 0x83 0x60.
    auto putVlq = [&track](qint64 v) {
        QByteArray bytes(1, char(v & 0x7F));
        while ((v >>= 7) > 0)
            bytes.prepend(char(0x80 | (v & 0x7F)));
        track += bytes;
    };
    for (const auto &[tick, order, bytes] : events) {
        // Each event is written with the gap since the previous one.
        putVlq(tick - last);
        track += bytes;
        last = tick;
    }
    // A zero gap and the closing event end the track.
    putVlq(0);
    track += QByteArray("\xFF\x2F\x00", 3);

    QByteArray file = QByteArray::fromHex("4D546864000000060000000101E0") + "MTrk";
    const quint32 n = quint32(track.size());
    // The track length is written as four bytes, most significant first.
    file.append(char(n >> 24)).append(char((n >> 16) & 0xFF)).append(char((n >> 8) & 0xFF)).append(char(n & 0xFF));
    return file + track;
}

QByteArray orchestraMidi(int seconds, int velocity, int notesPerChord)
{
    // Strings, brass, woodwinds, choir, organ and timpani; channel 9 is the drum kit.
    const QVector<int> programs{48, 49, 56, 57, 60, 61, 68, 71, 73, 0, 52, 19, 47, 42, 58, 70};
    // Each beat adds 15 × notesPerChord chord notes and 5 drum notes: 10 seconds at 3 notes a
    // chord give 20 × 50 = 1000 notes.
    QVector<MidiNote> notes;
    const int beats = seconds * 2; // 120 beats a minute
    for (int b = 0; b < beats; ++b) {
        // The root steps five keys a beat within one octave from 36: 36, 41, 46, 39, 44, and so
        // on.
        const int root = 36 + (b * 5) % 12;
        for (int ch = 0; ch < 16; ++ch) {
            // Channel 9 gets five drum keys for half a beat, 240 ticks; the other 15 channels play
            // one beat of chord.
            if (ch == 9) {
                for (int key : {35, 36, 38, 49, 57})
                    notes.push_back({9, key, velocity, b * 480, 240});
                continue;
            }
            const int chord[] = {0, 7, 12, 16, 19, 24};
            // The note count is clamped to 1–6, the size of chord; ch%3 lifts the chord by 0, 12
            // or 24, so channel 4 at beat 1 starts on 41 + 12 = 53.
            for (int i = 0; i < std::clamp(notesPerChord, 1, 6); ++i)
                notes.push_back({ch, root + 12 * (ch % 3) + chord[i], velocity, b * 480, 480});
        }
    }
    return midiFile(notes, programs);
}

} // namespace ld::test
