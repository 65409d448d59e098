#include "SoundFiles.h"
#include "TestSupport.h"
#include "sound/AudioPlayer.h"
#include "sound/DrawMusic.h"
#include "sound/MediaStream.h"
#include "sound/MidiStream.h"
#include "sound/PcmLoopSource.h"
#include "sound/PeakLimiter.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <cmath>

using namespace ld;
using namespace ld::test;

namespace {

const char *const kNoOutputChild = "LUCKYDRAW_TEST_NO_SOUND_OUTPUT";

// Frame i of a numbered piece is (v, -v) with v = i % 30000 + 1; its release tail frames are (7, 7).
qint16 numbered(qint64 i)
{
    return qint16(i % 30000 + 1);
}

// A clip whose frames can be told apart.
std::shared_ptr<const PcmClip> numberedClip(int bodyFrames, int tailFrames)
{
    auto clip = std::make_shared<PcmClip>();
    clip->loopFrames = bodyFrames;
    clip->data = makePcm(bodyFrames + tailFrames,
        [&](qint64 f, int c) { return f < bodyFrames ? qint16(c == 0 ? numbered(f) : -numbered(f)) : qint16(7); });
    return clip;
}

// The same as a stream decoded as it is read: it gives frames in uneven portions, and knows where
// its music ends only once it has got there.
class NumberedStream : public PcmStream
{
public:
    NumberedStream(qint64 body, qint64 tail)
        : m_body(body)
        , m_tail(tail)
    { }
    qint64 read(qint16 *out, qint64 maxFrames) override
    {
        const qint64 n = std::min({maxFrames, m_body + m_tail - m_at, qint64(777)});
        for (qint64 k = 0; k < n; ++k, ++m_at) {
            out[2 * k] = m_at < m_body ? numbered(m_at) : qint16(7);
            out[2 * k + 1] = m_at < m_body ? qint16(-numbered(m_at)) : qint16(7);
        }
        return std::max<qint64>(n, 0);
    }
    qint64 passFrames() const override { return m_at >= m_body ? m_body : -1; }
    qint64 expectedFrames() const override { return m_body; }

private:
    qint64 m_body;
    qint64 m_tail;
    qint64 m_at = 0;
};

QVector<qint16> samplesOf(const QByteArray &pcm)
{
    QVector<qint16> s(pcm.size() / 2);
    std::memcpy(s.data(), pcm.constData(), size_t(s.size()) * 2);
    return s;
}

/// Reads `frames` frames in reads of `chunkBytes`, waiting for a source that decodes as it plays;
/// fewer when it ends, or when nothing more comes for a minute.
QByteArray readFrames(PcmLoopSource &source, qint64 frames, int chunkBytes)
{
    QByteArray out;
    out.reserve(frames * 4);
    QElapsedTimer waited;
    waited.start();
    while (out.size() < frames * 4) {
        const QByteArray chunk = source.read(std::min<qint64>(chunkBytes, frames * 4 - out.size()));
        if (chunk.isEmpty()) {
            if (source.atEnd() || waited.elapsed() > 60000)
                break;
            QThread::usleep(200);
            continue;
        }
        out += chunk;
        waited.restart();
    }
    return out;
}

/// Checks that around `at` (a frame index of `s`) the music goes on: no stretch of silence and no
/// jump larger than the music makes on its own. `amplitude` is the music's level on each channel.
QString seamProblem(const QVector<qint16> &s, qint64 at, const int amplitude[2])
{
    const qint64 around = 441; // 10 ms either side
    if (at - around < 0 || (at + around) * 2 > s.size())
        return QStringLiteral("the seam at %1 is not in the data read").arg(at);
    for (int ch = 0; ch < 2; ++ch) {
        auto v = [&](qint64 f) { return int(s[2 * f + ch]); };
        // A sine stays below an eighth of its level for a few frames at each zero crossing only.
        int run = 0, longest = 0;
        double steps = 0;
        for (qint64 f = at - around; f < at + around; ++f) {
            run = std::abs(v(f)) < amplitude[ch] / 8 ? run + 1 : 0;
            longest = std::max(longest, run);
            if (f > at - around)
                steps += std::pow(v(f) - v(f - 1), 2);
        }
        if (longest > 12)
            return QStringLiteral("channel %1: %2 frames of silence around frame %3").arg(ch).arg(longest).arg(at);
        const double typicalStep = std::sqrt(steps / double(2 * around - 1));
        const int seamStep = std::abs(v(at) - v(at - 1));
        if (seamStep > 4 * typicalStep)
            return QStringLiteral("channel %1: a jump of %2 at frame %3, where the music moves by %4")
                .arg(ch)
                .arg(seamStep)
                .arg(at)
                .arg(typicalStep);
    }
    return QString();
}

} // namespace

