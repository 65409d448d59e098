/*
 * Tests the rehearsal check that looks over an activity's files before a draw. pictureProblem,
 * musicProblem and movieProblem each return an empty string for a usable file or an operator
 * message naming what is wrong. checkPhotos runs the picture check over many photos with a
 * progress callback, and run gathers all of these, plus the preset-winner list, into a Report
 * whose summary() becomes one message. Test files are built in memory: encoded pictures, short
 * audio headers and generated SWF movies.
 */
#include "OperatorTexts.h"
#include "TestMovies.h"
#include "TestSupport.h"
#include "activity/RehearsalCheck.h"
#include "photos/Candidates.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QtTest>

using namespace ld;
using namespace ld::test;

namespace {

// Encodes a gradient picture of the given size in a Qt image format such as "JPG", "BMP" or "PNG";
// if the format cannot be written, the bytes stay empty.
QByteArray encoded(const char *format, QSize size = QSize(64, 48))
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Short audio files: only leading bytes for each kind, padded with filler, enough for the rows
// that expect them to pass.
const QByteArray kWav = QByteArray("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + QByteArray(32, '\0');
const QByteArray kMidi = QByteArray("MThd\x00\x00\x00\x06\x00\x00\x00\x01\x00\x60", 14) + QByteArray(20, '\0');
const QByteArray kWma
    = QByteArray("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16) + QByteArray(40, 'w');

} // namespace

class TestRehearsalCheck : public QObject
{
    Q_OBJECT

private slots:
    void picture_data();
    void picture();
    void music_data();
    void music();
    void movie_data();
    void movie();
    void photosInOrder();
    void wholeActivity();
    void summaryShortensLongLists();
};

void TestRehearsalCheck::picture_data()
{
    QTest::addColumn<QByteArray>("bytes"); // "-" for no file
    QTest::addColumn<QString>("problem");
    const QByteArray jpeg = encoded("JPG");
    const QByteArray gif = solidGif(QSize(40, 30), qRgb(200, 20, 20));
    const QByteArray bmp = encoded("BMP");
    const QString cut = QStringLiteral("文件不完整（复制中断或已损坏）");
    QTest::newRow("jpeg") << jpeg << QString();
    // Bytes missing from the end must be reported as an incomplete file, while extra bytes after a
    // complete JPEG are accepted.
    QTest::newRow("jpeg cut short") << jpeg.left(jpeg.size() - 40) << cut;
    QTest::newRow("jpeg with data behind its end") << jpeg + QByteArray(5000, '\x11') << QString();
    // Keeping the first 4 bytes and overwriting the rest must give the header-damage message, not
    // the truncation message.
    QTest::newRow("jpeg, its header damaged") << jpeg.left(4) + QByteArray(600, '\x7f') << "图片的文件头已损坏";
    QTest::newRow("gif") << gif << QString();
    QTest::newRow("gif cut short") << gif.left(gif.size() - 6) << cut;
    QTest::newRow("bmp") << bmp << QString();
    QTest::newRow("bmp cut short") << bmp.left(bmp.size() - 100) << cut;
    // Content decides, not the extension: a PNG under a .jpg name passes.
    QTest::newRow("png named .jpg") << encoded("PNG") << QString();
    QTest::newRow("text named .jpg") << QByteArray("not a picture at all, just words") << "不是可以显示的图片";
    QTest::newRow("empty") << QByteArray() << OperatorTexts::emptyFile();
    QTest::newRow("missing") << QByteArray("-") << "文件不存在";
}

void TestRehearsalCheck::picture()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    TempAppDir dir(false);
    const QString path = dir.file(QStringLiteral("photo.jpg"));
    if (bytes != "-")
        QVERIFY(writeAll(path, bytes));
    QCOMPARE(RehearsalCheck::pictureProblem(path), problem);
}

void TestRehearsalCheck::music_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QByteArray>("bytes"); // written to music/a<extension of the setting>, "-" for none
    QTest::addColumn<QString>("problem");
    QTest::newRow("none") << QString() << QByteArray("-") << QString();
    QTest::newRow("wav") << "music/a.wav" << kWav << QString();
    // The setting may be relative and use backslashes, and the extension's letter case is ignored.
    QTest::newRow("relative, backslash") << "music\\a.WAV" << kWav << QString();
    QTest::newRow("midi") << "music/a.mid" << kMidi << QString();
    QTest::newRow("wma") << "music/a.wma" << kWma << QString();
    // Again content wins over the name: MP3 data in a .wav file passes.
    QTest::newRow("mp3 named .wav") << "music/a.wav" << QByteArray("ID3\x04\x00", 5) + QByteArray(60, '\0')
                                    << QString();
    QTest::newRow("mp3") << "music/a.MP3" << QByteArray("ID3\x04\x00", 5) + QByteArray(60, '\0') << QString();
    QTest::newRow("ogg") << "music/a.ogg" << QByteArray("OggS") + QByteArray(60, '\0') << QString();
    QTest::newRow("flac") << "music/a.flac" << QByteArray("fLaC") + QByteArray(60, '\0') << QString();
    QTest::newRow("m4a") << "music/a.m4a"
                         << QByteArray("\0\0\0\x20"
                                       "ftypM4A ",
                                12)
            + QByteArray(60, '\0')
                         << QString();
    QTest::newRow("missing") << "music/a.wav" << QByteArray("-") << "文件不存在";
    // An unsupported kind is refused with the list of types that can be played.
    QTest::newRow("kind the draw does not play")
        << "music/a.aac" << QByteArray("\xFF\xF1", 2) + QByteArray(60, '\0')
        << "不是可以播放的声音文件类型（只能播放 wav、mid、wma、mp3、ogg、flac、m4a 文件）";
    QTest::newRow("empty") << "music/a.wav" << QByteArray() << OperatorTexts::emptyFile();
    // A supported extension whose content is not sound gets a message of its own.
    QTest::newRow("text named .wav") << "music/a.wav" << QByteArray("hello, this is no music")
                                     << "文件内容不是可以播放的声音";
}

