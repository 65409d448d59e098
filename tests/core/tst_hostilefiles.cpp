// Files operators bring that are damaged or are not what their names say: photos cut short,
// preset-winners files of noise or of thousands of lines, settings files of random bytes.

#include "RunRows.h"
#include "TestSupport.h"
#include "draw/DrawEngine.h"
#include "draw/PresetWinners.h"
#include "draw/RandomSource.h"
#include "magic/MagicLibrary.h"
#include "photos/CandidateIndex.h"
#include "photos/Candidates.h"
#include "photos/PhotoCache.h"
#include "platform/IniFile.h"
#include "store/Store.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QtTest>

#include <random>

using namespace ld;
using namespace ld::test;

namespace {

// Seeded from `seed`, so every run gets the same bytes; each byte is the low 8 bits of one 64-bit
// draw.
QByteArray randomBytes(qsizetype size, quint64 seed)
{
    std::mt19937_64 gen(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(gen());
    return bytes;
}

QByteArray encoded(QSize size, QColor colour, const char *format)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    // Some texture, so that the image data is more than a few bytes.
    for (int y = 0; y < size.height(); y += 7)
        for (int x = 0; x < size.width(); x += 5)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 90);
    return bytes;
}

QByteArray jpeg(QSize size, QColor colour)
{
    return encoded(size, colour, "JPG");
}

/// `photo` with a camera's thumbnail (a whole JPEG of its own) in an APP1 segment after its start.
QByteArray withThumbnail(const QByteArray &photo)
{
    const QByteArray thumb = jpeg(QSize(32, 24), Qt::yellow);
    // The APP1 length counts its own two bytes plus the payload and is written high byte first.
    // For example, a 700-byte thumbnail makes a 706-byte segment, so the length is 708 = 0x02C4,
    // written as 0x02 then 0xC4.
    QByteArray segment = QByteArray("Exif\0\0", 6) + thumb;
    const int length = int(segment.size()) + 2;
    QByteArray app1;
    app1 += char(0xFF);
    app1 += char(0xE1);
    app1 += char(length >> 8);
    app1 += char(length & 0xFF);
    // The segment goes right after the photo's first two bytes, the JPEG start marker, so the
    // photo's own data still follows whole.
    return photo.left(2) + app1 + segment + photo.mid(2);
}

// Magenta, the colour of the errimg.jpg that damagedPhotos writes, so a broken photo can be
// recognised from its pixels.
const QRgb kErrorColour = qRgb(255, 0, 255);

bool showsErrorPicture(const PhotoCache::Photo &photo)
{
    const QImage &image = photo.image;
    if (image.isNull())
        return false;
    // Only the centre pixel is sampled, with a tolerance of 24 per channel, because saving
    // errimg.jpg as JPEG shifts its colours slightly.
    const QRgb c = image.pixel(image.width() / 2, image.height() / 2);
    return qAbs(qRed(c) - 255) < 24 && qGreen(c) < 24 && qAbs(qBlue(c) - 255) < 24;
}

