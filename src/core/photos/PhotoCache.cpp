#include "photos/PhotoCache.h"

#include "draw/DrawLayout.h"
#include "photos/PictureCheck.h"
#include "platform/AppDir.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>
#include <QThread>

namespace ld {

namespace {

qint64 bytesOf(const PhotoCache::Photo &photo)
{
    return photo.status == PhotoCache::Status::Ready ? qint64(photo.image.sizeInBytes()) : 0;
}

QImage paintable(QImage image)
{
    // Cells paint these many times a second: keep them in a format that paints without conversion.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(
            image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

QImage builtInErrorImage(QSize size)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(QColor(0xd8, 0xd8, 0xd8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal pen = qMax<qreal>(1.0, qMin(r.width(), r.height()) / 40.0);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), pen));
    painter.drawRect(r);
    // A torn picture: a frame with a mountain and a crack through it.
    const qreal w = r.width(), h = r.height();
    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), pen * 2));
    painter.drawPolyline(QPolygonF({QPointF(w * 0.15, h * 0.8), QPointF(w * 0.4, h * 0.45), QPointF(w * 0.55, h * 0.65),
        QPointF(w * 0.7, h * 0.5), QPointF(w * 0.85, h * 0.8)}));
    painter.setPen(QPen(QColor(0xc0, 0x30, 0x30), pen * 2));
    painter.drawPolyline(QPolygonF({QPointF(w * 0.55, h * 0.1), QPointF(w * 0.45, h * 0.35),
        QPointF(w * 0.58, h * 0.55), QPointF(w * 0.47, h * 0.9)}));
    painter.end();
    return image;
}

} // namespace

