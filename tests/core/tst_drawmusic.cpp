/*
 * Checks DrawMusic, which takes the background and winning music from settings and drives a sound
 * player, against FakeSoundPlayer, whose log records each call as text. init builds a fresh
 * temporary application folder with sample files, including folders with audio-like names, and
 * cleanup destroys it, so every slot starts from the same files. The slots cover path checking,
 * preparing both pieces ahead, the player calls for each sequence of start, stop and silence
 * presses, and restarting the looping background when the player reports its end, including a
 * report that arrives late through the event loop.
 */
#include "FakeSoundPlayer.h"
#include "TestSupport.h"
#include "sound/DrawMusic.h"

#include <QDir>
#include <QtTest>

using namespace ld;
using namespace ld::test;

class TestDrawMusic : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void checkedPath_data();
    void checkedPath();
    void setupOpensAhead();
    void presses_data();
    void presses();
    void mpNotify_data();
    void mpNotify();
    void notificationArrivesAsAMessage();

private:
    // Recreated for each slot by init, so files written in one slot do not reach the next.
    std::unique_ptr<TempAppDir> m_app;
};

void TestDrawMusic::init()
{
    m_app = std::make_unique<TempAppDir>(false);
    QDir dir(m_app->path());
    QVERIFY(dir.mkpath(QStringLiteral("Music")));
    // Folders named like audio files, one of them holding a file, so that checkedPath has
    // directories and folder-only extensions to turn away.
    QVERIFY(dir.mkpath(QStringLiteral("folder.wav")));
    QVERIFY(dir.mkpath(QStringLiteral("old.wav")));
    for (const char *name : {"bk.wav", "ok.wav", "Music/Song.MID", "tune.WmA", "a.mp3", "b.Ogg", "c.FLAC", "d.m4a",
             "e.aac", "f.mp4", "noext", "old.wav/tune"})
        QVERIFY(writeAll(m_app->file(QString::fromLatin1(name)), "x"));
}

void TestDrawMusic::cleanup()
{
    m_app.reset();
}

void TestDrawMusic::checkedPath_data()
{
    // The expected path: "@" stands for the application folder, "" for no music.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("expected");
    QTest::newRow("empty") << ""
                           << "";
    // Relative settings are resolved against the application folder, with backslashes turned into
    // slashes; absolute ones keep their letter case.
    QTest::newRow("relative to the application folder") << "bk.wav"
                                                        << "@bk.wav";
    QTest::newRow("relative with a backslash") << "Music\\Song.MID"
                                               << "@Music/Song.MID";
    QTest::newRow("absolute") << "@tune.WmA"
                              << "@tune.WmA";
    QTest::newRow("extension in capitals") << "@Music/Song.MID"
                                           << "@Music/Song.MID";
    QTest::newRow("mp3") << "a.mp3"
                         << "@a.mp3";
    QTest::newRow("ogg in mixed case") << "b.Ogg"
                                       << "@b.Ogg";
    QTest::newRow("flac in capitals") << "@c.FLAC"
                                      << "@c.FLAC";
    QTest::newRow("m4a") << "d.m4a"
                         << "@d.m4a";
    // The accepted extensions, in any letter case, are wav, mid, wma, mp3, ogg, flac and m4a. aac,
    // mp4 and no extension are refused. Every refusal, like a missing file or a folder, returns an
    // empty string.
    QTest::newRow("aac is not accepted") << "e.aac"
                                         << "";
    QTest::newRow("mp4 is not accepted") << "f.mp4"
                                         << "";
    QTest::newRow("no extension") << "noext"
                                  << "";
    QTest::newRow("extension only on a folder of the path") << "old.wav\\tune"
                                                            << "";
    QTest::newRow("missing file") << "gone.wav"
                                  << "";
    QTest::newRow("missing absolute file") << "@gone.mid"
                                           << "";
    QTest::newRow("a folder is no file") << "folder.wav"
                                         << "";
}

void TestDrawMusic::checkedPath()
{
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    setting.replace(QLatin1Char('@'), m_app->path());
    expected.replace(QLatin1Char('@'), m_app->path());
    QCOMPARE(DrawMusic::checkedPath(setting), expected);
}