class TestSound : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void loopWrapsWithoutGap_data();
    void loopWrapsWithoutGap();
    void playedOnceEndsAfterItsTail();
    void streamedLoopWrapsWithoutGap_data();
    void streamedLoopWrapsWithoutGap();
    void fullBufferTakesPartFrameReads();
    void streamedPieceWaitsForTheLoopDecision();
    void limiterKeepsUnderFullScale_data();
    void limiterKeepsUnderFullScale();

    void decodes_data();
    void decodes();
    void loopSeamInEveryFormat_data();
    void loopSeamInEveryFormat();
    void loudMidiDoesNotClip();
    void midiLengthFromTempoMap_data();
    void midiLengthFromTempoMap();

    void playsEachKind_data();
    void playsEachKind();
    void pieceOnceEndsWithNotification();
    void loopKeepsPlaying();
    void stopsAtAnyMoment();
    void replacedFileIsOpenedAnew();
    void drawMusicWithTheRealPlayer();
    void withoutSoundOutputNothingPlays();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    /// A file of `kind` made at test time, or empty with the reason in m_why.
    QString made(const QString &kind) const { return m_made.value(kind); }
    QMap<QString, QString> m_made;
    QMap<QString, QString> m_why;
    QTemporaryDir m_dir;
};

void TestSound::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeAll(file("short.wav"), wavFile(tonePcm(300))));
    QVERIFY(writeAll(
        file("tone.mid"), midiFile({{0, 60, 100, 0, 480}, {0, 64, 100, 480, 480}}))); // two piano notes: one second
    QVERIFY(writeAll(file("text.wav"), "this is no sound"));
    // One second of a tone in every format the program plays.
    const QByteArray second = tonePcm(1000);
    for (const char *kind : {"mp3", "ogg", "flac", "m4a", "wma"}) {
        const QString k = QString::fromLatin1(kind);
        QString why;
        if (encodeSound(second, k, file("tone." + k), &why))
            m_made[k] = file("tone." + k);
        else
            m_why[k] = why;
    }
}

void TestSound::loopWrapsWithoutGap_data()
{
    QTest::addColumn<int>("chunkBytes");
    QTest::addColumn<int>("tailFrames");
    QTest::newRow("whole frames") << 4 * 37 << 0;
    QTest::newRow("odd bytes") << 1001 << 0;
    QTest::newRow("more than the piece") << 4 * 2500 << 0;
    QTest::newRow("ringing tail, whole frames") << 4 * 37 << 120;
    QTest::newRow("ringing tail, odd bytes") << 999 << 120;
}

void TestSound::loopWrapsWithoutGap()
{
    QFETCH(int, chunkBytes);
    QFETCH(int, tailFrames);
    const int body = 1000;
    PcmLoopSource source(numberedClip(body, tailFrames), true);
    QByteArray out;
    while (out.size() < 3500 * 4) {
        const QByteArray chunk = source.read(std::min<qint64>(chunkBytes, 3500 * 4 - out.size()));
        QVERIFY(!chunk.isEmpty());
        out += chunk;
    }
    // Every frame follows the one before: the first pass plain, each later pass with the tail of
    // the pass before sounding over its beginning.
    const QVector<qint16> s = samplesOf(out);
    for (int k = 0; k < 3500; ++k) {
        const int i = k % body;
        const int ring = (k >= body && i < tailFrames) ? 7 : 0;
        if (s[2 * k] != numbered(i) + ring || s[2 * k + 1] != -numbered(i) + ring)
            QFAIL(qPrintable(QStringLiteral("frame %1 is (%2, %3)").arg(k).arg(s[2 * k]).arg(s[2 * k + 1])));
    }
    QCOMPARE(source.passes(), 3);
    QCOMPARE(source.positionFrames(), 500);
    QVERIFY(!source.atEnd());
}

