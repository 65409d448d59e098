#include "RunRows.h"
#include "TestSupport.h"
#include "draw/DrawEngine.h"
#include "draw/DrawLayout.h"
#include "draw/RandomSource.h"
#include "photos/PhotoCache.h"
#include "photos/PhotoDiskCache.h"
#include "store/Store.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace ld;
using namespace ld::test;

namespace {

struct Sample
{
    const char *name;
    QSize size;
    QRgb colour;
};

// Solid colours survive JPEG and scaling, so each cell can be told apart.
const Sample kSamples[] = {
    {"wide.jpg", QSize(800, 600), qRgb(200, 30, 30)},
    {"tall.JPG", QSize(300, 900), qRgb(30, 200, 30)},
    {"small.bmp", QSize(60, 40), qRgb(30, 30, 200)},
    {"tiny.gif", QSize(20, 20), qRgb(250, 250, 250)},
    {"big.jpeg", QSize(1600, 1200), qRgb(200, 200, 30)},
};

QStringList makeSamples(const QString &folder)
{
    QDir().mkpath(folder);
    QStringList paths;
    for (const Sample &s : kSamples) {
        QImage image(s.size, QImage::Format_RGB32);
        image.fill(s.colour);
        const QString path = folder + QString::fromUtf8(s.name);
        const QByteArray format = QFileInfo(path).suffix().toLower().toLatin1() == "gif" ? "gif" : QByteArray();
        if (format == "gif")
            writeAll(path, solidGif(s.size, s.colour));
        else
            image.save(path);
        paths << path;
    }
    return paths;
}

bool near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) < 24 && qAbs(qGreen(a) - qGreen(b)) < 24 && qAbs(qBlue(a) - qBlue(b)) < 24;
}

QRgb centre(const QImage &image)
{
    return image.pixel(image.width() / 2, image.height() / 2);
}

const QRgb kRed = qRgb(220, 20, 20);
const QRgb kBlue = qRgb(20, 20, 220);

/// A BMP of one colour: its size in bytes depends on its pixels' size only, so a photo can be
/// replaced by another of the same size in bytes.
bool writeBmp(const QString &path, QRgb colour, QSize size = QSize(400, 300))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image.save(path, "BMP");
}

bool setModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(when, QFileDevice::FileModificationTime);
}

QStringList entriesOf(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, {QStringLiteral("*.pic")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << it.next();
    entries.sort();
    return entries;
}

/// Starts `cache` and waits until its fill has ended.
void fill(PhotoCache &cache, const QStringList &paths, QSize cell, int mode = 0)
{
    cache.start(paths, cell, mode);
    QTRY_VERIFY(!cache.isFilling());
    cache.waitForDone();
}

/// The rolling screens and the winners of a seeded draw of 30 candidates, with `cache` (if any)
/// made ready and asked for pictures as the draw window does.
QList<QVector<int>> rollAndStop(const QStringList &candidates, PhotoCache *cache)
{
    TempAppDir dir;
    MockClock clock;
    Store store;
    store.OpenDatabase();
    Mt64Random random(5);
    DrawEngine engine(store, random);
    DrawSettings settings;
    settings.classes = {prizeClass(QStringLiteral("一等奖"), 4, 4)};
    engine.open(settings, candidates, RunState());
    QList<QVector<int>> screens;
    clock.advanceMs(1500);
    engine.press();
    engine.start();
    for (int t = 0; t < 40; ++t) {
        const TickResult tick = engine.tick();
        if (cache) {
            QVector<int> awaited;
            for (int p : tick.picks) {
                if (!cache->find(p).exact)
                    awaited << p;
            }
            cache->request(awaited + tick.next);
            if (t % 10 == 0)
                QTest::qWait(5);
        }
        screens << tick.picks;
    }
    clock.advanceMs(1500);
    engine.press();
    screens << engine.stop().winners;
    return screens;
}

} // namespace