void TestDrawMusic::setupOpensAhead()
{
    FakeSoundPlayer player;
    DrawMusic music(&player);
    music.checkPaths(QStringLiteral("bk.wav"), QStringLiteral("Music\\Song.MID"));
    // checkPaths prepares each accepted piece at once, and the log names only the file. bgMusic()
    // and winMusic() return the resolved absolute paths.
    QCOMPARE(player.log, QStringList({"prepare bk.wav", "prepare Song.MID"}));
    QCOMPARE(music.bgMusic(), m_app->file("bk.wav"));
    QCOMPARE(music.winMusic(), m_app->file("Music/Song.MID"));

    player.log.clear();
    // A refused background is not prepared and leaves bgMusic() empty; the accepted winning music
    // is still prepared.
    music.checkPaths(QStringLiteral("e.aac"), QStringLiteral("ok.wav"));
    QCOMPARE(player.log, QStringList({"prepare ok.wav"}));
    QVERIFY(music.bgMusic().isEmpty());
}

void TestDrawMusic::presses_data()
{
    // `presses`: start = PlayBgMusic, stop = PlayWinMusic, silence = StopMusic.
    QTest::addColumn<QString>("bg");
    QTest::addColumn<QString>("win");
    QTest::addColumn<QString>("undecodable");
    QTest::addColumn<bool>("noOutput");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QString>("expectedLog");
    // The expected tag is 1 exactly in the rows that end with a piece playing through the player.
    QTest::addColumn<int>("tag");

    // Starting the background opens it, rewinds it and plays it looping; the winning music is only
    // opened and played once.
    const QString bgStart = "open bk.wav|rewind|play loop";
    const QString winStart = "open ok.wav|play once";
    QTest::newRow("start loops the background") << "bk.wav"
                                                << "ok.wav"
                                                << "" << false << "start" << bgStart << 1;
    // Each switch stops and closes the playing piece before opening the next.
    QTest::newRow("stop ends it and plays the winning music once")
        << "bk.wav"
        << "ok.wav"
        << "" << false << "start,stop" << bgStart + "|stop|close|" + winStart << 1;
    QTest::newRow("the next start cuts the winning music")
        << "bk.wav"
        << "ok.wav"
        << "" << false << "start,stop,start" << bgStart + "|stop|close|" + winStart + "|stop|close|" + bgStart << 1;
    QTest::newRow("no winning music: the stop is silent")
        << "bk.wav"
        << ""
        << "" << false << "start,stop" << bgStart + "|stop|close" << 0;
    // With the background refused, the first stop plays the winning music with nothing stopped
    // before it, and start then only stops and closes it.
    QTest::newRow("no background music: the start only silences")
        << "e.aac"
        << "ok.wav"
        << "" << false << "stop,start" << winStart + "|stop|close" << 0;
    // The fake fails to decode bk.wav, so after the open nothing is rewound or played, and the
    // stop opens the winning music without a stop or close.
    QTest::newRow("undecodable background: nothing to stop later") << "bk.wav"
                                                                   << "ok.wav"
                                                                   << "bk.wav" << false << "start,stop"
                                                                   << "open bk.wav|" + winStart << 1;
    // Without sound output there is no stop or close between the two pieces, and the tag stays 0.
    QTest::newRow("no sound output") << "bk.wav"
                                     << "ok.wav"
                                     << "" << true << "start,stop" << bgStart + "|" + winStart << 0;
    // The second silence finds nothing playing and logs nothing.
    QTest::newRow("silencing twice stops once")
        << "bk.wav"
        << "ok.wav"
        << "" << false << "start,silence,silence" << bgStart + "|stop|close" << 0;
}