void TestSound::playedOnceEndsAfterItsTail()
{
    PcmLoopSource source(numberedClip(1000, 120), false, 900);
    const QByteArray out = source.readAll();
    QCOMPARE(out.size(), 220 * 4);
    QCOMPARE(samplesOf(out).constFirst(), numbered(900));
    QVERIFY(source.atEnd());
    QVERIFY(source.read(64).isEmpty());
    // The end of the piece is where its music ends, not its tail.
    QCOMPARE(source.positionFrames(), 1000);
    QCOMPARE(source.passFrames(), 1000);
}

void TestSound::streamedLoopWrapsWithoutGap_data()
{
    QTest::addColumn<qint64>("body");
    QTest::addColumn<qint64>("tail");
    QTest::addColumn<int>("chunkBytes");
    QTest::addColumn<bool>("keptWhole");

    const qint64 longPiece = PcmLoopSource::kWholePieceFrames + 1000;
    QTest::newRow("short piece, odd reads") << qint64(1000) << qint64(120) << 999 << true;
    QTest::newRow("short piece, reads of several passes") << qint64(1000) << qint64(0) << 4 * 2500 + 2 << true;
    QTest::newRow("long piece: a stream for every pass") << longPiece << qint64(0) << 4093 << false;
    QTest::newRow("long piece with a ringing tail") << longPiece << qint64(300) << 4 * 1500 + 1 << false;
}

void TestSound::streamedLoopWrapsWithoutGap()
{
    QFETCH(qint64, body);
    QFETCH(qint64, tail);
    QFETCH(int, chunkBytes);
    QFETCH(bool, keptWhole);

    std::atomic<int> opened{0};
    std::atomic<int> wholeOffered{0};
    PcmLoopSource source([&](const CancelFlag &) {
        ++opened;
        return std::make_unique<NumberedStream>(body, tail);
    });
    connect(
        &source, &PcmLoopSource::wholePiece, &source, [&] { ++wholeOffered; }, Qt::DirectConnection);
    QVERIFY(source.waitUntilOpened(10000));
    source.setLoop(true);

    const qint64 frames = body * 5 / 2;
    const QByteArray out = readFrames(source, frames, chunkBytes);
    QCOMPARE(out.size(), frames * 4);
    const QVector<qint16> s = samplesOf(out);
    for (qint64 k = 0; k < frames; ++k) {
        const qint64 i = k % body;
        const int ring = (k >= body && i < tail) ? 7 : 0;
        if (s[2 * k] != numbered(i) + ring || s[2 * k + 1] != -numbered(i) + ring)
            QFAIL(qPrintable(QStringLiteral("frame %1 is (%2, %3)").arg(k).arg(s[2 * k]).arg(s[2 * k + 1])));
    }
    QCOMPARE(source.passes(), 2);
    QCOMPARE(source.positionFrames(), body / 2);
    QCOMPARE(source.passFrames(), body);
    // A short piece is decoded once and kept; a long one is decoded anew for every pass, and no more
    // than a few seconds of it are ever held.
    QCOMPARE(wholeOffered.load(), keptWhole ? 1 : 0);
    if (keptWhole)
        QCOMPARE(opened.load(), 1);
    else
        QVERIFY2(opened.load() >= 3 && opened.load() <= 4, qPrintable(QString::number(opened.load())));
}

