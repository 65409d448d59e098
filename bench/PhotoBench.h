#pragma once

// What the benchmarks of the draw's photos share: the camera photos they draw, the cells of a
// full-HD draw screen, the peak memory of this process, and waiting until the photo cache has made
// what it was asked for.

#include "draw/DrawLayout.h"
#include "photos/PhotoCache.h"

#include <QByteArray>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QStringList>

namespace ld::bench {

/// The size of the benchmarks' camera photos.
inline const QSize kPhotoSize(4000, 3000);
/// How many distinct camera photos there are; more candidates list them again.
constexpr int kDistinctPhotos = 100;

/// A camera-sized photo: a coloured backdrop, a figure, its number, and sensor-like noise so that
/// it decodes like a real photo rather than a flat picture.
inline void makeCameraPhoto(int i, const QString &path)
{
    QImage image(kPhotoSize, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient bg(0, 0, kPhotoSize.width(), kPhotoSize.height());
    bg.setColorAt(0, QColor::fromHsv((i * 37) % 360, 120, 220));
    bg.setColorAt(1, QColor::fromHsv((i * 37 + 120) % 360, 160, 90));
    p.fillRect(image.rect(), bg);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromHsv((i * 53) % 360, 90, 240));
    p.drawEllipse(QPoint(2000, 1200), 700 + (i % 7) * 40, 900);
    p.setBrush(QColor(40, 40, 60));
    p.drawRect(1100, 2100, 1800, 900);
    QFont f = p.font();
    f.setPixelSize(400);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 4000, 700), Qt::AlignCenter, QString::number(i));
    p.end();
    quint32 x = 2463534242u + quint32(i);
    for (int y = 0; y < image.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int c = 0; c < image.width(); ++c) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const int n = int(x & 15) - 8;
            const QRgb v = line[c];
            line[c] = qRgb(qBound(0, qRed(v) + n, 255), qBound(0, qGreen(v) + n, 255), qBound(0, qBlue(v) + n, 255));
        }
    }
    image.save(path, "JPEG", 90);
}

/// The folder of the camera photos, kept in the temporary directory between runs.
inline QString cameraPhotoFolder()
{
    return QDir::tempPath() + QStringLiteral("/luckydraw-bench-photos/");
}

/// The kDistinctPhotos camera photos "photo000.jpg" …, made when missing.
inline QStringList cameraPhotos()
{
    static QStringList distinct;
    if (distinct.isEmpty()) {
        QDir().mkpath(cameraPhotoFolder());
        for (int i = 0; i < kDistinctPhotos; ++i) {
            const QString path = cameraPhotoFolder() + QStringLiteral("photo%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
            if (!QImageReader(path).canRead())
                makeCameraPhoto(i, path);
            distinct << path;
        }
    }
    return distinct;
}

/// The draw screen the benchmarks show their photos on.
inline const QSize kScreen(1920, 1080);

/// The grid of `cells` cells in the class panel of a full-HD draw screen with default options.
inline DrawLayout::Grid screenGrid(int cells, int columns)
{
    DrawLayout::ScreenInput in;
    in.window = kScreen;
    in.title = QSize(600, 60);
    in.subtitle = QSize(400, 36);
    const DrawLayout::ScreenLayout screen = DrawLayout::arrangeScreen(in);
    DrawLayout::GridInput g;
    g.cells = cells;
    g.columnCount = columns;
    g.panel = screen.classPanel.size();
    g.classNameHeight = 48;
    g.captionHeight = 24;
    return DrawLayout::arrangeGrid(g);
}

/// The peak resident memory of this process since it started or since resetPeak(), in KB.
inline qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

/// Starts the peak of peakResidentKb() afresh from what the process holds now.
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

/// Returns when the cache has filled (or had nothing to fill) and its threads are idle.
inline void waitFilled(PhotoCache &cache)
{
    QEventLoop loop;
    QObject::connect(&cache, &PhotoCache::filled, &loop, &QEventLoop::quit);
    if (cache.isFilling())
        loop.exec();
    cache.waitForDone();
}

} // namespace ld::bench