void TestDrawMusic::presses()
{
    QFETCH(QString, bg);
    QFETCH(QString, win);
    QFETCH(QString, undecodable);
    QFETCH(bool, noOutput);
    QFETCH(QString, presses);
    QFETCH(QString, expectedLog);
    QFETCH(int, tag);

    FakeSoundPlayer player;
    player.undecodable << undecodable;
    player.noOutput = noOutput;
    DrawMusic music(&player);
    music.checkPaths(bg, win);
    // Clearing the log after checkPaths keeps the prepare lines out of the expected log.
    player.log.clear();
    for (const QString &press : presses.split(QLatin1Char(','))) {
        if (press == QLatin1String("start"))
            music.PlayBgMusic();
        else if (press == QLatin1String("stop"))
            music.PlayWinMusic();
        else
            music.StopMusic();
    }
    QCOMPARE(player.log.join(QLatin1Char('|')), expectedLog);
    QCOMPARE(music.tag(), tag);
}

void TestDrawMusic::mpNotify_data()
{
    // `piece`: what the draw played last (bg, win, or bg then silenced).
    QTest::addColumn<QString>("piece");
    QTest::addColumn<SoundPlayer::Mode>("mode");
    QTest::addColumn<qint64>("position");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<bool>("startsOver");

    using M = SoundPlayer::Mode;
    // The background starts over when it is reported stopped, or playing at a position equal to a
    // nonzero length. It is left alone mid-way, at length 0, after the winning music, and once
    // silenced. A restart logs rewind, open and play loop, in that order.
    QTest::newRow("background stopped") << "bg" << M::Stopped << qint64(1000) << qint64(1000) << true;
    QTest::newRow("background playing at its end") << "bg" << M::Playing << qint64(1000) << qint64(1000) << true;
    QTest::newRow("background playing mid-way") << "bg" << M::Playing << qint64(400) << qint64(1000) << false;
    QTest::newRow("background of no length") << "bg" << M::Playing << qint64(0) << qint64(0) << false;
    QTest::newRow("winning music ended") << "win" << M::Stopped << qint64(1000) << qint64(1000) << false;
    QTest::newRow("music silenced by the draw") << "silenced" << M::Stopped << qint64(0) << qint64(1000) << false;
}

void TestDrawMusic::mpNotify()
{
    QFETCH(QString, piece);
    QFETCH(SoundPlayer::Mode, mode);
    QFETCH(qint64, position);
    QFETCH(qint64, length);
    QFETCH(bool, startsOver);

    FakeSoundPlayer player;
    DrawMusic music(&player);
    music.checkPaths(QStringLiteral("bk.wav"), QStringLiteral("ok.wav"));
    if (piece == QLatin1String("win"))
        music.PlayWinMusic();
    else
        music.PlayBgMusic();
    if (piece == QLatin1String("silenced"))
        music.StopMusic();
    player.setMode(mode);
    player.setPosition(position);
    player.pieceLength = length;
    // Clearing the log after setting the fake's state leaves only what mpNotify itself does.
    player.log.clear();

    music.mpNotify();
    const QStringList replay{"rewind", "open bk.wav", "play loop"};
    QCOMPARE(player.log, startsOver ? replay : QStringList());
}

void TestDrawMusic::notificationArrivesAsAMessage()
{
    FakeSoundPlayer player;
    DrawMusic music(&player);
    music.checkPaths(QStringLiteral("bk.wav"), QStringLiteral("ok.wav"));

    // The background ends by itself: it starts over once the notification is handled.
    music.PlayBgMusic();
    player.log.clear();
    player.playToEnd();
    // Nothing happens inside playToEnd itself. The restart comes only once the event loop runs,
    // which QTRY_COMPARE lets it do while it waits.
    QVERIFY(player.log.isEmpty());
    QTRY_COMPARE(player.log, QStringList({"rewind", "open bk.wav", "play loop"}));
    QCOMPARE(player.mode(), SoundPlayer::Mode::Playing);

    // A notification about the background that arrives after the stop switched to the winning
    // music must not bring the background back.
    player.playToEnd();
    // The stale report is still pending while PlayWinMusic switches pieces. processEvents then
    // delivers it, and the background must stay off: tag stays 1 and autoRewind is false.
    music.PlayWinMusic();
    player.log.clear();
    QCoreApplication::processEvents();
    QVERIFY(player.log.isEmpty());
    QCOMPARE(music.tag(), 1);
    QVERIFY(!music.autoRewind());
}

QTEST_GUILESS_MAIN(TestDrawMusic)
#include "tst_drawmusic.moc"