void TestSound::fullBufferTakesPartFrameReads()
{
    // The output reads any number of bytes, so a read may end inside a frame. With the buffer full,
    // the worker must not count what is left of that frame as room and write over it.
    const qint64 body = PcmLoopSource::kWholePieceFrames + 1000;
    PcmLoopSource source([body](const CancelFlag &) { return std::make_unique<NumberedStream>(body, 0); });
    QVERIFY(source.waitUntilOpened(10000));
    source.setLoop(true);
    const qint64 full = PcmLoopSource::kAheadFrames * PcmClip::kBytesPerFrame;
    // The worker tops the buffer up a chunk of 4096 frames at a time, as long as a chunk fits.
    const auto settled = [&source] {
        qint64 before = -1;
        for (qint64 now = source.bytesAvailable(); now != before; now = source.bytesAvailable()) {
            before = now;
            QTest::qWait(300);
        }
        return before - PcmClip::kBytesPerFrame; // what the buffer holds
    };
    const qint64 free = full - settled();
    QVERIFY(free >= 0 && free < 4096 * PcmClip::kBytesPerFrame);

    // Read so that three bytes short of a chunk are free: the last frame read only in part.
    const qint64 chunk = 4096 * PcmClip::kBytesPerFrame;
    QByteArray out = source.read(chunk - 3 - free);
    settled();
    out += readFrames(source, PcmLoopSource::kAheadFrames, 4093);
    const QVector<qint16> s = samplesOf(out.left(out.size() / 4 * 4));
    for (qint64 k = 0; k < s.size() / 2; ++k) {
        if (s[2 * k] != numbered(k) || s[2 * k + 1] != -numbered(k))
            QFAIL(qPrintable(QStringLiteral("frame %1 is (%2, %3)").arg(k).arg(s[2 * k]).arg(s[2 * k + 1])));
    }
}

void TestSound::streamedPieceWaitsForTheLoopDecision()
{
    // Opened ahead, a piece is decoded up to the end of its first pass and no further: only then is
    // it known whether the tail plays out or the next pass follows.
    PcmLoopSource source([](const CancelFlag &) { return std::make_unique<NumberedStream>(1000, 120); });
    QVERIFY(source.waitUntilOpened(10000));
    QByteArray out = readFrames(source, 1000, 4096);
    QCOMPARE(out.size(), 1000 * 4);
    QTest::qWait(300);
    QVERIFY(source.read(4096).isEmpty());
    QVERIFY(!source.atEnd());
    source.setLoop(false);
    out += readFrames(source, 2000, 4096);
    QCOMPARE(out.size(), 1120 * 4);
    QVERIFY(source.atEnd());
    QCOMPARE(samplesOf(out).constLast(), qint16(7));
    QCOMPARE(source.positionFrames(), 1000);
}

void TestSound::limiterKeepsUnderFullScale_data()
{
    // `level`: the music's peak (1 is full scale). A burst of `burstLevel` comes at frame 3000.
    QTest::addColumn<float>("level");
    QTest::addColumn<float>("burstLevel");
    QTest::newRow("ordinary music is left alone") << 0.5f << 0.9f;
    QTest::newRow("a loud burst") << 0.5f << 4.0f;
    QTest::newRow("loud from the first frame") << 3.0f << 6.0f;
}

void TestSound::limiterKeepsUnderFullScale()
{
    QFETCH(float, level);
    QFETCH(float, burstLevel);
    const int frames = 44100;
    std::vector<float> in(size_t(frames) * 2);
    for (int f = 0; f < frames; ++f) {
        const float amp = (f >= 3000 && f < 3200) ? burstLevel : level;
        in[size_t(2 * f)] = in[size_t(2 * f + 1)] = amp * float(std::sin(2 * M_PI * 440 * f / 44100.0));
    }
    PeakLimiter limiter;
    std::vector<qint16> out;
    for (int f = 0; f < frames; f += PeakLimiter::kBlockFrames)
        limiter.push(in.data() + 2 * f, std::min(PeakLimiter::kBlockFrames, frames - f), out);
    limiter.flush(out);
    QCOMPARE(int(out.size()), frames * 2);
    const int ceiling = int(PeakLimiter::kCeiling * 32767) + 1;
    int peak = 0;
    for (qint16 v : out)
        peak = std::max(peak, std::abs(int(v)));
    QVERIFY2(peak <= ceiling, qPrintable(QString::number(peak)));
    if (level <= PeakLimiter::kCeiling) {
        // Before the burst and once the gain has come back the music is as it was.
        for (int f : {1000, 2000, 40000, 43000})
            QVERIFY(std::abs(out[size_t(2 * f)] - std::lround(in[size_t(2 * f)] * 32767)) <= 1);
    }
}