void TestRehearsalCheck::music()
{
    QFETCH(QString, setting);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    TempAppDir dir(false);
    QDir().mkpath(dir.file(QStringLiteral("music")));
    if (bytes != "-")
        QVERIFY(
            writeAll(dir.file(QStringLiteral("music/a")) + setting.mid(setting.lastIndexOf(QLatin1Char('.'))), bytes));
    // An empty setting means no music, which is not a problem.
    QCOMPARE(RehearsalCheck::musicProblem(setting), problem);
}

void TestRehearsalCheck::movie_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // of Magic/烟花.swf, "-" for none
    QTest::addColumn<QString>("problem");
    QTest::newRow("none") << QString() << QByteArray("-") << QString();
    QTest::newRow("flash") << "烟花" << testMovie() << QString();
    // Uncompressed, zlib-packed and LZMA-packed movies all pass.
    QTest::newRow("compressed flash") << "烟花" << testMovie(24, swf::Packing::Zlib) << QString();
    QTest::newRow("lzma flash") << "烟花" << testMovie(24, swf::Packing::Lzma) << QString();
    const QByteArray packed = testMovie(24, swf::Packing::Zlib);
    // Half of a zlib-packed movie fails to unpack.
    QTest::newRow("damaged flash") << "烟花" << packed.left(packed.size() / 2) << "压缩的动画数据已损坏，无法解压";
    // The message for a missing movie names the Magic folder and the .swf file.
    QTest::newRow("missing") << "烟花" << QByteArray("-") << "动画文件夹 Magic 中没有这个动画（烟花.swf）";
    QTest::newRow("a picture renamed") << "烟花" << encoded("PNG") << "不是 Flash 动画文件";
    QTest::newRow("empty") << "烟花" << QByteArray() << OperatorTexts::emptyFile();
}

void TestRehearsalCheck::movie()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, problem);
    TempAppDir dir(false);
    QDir().mkpath(dir.file(QStringLiteral("Magic")));
    if (bytes != "-")
        QVERIFY(writeAll(dir.file(QStringLiteral("Magic/烟花.swf")), bytes));
    QCOMPARE(RehearsalCheck::movieProblem(name), problem);
}

