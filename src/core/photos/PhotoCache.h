#pragma once

#include <QAtomicInt>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QThreadPool>

namespace ld {

/// The candidates' photos, decoded at the size their cells show them, for the rolling display.
///
/// Decoding a camera photo takes far longer than a rolling tick may, so a thread pool decodes
/// the photos at cell size (never at full size) into memory from the moment the draw opens, up to
/// a memory budget. A photo that is not in memory yet is decoded when it is asked for. The cache
/// never decides who is shown: the draw picks first, its picture follows.
class PhotoCache : public QObject
{
    Q_OBJECT

public:
    enum class Status {
        Ready,   ///< the photo
        Missing, ///< the file is gone: the cell keeps the picture it had
        Broken   ///< undecodable: the image is the error picture
    };
    struct Photo
    {
        QImage image;   ///< at the size it is shown
        QSize original; ///< the photo's own size (the error picture's for a broken photo)
        Status status = Status::Missing;
    };

    static constexpr qint64 kDefaultBudget = qint64(256) * 1024 * 1024;

    explicit PhotoCache(QObject *parent = nullptr);
    ~PhotoCache() override;

    /// Memory the decoded photos may take, in bytes. A fill stops when it is reached.
    void setBudget(qint64 bytes) { m_budget = bytes; }
    qint64 budget() const { return m_budget; }
    /// Decoding threads (default: one per core).
    void setThreadCount(int threads);

    /// Drops what was decoded and starts filling for `candidates`, whose photos are shown in cells
    /// of `cell` pixels in photo size mode `photoSizeMode` (0: proportions kept, 1: stretched).
    void start(const QStringList &candidates, QSize cell, int photoSizeMode);
    /// Fills again for another cell size (a class with other columns or cells); no-op when unchanged.
    void setTarget(QSize cell, int photoSizeMode);
    QSize cellSize() const { return m_cell; }
    int photoSizeMode() const { return m_mode; }

    /// The photo of candidate `p` for a cell of `cell` pixels: from memory when it was decoded for
    /// that size, else decoded now (and kept when the budget allows).
    Photo photo(int p, QSize cell, int photoSizeMode);
    Photo photo(int p) { return photo(p, m_cell, m_mode); }

    int ready() const; ///< photos in memory
    int total() const { return int(m_paths.size()); }
    qint64 bytesUsed() const;
    bool isFilling() const { return m_activeWorkers.loadAcquire() > 0; }
    /// Stops the fill; what is decoded stays.
    void cancel();
    /// Waits until the fill has ended.
    void waitForDone();

    /// Decodes `path` for a cell (no cache, no error picture): a null image when it fails.
    static Photo decode(const QString &path, QSize cell, int photoSizeMode);
    /// The picture shown for an undecodable photo: "errimg.jpg" of the program's folder, else a
    /// picture of our own.
    static Photo errorPhoto(QSize cell, int photoSizeMode);

signals:
    /// `ready` of `total` photos are in memory (sent from the decoding threads, queued).
    void progress(int ready, int total);
    /// The fill has ended: everything decoded, or the budget reached.
    void filled(int ready, int total);

private:
    struct Entry
    {
        Photo photo;
        QSize cell;
        int mode = 0;
    };

    void restart();
    void work(int generation);
    Photo decodeOrError(const QString &path, QSize cell, int mode);
    bool keep(int p, const Photo &photo, QSize cell, int mode, int generation);

    QThreadPool m_pool;
    QStringList m_paths;
    QSize m_cell;
    int m_mode = 0;
    qint64 m_budget = kDefaultBudget;

    mutable QMutex m_mutex;
    QHash<int, Entry> m_entries;
    qint64 m_bytes = 0;
    bool m_full = false;
    Photo m_error; ///< the error picture for the current target
    bool m_errorMade = false;

    QAtomicInt m_generation;
    QAtomicInt m_next;
    QAtomicInt m_activeWorkers;
};

} // namespace ld
