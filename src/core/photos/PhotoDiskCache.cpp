/*
 * Keeps cell-sized photo pictures as files in one folder, each named by the SHA-1 of its key's
 * text and placed in one of 256 subfolders. store() encodes the picture and wraps it with a magic
 * tag, the version, the full key text, the original size and the format. It appends an MD5
 * checksum and writes the file through QSaveFile. load() checks that layout in reverse and deletes
 * a file that fails, except one that holds another key. Writes add to a running folder size under
 * m_sizeMutex; when the size passes the limit, trim() deletes the entries with the oldest
 * modification times, and load() refreshes that time on entries it reads.
 */
#include "photos/PhotoDiskCache.h"

#include "platform/AppDir.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSaveFile>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ld {

namespace {

// Raised whenever the pictures are made differently, so that older entries are never used.
constexpr quint32 kVersion = 1;
// The first four bytes of every entry, checked by load() before anything else is parsed.
constexpr char kMagic[4] = {'L', 'D', 'P', 'C'};
const QString kSuffix = QStringLiteral(".pic");
constexpr int kChecksumSize = 16;
// An entry read back is marked as used again at most this often, so reading stays reading.
constexpr qint64 kTouchAfterMs = qint64(24) * 3600 * 1000;
// A temporary file left by a write that never finished.
constexpr qint64 kStaleTemporaryMs = qint64(3600) * 1000;
constexpr quint8 kJpeg = 1;
constexpr quint8 kPng = 2;

QByteArray checksum(const char *data, qsizetype size)
{
    return QCryptographicHash::hash(QByteArrayView(data, size), QCryptographicHash::Md5);
}

} // namespace

// Joins every field with '|', then kVersion, for example "/p/a.jpg|5000|42|120x160|0|1". Raising
// kVersion changes every name and every stored key, so older entries are never matched.
QString PhotoDiskCache::Key::text() const
{
    return QStringLiteral("%1|%2|%3|%4x%5|%6|%7")
        .arg(path)
        .arg(size)
        .arg(modified)
        .arg(cell.width())
        .arg(cell.height())
        .arg(mode)
        .arg(kVersion);
}