PhotoCache::PhotoCache(QObject *parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

PhotoCache::~PhotoCache()
{
    cancel();
    waitForDone();
}

void PhotoCache::setThreadCount(int threads)
{
    m_pool.setMaxThreadCount(qMax(1, threads));
}

PhotoCache::Photo PhotoCache::decode(const QString &path, QSize cell, int photoSizeMode)
{
    Photo photo;
    const QString file = AppDir::toNative(path);
    if (!QFileInfo(file).isFile())
        return photo;
    photo.status = Status::Broken;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return photo;
    const QByteArray bytes = f.readAll();
    f.close();
    // A photo cut short decodes "successfully" with its missing part grey: it counts as broken.
    if (!PictureCheck::isWhole(bytes))
        return photo;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize own = reader.size();
    if (own.isValid()) {
        photo.original = own;
        const QSize shown = DrawLayout::photoSize(own, cell, photoSizeMode);
        if (shown != own && !shown.isEmpty())
            reader.setScaledSize(shown);
    }
    QImage image = reader.read();
    if (image.isNull())
        return photo;
    if (!own.isValid()) {
        photo.original = image.size();
        const QSize shown = DrawLayout::photoSize(image.size(), cell, photoSizeMode);
        if (shown != image.size() && !shown.isEmpty())
            image = image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    photo.image = paintable(image);
    photo.status = Status::Ready;
    return photo;
}

PhotoCache::Photo PhotoCache::errorPhoto(QSize cell, int photoSizeMode)
{
    const QString name = AppDir::findEntryNoCase(AppDir::path(), QStringLiteral("errimg.jpg"));
    if (!name.isEmpty()) {
        Photo photo = decode(AppDir::path() + name, cell, photoSizeMode);
        if (photo.status == Status::Ready) {
            photo.status = Status::Broken;
            return photo;
        }
    }
    Photo photo;
    photo.status = Status::Broken;
    photo.original = QSize(400, 300);
    photo.image = builtInErrorImage(DrawLayout::photoSize(photo.original, cell, photoSizeMode));
    return photo;
}

PhotoCache::Photo PhotoCache::decodeOrError(const QString &path, QSize cell, int mode)
{
    Photo photo = decode(path, cell, mode);
    if (photo.status != Status::Broken)
        return photo;
    {
        QMutexLocker lock(&m_mutex);
        if (m_errorMade && cell == m_cell && mode == m_mode)
            return m_error;
    }
    Photo error = errorPhoto(cell, mode);
    QMutexLocker lock(&m_mutex);
    if (cell == m_cell && mode == m_mode) {
        m_error = error;
        m_errorMade = true;
    }
    return error;
}

void PhotoCache::start(const QStringList &candidates, QSize cell, int photoSizeMode)
{
    cancel();
    waitForDone();
    m_paths = candidates;
    m_cell = cell;
    m_mode = photoSizeMode;
    restart();
}

void PhotoCache::setTarget(QSize cell, int photoSizeMode)
{
    if (cell == m_cell && photoSizeMode == m_mode)
        return;
    cancel();
    waitForDone();
    m_cell = cell;
    m_mode = photoSizeMode;
    restart();
}

void PhotoCache::restart()
{
    {
        QMutexLocker lock(&m_mutex);
        m_entries.clear();
        m_bytes = 0;
        m_full = false;
        m_errorMade = false;
        m_error = Photo();
    }
    const int generation = m_generation.fetchAndAddOrdered(1) + 1;
    m_next.storeRelease(0);
    if (m_paths.isEmpty() || m_cell.isEmpty()) {
        emit filled(0, total());
        return;
    }
    const int workers = qMin(m_pool.maxThreadCount(), int(m_paths.size()));
    m_activeWorkers.storeRelease(workers);
    for (int i = 0; i < workers; ++i)
        m_pool.start([this, generation] { work(generation); });
}

bool PhotoCache::keep(int p, const Photo &photo, QSize cell, int mode, int generation)
{
    QMutexLocker lock(&m_mutex);
    if (generation != m_generation.loadAcquire() || cell != m_cell || mode != m_mode)
        return false;
    if (m_entries.contains(p))
        return true;
    const qint64 bytes = bytesOf(photo);
    if (m_bytes + bytes > m_budget) {
        m_full = true;
        return false;
    }
    m_entries.insert(p, Entry{photo, cell, mode});
    m_bytes += bytes;
    return true;
}

void PhotoCache::work(int generation)
{
    const QSize cell = m_cell;
    const int mode = m_mode;
    const int count = int(m_paths.size());
    for (;;) {
        if (generation != m_generation.loadAcquire())
            break;
        {
            QMutexLocker lock(&m_mutex);
            if (m_full)
                break;
        }
        const int p = m_next.fetchAndAddOrdered(1);
        if (p >= count)
            break;
        const Photo photo = decodeOrError(m_paths.at(p), cell, mode);
        if (photo.status == Status::Missing)
            continue;
        if (!keep(p, photo, cell, mode, generation))
            continue;
        emit progress(ready(), count);
    }
    if (m_activeWorkers.fetchAndSubOrdered(1) == 1 && generation == m_generation.loadAcquire())
        emit filled(ready(), count);
}

PhotoCache::Photo PhotoCache::photo(int p, QSize cell, int photoSizeMode)
{
    if (p < 0 || p >= m_paths.size())
        return Photo();
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_entries.constFind(p);
        if (it != m_entries.constEnd() && it->cell == cell && it->mode == photoSizeMode)
            return it->photo;
    }
    const Photo photo = decodeOrError(m_paths.at(p), cell, photoSizeMode);
    if (photo.status != Status::Missing && keep(p, photo, cell, photoSizeMode, m_generation.loadAcquire()))
        emit progress(ready(), total());
    return photo;
}

int PhotoCache::ready() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_entries.size());
}

qint64 PhotoCache::bytesUsed() const
{
    QMutexLocker lock(&m_mutex);
    return m_bytes;
}

void PhotoCache::cancel()
{
    m_generation.fetchAndAddOrdered(1);
}

void PhotoCache::waitForDone()
{
    m_pool.waitForDone();
}

} // namespace ld