class TestPhotoCache : public QObject
{
    Q_OBJECT

private slots:
    void fillsAtCellSize_data();
    void fillsAtCellSize();
    void brokenAndMissingPhotos();
    void budgetBoundsTheFill();
    void cropKeepsProportions_data();
    void cropKeepsProportions();
    void turnedPhotosShowUpright();
    void cellSizeChangeKeepsAndRefines();
    void requestsComeFirstWithinTheBudget();
    void reopeningReadsTheDisk();
    void damagedEntriesAreMadeAgain_data();
    void damagedEntriesAreMadeAgain();
    void changedPhotoShowsAnew();
    void readOnlyCacheFolder();
    void diskCacheDropsLeastRecentlyUsed();
    void picksNeverDependOnTheCache();
};

void TestPhotoCache::fillsAtCellSize_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("own proportions") << 0;
    QTest::newRow("same proportions") << 1;
}

void TestPhotoCache::fillsAtCellSize()
{
    QFETCH(int, mode);
    TempAppDir dir(false);
    const QStringList paths = makeSamples(dir.file("photos/"));
    const QSize cell(200, 150);

    PhotoCache cache;
    QObject receiver;
    QList<QPair<int, int>> progress;
    int filled = -1;
    connect(&cache, &PhotoCache::progress, &receiver, [&](int r, int t) { progress << qMakePair(r, t); });
    connect(&cache, &PhotoCache::filled, &receiver, [&](int r, int) { filled = r; });
    cache.start(paths, cell, mode);
    QTRY_COMPARE(filled, int(paths.size()));
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.last(), qMakePair(int(paths.size()), int(paths.size())));
    QCOMPARE(cache.ready(), int(paths.size()));

    for (int p = 0; p < int(paths.size()); ++p) {
        const Sample &s = kSamples[p];
        const PhotoCache::Held held = cache.find(p);
        QVERIFY(held.found && held.exact);
        QCOMPARE(held.photo.status, PhotoCache::Status::Ready);
        QCOMPARE(held.photo.original, s.size);
        QCOMPARE(held.photo.image.size(), DrawLayout::photoSize(s.size, cell, mode));
        QVERIFY2(near(centre(held.photo.image), s.colour), s.name);
    }
    // Another size (the last screen of a class) is made on the calling thread when asked for so.
    const PhotoCache::Photo big = cache.photo(4, QSize(400, 300), mode);
    QCOMPARE(big.image.size(), QSize(400, 300));
    QCOMPARE(cache.photo(0).image.size(), DrawLayout::photoSize(QSize(800, 600), cell, mode));
}

void TestPhotoCache::brokenAndMissingPhotos()
{
    TempAppDir dir(false);
    QStringList paths = makeSamples(dir.file("photos/"));
    QVERIFY(writeAll(dir.file("photos/broken.jpg"), "not a picture at all"));
    paths << dir.file("photos/broken.jpg") << dir.file("photos/gone.jpg");
    const int broken = int(paths.size()) - 2, gone = broken + 1;
    QImage error(300, 300, QImage::Format_RGB32);
    error.fill(qRgb(255, 0, 255));
    QVERIFY(error.save(dir.file("errimg.jpg")));

    PhotoCache cache;
    fill(cache, paths, QSize(200, 150));
    QCOMPARE(cache.inMemory(), broken + 1); // the missing photo is looked for again when it is asked for

    const PhotoCache::Held bad = cache.find(broken);
    QCOMPARE(bad.photo.status, PhotoCache::Status::Broken);
    QCOMPARE(bad.photo.image.size(), QSize(150, 150));
    QVERIFY(near(centre(bad.photo.image), qRgb(255, 0, 255)));

    QVERIFY(!cache.find(gone).found);
    const PhotoCache::Photo missing = cache.photo(gone);
    QCOMPARE(missing.status, PhotoCache::Status::Missing);
    QVERIFY(missing.image.isNull());

    // Asked for, a missing photo is remembered as missing: its cells keep their pictures.
    QObject receiver;
    QList<PhotoCache::Status> told;
    connect(&cache, &PhotoCache::photoReady, &receiver,
        [&](int p, const PhotoCache::Photo &photo) { told << (p == gone ? photo.status : PhotoCache::Status::Ready); });
    cache.request({gone});
    QTRY_COMPARE(told, QList<PhotoCache::Status>{PhotoCache::Status::Missing});
    QCOMPARE(cache.find(gone).photo.status, PhotoCache::Status::Missing);

    // Without "errimg.jpg" a picture of our own stands in.
    QVERIFY(QFile::remove(dir.file("errimg.jpg")));
    const PhotoCache::Photo fallback = PhotoCache::errorPhoto(QSize(200, 150), 1);
    QCOMPARE(fallback.status, PhotoCache::Status::Broken);
    QCOMPARE(fallback.image.size(), QSize(200, 150));
}