PhotoDiskCache::PhotoDiskCache(const QString &folder, qint64 limit)
    : m_folder(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'))
    , m_limit(limit)
{ }

QString PhotoDiskCache::defaultFolder()
{
    return AppDir::path() + QStringLiteral("photocache/");
}

PhotoDiskCache::Key PhotoDiskCache::keyFor(const QString &path, QSize cell, int mode)
{
    // A default key has an empty path and an invalid cell, so isValid() fails and load(), store()
    // and contains() all refuse it when the file is absent.
    Key key;
    const QFileInfo info(path);
    if (!info.isFile())
        return key;
    key.path = path;
    key.size = info.size();
    key.modified = info.lastModified().toMSecsSinceEpoch();
    key.cell = cell;
    key.mode = mode;
    return key;
}

QString PhotoDiskCache::entryPath(const Key &key) const
{
    // 40 hex digits; a hash beginning "ab" gives folder/ab/ab….pic.
    const QByteArray hash = QCryptographicHash::hash(key.text().toUtf8(), QCryptographicHash::Sha1).toHex();
    // Spread over 256 folders: a folder of tens of thousands of entries lists slowly on some systems.
    return m_folder + QString::fromLatin1(hash.left(2)) + QLatin1Char('/') + QString::fromLatin1(hash) + kSuffix;
}

bool PhotoDiskCache::contains(const Key &key) const
{
    return key.isValid() && QFileInfo::exists(entryPath(key));
}

bool PhotoDiskCache::load(const Key &key, QImage *image, QSize *original)
{
    if (!key.isValid())
        return false;
    const QString path = entryPath(key);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // Read before the touch below; the modification time serves as the entry's last use, which
    // trim() sorts by.
    const QDateTime used = file.fileTime(QFileDevice::FileModificationTime);
    file.close();

    const auto damaged = [&] {
        QFile::remove(path);
        return false;
    };
    // A file shorter than the magic plus the checksum cannot hold an entry.
    if (bytes.size() < qsizetype(sizeof(kMagic)) + kChecksumSize)
        return damaged();
    const qsizetype body = bytes.size() - kChecksumSize;
    // The last 16 bytes must be the MD5 of everything before them, as store() appended it.
    if (checksum(bytes.constData(), body) != bytes.right(kChecksumSize))
        return damaged();
    QDataStream in(bytes.left(body));
    char magic[4];
    if (in.readRawData(magic, 4) != 4 || std::memcmp(magic, kMagic, 4) != 0)
        return damaged();
    quint32 version = 0;
    QString storedKey;
    qint32 width = 0, height = 0;
    quint8 format = 0;
    QByteArray payload;
    in >> version >> storedKey >> width >> height >> format >> payload;
    // A truncated field leaves the stream status not Ok, and the entry is then deleted like a
    // wrong version.
    if (in.status() != QDataStream::Ok || version != kVersion)
        return damaged();
    // Another photo whose key hashed to the same name: not ours, and not damaged either.
    if (storedKey != key.text())
        return false;
    QImage decoded;
    // Any format byte other than kPng is read as JPEG.
    if (!decoded.loadFromData(payload, format == kPng ? "PNG" : "JPEG") || decoded.isNull())
        return damaged();

    // Only entries untouched for over a day are rewritten, so most reads write nothing.
    if (used.isValid() && used.msecsTo(QDateTime::currentDateTimeUtc()) > kTouchAfterMs) {
        QFile touch(path);
        if (touch.open(QIODevice::ReadWrite))
            touch.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    }
    *image = decoded;
    *original = QSize(width, height);
    return true;
}

bool PhotoDiskCache::store(const Key &key, const QImage &image, QSize original)
{
    // Once a write has failed, m_writable stays false for this object and every later store()
    // returns at once.
    if (!key.isValid() || image.isNull() || !m_writable.load())
        return false;
    QByteArray payload;
    QBuffer buffer(&payload);
    buffer.open(QIODevice::WriteOnly);
    // Photos are kept as JPEG, which reads back fastest; a picture with transparency as PNG.
    const quint8 format = image.hasAlphaChannel() ? kPng : kJpeg;
    // JPEG at quality 90; -1 leaves PNG at its default.
    if (!image.save(&buffer, format == kPng ? "PNG" : "JPEG", format == kPng ? -1 : 90))
        return false;
    buffer.close();

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.writeRawData(kMagic, 4);
        out << kVersion << key.text() << qint32(original.width()) << qint32(original.height()) << format << payload;
    }
    // The checksum covers the magic through the payload, matching what load() recomputes.
    bytes += checksum(bytes.constData(), bytes.size());

    const QString path = entryPath(key);
    if (!QDir().mkpath(QFileInfo(path).path())) {
        m_writable.store(false);
        return false;
    }
    QSaveFile file(path);
    // QSaveFile renames its temporary into place only on commit(), so a failed write leaves any
    // earlier entry as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        m_writable.store(false);
        return false;
    }
    noteWritten(bytes.size());
    return true;
}

void PhotoDiskCache::noteWritten(qint64 bytes)
{
    QMutexLocker lock(&m_sizeMutex);
    // The first write counts the folder; later writes only add their own size.
    if (m_knownSize < 0)
        m_knownSize = sizeOnDisk();
    else
        m_knownSize += bytes;
    if (m_knownSize > m_limit) {
        // Down to nine tenths, so the next few entries do not make it count the folder again.
        trim(m_limit / 10 * 9);
        m_knownSize = sizeOnDisk();
    }
}

qint64 PhotoDiskCache::sizeOnDisk() const
{
    qint64 total = 0;
    // Counts every file, temporaries included, so the total can exceed what the entries alone
    // take.
    QDirIterator it(m_folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

void PhotoDiskCache::trim(qint64 target)
{
    struct Entry
    {
        QString path;
        qint64 used;
        qint64 size;
    };
    std::vector<Entry> entries;
    qint64 total = 0;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QDirIterator it(m_folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const qint64 used = info.lastModified().toMSecsSinceEpoch();
        // Files without the suffix are never counted toward the target; they are only removed once
        // they are stale.
        if (!info.fileName().endsWith(kSuffix)) {
            // What a write that broke off left behind; a write under way is younger than this.
            if (now - used > kStaleTemporaryMs)
                QFile::remove(info.filePath());
            continue;
        }
        entries.push_back({info.filePath(), used, info.size()});
        total += info.size();
    }
    // Oldest first, so the least recently used go first; a removal that fails does not lower the
    // total.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.used < b.used; });
    for (const Entry &e : entries) {
        if (total <= target)
            break;
        if (QFile::remove(e.path))
            total -= e.size;
    }
}

} // namespace ld
