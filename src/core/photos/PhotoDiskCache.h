#pragma once

#include <QDateTime>
#include <QImage>
#include <QMutex>
#include <QSize>
#include <QString>

#include <atomic>

namespace ld {

/// The candidates' photos as the draw shows them, kept on disk between openings of the draw.
///
/// Decoding a camera photo takes tens of milliseconds; reading back its picture at cell size takes
/// one. An entry belongs to one photo file as it was (path, size and modification time) shown in
/// one cell size and photo size mode, so a changed photo or another layout never finds a stale
/// picture. Entries are written whole or not at all (a temporary file renamed into place), carry a
/// checksum, and an entry that does not check out is deleted and made again. The folder is kept
/// under a size limit by deleting the entries used least recently.
///
/// Every member may be called from any thread. When the folder cannot be written the cache stops
/// writing and the draw goes on with what it decodes.
class PhotoDiskCache
{
public:
    static constexpr qint64 kDefaultLimit = qint64(1024) * 1024 * 1024;

    /// What an entry belongs to.
    struct Key
    {
        QString path;        ///< the photo file, as the draw reads it
        qint64 size = 0;     ///< its size in bytes
        qint64 modified = 0; ///< its modification time, ms since the epoch (UTC)
        QSize cell;
        int mode = 0;

        bool isValid() const { return !path.isEmpty() && cell.isValid(); }
        /// The text every part of the key is compared by.
        QString text() const;
    };

    /// The cache in `folder` (created when first written to), kept under `limit` bytes.
    explicit PhotoDiskCache(const QString &folder, qint64 limit = kDefaultLimit);

    /// The folder beside the program: AppDir + "photocache/".
    static QString defaultFolder();

    /// The key of the photo file `path` for a cell; invalid when the file is not there.
    static Key keyFor(const QString &path, QSize cell, int mode);

    /// The picture of `key` and the photo's own size; false when there is no entry or it is
    /// damaged (then it is deleted).
    bool load(const Key &key, QImage *image, QSize *original);
    /// True when an entry for `key` exists (its content is checked only by load()).
    bool contains(const Key &key) const;
    /// Writes the entry of `key`; false when it could not be written (the cache then stops writing).
    bool store(const Key &key, const QImage &image, QSize original);

    QString folder() const { return m_folder; }
    qint64 limit() const { return m_limit; }
    /// False once a write has failed: the folder is read-only or full.
    bool isWritable() const { return m_writable.load(); }
    /// The file of the entry of `key` (whether it exists or not).
    QString entryPath(const Key &key) const;
    /// Deletes the entries used least recently until the folder holds at most `target` bytes.
    void trim(qint64 target);
    /// Bytes the entries take, counted anew from the folder.
    qint64 sizeOnDisk() const;

private:
    void noteWritten(qint64 bytes);

    QString m_folder; ///< ends in '/'
    qint64 m_limit;
    std::atomic<bool> m_writable{true};
    QMutex m_sizeMutex;
    qint64 m_knownSize = -1; ///< bytes in the folder, counted when first needed
};

} // namespace ld