void TestSound::decodes_data()
{
    // `expectedMs` -1: the file cannot be decoded. `exact`: the PCM must equal the WAV's own data.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("expectedMs");
    QTest::addColumn<qint64>("toleranceMs");
    QTest::addColumn<bool>("exact");
    QTest::newRow("background music bk.wav") << builtAppDir() + "/bk.wav"
                                             << "" << qint64(15238) << qint64(0) << true;
    QTest::newRow("fanfare ok.wav") << builtAppDir() + "/ok.wav"
                                    << "" << qint64(3400) << qint64(0) << true;
    QTest::newRow("short wav") << file("short.wav") << "" << qint64(300) << qint64(0) << true;
    QTest::newRow("midi") << file("tone.mid") << "" << qint64(1000) << qint64(5) << false;
    for (const QString &kind : QStringList{"mp3", "ogg", "flac", "m4a", "wma"})
        QTest::newRow(qPrintable(kind)) << made(kind) << kind << qint64(1000)
                                        << qint64(kind == QLatin1String("flac") ? 0 : 50) << false;
    QTest::newRow("text named .wav") << file("text.wav") << "" << qint64(-1) << qint64(0) << false;
    QTest::newRow("missing file") << file("gone.wav") << "" << qint64(-1) << qint64(0) << false;
}

void TestSound::decodes()
{
    QFETCH(QString, path);
    QFETCH(QString, kind);
    QFETCH(qint64, expectedMs);
    QFETCH(qint64, toleranceMs);
    QFETCH(bool, exact);
    if (path.isEmpty())
        QSKIP(qPrintable(m_why.value(kind)));

    const std::shared_ptr<const PcmClip> clip = decodeWhole(path);
    if (expectedMs < 0) {
        QVERIFY(!clip);
        return;
    }
    QVERIFY(clip);
    QVERIFY2(std::abs(clip->lengthMs() - expectedMs) <= toleranceMs, qPrintable(QString::number(clip->lengthMs())));
    if (exact) {
        QCOMPARE(clip->loopFrames, clip->frames());
        QVERIFY(clip->data == readAll(path).mid(44));
    }
    // Something is heard.
    const QVector<qint16> s = samplesOf(clip->data);
    QVERIFY(std::any_of(s.cbegin(), s.cend(), [](qint16 v) { return std::abs(v) > 1000; }));
}

void TestSound::loopSeamInEveryFormat_data()
{
    // `lengthTolerance`: frames by which one pass may differ from the loop that was encoded.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("lengthTolerance");
    QTest::addColumn<bool>("stated");
    QTest::newRow("wav") << "wav" << 0 << false;
    QTest::newRow("flac") << "flac" << 0 << false;
    QTest::newRow("ogg") << "ogg" << 2 << false;
    QTest::newRow("wma") << "wma" << 2 << false;
    QTest::newRow("m4a without an edit list") << "m4a" << 2 << false;
    QTest::newRow("mp3 without a LAME tag") << "mp3" << 16 << false;
    QTest::newRow("mp3 with a LAME tag") << "mp3-tagged" << 2 << true;
}