void TestPhotoCache::budgetBoundsTheFill()
{
    TempAppDir dir(false);
    QStringList paths;
    const QStringList samples = makeSamples(dir.file("photos/"));
    for (int i = 0; i < 40; ++i)
        paths << samples.at(i % 2 ? 0 : 4); // the two large photos, 200 x 150 cells of 120,000 bytes
    PhotoCache cache;
    cache.setBudget(5 * 200 * 150 * 4 + 100);
    fill(cache, paths, QSize(200, 150), 1);
    QCOMPARE(cache.inMemory(), 5);
    QVERIFY(cache.bytesUsed() <= cache.budget());

    // What is not kept is still made, when it is asked for.
    for (int p = 0; p < int(paths.size()); ++p) {
        const PhotoCache::Photo photo = cache.photo(p);
        QCOMPARE(photo.status, PhotoCache::Status::Ready);
        QCOMPARE(photo.image.size(), QSize(200, 150));
    }
    QCOMPARE(cache.inMemory(), 5);
    QVERIFY(cache.bytesUsed() <= cache.budget());
}

void TestPhotoCache::cropKeepsProportions_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("shown");
    QTest::addColumn<bool>("bandsShown"); // the red bands at the photo's far ends
    QTest::newRow("wide photo, square cell, filled")
        << QSize(400, 200) << QSize(150, 150) << 1 << QSize(150, 150) << false;
    QTest::newRow("tall photo, wide cell, filled")
        << QSize(200, 400) << QSize(240, 120) << 1 << QSize(240, 120) << false;
    QTest::newRow("small wide photo, large square cell, filled")
        << QSize(120, 60) << QSize(300, 300) << 1 << QSize(300, 300) << false;
    QTest::newRow("wide photo, square cell, fitted")
        << QSize(400, 200) << QSize(150, 150) << 0 << QSize(150, 75) << true;
}

