#include "TestSupport.h"
#include "sound/AudioPlayer.h"
#include "sound/DrawMusic.h"
#include "sound/PcmLoopSource.h"
#include "sound/SoundDecoder.h"

#include <QAudioBuffer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace ld;
using namespace ld::test;

namespace {

const char *const kNoOutputChild = "LUCKYDRAW_TEST_NO_SOUND_OUTPUT";

// A clip whose frames can be told apart: frame i of the body is (i, -i); the tail frames are (7, 7).
std::shared_ptr<const PcmClip> numberedClip(int bodyFrames, int tailFrames)
{
    auto clip = std::make_shared<PcmClip>();
    clip->loopFrames = bodyFrames;
    for (int i = 0; i < bodyFrames + tailFrames; ++i) {
        const qint16 frame[2] = {qint16(i < bodyFrames ? i : 7), qint16(i < bodyFrames ? -i : 7)};
        clip->data.append(reinterpret_cast<const char *>(frame), sizeof frame);
    }
    return clip;
}

QVector<qint16> samplesOf(const QByteArray &pcm)
{
    QVector<qint16> s(pcm.size() / 2);
    std::memcpy(s.data(), pcm.constData(), size_t(s.size()) * 2);
    return s;
}

QByteArray wavFile(const QByteArray &pcm)
{
    QByteArray h("RIFF");
    auto put32 = [&h](quint32 v) { h.append(reinterpret_cast<const char *>(&v), 4); };
    auto put16 = [&h](quint16 v) { h.append(reinterpret_cast<const char *>(&v), 2); };
    put32(quint32(36 + pcm.size()));
    h.append("WAVEfmt ");
    put32(16);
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

QByteArray tonePcm(int ms)
{
    QByteArray pcm;
    const int frames = 44100 * ms / 1000;
    for (int i = 0; i < frames; ++i) {
        const auto v = qint16(std::lround(8000 * std::sin(2 * M_PI * 440 * i / 44100.0)));
        const qint16 frame[2] = {v, v};
        pcm.append(reinterpret_cast<const char *>(frame), sizeof frame);
    }
    return pcm;
}

// One second of music at 120 beats a minute: two piano notes of one beat each.
QByteArray midiFile()
{
    // clang-format off
    const QByteArray events = QByteArray::fromHex(
        "00FF510307A120"              // tempo: 500000 µs a beat
        "00C000"                      // piano
        "00903C64" "8360803C40"       // C4 for one beat (480 ticks)
        "00904064" "8360804040"       // E4 for one beat
        "00FF2F00");                  // end of track
    QByteArray file = QByteArray::fromHex("4D546864" "00000006" "0000" "0001" "01E0");
    // clang-format on
    file.append("MTrk");
    const quint32 n = quint32(events.size());
    file.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return file + events;
}

// One second of a tone as WMA, written by GStreamer; empty with the reason when it cannot be made.
QString makeWma(const QString &path, QString *why)
{
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty()) {
        *why = QStringLiteral("gst-launch-1.0 is not installed");
        return QString();
    }
    QProcess p;
    p.start(gst,
        {"-q", "audiotestsrc", "num-buffers=10", "samplesperbuffer=4410", "!", "audioconvert", "!",
            "audio/x-raw,rate=44100,channels=2", "!", "avenc_wmav2", "!", "avmux_asf", "!", "filesink",
            "location=" + path});
    if (!p.waitForFinished(60000) || p.exitCode() != 0 || QFileInfo(path).size() == 0) {
        *why = QStringLiteral("GStreamer here cannot write WMA (avenc_wmav2, avmux_asf)");
        return QString();
    }
    return path;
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
    void convertsDecodedBuffers_data();
    void convertsDecodedBuffers();
    void resamples();

    void decodes_data();
    void decodes();
    void backgroundMusicLoopsSeamlessly();

    void playsEachKind_data();
    void playsEachKind();
    void pieceOnceEndsWithNotification();
    void loopKeepsPlaying();
    void stopsAtAnyMoment();
    void drawMusicWithTheRealPlayer();
    void withoutSoundOutputNothingPlays();

private:
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString m_wma;
    QString m_noWmaReason;
    QTemporaryDir m_dir;
};

void TestSound::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeAll(file("short.wav"), wavFile(tonePcm(300))));
    QVERIFY(writeAll(file("tone.mid"), midiFile()));
    QVERIFY(writeAll(file("text.wav"), "this is no sound"));
    m_wma = makeWma(file("tone.wma"), &m_noWmaReason);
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
        if (s[2 * k] != i + ring || s[2 * k + 1] != -i + ring)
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
    QCOMPARE(samplesOf(out).constFirst(), qint16(900));
    QVERIFY(source.atEnd());
    QVERIFY(source.read(64).isEmpty());
    // The end of the piece is where its music ends, not its tail.
    QCOMPARE(source.positionFrames(), 1000);
}

