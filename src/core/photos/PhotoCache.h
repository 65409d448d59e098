#pragma once

#include <QHash>
#include <QImage>
#include <QMetaType>
#include <QMutex>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QThreadPool>
#include <QVector>

#include <memory>
#include <vector>

namespace ld {

class PhotoDiskCache;

/// The candidates' photos, made at the size their cells show them, for the rolling display.
///
/// Decoding a camera photo takes far longer than a rolling tick may, so a thread pool decodes
/// the photos at cell size (never at full size) from the moment the draw opens: into memory up to
/// a memory budget, and into a disk cache (when one is set) that makes the next opening of the
/// draw ready at once. The thread that shows the photos never decodes one: find() answers from
/// memory only, and request() has the pool make the photos of a screen before everything else.
/// A change of cell size keeps what memory holds, to be shown scaled at once, and makes the
/// pictures anew for the new size in the background.
///
/// The cache never decides who is shown: the draw picks first, its picture follows.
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
        QSize original; ///< the photo's own size, upright (the error picture's for a broken photo)
        Status status = Status::Missing;
    };
    /// What memory holds for a candidate.
    struct Held
    {
        Photo photo;
        bool found = false; ///< memory holds something for the candidate
        bool exact = false; ///< made for the current cell size and mode (else shown scaled)
    };

    static constexpr qint64 kDefaultBudget = qint64(192) * 1024 * 1024;
    /// Photo files up to this size are not kept on disk: they decode as fast as their copy would.
    static constexpr qint64 kSmallestOnDisk = 48 * 1024;

    explicit PhotoCache(QObject *parent = nullptr);
    ~PhotoCache() override;

    /// Memory the decoded photos may take, in bytes.
    void setBudget(qint64 bytes);
    qint64 budget() const;
    /// Decoding threads (default: one per core).
    void setThreadCount(int threads);
    /// The disk cache of the next start(); none when null.
    void setDiskCache(std::shared_ptr<PhotoDiskCache> disk);

    /// Drops what memory holds and starts making the photos of `candidates` (paths of this
    /// system) for cells of `cell` pixels in photo size mode `photoSizeMode` (0: proportions kept,
    /// 1: the cell filled, cropped around the photo's centre).
    void start(const QStringList &candidates, QSize cell, int photoSizeMode);
    /// Another cell size (a class with other columns or cells); no-op when unchanged. What memory
    /// holds stays, found as not exact, until it is made anew for the new size.
    void setTarget(QSize cell, int photoSizeMode);
    QSize cellSize() const;
    int photoSizeMode() const;

    /// What memory holds for candidate `p`, made for whichever size; never reads a file.
    Held find(int p);
    /// Makes the photos of `lines` for the current target before any other, in this order, and
    /// tells of each with photoReady(). Replaces the lines asked for before; lines whose exact
    /// picture is in memory are left out.
    void request(const QVector<int> &lines);

    /// The photo of candidate `p` for a cell of `cell` pixels: from memory when it was made for
    /// that size, else made now on the calling thread (kept when the budget allows). Not for the
    /// thread that shows the photos.
    Photo photo(int p, QSize cell, int photoSizeMode);
    Photo photo(int p);

    /// Candidates whose photo is ready for the current target, in memory or on disk.
    int ready() const;
    /// Candidates whose photo memory holds (made for any size).
    int inMemory() const;
    int total() const;
    qint64 bytesUsed() const;
    bool isFilling() const;
    /// Stops the fill and forgets the requests; what is in memory stays.
    void cancel();
    /// Waits until the pool has nothing left to do.
    void waitForDone();

    /// Decodes `path` for a cell (no cache, no error picture): a null image when it fails.
    static Photo decode(const QString &path, QSize cell, int photoSizeMode);
    /// The picture shown for an undecodable photo: "errimg.jpg" of the program's folder, else a
    /// picture of our own.
    static Photo errorPhoto(QSize cell, int photoSizeMode);
    /// What a cell shows while its photo is being made: a plain silhouette.
    static QImage placeholder(QSize size);

signals:
    /// `ready` of `total` photos are ready (sent from the decoding threads, now and then).
    void progress(int ready, int total);
    /// The fill has ended: everything made, or the memory budget reached without a disk cache.
    void filled(int ready, int total);
    /// The photo of candidate `p` asked for by request() is made for the current target.
    void photoReady(int p, const ld::PhotoCache::Photo &photo);

private:
    struct Entry
    {
        Photo photo;
        QSize cell;
        int mode = 0;
        quint64 used = 0;
    };
    struct Job
    {
        int p = -1;
        QString path;
        QSize cell;
        int mode = 0;
        int generation = 0;
        bool demand = false;
        std::shared_ptr<PhotoDiskCache> disk;
    };

    void restartLocked();
    void startWorkersLocked(int wanted);
    bool takeJobLocked(Job &job);
    void work();
    void runFill(const Job &job);
    void runDemand(const Job &job);
    void finishFillJob(const Job &job);
    Photo make(const Job &job);
    Photo decodeOrError(const QString &path, QSize cell, int mode);
    bool keepLocked(int p, const Photo &photo, QSize cell, int mode, bool evict);
    void markPreparedLocked(int p);
    void sendProgress(bool force);
    bool isExact(const Entry &e) const { return e.cell == m_cell && e.mode == m_mode; }

    QThreadPool m_pool;
    std::shared_ptr<PhotoDiskCache> m_nextDisk;

    // Everything below is guarded by m_mutex.
    mutable QMutex m_mutex;
    QStringList m_paths;
    QSize m_cell;
    int m_mode = 0;
    qint64 m_budget = kDefaultBudget;
    std::shared_ptr<PhotoDiskCache> m_disk;
    QHash<int, Entry> m_entries;
    qint64 m_bytes = 0;
    quint64 m_clock = 0;
    int m_generation = 0;
    std::vector<char> m_prepared;
    int m_readyCount = 0;
    QVector<int> m_demand;
    int m_fillNext = 0;
    int m_fillInFlight = 0;
    bool m_fillOver = true;
    bool m_filledSent = true;
    int m_running = 0;
    qint64 m_lastProgressMs = 0;
    int m_lastProgressReady = -1;
    Photo m_error; ///< the error picture for the current target
    bool m_errorMade = false;
};

} // namespace ld

Q_DECLARE_METATYPE(ld::PhotoCache::Photo)