void TestPhotoCache::cropKeepsProportions()
{
    QFETCH(QSize, photo);
    QFETCH(QSize, cell);
    QFETCH(int, mode);
    QFETCH(QSize, shown);
    QFETCH(bool, bandsShown);
    TempAppDir dir(false);
    // White, a black disc in the middle, red bands at both far ends of the long side.
    QImage image(photo, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    const bool wide = photo.width() > photo.height();
    const int band = (wide ? photo.width() : photo.height()) / 8;
    if (wide) {
        p.fillRect(0, 0, band, photo.height(), QColor(kRed));
        p.fillRect(photo.width() - band, 0, band, photo.height(), QColor(kRed));
    } else {
        p.fillRect(0, 0, photo.width(), band, QColor(kRed));
        p.fillRect(0, photo.height() - band, photo.width(), band, QColor(kRed));
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // Small enough to lie wholly inside what a filled cell keeps.
    const QRect kept = mode == 1 ? DrawLayout::coverCrop(photo, cell) : QRect(QPoint(0, 0), photo);
    const int radius = qMin(kept.width(), kept.height()) / 3;
    p.drawEllipse(QPoint(photo.width() / 2, photo.height() / 2), radius, radius);
    p.end();
    const QString path = dir.file("photo.png");
    QVERIFY(image.save(path));

    const PhotoCache::Photo made = PhotoCache::decode(path, cell, mode);
    QCOMPARE(made.status, PhotoCache::Status::Ready);
    QCOMPARE(made.original, photo);
    QCOMPARE(made.image.size(), shown);
    const QImage &out = made.image;

    // The disc stays round: as wide as it is high.
    int left = out.width(), right = -1, top = out.height(), bottom = -1;
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            if (qGray(out.pixel(x, y)) < 80) {
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
    }
    QVERIFY(right > left && bottom > top);
    QVERIFY2(qAbs((right - left) - (bottom - top)) <= 2,
        qPrintable(QStringLiteral("disc %1 x %2").arg(right - left).arg(bottom - top)));
    // Centred in the picture.
    QVERIFY(qAbs((left + right) / 2 - out.width() / 2) <= 2);
    QVERIFY(qAbs((top + bottom) / 2 - out.height() / 2) <= 2);
    // A filled cell shows the photo's middle: its far ends are cut off.
    const QRgb end = wide ? out.pixel(1, out.height() / 2) : out.pixel(out.width() / 2, 1);
    QCOMPARE(near(end, kRed), bandsShown);
}

void TestPhotoCache::turnedPhotosShowUpright()
{
    TempAppDir dir(false);
    // Stored lying on its side, with the note (Exif orientation 6) to turn it a quarter clockwise.
    QImage stored(300, 200, QImage::Format_RGB32);
    stored.fill(Qt::white);
    QPainter(&stored).fillRect(0, 0, 60, 200, QColor(kRed));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(stored.save(&buffer, "JPEG", 95));
    const QByteArray exif
        = QByteArray("Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0", 32);
    jpeg.insert(2, QByteArray("\xFF\xE1\0\x22", 4) + exif);
    QVERIFY(writeAll(dir.file("phone.jpg"), jpeg));

    const PhotoCache::Photo fitted = PhotoCache::decode(dir.file("phone.jpg"), QSize(100, 100), 0);
    QCOMPARE(fitted.original, QSize(200, 300));
    QCOMPARE(fitted.image.size(), QSize(67, 100));
    // Turned clockwise, the red left edge is now the top.
    QVERIFY(near(fitted.image.pixel(33, 3), kRed));
    QVERIFY(!near(fitted.image.pixel(33, 96), kRed));

    const PhotoCache::Photo filled = PhotoCache::decode(dir.file("phone.jpg"), QSize(100, 50), 1);
    QCOMPARE(filled.image.size(), QSize(100, 50));
    QVERIFY(!near(filled.image.pixel(50, 2), kRed)); // the top was cropped away
}

void TestPhotoCache::cellSizeChangeKeepsAndRefines()
{
    TempAppDir dir(false);
    QStringList paths = makeSamples(dir.file("photos/"));
    for (int i = 0; i < 40; ++i)
        paths << paths.at(4);
    PhotoCache cache;
    fill(cache, paths, QSize(200, 150), 1);

    // The next class has larger cells: what memory holds is there at once, to be shown scaled.
    cache.setThreadCount(1);
    cache.setTarget(QSize(400, 300), 1);
    const PhotoCache::Held now = cache.find(int(paths.size()) - 1);
    QVERIFY(now.found);
    QVERIFY(!now.exact);
    QCOMPARE(now.photo.image.size(), QSize(200, 150));

    // And is made anew for the new size in the background.
    QTRY_VERIFY(!cache.isFilling());
    cache.waitForDone();
    QCOMPARE(cache.ready(), int(paths.size()));
    for (int p = 0; p < int(paths.size()); ++p) {
        const PhotoCache::Held held = cache.find(p);
        QVERIFY(held.exact);
        QCOMPARE(held.photo.image.size(), QSize(400, 300));
        QVERIFY(near(centre(held.photo.image), kSamples[qMin(p, 4)].colour));
    }
}

void TestPhotoCache::requestsComeFirstWithinTheBudget()
{
    TempAppDir dir(false);
    const QStringList samples = makeSamples(dir.file("photos/"));
    QStringList paths;
    for (int i = 0; i < 30; ++i)
        paths << samples.at(i % 5);
    const QSize cell(200, 150);
    const qint64 one = qint64(cell.width()) * cell.height() * 4;
    PhotoCache cache;
    cache.setBudget(4 * one);
    fill(cache, paths, cell, 1);
    QCOMPARE(cache.inMemory(), 4);

    QObject receiver;
    QVector<int> told;
    connect(&cache, &PhotoCache::photoReady, &receiver, [&](int p, const PhotoCache::Photo &photo) {
        told << p;
        QCOMPARE(photo.image.size(), cell);
        QVERIFY(near(centre(photo.image), kSamples[p % 5].colour));
    });
    // A screen that is in memory already is not made again.
    QVector<int> held;
    for (int p = 0; p < int(paths.size()); ++p) {
        if (cache.find(p).exact)
            held << p;
    }
    QCOMPARE(held.size(), 4);
    cache.request(held.mid(2));
    QTest::qWait(50);
    QVERIFY(told.isEmpty());
    // The screens of the rolling: the oldest pictures make room for the newest.
    const QVector<int> screens[] = {{10, 11, 12}, {20, 21, 22}};
    for (const QVector<int> &screen : screens) {
        told.clear();
        cache.request(screen);
        QTRY_COMPARE(told.size(), 3);
        std::sort(told.begin(), told.end());
        QCOMPARE(told, screen);
        for (int p : screen)
            QVERIFY(cache.find(p).exact);
        QVERIFY(cache.bytesUsed() <= cache.budget());
    }
    QCOMPARE(cache.inMemory(), 4);
    QVERIFY(!cache.find(10).found);
}

void TestPhotoCache::reopeningReadsTheDisk()
{
    TempAppDir dir(false);
    const QString folder = dir.file("photos/");
    QDir().mkpath(folder);
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        paths << folder + QStringLiteral("p%1.bmp").arg(i);
        QVERIFY(writeBmp(paths.last(), kRed));
    }
    QVERIFY(writeBmp(folder + QStringLiteral("small.bmp"), kRed, QSize(20, 20))); // too small to keep
    paths << folder + QStringLiteral("small.bmp");
    const QString cacheFolder = PhotoDiskCache::defaultFolder();
    QVERIFY(cacheFolder.startsWith(dir.path()));

    {
        PhotoCache first;
        first.setDiskCache(std::make_shared<PhotoDiskCache>(cacheFolder));
        fill(first, paths, QSize(120, 90), 0);
    }
    QCOMPARE(entriesOf(cacheFolder).size(), 6);

    // The photos change, but keep their sizes in bytes and their times: only the disk can give red.
    for (const QString &path : paths) {
        const QDateTime modified = QFileInfo(path).lastModified();
        QVERIFY(writeBmp(path, kBlue, QFileInfo(path).size() > 2000 ? QSize(400, 300) : QSize(20, 20)));
        QVERIFY(setModified(path, modified));
    }
    PhotoCache second;
    second.setDiskCache(std::make_shared<PhotoDiskCache>(cacheFolder));
    fill(second, paths, QSize(120, 90), 0);
    QCOMPARE(second.ready(), int(paths.size()));
    for (int p = 0; p < 6; ++p) {
        const PhotoCache::Held held = second.find(p);
        QVERIFY(held.exact);
        QCOMPARE(held.photo.original, QSize(400, 300));
        QCOMPARE(held.photo.image.size(), QSize(120, 90));
        QVERIFY(near(centre(held.photo.image), kRed));
    }
    QVERIFY(near(centre(second.find(6).photo.image), kBlue));

    // Another cell size is another entry.
    PhotoCache third;
    third.setDiskCache(std::make_shared<PhotoDiskCache>(cacheFolder));
    fill(third, paths, QSize(60, 60), 1);
    QVERIFY(near(centre(third.find(0).photo.image), kBlue));
    QCOMPARE(entriesOf(cacheFolder).size(), 12);
}

void TestPhotoCache::damagedEntriesAreMadeAgain_data()
{
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut short") << "cut";
    QTest::newRow("one byte changed") << "byte";
    QTest::newRow("noise") << "noise";
    QTest::newRow("empty") << "empty";
    QTest::newRow("another photo's entry") << "swap";
}

void TestPhotoCache::damagedEntriesAreMadeAgain()
{
    QFETCH(QString, damage);
    TempAppDir dir(false);
    const QString folder = dir.file("photos/");
    QDir().mkpath(folder);
    const QStringList paths{folder + QStringLiteral("a.bmp"), folder + QStringLiteral("b.bmp")};
    for (const QString &path : paths)
        QVERIFY(writeBmp(path, kRed));
    auto disk = std::make_shared<PhotoDiskCache>(dir.file("cache"));
    {
        PhotoCache first;
        first.setDiskCache(disk);
        fill(first, paths, QSize(100, 75));
    }
    const QStringList entries = entriesOf(dir.file("cache"));
    QCOMPARE(entries.size(), 2);
    const QByteArray a = readAll(entries.at(0)), b = readAll(entries.at(1));
    for (const QString &entry : entries) {
        QByteArray bytes = readAll(entry);
        if (damage == "cut")
            bytes.truncate(bytes.size() / 2);
        else if (damage == "byte")
            bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x20);
        else if (damage == "noise")
            bytes = QByteArray(bytes.size(), '\xA7');
        else if (damage == "empty")
            bytes.clear();
        else
            bytes = entry == entries.at(0) ? b : a;
        QVERIFY(writeAll(entry, bytes));
    }
    // Blue photos of the same size and time: a damaged entry that were used would show red.
    for (const QString &path : paths) {
        const QDateTime modified = QFileInfo(path).lastModified();
        QVERIFY(writeBmp(path, kBlue));
        QVERIFY(setModified(path, modified));
    }

    PhotoCache second;
    second.setDiskCache(disk);
    fill(second, paths, QSize(100, 75));
    for (int p = 0; p < 2; ++p)
        QVERIFY(near(centre(second.find(p).photo.image), kBlue));
    // The entries are made again, whole.
    for (const QString &path : paths) {
        QImage image;
        QSize original;
        QVERIFY(disk->load(PhotoDiskCache::keyFor(path, QSize(100, 75), 0), &image, &original));
        QVERIFY(near(centre(image), kBlue));
        QCOMPARE(original, QSize(400, 300));
    }
}