QStringList candidateList(int n)
{
    QStringList list;
    // Numbers are padded to five digits: 7 gives D:\photos\员工00007.jpg. This matches the 员工%1
    // lines written in presetFileFromOutside_data.
    for (int i = 0; i < n; ++i)
        list << QStringLiteral("D:\\photos\\员工%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
    return list;
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT

private slots:
    void damagedPhotos_data();
    void damagedPhotos();
    void drawGoesOnOverDamagedPhotos();
    void presetFileFromOutside_data();
    void presetFileFromOutside();
    void settingsFilesOfRandomBytes();
};

void TestHostileFiles::damagedPhotos_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // `whole` decides the expected result: Ready for a whole picture, Broken and showing the error
    // picture otherwise; `name` sets the extension the cache sees.
    QTest::addColumn<bool>("whole");
    const QByteArray photo = jpeg(QSize(320, 240), Qt::darkGreen);
    const QByteArray gif = solidGif(QSize(200, 150), qRgb(30, 60, 200));
    const QByteArray thumbed = withThumbnail(photo);
    QTest::newRow("whole JPEG") << "a.jpg" << photo << true;
    QTest::newRow("whole GIF") << "a.gif" << gif << true;
    // Phones append a video or their own data after the picture's end.
    QTest::newRow("JPEG with data after its end") << "a.jpg" << photo + randomBytes(4096, 1) << true;
    QTest::newRow("JPEG with a thumbnail") << "a.jpg" << thumbed << true;
    QTest::newRow("zero-byte JPEG") << "a.jpg" << QByteArray() << false;
    QTest::newRow("JPEG cut in its header") << "a.jpg" << photo.left(300) << false;
    QTest::newRow("JPEG cut in its image data") << "a.jpg" << photo.left(photo.size() / 2) << false;
    // The last third of the main photo is cut off, but the embedded thumbnail stays intact; an
    // intact thumbnail must not make the file count as whole.
    QTest::newRow("JPEG cut, its thumbnail whole")
        << "a.jpg" << thumbed.left(thumbed.size() - photo.size() / 3) << false;
    QTest::newRow("zero-byte GIF") << "a.gif" << QByteArray() << false;
    QTest::newRow("GIF cut in its header") << "a.gif" << gif.left(10) << false;
    QTest::newRow("GIF cut in its image data") << "a.gif" << gif.left(gif.size() / 2) << false;
    QTest::newRow("random bytes") << "a.jpg" << randomBytes(20000, 2) << false;
    const QByteArray png = encoded(QSize(320, 240), Qt::darkGreen, "PNG");
    const QByteArray webp = encoded(QSize(320, 240), Qt::darkGreen, "WEBP");
    QVERIFY(!png.isEmpty() && !webp.isEmpty());
    QTest::newRow("whole PNG") << "a.png" << png << true;
    QTest::newRow("PNG cut in its image data") << "a.png" << png.left(png.size() / 2) << false;
    QTest::newRow("zero-byte PNG") << "a.png" << QByteArray() << false;
    QTest::newRow("whole WebP") << "a.webp" << webp << true;
    QTest::newRow("WebP cut in its image data") << "a.webp" << webp.left(webp.size() / 2) << false;
    QTest::newRow("random bytes as WebP") << "a.webp" << randomBytes(20000, 3) << false;
}

void TestHostileFiles::damagedPhotos()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, whole);
    TempAppDir dir(false);
    QImage error(300, 300, QImage::Format_RGB32);
    error.fill(kErrorColour);
    QVERIFY(error.save(dir.file(QStringLiteral("errimg.jpg"))));
    QVERIFY(writeAll(dir.file(name), bytes));

    PhotoCache cache;
    cache.start({dir.file(name)}, QSize(160, 120), 0);
    cache.waitForDone();
    const PhotoCache::Photo photo = cache.photo(0);
    QCOMPARE(photo.status, whole ? PhotoCache::Status::Ready : PhotoCache::Status::Broken);
    QVERIFY(!photo.image.isNull());
    QCOMPARE(showsErrorPicture(photo), !whole);
}

