#include "TestSupport.h"
#include "draw/DrawLayout.h"
#include "photos/PhotoCache.h"

#include <QDir>
#include <QImage>
#include <QtTest>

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

} // namespace

class TestPhotoCache : public QObject
{
    Q_OBJECT

private slots:
    void fillsAtCellSize_data();
    void fillsAtCellSize();
    void brokenAndMissingPhotos();
    void budgetBoundsTheFill();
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
    QCOMPARE(progress.size(), paths.size());
    QCOMPARE(progress.last(), qMakePair(int(paths.size()), int(paths.size())));

    for (int p = 0; p < int(paths.size()); ++p) {
        const Sample &s = kSamples[p];
        const PhotoCache::Photo photo = cache.photo(p);
        QCOMPARE(photo.status, PhotoCache::Status::Ready);
        QCOMPARE(photo.original, s.size);
        QCOMPARE(photo.image.size(), DrawLayout::photoSize(s.size, cell, mode));
        QVERIFY2(near(centre(photo.image), s.colour), s.name);
    }
    // A larger cell (the last screen of a class) is served at once, decoded for it.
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
    cache.start(paths, QSize(200, 150), 0);
    cache.waitForDone();
    QCOMPARE(cache.ready(), broken + 1); // the missing photo is looked for again when it is asked for

    const PhotoCache::Photo bad = cache.photo(broken);
    QCOMPARE(bad.status, PhotoCache::Status::Broken);
    QCOMPARE(bad.image.size(), QSize(150, 150));
    QVERIFY(near(centre(bad.image), qRgb(255, 0, 255)));

    const PhotoCache::Photo missing = cache.photo(gone);
    QCOMPARE(missing.status, PhotoCache::Status::Missing);
    QVERIFY(missing.image.isNull());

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
    cache.start(paths, QSize(200, 150), 1);
    cache.waitForDone();
    QCOMPARE(cache.ready(), 5);
    QVERIFY(cache.bytesUsed() <= cache.budget());

    // What is not kept is still shown, decoded when asked for.
    for (int p = 0; p < int(paths.size()); ++p) {
        const PhotoCache::Photo photo = cache.photo(p);
        QCOMPARE(photo.status, PhotoCache::Status::Ready);
        QCOMPARE(photo.image.size(), QSize(200, 150));
    }
    QCOMPARE(cache.ready(), 5);
    QVERIFY(cache.bytesUsed() <= cache.budget());
}

QTEST_GUILESS_MAIN(TestPhotoCache)
#include "tst_photocache.moc"