void TestRehearsalCheck::photosInOrder()
{
    TempAppDir dir(false);
    const QByteArray jpeg = encoded("JPG");
    QStringList paths;
    // Among 300 photos, every 97th one starting at index 5 (5, 102, 199, 296) is cut to half its
    // size plus 100 bytes, which makes four bad files.
    for (int i = 0; i < 300; ++i) {
        paths << dir.file(QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        QVERIFY(writeAll(paths.last(), i % 97 == 5 ? jpeg.left(jpeg.size() / 2 + 100) : jpeg));
    }
    QList<int> seen;
    int checked = 0;
    const auto problems = RehearsalCheck::checkPhotos(
        paths,
        [&](int done, int total) {
            seen << done;
            return total == 300;
        },
        &checked, 4);
    QCOMPARE(checked, 300);
    QCOMPARE(seen.last(), 300);
    // Progress must never go backwards and must end at 300, and the four problems must come back
    // in path order.
    QVERIFY(std::is_sorted(seen.cbegin(), seen.cend()));
    QCOMPARE(problems.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(problems.at(i).what, paths.at(5 + 97 * i));
}

void TestRehearsalCheck::wholeActivity()
{
    TempAppDir dir(false);
    QDir().mkpath(dir.file(QStringLiteral("photos")));
    QDir().mkpath(dir.file(QStringLiteral("Magic")));
    const QByteArray jpeg = encoded("JPG");
    for (int i = 0; i < 12; ++i)
        QVERIFY(writeAll(dir.file(QStringLiteral("photos/p%1.jpg").arg(i)), jpeg));
    // Twelve good photos, a truncated JPEG and a text file named .gif make 14 candidates, two of
    // them bad.
    QVERIFY(writeAll(dir.file(QStringLiteral("photos/cut.jpg")), jpeg.left(jpeg.size() - 30)));
    QVERIFY(writeAll(dir.file(QStringLiteral("photos/notes.gif")), "just some words"));
    QVERIFY(writeAll(dir.file(QStringLiteral("bg.jpg")), jpeg));
    // Only the first 40 bytes of a GIF, so the prize picture is incomplete.
    QVERIFY(writeAll(dir.file(QStringLiteral("prize.gif")), solidGif(QSize(30, 30), qRgb(1, 2, 3)).left(40)));
    // PNG data is saved under the movie's file name.
    QVERIFY(writeAll(dir.file(QStringLiteral("Magic/烟花.swf")), encoded("PNG")));
    QVERIFY(writeAll(dir.file(QStringLiteral("ok.wav")), kWav));
    // Of the list's non-blank lines, only p0 should match a candidate photo.
    QVERIFY(writeAll(dir.file(QStringLiteral("bingo1.txt")), "[一等奖]\r\np0\r\n王总\r\n\r\n李四.jpg\r\n"));

    Activity a;
    a.id = 1;
    a.personlist = QStringLiteral("photos\\");
    // music1 names a file that is never written; music2 names a valid one.
    a.music1 = QStringLiteral("bk.wav");
    a.music2 = QStringLiteral("ok.wav");
    a.movie = QStringLiteral("烟花");
    a.bkimg = QStringLiteral("bg.jpg");
    ClassRec withPicture = ClassRec::newClass();
    withPicture.Pic = QStringLiteral("prize.gif");
    ClassRec gonePicture = ClassRec::newClass();
    // An absolute path to a file that is never written.
    gonePicture.Pic = dir.file(QStringLiteral("gone.jpg"));
    a.classes = {{QStringLiteral("一等奖"), withPicture}, {QStringLiteral("二等奖"), gonePicture},
        {QStringLiteral("三等奖"), ClassRec::newClass()}};
    QStringList candidates;
    QCOMPARE(ListImageFiles(a.personlist, candidates), 14);

    const RehearsalCheck::Report report = RehearsalCheck::run(a, candidates);
    QCOMPARE(report.photoCount, 14);
    QCOMPARE(report.photosChecked, 14);
    QCOMPARE(report.photos.size(), 2);
    QCOMPARE(QFileInfo(report.photos.at(0).what).fileName(), QStringLiteral("cut.jpg"));
    QCOMPARE(QFileInfo(report.photos.at(1).what).fileName(), QStringLiteral("notes.gif"));
    QStringList settings;
    for (const auto &p : report.settings)
        settings << p.what;
    QCOMPARE(settings,
        QStringList({QStringLiteral("背景音乐“bk.wav”"), QStringLiteral("中奖动画“烟花”"),
            QStringLiteral("奖项“一等奖”的奖品图片“prize.gif”"),
            QStringLiteral("奖项“二等奖”的奖品图片“") + dir.file(QStringLiteral("gone.jpg")) + QStringLiteral("”")}));
    // Unmatched preset lines are reported as written in the file, not joined to the folder.
    QCOMPARE(report.presetUnmatched, QStringList({QStringLiteral("王总"), QStringLiteral("李四.jpg")}));
    QVERIFY(report.hasProblems());

    const QString text = report.summary();
    // The summary must contain each part; on failure the missing part and the whole text are
    // printed.
    for (const QString &part : {QStringLiteral("中有2张无法显示，抽奖时显示为错误图片："),
             QStringLiteral("cut.jpg：文件不完整（复制中断或已损坏）"), QStringLiteral("notes.gif：不是可以显示的图片"),
             QStringLiteral("背景音乐“bk.wav”：文件不存在，抽奖时没有背景音乐。"),
             QStringLiteral("中奖动画“烟花”：不是 Flash 动画文件，中奖时不播放动画。"),
             QStringLiteral("预设中奖名单“bingo1.txt”中有2行与抽奖照片不匹配，抽奖时将略去：\r    王总\r    李四.jpg"),
             QStringLiteral("选“是”仍然开始抽奖，选“否”返回修改。")})
        QVERIFY2(text.contains(part), qPrintable(part + QStringLiteral("\n---\n") + text));

    // With the prize panel hidden its pictures are not shown, and not checked.
    a.hideClass = true;
    // Only the music and movie problems remain once prize pictures are skipped.
    QCOMPARE(RehearsalCheck::run(a, candidates).settings.size(), 2);
}

void TestRehearsalCheck::summaryShortensLongLists()
{
    RehearsalCheck::Report report;
    report.photoFolder = QStringLiteral("/photos/");
    report.photoCount = 5000;
    // 1200 checked out of 5000 makes the summary report the check as cancelled partway.
    report.photosChecked = 1200;
    // Fifteen problem photos: the summary lists 0 to 9 and counts the other 5.
    for (int i = 0; i < 15; ++i)
        report.photos << RehearsalCheck::Problem{QStringLiteral("/photos/%1.jpg").arg(i), OperatorTexts::emptyFile()};
    report.presetFile = QStringLiteral("/app/bingo2.txt");
    // Twelve unmatched lines: 10 are listed and 2 counted; line3 carries 1000 extra characters,
    // yet the whole text must stay under 2000 characters, so long lines are shortened as well.
    for (int i = 0; i < 12; ++i)
        report.presetUnmatched << QStringLiteral("line%1").arg(i)
                + (i == 3 ? QString(1000, QLatin1Char('w')) : QString());
    const QString text = report.summary();
    QVERIFY(text.contains(QStringLiteral("9.jpg：") + OperatorTexts::emptyFile()));
    QVERIFY(!text.contains(QStringLiteral("10.jpg")));
    QVERIFY(text.contains(QStringLiteral("……另有5张")));
    QVERIFY(text.contains(QStringLiteral("照片检查中途取消，只检查了1200张（共5000张）。")));
    QVERIFY(text.contains(QStringLiteral("line9")));
    QVERIFY(!text.contains(QStringLiteral("line10")));
    QVERIFY(text.contains(QStringLiteral("……另有2行")));
    QVERIFY(text.size() < 2000);
}

QTEST_MAIN(TestRehearsalCheck)
#include "tst_rehearsalcheck.moc"