void TestSound::loopSeamInEveryFormat()
{
    QFETCH(QString, kind);
    QFETCH(int, lengthTolerance);
    QFETCH(bool, stated);

    // A loop of a whole number of AAC and WMA frames, made of two tones that both fit it a whole
    // number of times: played in a loop, the music never stops and never jumps.
    const qint64 loop = 22 * 2048;
    const int amplitude[2] = {12000, 9000};
    auto sample = [&](qint64 f, int ch) {
        const double cycles = ch == 0 ? 450 : 300;
        return qint16(std::lround(amplitude[ch] * std::sin(2 * M_PI * cycles * double(f % loop) / double(loop))));
    };
    // GStreamer's WMA encoder leaves out the last frame of what it is given: it is given one more.
    const qint64 encoded = kind == QLatin1String("wma") ? loop + 2048 : loop;
    const QString path = file("loop." + kind.left(3));
    QString why;
    if (!encodeSound(makePcm(encoded, sample), kind, path, &why))
        QSKIP(qPrintable(why));

    if (kind != QLatin1String("wav")) {
        const std::unique_ptr<MediaStream> probe = MediaStream::open(path);
        QVERIFY(probe);
        QCOMPARE(probe->trim().statedByFile, stated);
    }

    PcmLoopSource source([path](const CancelFlag &cancel) { return openPcmStream(path, cancel); });
    QVERIFY(source.waitUntilOpened(20000));
    source.setLoop(true);
    const QByteArray out = readFrames(source, 2 * loop + 4000, 4093);
    QCOMPARE(out.size(), (2 * loop + 4000) * 4);
    const qint64 pass = source.passFrames();
    QVERIFY2(std::abs(pass - loop) <= lengthTolerance, qPrintable(QStringLiteral("a pass of %1 frames").arg(pass)));
    QCOMPARE(source.passes(), 2);

    const QVector<qint16> s = samplesOf(out);
    // The music is there from the very first frame ...
    for (int ch = 0; ch < 2; ++ch) {
        int peak = 0;
        for (int f = 0; f < 441; ++f)
            peak = std::max(peak, std::abs(int(s[2 * f + ch])));
        QVERIFY2(peak > amplitude[ch] / 2, qPrintable(QStringLiteral("channel %1 starts at %2").arg(ch).arg(peak)));
    }
    // ... and goes on over both seams.
    for (qint64 seam : {pass, 2 * pass}) {
        const QString problem = seamProblem(s, seam, amplitude);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
}

void TestSound::loudMidiDoesNotClip()
{
    // All sixteen channels at full velocity in chords: far more than full scale at the synthesizer's gain.
    std::unique_ptr<MidiStream> stream = MidiStream::open(orchestraMidi(6, 127), MidiStream::soundFontPath());
    if (MidiStream::soundFontPath().isEmpty())
        QSKIP("No General MIDI soundfont here");
    QVERIFY(stream);
    const std::shared_ptr<PcmClip> clip = readWhole(*stream, 60 * PcmClip::kSampleRate);
    QVERIFY(clip);
    const QVector<qint16> s = samplesOf(clip->data);
    const qint64 clipped = std::count_if(s.cbegin(), s.cend(), [](qint16 v) { return v >= 32767 || v <= -32767; });
    int peak = 0;
    for (qint16 v : s)
        peak = std::max(peak, std::abs(int(v)));
    QCOMPARE(clipped, qint64(0));
    // It is loud: the limiter had work to do, and held it just under full scale.
    QVERIFY2(peak > int(0.9 * PeakLimiter::kCeiling * 32767), qPrintable(QString::number(peak)));
}

void TestSound::midiLengthFromTempoMap_data()
{
    QTest::addColumn<QByteArray>("midi");
    QTest::addColumn<qint64>("frames");
    auto smf = [](const char *division, const char *events) -> QByteArray {
        const QByteArray track = QByteArray::fromHex(events);
        QByteArray file = QByteArray::fromHex(QByteArray("4D546864000000060000000") + "1" + division) + "MTrk";
        const quint32 n = quint32(track.size());
        file.append(char(n >> 24)).append(char((n >> 16) & 0xFF)).append(char((n >> 8) & 0xFF)).append(char(n & 0xFF));
        return file + track;
    };
    QTest::newRow("two beats at 120 a minute")
        << midiFile({{0, 60, 100, 0, 480}, {0, 64, 100, 480, 480}}) << qint64(44100);
    QTest::newRow("one beat at 60 a minute") << midiFile({{0, 60, 100, 0, 480}}, {0}, 1000000) << qint64(44100);
    // A beat at 0.5 s, then the tempo halves for the second beat.
    QTest::newRow("tempo change") << smf("01E0",
        "00FF510307A120"
        "00903C64"
        "8360FF51030F4240"
        "8360803C40"
        "00FF2F00") << qint64(66150);
    // 25 frames a second of 40 ticks: a note of 1000 ticks lasts a second.
    QTest::newRow("timecode ticks") << smf("E728",
        "00903C64"
        "8768803C40"
        "00FF2F00") << qint64(44100);
    QTest::newRow("header only") << QByteArray("MThd") << qint64(-1);
    QTest::newRow("no MIDI file") << QByteArray("RIFF....WAVE") << qint64(-1);
    QTest::newRow("cut short inside an event") << smf("01E0",
        "00903C64"
        "8360") << qint64(0);
}

void TestSound::midiLengthFromTempoMap()
{
    QFETCH(QByteArray, midi);
    QFETCH(qint64, frames);
    QCOMPARE(MidiStream::durationFrames(midi), frames);
}

#define REQUIRE_OUTPUT()                                                                                               \
    if (!AudioPlayer::hasOutput())                                                                                     \
    QSKIP("No sound output here; tools/test.sh provides one with a PulseAudio null sink")

void TestSound::playsEachKind_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("kind");
    QTest::newRow("wav") << builtAppDir() + "/ok.wav"
                         << "";
    QTest::newRow("midi") << file("tone.mid") << "";
    for (const QString &kind : QStringList{"mp3", "ogg", "flac", "m4a", "wma"})
        QTest::newRow(qPrintable(kind)) << made(kind) << kind;
}