void TestHostileFiles::drawGoesOnOverDamagedPhotos()
{
    TempAppDir dir;
    MockClock clock;
    const QString folder = dir.file(QStringLiteral("photos/"));
    QVERIFY(QDir().mkpath(folder));
    const QByteArray photo = jpeg(QSize(320, 240), Qt::darkGreen);
    const QByteArray gif = solidGif(QSize(200, 150), qRgb(30, 60, 200));
    // Three files are whole (a.jpg, d.gif, g.jpeg) and five are empty, cut or noise, which is the
    // count of 5 checked further down.
    const QList<QPair<const char *, QByteArray>> files = {
        {"a.jpg", photo},
        {"b.jpg", QByteArray()},
        {"c.jpg", photo.left(photo.size() / 2)},
        {"d.gif", gif},
        {"e.gif", QByteArray()},
        {"f.gif", gif.left(gif.size() / 2)},
        {"g.jpeg", photo},
        {"h.bmp", randomBytes(999, 3)},
    };
    for (const auto &f : files)
        QVERIFY(writeAll(folder + QLatin1String(f.first), f.second));
    QStringList candidates;
    // ListImageFiles returns how many files it found; all eight count, including the .jpeg and the
    // noise-filled .bmp.
    QCOMPARE(ListImageFiles(folder, candidates), int(files.size()));

    // The photos are all there for the rolling: the damaged ones as the error picture.
    PhotoCache cache;
    int filled = -1;
    QObject receiver;
    // The lambda keeps the first argument of the last `filled` signal; `receiver` ties the
    // connection to this function's lifetime, and QTRY_COMPARE waits until all eight report ready.
    connect(&cache, &PhotoCache::filled, &receiver, [&](int ready, int) { filled = ready; });
    cache.start(candidates, QSize(160, 120), 1);
    QTRY_COMPARE(filled, int(files.size()));
    int broken = 0;
    for (int p = 0; p < candidates.size(); ++p) {
        const PhotoCache::Photo shown = cache.photo(p);
        QVERIFY(!shown.image.isNull());
        QVERIFY(shown.status != PhotoCache::Status::Missing);
        broken += shown.status == PhotoCache::Status::Broken ? 1 : 0;
    }
    QCOMPARE(broken, 5);

    // And they are drawn like everyone else: every candidate wins once.
    Store store;
    QVERIFY(store.OpenDatabase());
    Mt64Random random(11);
    DrawEngine engine(store, random);
    DrawSettings settings;
    // One class of eight winners with three cells; three stops can cover all eight candidates only
    // if broken photos are drawn like the others.
    settings.classes = {prizeClass(QStringLiteral("一等奖"), int(files.size()), 3)};
    settings.photoFolder = folder;
    QVERIFY(engine.open(settings, candidates, RunState()).error.isEmpty());
    QSet<int> won;
    for (int stop = 0; stop < 3; ++stop) {
        // Each press comes 1500 ms of mock time after the one before, with one tick between start
        // and stop.
        clock.advanceMs(1500);
        QCOMPARE(engine.press(), PressAction::Start);
        QVERIFY(engine.start().rolling);
        engine.tick();
        clock.advanceMs(1500);
        QCOMPARE(engine.press(), PressAction::Stop);
        const StopResult r = engine.stop();
        QVERIFY(r.recorded);
        engine.finishStop();
        for (int p : r.winners)
            won << p;
    }
    QCOMPARE(won.size(), int(files.size()));
}

void TestHostileFiles::presetFileFromOutside_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("candidates");
    // A negative expected count in a row means that count is not checked.
    QTest::addColumn<int>("presets");    // photo lines kept, -1: any
    QTest::addColumn<int>("mismatches"); // lines dropped, -1: any

    QTest::newRow("5 MB of random bytes") << randomBytes(5 * 1024 * 1024, 4) << 100 << -1 << -1;
    QByteArray good = "[一等奖]\r\n";
    QByteArray bad = "[一等奖]\r\n";
    // Good lines name the photo without its folder or extension, padded like candidateList; load
    // is given the folder. Bad lines name no candidate.
    for (int i = 0; i < 10000; ++i) {
        good += QStringLiteral("员工%1\r\n").arg(i, 5, 10, QLatin1Char('0')).toUtf8();
        bad += QStringLiteral("无此人%1\r\n").arg(i).toUtf8();
    }
    QTest::newRow("10,000 lines of candidates") << good << 10000 << 10000 << 0;
    QTest::newRow("10,000 lines of strangers") << bad << 10000 << 0 << 10000;
    // A single 2 MB line with no line break counts as one dropped line.
    QTest::newRow("one line of 2 MB") << QByteArray(2 * 1024 * 1024, 'x') << 100 << 0 << 1;
}