void TestPhotoCache::changedPhotoShowsAnew()
{
    TempAppDir dir(false);
    const QString path = dir.file("p.bmp");
    QVERIFY(writeBmp(path, kRed));
    QVERIFY(setModified(path, QDateTime::currentDateTimeUtc().addSecs(-60)));
    auto disk = std::make_shared<PhotoDiskCache>(dir.file("cache"));
    {
        PhotoCache first;
        first.setDiskCache(disk);
        fill(first, {path}, QSize(100, 75));
        QVERIFY(near(centre(first.find(0).photo.image), kRed));
    }
    // Replaced by a photo of another colour (same size in bytes): its own time tells it apart.
    QVERIFY(writeBmp(path, kBlue));
    PhotoCache second;
    second.setDiskCache(disk);
    fill(second, {path}, QSize(100, 75));
    QVERIFY(near(centre(second.find(0).photo.image), kBlue));
    // And a photo of another size in bytes, even with the old time.
    QVERIFY(writeBmp(path, kRed, QSize(401, 300)));
    QVERIFY(setModified(path, QDateTime::currentDateTimeUtc().addSecs(-60)));
    PhotoCache third;
    third.setDiskCache(disk);
    fill(third, {path}, QSize(100, 75));
    QVERIFY(near(centre(third.find(0).photo.image), kRed));
}