void TestSound::playsEachKind()
{
    QFETCH(QString, path);
    QFETCH(QString, kind);
    REQUIRE_OUTPUT();
    if (path.isEmpty())
        QSKIP(qPrintable(m_why.value(kind)));
    AudioPlayer player;
    QVERIFY(player.open(path));
    QCOMPARE(player.mode(), SoundPlayer::Mode::Stopped);
    // What the file announces, before it has been decoded to its end.
    QVERIFY2(std::abs(player.length() - 1000) <= 60 || kind.isEmpty(), qPrintable(QString::number(player.length())));
    QVERIFY(player.play(false));
    QCOMPARE(player.mode(), SoundPlayer::Mode::Playing);
    QTRY_VERIFY(player.position() > 0);
    player.stop();
    QCOMPARE(player.mode(), SoundPlayer::Mode::Stopped);
    player.close();
    QCOMPARE(player.mode(), SoundPlayer::Mode::Closed);
    QCOMPARE(player.length(), qint64(0));
}

void TestSound::pieceOnceEndsWithNotification()
{
    REQUIRE_OUTPUT();
    AudioPlayer player;
    QSignalSpy finished(&player, &SoundPlayer::finished);
    QVERIFY(player.open(file("short.wav")));
    QVERIFY(player.play(false));
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCOMPARE(player.mode(), SoundPlayer::Mode::Stopped);
    QCOMPARE(player.position(), player.length());
    QCOMPARE(player.length(), qint64(300));
}

void TestSound::loopKeepsPlaying()
{
    REQUIRE_OUTPUT();
    AudioPlayer player;
    QSignalSpy finished(&player, &SoundPlayer::finished);
    QVERIFY(player.open(file("short.wav")));
    QVERIFY(player.play(true));
    // Wait until the position has gone back to the beginning: the piece has wrapped.
    qint64 last = 0;
    bool wrapped = false;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
        const qint64 now = player.position();
        wrapped = wrapped || now < last;
        last = now;
        return wrapped;
    }()),
        20000);
    QCOMPARE(player.mode(), SoundPlayer::Mode::Playing);
    QCOMPARE(finished.count(), 0);
    player.stop();
    QCOMPARE(player.mode(), SoundPlayer::Mode::Stopped);
}

void TestSound::stopsAtAnyMoment()
{
    REQUIRE_OUTPUT();
    AudioPlayer player;
    QSignalSpy finished(&player, &SoundPlayer::finished);
    player.stop(); // nothing open: harmless
    QVERIFY(!player.play(false));
    QVERIFY(player.open(builtAppDir() + "/bk.wav"));
    // At once after starting, ...
    QVERIFY(player.play(true));
    player.stop();
    QCOMPARE(player.mode(), SoundPlayer::Mode::Stopped);
    // ... while playing, going on from where it stopped ...
    QVERIFY(player.play(true));
    QTRY_VERIFY(player.position() > 0);
    player.stop();
    const qint64 stoppedAt = player.position();
    QVERIFY(stoppedAt > 0);
    QVERIFY(player.play(true));
    QVERIFY(player.position() >= stoppedAt);
    player.stop();
    player.rewind();
    QCOMPARE(player.position(), qint64(0));
    // ... and by closing while it plays.
    QVERIFY(player.play(true));
    player.close();
    QCOMPARE(player.mode(), SoundPlayer::Mode::Closed);
    QVERIFY(!player.play(true));
    QTest::qWait(100);
    QCOMPARE(finished.count(), 0);
}