void TestHostileFiles::presetFileFromOutside()
{
    QFETCH(QByteArray, file);
    QFETCH(int, candidates);
    QFETCH(int, presets);
    QFETCH(int, mismatches);
    TempAppDir dir(false);
    QVERIFY(writeAll(dir.file(QStringLiteral("bingo1.txt")), file));
    const QStringList list = candidateList(candidates);

    const PresetWinners::Result r = PresetWinners::load(1, QStringLiteral("D:\\photos\\"), list);
    // Whatever the file holds, what is kept are headers and candidates.
    const CandidateIndex index(list);
    int photos = 0;
    for (const QString &line : r.lines) {
        if (!PresetWinners::isHeader(line)) {
            QVERIFY2(index.contains(line), qPrintable(line.left(80)));
            ++photos;
        }
    }
    if (presets >= 0)
        QCOMPARE(photos, presets);
    // The operator gets a few boxes, each of a readable size, and a count of the rest.
    QVERIFY(r.messages.size() <= PresetWinners::kMaxMismatchMessages + 1);
    for (const QString &m : r.messages)
        QVERIFY(m.size() < 400);
    if (mismatches >= 0) {
        // For example, 10,000 strangers give kMaxMismatchMessages + 1 messages, and the last one
        // reports 10,000 - kMaxMismatchMessages more.
        QCOMPARE(r.messages.size(), qMin(mismatches, PresetWinners::kMaxMismatchMessages + 1));
        if (mismatches > PresetWinners::kMaxMismatchMessages)
            QCOMPARE(r.messages.last(),
                PresetWinners::moreMismatchesMessage(mismatches - PresetWinners::kMaxMismatchMessages));
    }
    if (presets > 0)
        QCOMPARE(PresetWinners::classPresets(r.lines, QStringLiteral("一等奖")).size(), presets);
}

void TestHostileFiles::settingsFilesOfRandomBytes()
{
    TempAppDir dir(false);
    const QByteArray noise = randomBytes(64 * 1024, 5);

    // "win.ini": the update check reads its defaults, and deleting a key it does not hold
    // leaves the file as it was.
    const QString winIni = dir.file(QStringLiteral("win.ini"));
    QVERIFY(writeAll(winIni, noise));
    IniFile settings(winIni);
    // Noise holds no [kestra] section, so each read returns the default it is given.
    QCOMPARE(settings.value(QStringLiteral("kestra"), QStringLiteral("Liveupdate"), QStringLiteral("liveupdate1.exe")),
        QStringLiteral("liveupdate1.exe"));
    QCOMPARE(settings.value(QStringLiteral("kestra"), QStringLiteral("ignoreupdate"), QStringLiteral("0")),
        QStringLiteral("0"));
    // Deleting a key the file does not hold still reports success and leaves the 64 KB of noise
    // byte for byte.
    QVERIFY(settings.deleteKey(QStringLiteral("kestra"), QStringLiteral("ignoreupdate")));
    QCOMPARE(readAll(winIni), noise);
    QVERIFY(settings.setValue(QStringLiteral("kestra"), QStringLiteral("ignoreupdate"), QStringLiteral("1")));
    // A fresh IniFile reads back the value set on the noisy file.
    QCOMPARE(IniFile(winIni).value(QStringLiteral("kestra"), QStringLiteral("ignoreupdate")), QStringLiteral("1"));

    // "movetime.ini": every animation plays its default time, and an import still records its own.
    QVERIFY(QDir().mkpath(dir.file(QStringLiteral("Magic"))));
    QVERIFY(writeAll(MagicLibrary::durationsPath(), noise));
    QCOMPARE(MagicLibrary::playTime(QStringLiteral("从天而降")), MagicLibrary::DefaultPlayTimeMs);
    // A file whose first bytes are "FWS" followed by random bytes, imported with a play time of
    // 3500 ms.
    QVERIFY(writeAll(dir.file(QStringLiteral("new.swf")), QByteArray("FWS\x0a", 4) + randomBytes(100, 6)));
    const MagicLibrary::ImportResult imported
        = MagicLibrary::importFile(dir.file(QStringLiteral("new.swf")), QStringLiteral("3500"));
    QVERIFY(imported.copied);
    QVERIFY(imported.recorded);
    QCOMPARE(MagicLibrary::playTime(imported.name), 3500);
    // The noise in movetime.ini contributes no names, so the imported animation is the only one
    // listed.
    QCOMPARE(MagicLibrary::names(), QStringList(imported.name));
}

QTEST_GUILESS_MAIN(TestHostileFiles)
#include "tst_hostilefiles.moc"