void TestSound::convertsDecodedBuffers_data()
{
    QTest::addColumn<int>("sampleFormat");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QVector<qint16>>("expected");

    auto i16 = [](std::initializer_list<qint16> v) {
        return QByteArray(reinterpret_cast<const char *>(std::data(v)), int(v.size() * 2));
    };
    auto f32 = [](std::initializer_list<float> v) {
        return QByteArray(reinterpret_cast<const char *>(std::data(v)), int(v.size() * 4));
    };
    QTest::newRow("16-bit stereo") << int(QAudioFormat::Int16) << 2 << i16({100, -100, 200, -200})
                                   << QVector<qint16>({100, -100, 200, -200});
    QTest::newRow("16-bit mono is doubled")
        << int(QAudioFormat::Int16) << 1 << i16({100, -300}) << QVector<qint16>({100, 100, -300, -300});
    QTest::newRow("third channel dropped")
        << int(QAudioFormat::Int16) << 3 << i16({1, 2, 3, 4, 5, 6}) << QVector<qint16>({1, 2, 4, 5});
    QTest::newRow("float stereo") << int(QAudioFormat::Float) << 2 << f32({0.5f, -1.0f, 0.0f, 1.0f})
                                  << QVector<qint16>({16384, -32767, 0, 32767});
}

void TestSound::convertsDecodedBuffers()
{
    QFETCH(int, sampleFormat);
    QFETCH(int, channels);
    QFETCH(QByteArray, input);
    QFETCH(QVector<qint16>, expected);
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(channels);
    format.setSampleFormat(QAudioFormat::SampleFormat(sampleFormat));
    QByteArray out("\x01\x00\x02\x00", 4); // what was decoded before stays in front
    SoundDecoder::appendStereo16(out, QAudioBuffer(input, format));
    QCOMPARE(samplesOf(out), QVector<qint16>({1, 2}) + expected);
}

void TestSound::resamples()
{
    const qint16 in[] = {0, 0, 100, -100, 200, -200};
    const QByteArray out
        = SoundDecoder::resampleStereo16(QByteArray(reinterpret_cast<const char *>(in), sizeof in), 22050);
    QCOMPARE(samplesOf(out), QVector<qint16>({0, 0, 50, -50, 100, -100, 150, -150, 200, -200, 200, -200}));
}

void TestSound::decodes_data()
{
    // `expectedMs` -1: the file cannot be decoded. `exact`: the PCM must equal the WAV's own data.
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("expectedMs");
    QTest::addColumn<qint64>("toleranceMs");
    QTest::addColumn<bool>("exact");
    QTest::newRow("background music bk.wav") << builtAppDir() + "/bk.wav" << qint64(15238) << qint64(0) << true;
    QTest::newRow("fanfare ok.wav") << builtAppDir() + "/ok.wav" << qint64(3400) << qint64(0) << true;
    QTest::newRow("short wav") << file("short.wav") << qint64(300) << qint64(0) << true;
    QTest::newRow("midi") << file("tone.mid") << qint64(1000) << qint64(5) << false;
    QTest::newRow("wma") << m_wma << qint64(1000) << qint64(100) << false;
    QTest::newRow("text named .wav") << file("text.wav") << qint64(-1) << qint64(0) << false;
    QTest::newRow("missing file") << file("gone.wav") << qint64(-1) << qint64(0) << false;
}