void TestSound::replacedFileIsOpenedAnew()
{
    // Opened ahead, then replaced by another piece before the press: the new one plays.
    const QString path = file("changing.wav");
    QVERIFY(writeAll(path, wavFile(tonePcm(1000))));
    AudioPlayer player;
    player.prepare(path);
    QVERIFY(player.open(path));
    QCOMPARE(player.length(), qint64(1000));
    player.close();
    QFile::remove(path);
    QVERIFY(writeAll(path, wavFile(tonePcm(500) + tonePcm(200))));
    QFile(path).setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    QVERIFY(player.open(path));
    QCOMPARE(player.length(), qint64(700));
}

void TestSound::drawMusicWithTheRealPlayer()
{
    // The music people have: an MP3 in the background and an Ogg Vorbis fanfare.
    REQUIRE_OUTPUT();
    if (made("mp3").isEmpty() || made("ogg").isEmpty())
        QSKIP(qPrintable(m_why.value("mp3") + m_why.value("ogg")));
    TempAppDir app(false);
    QVERIFY(QFile::copy(made("mp3"), app.file("bk.MP3")));
    QVERIFY(QFile::copy(made("ogg"), app.file("win.ogg")));
    AudioPlayer player;
    DrawMusic music(&player);
    music.checkPaths(QStringLiteral("bk.MP3"), QStringLiteral("win.ogg"));
    QCOMPARE(music.bgMusic(), app.file("bk.MP3"));

    music.PlayBgMusic();
    QCOMPARE(music.tag(), 1);
    QCOMPARE(player.mode(), SoundPlayer::Mode::Playing);
    // The background loops: past its length it is still playing, in its second pass.
    qint64 last = 0;
    bool wrapped = false;
    QTRY_VERIFY_WITH_TIMEOUT(([&] {
        const qint64 now = player.position();
        wrapped = wrapped || now < last;
        last = now;
        return wrapped;
    }()),
        20000);
    QCOMPARE(player.mode(), SoundPlayer::Mode::Playing);

    QSignalSpy finished(&player, &SoundPlayer::finished);
    music.PlayWinMusic();
    QCOMPARE(player.mode(), SoundPlayer::Mode::Playing);
    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
    QCoreApplication::processEvents();                   // the notification reaches mpNotify
    QCOMPARE(player.mode(), SoundPlayer::Mode::Stopped); // the winning music played once
    QCOMPARE(music.tag(), 1);

    music.PlayBgMusic();
    QCOMPARE(player.mode(), SoundPlayer::Mode::Playing);
    QTRY_VERIFY(player.position() > 0);
    music.StopMusic();
    QCOMPARE(player.mode(), SoundPlayer::Mode::Closed);
    QCOMPARE(music.tag(), 0);
}

void TestSound::withoutSoundOutputNothingPlays()
{
    if (!qEnvironmentVariableIsSet(kNoOutputChild)) {
        // Run this very test again in a process whose sound server does not exist.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kNoOutputChild), QStringLiteral("1"));
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + file("no-such-server"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("withoutSoundOutputNothingPlays")});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, output.constData());
        return;
    }
    if (AudioPlayer::hasOutput())
        QSKIP("This system has a sound output besides the sound server");
    TempAppDir app(false);
    QVERIFY(QFile::copy(file("short.wav"), app.file("bk.wav")));
    AudioPlayer player;
    QVERIFY(player.open(app.file("bk.wav")));
    QVERIFY(!player.play(true));
    QCOMPARE(player.mode(), SoundPlayer::Mode::Stopped);
    DrawMusic music(&player);
    music.checkPaths(QStringLiteral("bk.wav"), QString());
    music.PlayBgMusic();
    QCOMPARE(music.tag(), 0);
}

QTEST_GUILESS_MAIN(TestSound)
#include "tst_sound.moc"
