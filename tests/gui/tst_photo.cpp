/*
 * Tests the photo holder form and the picture files shipped with the app. One test reads each
 * label's picture from a holder that is never shown and checks that all twelve are present and
 * distinct. Another has the holder write its sample photos into a temporary app directory, then
 * checks the file names and that each decoded JPEG equals its label's picture. A data-driven test
 * decodes each shipped file or resource by content and checks its format, its size where given,
 * and alpha for PNGs.
 */
#include "TestSupport.h"
#include "drawwindow/TfrmPhoto.h"
#include "photos/SamplePhotos.h"

#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QtTest>

using namespace ld;
using namespace ld::gui;
using namespace ld::test;

namespace {

// Index 0 maps to label "Image1"; a missing label yields a null image. Converting to RGB32 lets
// images be compared regardless of how the pixmap stored them.
QImage labelImage(const TfrmPhoto &holder, int i)
{
    const auto *label = holder.findChild<QLabel *>(QStringLiteral("Image%1").arg(i + 1));
    return label ? label->pixmap().toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

// Reads `path` as the format its content says, which must be `format`.
QImage decode(const QString &path, const QByteArray &format)
{
    QImageReader reader(path);
    // Deciding from content means a file with the right extension but other data gets a mismatched
    // format and returns null.
    reader.setDecideFormatFromContent(true);
    if (reader.format() != format)
        return QImage();
    return reader.read();
}

} // namespace

class TestPhoto : public QObject
{
    Q_OBJECT

private slots:
    void holderCarriesTwelveDistinctPictures();
    void writtenPhotosAreTheHoldersPictures();
    void shippedPictures_data();
    void shippedPictures();
};

void TestPhoto::holderCarriesTwelveDistinctPictures()
{
    TfrmPhoto holder;
    QList<QImage> seen;
    for (int i = 0; i < SamplePhotos::Count; ++i) {
        const QImage img = labelImage(holder, i);
        QVERIFY2(!img.isNull(), qPrintable(QStringLiteral("Image%1").arg(i + 1)));
        // QImage equality compares pixels, so two labels holding the same picture fail here.
        QVERIFY2(!seen.contains(img), qPrintable(QStringLiteral("Image%1 repeats a picture").arg(i + 1)));
        seen.append(img);
    }
    QVERIFY(!holder.isVisible());
}

void TestPhoto::writtenPhotosAreTheHoldersPictures()
{
    TempAppDir dir(false);
    TfrmPhoto holder;
    QVERIFY(holder.writeSamplePhotos());
    QStringList names = QDir(dir.file(QStringLiteral("testimg"))).entryList(QDir::Files);
    // Sorting both lists makes the check independent of listing order, while extra or missing
    // files still fail.
    names.sort();
    QStringList expected = SamplePhotos::fileNames();
    expected.sort();
    QCOMPARE(names, expected);
    for (int i = 0; i < SamplePhotos::Count; ++i) {
        const QString path = dir.file(QStringLiteral("testimg/")) + SamplePhotos::fileNames().at(i);
        const QImage written = decode(path, "jpeg");
        QVERIFY2(!written.isNull(), qPrintable(path));
        // Converting to RGB32 matches labelImage's format, so the comparison is pixel by pixel.
        QCOMPARE(written.convertToFormat(QImage::Format_RGB32), labelImage(holder, i));
    }
}

void TestPhoto::shippedPictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<QSize>("size"); // empty: any size

    const QString app = builtAppDir() + QLatin1Char('/');
    for (const QString &name : SamplePhotos::fileNames())
        QTest::newRow(qPrintable(name)) << app + QStringLiteral("testimg/") + name << QByteArray("jpeg") << QSize();
    QTest::newRow("background") << app + QStringLiteral("bkimg.jpg") << QByteArray("jpeg") << QSize(1920, 1080);
    QTest::newRow("undecodable photo") << app + QStringLiteral("errimg.jpg") << QByteArray("jpeg") << QSize();
    for (const char *face : {"btnstart", "btnstart_hover", "btnstart_down"}) {
        const QString base = QStringLiteral(":/draw/") + QLatin1String(face);
        // Each face has a 1x row and an @2x row at double both dimensions: 251x52 and 502x104.
        QTest::newRow(face) << base + QStringLiteral(".png") << QByteArray("png") << QSize(251, 52);
        QTest::newRow(qPrintable(QLatin1String(face) + QStringLiteral("@2x")))
            << base + QStringLiteral("@2x.png") << QByteArray("png") << QSize(502, 104);
    }
}

void TestPhoto::shippedPictures()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, format);
    QFETCH(QSize, size);
    const QImage img = decode(path, format);
    QVERIFY2(!img.isNull(), qPrintable(path));
    // A default QSize is (-1,-1) and counts as empty, so those rows accept any size.
    if (!size.isEmpty())
        QCOMPARE(img.size(), size);
    if (format == "png")
        QVERIFY(img.hasAlphaChannel()); // the rounded ends let the background show
}

QTEST_MAIN(TestPhoto)
#include "tst_photo.moc"
