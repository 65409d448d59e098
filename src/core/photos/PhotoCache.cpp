/*
 * Makes candidate photos at the size a draw cell shows, keeps them in memory within a byte budget,
 * and prepares them ahead in a thread pool. start() or setTarget() fixes the list, the cell and
 * the size mode, then restarts under a new generation. Workers take jobs first from the demand
 * queue that request() fills, then from a fill walking the list in order. Results of an older
 * generation are dropped. Each photo comes from the disk cache when possible, is decoded
 * otherwise, and a photo that will not decode becomes an error picture. m_prepared marks the
 * candidates ready at the current target. Their count goes out through progress() and, once the
 * fill is over, filled().
 */
#include "photos/PhotoCache.h"

#include "draw/DrawLayout.h"
#include "photos/PhotoDiskCache.h"
#include "photos/PictureCheck.h"
#include "platform/AppDir.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QThread>

#include <utility>

namespace ld {

namespace {

// Progress is told this often at most: a fill of tens of thousands of photos would flood the window.
constexpr qint64 kProgressEveryMs = 100;

// Only Ready photos count against the budget. An error picture holds pixels yet counts 0, so
// eviction skips it.
qint64 bytesOf(const PhotoCache::Photo &photo)
{
    return photo.status == PhotoCache::Status::Ready ? qint64(photo.image.sizeInBytes()) : 0;
}

// An indexed GIF, for example, becomes RGB32, and an image with alpha becomes premultiplied
// ARGB32.
QImage paintable(QImage image)
{
    // Cells paint these many times a second: keep them in a format that paints without conversion.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(
            image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    return image;
}

/// An upright picture brought to what a cell shows: shrunk to fit (mode 0) or cropped around its
/// centre and scaled to fill the cell (mode 1).
QImage fitted(const QImage &image, QSize cell, int mode)
{
    // Mode 1 crops to the cell's proportions around the centre and scales only when the crop is
    // not already cell-sized. An empty cell leaves the picture untouched.
    if (mode == 1) {
        if (cell.isEmpty())
            return image;
        const QImage cropped = image.copy(DrawLayout::coverCrop(image.size(), cell));
        return cropped.size() == cell ? cropped : cropped.scaled(cell, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // Other modes take the size from DrawLayout::photoSize and keep the image when that size is
    // unchanged or empty.
    const QSize shown = DrawLayout::photoSize(image.size(), cell, mode);
    if (shown == image.size() || shown.isEmpty())
        return image;
    return image.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage builtInErrorImage(QSize size)
{
    // At least 1×1, so an empty cell size still gives a paintable image.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(QColor(0xd8, 0xd8, 0xd8));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(image.rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The pen grows with the picture, at a fortieth of the shorter side but never under 1. A
    // 400×300 image gets about 7.5.
    const qreal pen = qMax<qreal>(1.0, qMin(r.width(), r.height()) / 40.0);
    painter.setPen(QPen(QColor(0x80, 0x80, 0x80), pen));
    painter.drawRect(r);
    // A torn picture: a frame with a mountain and a crack through it.
    const qreal w = r.width(), h = r.height();
    painter.setPen(QPen(QColor(0x90, 0x90, 0x90), pen * 2));
    // Points are fractions of the width and height, so the drawing keeps its shape at any size.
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
    // Photo travels by value in photoReady(), which workers emit from pool threads, so queued
    // connections need it registered.
    qRegisterMetaType<ld::PhotoCache::Photo>();
    m_pool.setMaxThreadCount(qMax(1, QThread::idealThreadCount()));
}

PhotoCache::~PhotoCache()
{
    // cancel() makes running jobs discard their results, and waiting keeps any worker from
    // touching this object after destruction.
    cancel();
    waitForDone();
}

void PhotoCache::setBudget(qint64 bytes)
{
    QMutexLocker lock(&m_mutex);
    m_budget = bytes;
}

qint64 PhotoCache::budget() const
{
    QMutexLocker lock(&m_mutex);
    return m_budget;
}

void PhotoCache::setThreadCount(int threads)
{
    m_pool.setMaxThreadCount(qMax(1, threads));
}

void PhotoCache::setDiskCache(std::shared_ptr<PhotoDiskCache> disk)
{
    // Takes effect only at the next start(). The current list keeps the disk cache it started
    // with.
    m_nextDisk = std::move(disk);
}

QSize PhotoCache::cellSize() const
{
    QMutexLocker lock(&m_mutex);
    return m_cell;
}

int PhotoCache::photoSizeMode() const
{
    QMutexLocker lock(&m_mutex);
    return m_mode;
}

PhotoCache::Photo PhotoCache::decode(const QString &path, QSize cell, int photoSizeMode)
{
    // A path that is not a file returns the default Photo. From here on, every failure returns
    // Broken.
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
    // Phones store a photo as the sensor saw it and note how to turn it: show it upright.
    reader.setAutoTransform(true);
    // The size as stored, before the orientation is applied.
    const QSize stored = reader.size();
    QSize expected;
    if (stored.isValid() && !cell.isEmpty()) {
        // Clipping and scaling apply to the photo as stored, before it is turned upright.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        const QSize upright = turned ? stored.transposed() : stored;
        photo.original = upright;
        if (photoSizeMode == 1) {
            // For a photo turned by 90 degrees, the target is transposed. A 4000×3000 stored photo
            // for a 300×200 cell is cropped and scaled to 200×300, which turning makes 300×200.
            const QSize target = turned ? cell.transposed() : cell;
            reader.setClipRect(DrawLayout::coverCrop(stored, target));
            reader.setScaledSize(target);
            expected = cell;
        } else {
            // The reader scales while reading, so a large photo need not be held at full size
            // first.
            expected = DrawLayout::photoSize(upright, cell, photoSizeMode);
            if (expected != upright && !expected.isEmpty())
                reader.setScaledSize(turned ? expected.transposed() : expected);
        }
    }
    QImage image = reader.read();
    if (image.isNull())
        return photo;
    // When the reader could not tell the size in advance, the decoded size stands for the
    // original.
    if (!photo.original.isValid())
        photo.original = image.size();
    // fitted() finishes whatever the reader did not: an unknown size, or a result differing from
    // the size asked for.
    if (!expected.isValid() || image.size() != expected)
        image = fitted(image, cell, photoSizeMode);
    photo.image = paintable(image);
    photo.status = Status::Ready;
    return photo;
}

PhotoCache::Photo PhotoCache::errorPhoto(QSize cell, int photoSizeMode)
{
    // errimg.jpg is looked for in the application folder in any letter case and decoded for the
    // same cell and mode. It is then marked Broken so it is never taken for the photo.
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
    // The built-in picture is sized as if from a 400×300 original.
    photo.original = QSize(400, 300);
    photo.image = builtInErrorImage(DrawLayout::photoSize(photo.original, cell, photoSizeMode));
    return photo;
}

QImage PhotoCache::placeholder(QSize size)
{
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(QColor(0x5a, 0x6b, 0x80));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8a, 0x99, 0xab));
    // Head and shoulders, centred and kept round whatever the cell's proportions.
    const qreal w = image.width(), h = image.height();
    // The unit is bounded by the width and by 0.8 of the height. A 200×100 image gets 80, so the
    // head stays round and inside.
    const qreal unit = qMin(w, h * 0.8);
    const QPointF head(w / 2, h * 0.42);
    painter.drawEllipse(head, unit * 0.18, unit * 0.18);
    QPainterPath shoulders;
    const qreal top = head.y() + unit * 0.24;
    shoulders.moveTo(w / 2 - unit * 0.34, h);
    shoulders.cubicTo(w / 2 - unit * 0.34, top, w / 2 + unit * 0.34, top, w / 2 + unit * 0.34, h);
    shoulders.closeSubpath();
    painter.drawPath(shoulders);
    painter.end();
    return image;
}

PhotoCache::Photo PhotoCache::decodeOrError(const QString &path, QSize cell, int mode)
{
    Photo photo = decode(path, cell, mode);
    // Ready and Missing results pass through. Only Broken ones are replaced by the error picture.
    if (photo.status != Status::Broken)
        return photo;
    {
        QMutexLocker lock(&m_mutex);
        // The stored error picture is reused only when it was made for the current target.
        if (m_errorMade && cell == m_cell && mode == m_mode)
            return m_error;
    }
    // Made without holding the lock, since decoding is slow. It is stored only if the target did
    // not change in the meantime.
    Photo error = errorPhoto(cell, mode);
    QMutexLocker lock(&m_mutex);
    if (cell == m_cell && mode == m_mode) {
        m_error = error;
        m_errorMade = true;
    }
    return error;
}

PhotoCache::Photo PhotoCache::make(const Job &job)
{
    PhotoDiskCache::Key key;
    // Without a disk cache the key stays invalid and both disk steps are skipped.
    if (job.disk)
        key = PhotoDiskCache::keyFor(job.path, job.cell, job.mode);
    if (key.isValid()) {
        QImage image;
        QSize original;
        if (job.disk->load(key, &image, &original))
            return Photo{paintable(image), original, Status::Ready};
    }
    Photo photo = decodeOrError(job.path, job.cell, job.mode);
    // Only Ready photos whose key size exceeds kSmallestOnDisk are written to disk.
    if (photo.status == Status::Ready && key.isValid() && key.size > kSmallestOnDisk)
        job.disk->store(key, photo.image, photo.original);
    return photo;
}

void PhotoCache::start(const QStringList &candidates, QSize cell, int photoSizeMode)
{
    QMutexLocker lock(&m_mutex);
    // A new list drops every entry, since positions no longer match, and picks up the disk cache
    // set by setDiskCache().
    m_paths = candidates;
    m_disk = m_nextDisk;
    m_entries.clear();
    m_bytes = 0;
    m_cell = cell;
    m_mode = photoSizeMode;
    restartLocked();
}

void PhotoCache::setTarget(QSize cell, int photoSizeMode)
{
    QMutexLocker lock(&m_mutex);
    // An unchanged target keeps the running fill. A changed one keeps entries of the old size
    // until they are replaced or evicted.
    if (cell == m_cell && photoSizeMode == m_mode)
        return;
    m_cell = cell;
    m_mode = photoSizeMode;
    restartLocked();
}

void PhotoCache::restartLocked()
{
    // Jobs in flight compare their generation and drop results of the old one.
    ++m_generation;
    m_errorMade = false;
    m_error = Photo();
    m_demand.clear();
    m_prepared.assign(size_t(m_paths.size()), 0);
    m_readyCount = 0;
    m_fillNext = 0;
    m_fillInFlight = 0;
    m_lastProgressMs = 0;
    m_lastProgressReady = -1;
    // Photos memory holds already at this size (a size the draw had before) are ready as they are.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (isExact(*it) && it->photo.status != Status::Missing)
            markPreparedLocked(it.key());
    }
    // With nothing to fill, filled() is queued, so it arrives after the caller returns and outside
    // the lock.
    if (m_paths.isEmpty() || m_cell.isEmpty()) {
        m_fillOver = true;
        m_filledSent = true;
        const int ready = m_readyCount, count = int(m_paths.size());
        QMetaObject::invokeMethod(
            this, [this, ready, count] { emit filled(ready, count); }, Qt::QueuedConnection);
        return;
    }
    m_fillOver = false;
    m_filledSent = false;
    startWorkersLocked(int(m_paths.size()));
}

void PhotoCache::startWorkersLocked(int wanted)
{
    // Workers are capped by free threads. With 8 allowed, 6 running and 5 wanted, 2 start.
    const int extra = qMin(wanted, m_pool.maxThreadCount() - m_running);
    for (int i = 0; i < extra; ++i) {
        ++m_running;
        m_pool.start([this] { work(); });
    }
}

bool PhotoCache::takeJobLocked(Job &job)
{
    // Each job carries the target and disk in force when it was taken.
    job = Job();
    job.cell = m_cell;
    job.mode = m_mode;
    job.generation = m_generation;
    job.disk = m_disk;
    // Demanded lines go ahead of the fill.
    if (!m_demand.isEmpty()) {
        job.p = m_demand.takeFirst();
        job.demand = true;
    } else if (!m_fillOver && m_fillNext < m_paths.size()) {
        job.p = m_fillNext++;
        ++m_fillInFlight;
    } else {
        // The running count drops under the same lock that startWorkersLocked reads, so a later
        // request() can start a new worker.
        --m_running;
        return false;
    }
    job.path = m_paths.at(job.p);
    return true;
}

void PhotoCache::work()
{
    for (;;) {
        Job job;
        {
            QMutexLocker lock(&m_mutex);
            if (!takeJobLocked(job))
                return;
        }
        if (job.demand)
            runDemand(job);
        else
            runFill(job);
    }
}

void PhotoCache::runFill(const Job &job)
{
    bool memoryFull = false;
    {
        QMutexLocker lock(&m_mutex);
        // A stale job returns without finishFillJob(), because the restart already reset the
        // in-flight count.
        if (job.generation != m_generation)
            return;
        const auto it = m_entries.constFind(job.p);
        // Already exact: marked ready at the restart, so only the in-flight count needs settling.
        if (it != m_entries.constEnd() && isExact(*it)) {
            lock.unlock();
            finishFillJob(job);
            return;
        }
        // The photo replaces what memory holds for it at another size.
        const qint64 own = it == m_entries.constEnd() ? 0 : bytesOf(it->photo);
        // The worst case of 4 bytes per cell pixel. A 400×300 cell reserves 480000 bytes.
        const qint64 largest = qint64(job.cell.width()) * job.cell.height() * 4;
        memoryFull = m_bytes - own + largest > m_budget;
        // Without a disk to fill there is nothing more to gain: the photos not in memory are made
        // when they are asked for.
        if (memoryFull && !(job.disk && job.disk->isWritable()))
            m_fillNext = int(m_paths.size());
    }
    if (memoryFull) {
        if (job.disk && job.disk->isWritable()) {
            const PhotoDiskCache::Key key = PhotoDiskCache::keyFor(job.path, job.cell, job.mode);
            // Photos too small to store on disk count as ready without decoding, since they are
            // made quickly when asked for.
            bool ready = key.isValid() && (key.size <= kSmallestOnDisk || job.disk->contains(key));
            if (!ready && key.isValid()) {
                const Photo photo = decode(job.path, job.cell, job.mode);
                ready = photo.status == Status::Ready && job.disk->store(key, photo.image, photo.original);
            }
            if (ready) {
                QMutexLocker lock(&m_mutex);
                if (job.generation == m_generation)
                    markPreparedLocked(job.p);
            }
        }
    } else {
        const Photo photo = make(job);
        QMutexLocker lock(&m_mutex);
        if (job.generation == m_generation && photo.status != Status::Missing) {
            // The fill keeps a photo only within the budget and never evicts others.
            const bool kept = keepLocked(job.p, photo, job.cell, job.mode, false);
            // A Ready photo that does not fit still counts as prepared when a writable disk took
            // it through make().
            const bool onDisk = job.disk && job.disk->isWritable() && photo.status == Status::Ready;
            if (kept || onDisk)
                markPreparedLocked(job.p);
        }
    }
    finishFillJob(job);
}

void PhotoCache::finishFillJob(const Job &job)
{
    bool sendFilled = false;
    int ready = 0, count = 0;
    {
        QMutexLocker lock(&m_mutex);
        // A stale job does not touch the counters of the new generation.
        if (job.generation != m_generation)
            return;
        --m_fillInFlight;
        // The last fill job to finish sends filled() exactly once.
        if (m_fillNext >= m_paths.size() && m_fillInFlight == 0 && !m_filledSent) {
            m_fillOver = true;
            m_filledSent = true;
            sendFilled = true;
            ready = m_readyCount;
            count = int(m_paths.size());
        }
    }
    // Progress is forced at the end so the final count is shown.
    sendProgress(sendFilled);
    if (sendFilled)
        emit filled(ready, count);
}

void PhotoCache::runDemand(const Job &job)
{
    Photo photo;
    bool have = false;
    {
        QMutexLocker lock(&m_mutex);
        if (job.generation != m_generation)
            return;
        const auto it = m_entries.find(job.p);
        // An exact entry is reused and moved to the recent end.
        if (it != m_entries.end() && isExact(*it)) {
            it->used = ++m_clock;
            photo = it->photo;
            have = true;
        }
    }
    if (!have) {
        // The made photo is kept with eviction, since it is about to be shown.
        photo = make(job);
        QMutexLocker lock(&m_mutex);
        if (job.generation != m_generation)
            return;
        // A photo that is gone is remembered too, so its cells keep their pictures without asking again.
        if (keepLocked(job.p, photo, job.cell, job.mode, true) && photo.status != Status::Missing)
            markPreparedLocked(job.p);
    }
    // Emitted from the worker thread, whether or not the photo was kept.
    emit photoReady(job.p, photo);
    sendProgress(false);
}

bool PhotoCache::keepLocked(int p, const Photo &photo, QSize cell, int mode, bool evict)
{
    // A result for a target no longer current is not kept.
    if (cell != m_cell || mode != m_mode)
        return false;
    const auto it = m_entries.constFind(p);
    const qint64 before = it == m_entries.constEnd() ? 0 : bytesOf(it->photo);
    const qint64 bytes = bytesOf(photo);
    // The victim is the smallest pair (exact, used): entries of another size come first, then the
    // oldest use. Entry p and zero-byte entries are never chosen.
    while (evict && m_bytes - before + bytes > m_budget) {
        // Pictures of another size go first, then those shown longest ago.
        auto victim = m_entries.end();
        for (auto e = m_entries.begin(); e != m_entries.end(); ++e) {
            if (e.key() == p || bytesOf(e->photo) == 0)
                continue;
            if (victim == m_entries.end()
                || std::make_pair(isExact(*e), e->used) < std::make_pair(isExact(*victim), victim->used))
                victim = e;
        }
        // Nothing left to evict: give up, and the check below refuses the photo.
        if (victim == m_entries.end())
            break;
        m_bytes -= bytesOf(victim->photo);
        // Only an evicted exact entry was counted as ready, so only it lowers the count.
        if (isExact(*victim) && m_prepared[size_t(victim.key())]) {
            m_prepared[size_t(victim.key())] = 0;
            --m_readyCount;
        }
        m_entries.erase(victim);
    }
    // Without eviction this is the only test: the photo is kept only if it fits as things stand.
    if (m_bytes - before + bytes > m_budget)
        return false;
    // Replaces any older entry for p, whose bytes were already subtracted as `before`.
    m_entries.insert(p, Entry{photo, cell, mode, ++m_clock});
    m_bytes += bytes - before;
    return true;
}

void PhotoCache::markPreparedLocked(int p)
{
    // Out-of-range positions and positions already marked leave the count unchanged.
    if (p < 0 || size_t(p) >= m_prepared.size() || m_prepared[size_t(p)])
        return;
    m_prepared[size_t(p)] = 1;
    ++m_readyCount;
}

void PhotoCache::sendProgress(bool force)
{
    int ready = 0, count = 0;
    {
        QMutexLocker lock(&m_mutex);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Skipped when the count is unchanged, or less than kProgressEveryMs has passed before all
        // are ready. A new count 40 ms after the last report waits, but reaching the total is sent
        // at once.
        if (!force
            && (m_readyCount == m_lastProgressReady
                || (now - m_lastProgressMs < kProgressEveryMs && m_readyCount < m_paths.size())))
            return;
        m_lastProgressMs = now;
        m_lastProgressReady = m_readyCount;
        ready = m_readyCount;
        count = int(m_paths.size());
    }
    emit progress(ready, count);
}

PhotoCache::Held PhotoCache::find(int p)
{
    QMutexLocker lock(&m_mutex);
    Held held;
    const auto it = m_entries.find(p);
    if (it == m_entries.end())
        return held;
    // Looking up a photo refreshes its use, and `exact` tells whether it matches the current
    // target.
    it->used = ++m_clock;
    held.photo = it->photo;
    held.found = true;
    held.exact = isExact(*it);
    return held;
}

void PhotoCache::request(const QVector<int> &lines)
{
    QMutexLocker lock(&m_mutex);
    // Each call replaces the previous demand. Duplicates, out-of-range lines and exact entries are
    // left out.
    m_demand.clear();
    for (int p : lines) {
        if (p < 0 || p >= m_paths.size() || m_demand.contains(p))
            continue;
        const auto it = m_entries.find(p);
        if (it != m_entries.end() && isExact(*it)) {
            it->used = ++m_clock; // shown soon: not the next to make room
            continue;
        }
        m_demand << p;
    }
    // No workers start while the cell is empty, since nothing can be made for it.
    if (!m_demand.isEmpty() && !m_cell.isEmpty())
        startWorkersLocked(int(m_demand.size()));
}

PhotoCache::Photo PhotoCache::photo(int p)
{
    QSize cell;
    int mode = 0;
    {
        QMutexLocker lock(&m_mutex);
        cell = m_cell;
        mode = m_mode;
    }
    // Uses the current target, read under the lock.
    return photo(p, cell, mode);
}

PhotoCache::Photo PhotoCache::photo(int p, QSize cell, int photoSizeMode)
{
    Job job;
    {
        QMutexLocker lock(&m_mutex);
        if (p < 0 || p >= m_paths.size())
            return Photo();
        const auto it = m_entries.find(p);
        // Synchronous path: an entry for exactly this cell and mode is returned, but a Missing one
        // is tried again.
        if (it != m_entries.end() && it->cell == cell && it->mode == photoSizeMode
            && it->photo.status != Status::Missing) {
            it->used = ++m_clock;
            return it->photo;
        }
        job.p = p;
        job.path = m_paths.at(p);
        job.cell = cell;
        job.mode = photoSizeMode;
        job.disk = m_disk;
    }
    const Photo photo = make(job);
    if (photo.status != Status::Missing) {
        QMutexLocker lock(&m_mutex);
        // Kept without evicting, so a direct call never pushes out photos already shown.
        if (keepLocked(p, photo, cell, photoSizeMode, false))
            markPreparedLocked(p);
    }
    return photo;
}

int PhotoCache::ready() const
{
    QMutexLocker lock(&m_mutex);
    return m_readyCount;
}

int PhotoCache::inMemory() const
{
    QMutexLocker lock(&m_mutex);
    int n = 0;
    // Missing photos are remembered but not counted as held.
    for (const Entry &e : m_entries)
        n += e.photo.status != Status::Missing ? 1 : 0;
    return n;
}

int PhotoCache::total() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_paths.size());
}

qint64 PhotoCache::bytesUsed() const
{
    QMutexLocker lock(&m_mutex);
    return m_bytes;
}

bool PhotoCache::isFilling() const
{
    QMutexLocker lock(&m_mutex);
    // Still filling while jobs are queued or some are still running.
    return !m_fillOver || m_fillInFlight > 0;
}

void PhotoCache::cancel()
{
    QMutexLocker lock(&m_mutex);
    ++m_generation;
    m_demand.clear();
    // Running jobs finish but drop their results. Workers then find nothing to take and exit.
    m_fillOver = true;
    m_filledSent = true;
    m_fillInFlight = 0;
}

void PhotoCache::waitForDone()
{
    // Blocks until every pool thread has returned.
    m_pool.waitForDone();
}

} // namespace ld