void TestPhotoCache::readOnlyCacheFolder()
{
    TempAppDir dir(false);
    const QRgb colours[] = {kRed, kBlue, qRgb(20, 200, 20)};
    QStringList paths;
    for (QRgb colour : colours) {
        paths << dir.file(QStringLiteral("p%1.bmp").arg(paths.size()));
        QVERIFY(writeBmp(paths.last(), colour));
    }
    // A file where the cache folder would be: nothing can be written there, whoever runs the test.
    QVERIFY(writeAll(dir.file("photocache"), "in the way"));
    auto disk = std::make_shared<PhotoDiskCache>(PhotoDiskCache::defaultFolder());
    PhotoCache cache;
    cache.setDiskCache(disk);
    fill(cache, paths, QSize(200, 150));
    QVERIFY(!disk->isWritable());
    QCOMPARE(cache.ready(), int(paths.size()));
    for (int p = 0; p < int(paths.size()); ++p)
        QVERIFY(near(centre(cache.find(p).photo.image), colours[p]));
    // Requests are served all the same.
    cache.setTarget(QSize(90, 90), 1);
    QObject receiver;
    int told = 0;
    connect(&cache, &PhotoCache::photoReady, &receiver,
        [&](int, const PhotoCache::Photo &photo) { told += photo.image.size() == QSize(90, 90) ? 1 : 0; });
    cache.request({0, 2});
    QTRY_COMPARE(told, 2);
    QCOMPARE(readAll(dir.file("photocache")), QByteArray("in the way"));
}