void TestSound::decodes()
{
    QFETCH(QString, path);
    QFETCH(qint64, expectedMs);
    QFETCH(qint64, toleranceMs);
    QFETCH(bool, exact);
    if (path.isEmpty())
        QSKIP(qPrintable(m_noWmaReason));

    const std::shared_ptr<const PcmClip> clip = SoundDecoder::decode(path);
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

void TestSound::backgroundMusicLoopsSeamlessly()
{
    const std::shared_ptr<const PcmClip> clip = SoundDecoder::decode(builtAppDir() + "/bk.wav");
    QVERIFY(clip);
    const int around = 441; // 10 ms either side of the loop point
    PcmLoopSource source(clip, true, clip->loopFrames - around);
    const QVector<qint16> s = samplesOf(source.read(2 * around * PcmClip::kBytesPerFrame));
    QCOMPARE(s.size(), 4 * around);
    const QVector<qint16> all = samplesOf(clip->data);
    QCOMPARE(s.mid(0, 2 * around), all.mid(all.size() - 2 * around));
    QCOMPARE(s.mid(2 * around), all.mid(0, 2 * around));

    for (int ch = 0; ch < 2; ++ch) {
        // No silence on either side of the loop point ...
        double before = 0, after = 0, steps = 0;
        for (int k = 0; k < around; ++k) {
            before += std::pow(s[2 * k + ch], 2);
            after += std::pow(s[2 * (around + k) + ch], 2);
        }
        QVERIFY(std::sqrt(before / around) > 300);
        QVERIFY(std::sqrt(after / around) > 300);
        // ... and no jump at it larger than the music makes around it.
        for (int k = 1; k < 2 * around; ++k)
            steps += std::pow(s[2 * k + ch] - s[2 * (k - 1) + ch], 2);
        const double typicalStep = std::sqrt(steps / (2 * around - 1));
        const int seamStep = std::abs(s[2 * around + ch] - s[2 * (around - 1) + ch]);
        QVERIFY2(seamStep <= 4 * typicalStep, qPrintable(QStringLiteral("%1 vs %2").arg(seamStep).arg(typicalStep)));
    }
}

#define REQUIRE_OUTPUT()                                                                                               \
    if (!AudioPlayer::hasOutput())                                                                                     \
    QSKIP("No sound output here; tools/test.sh provides one with a PulseAudio null sink")

void TestSound::playsEachKind_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("wav") << builtAppDir() + "/ok.wav";
    QTest::newRow("midi") << file("tone.mid");
    QTest::newRow("wma") << m_wma;
}

void TestSound::playsEachKind()
{
    QFETCH(QString, path);
    REQUIRE_OUTPUT();
    if (path.isEmpty())
        QSKIP(qPrintable(m_noWmaReason));
    AudioPlayer player;
    QVERIFY(player.open(path));
    QCOMPARE(player.mode(), SoundPlayer::Mode::Stopped);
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

void TestSound::drawMusicWithTheRealPlayer()
{
    REQUIRE_OUTPUT();
    TempAppDir app(false);
    QVERIFY(QFile::copy(file("short.wav"), app.file("bk.wav")));
    QVERIFY(QFile::copy(file("short.wav"), app.file("win.WAV")));
    AudioPlayer player;
    DrawMusic music(&player);
    music.checkPaths(QStringLiteral("bk.wav"), QStringLiteral("win.WAV"));

    music.PlayBgMusic();
    QCOMPARE(music.tag(), 1);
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