void TestPhotoCache::diskCacheDropsLeastRecentlyUsed()
{
    QTemporaryDir folder;
    QImage picture(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            picture.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
    const auto keyOf = [](int i) {
        PhotoDiskCache::Key key;
        key.path = QStringLiteral("/photos/%1.jpg").arg(i);
        key.size = 1000 + i;
        key.modified = 1700000000000;
        key.cell = QSize(160, 120);
        return key;
    };
    qint64 entrySize = 0;
    {
        QTemporaryDir other;
        PhotoDiskCache probe(other.path());
        QVERIFY(probe.store(keyOf(0), picture, QSize(1600, 1200)));
        entrySize = probe.sizeOnDisk();
    }
    // Room for four entries and a half.
    PhotoDiskCache disk(folder.path(), entrySize * 9 / 2);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 1; i <= 4; ++i) {
        QVERIFY(disk.store(keyOf(i), picture, QSize(1600, 1200)));
        // Written one day apart, the first the longest ago.
        QVERIFY(setModified(disk.entryPath(keyOf(i)), now.addDays(i - 10)));
    }
    // Reading marks an entry as used: the oldest is now the second.
    QImage image;
    QSize original;
    QVERIFY(disk.load(keyOf(1), &image, &original));
    QCOMPARE(original, QSize(1600, 1200));
    QCOMPARE(image.size(), QSize(160, 120));
    // A temporary file left behind by a write that broke off long ago goes as well.
    const QString stale = QFileInfo(disk.entryPath(keyOf(1))).path() + QStringLiteral("/left.pic.Xa1b2c");
    QVERIFY(writeAll(stale, "half"));
    QVERIFY(setModified(stale, now.addDays(-3)));

    QVERIFY(disk.store(keyOf(5), picture, QSize(1600, 1200)));
    QVERIFY(disk.sizeOnDisk() <= disk.limit());
    QVERIFY(disk.contains(keyOf(1)));
    QVERIFY(!disk.contains(keyOf(2)));
    QVERIFY(disk.contains(keyOf(3)));
    QVERIFY(disk.contains(keyOf(4)));
    QVERIFY(disk.contains(keyOf(5)));
    QVERIFY(!QFile::exists(stale));
}

void TestPhotoCache::picksNeverDependOnTheCache()
{
    // The same seeded draw without pictures, with a cold cache that can hold almost nothing, and
    // with a warm one: the same screens and the same winners.
    QTemporaryDir photos;
    QStringList candidates;
    for (int i = 0; i < 30; ++i) {
        candidates << photos.path() + QStringLiteral("/p%1.bmp").arg(i);
        QVERIFY(writeBmp(candidates.last(), qRgb(i * 8, 100, 200 - i * 6)));
    }
    const QList<QVector<int>> plain = rollAndStop(candidates, nullptr);
    QCOMPARE(plain.size(), 41);
    QCOMPARE(plain.last().size(), 4);

    PhotoCache cold;
    cold.setBudget(2 * 100 * 75 * 4);
    cold.start(candidates, QSize(100, 75), 0);
    QCOMPARE(rollAndStop(candidates, &cold), plain);

    PhotoCache warm;
    fill(warm, candidates, QSize(100, 75), 0);
    QCOMPARE(warm.inMemory(), 30);
    QCOMPARE(rollAndStop(candidates, &warm), plain);
}

QTEST_GUILESS_MAIN(TestPhotoCache)
#include "tst_photocache.moc"
