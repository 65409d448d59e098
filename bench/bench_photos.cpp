// Photo folders at scale.
//
// A folder of 60,000 small photos (generated once into the temporary folder):
// BM_List60k/0: listing the folder one kind at a time, a pass over the folder each (as it was);
//   /1: all kinds in one pass (ListImageFiles).
// BM_StartCheck60k: the start command's check.
// BM_Setup60k: the draw's setup (listing, preset file, run, earlier winners, photo cache started).
// BM_Tick60k: a rolling tick of 10 cells with the pictures shown from memory, the next screen asked
//   for. BM_Stop60k: a Stop with its winners recorded (the Start and one tick before it untimed).
// BM_Memory60k: the peak resident memory of an open draw of 60,000 (setup, cache filled to its
//   budget, 300 ticks 20 ms apart with the next screens asked for).
//
// 1,000 photos of 4000 x 3000 (100 distinct ones, each candidate a link of its own):
// BM_SecondOpening/disk/budget: the photos made ready for a grid of 10 cells (wall time until every
//   photo is in memory or, beyond the memory budget, on disk). disk 0: without a disk cache, as
//   every opening was; 1: at a second opening, from the disk cache the first one filled. budget:
//   the memory budget in MB (0: the default; 320 holds all 1,000).
// BM_ClassChangeTick/cells/how: the worst tick after the cell size changes (a class of 1 or 2 large
//   cells after a class of 10), 100 ticks 20 ms apart. how 0: each photo not made for the new cells
//   is decoded on the tick (as it was); 1: what memory holds shows scaled at once, the rest is
//   made in the background (the draw window's way).

#include "BenchMain.h"
#include "PhotoBench.h"
#include "RunRows.h"
#include "TestSupport.h"
#include "activity/ActivityStore.h"
#include "activity/MainCommands.h"
#include "draw/DrawEngine.h"
#include "draw/DrawLayout.h"
#include "draw/RandomSource.h"
#include "photos/Candidates.h"
#include "photos/PhotoCache.h"
#include "photos/PhotoDiskCache.h"
#include "store/Store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ld;
using namespace ld::bench;

namespace {

constexpr int kScale = 60000;

QString smallFolder()
{
    return QDir::tempPath() + QStringLiteral("/luckydraw-bench-60k/");
}

/// 60,000 small JPEG photos "p00000.jpg" …, made when the folder does not hold them yet.
QString smallPhotos()
{
    const QString folder = smallFolder();
    QDir dir(folder);
    if (dir.exists() && dir.entryList(QDir::Files).size() == kScale)
        return folder;
    dir.removeRecursively();
    QDir().mkpath(folder);
    for (int i = 0; i < kScale; ++i) {
        QImage image(48, 64, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(i % 360, 150, 200));
        QPainter p(&image);
        p.fillRect(QRect(12, 8, 24, 28), QColor::fromHsv((i * 7) % 360, 80, 250));
        p.end();
        image.save(folder + QStringLiteral("p%1.jpg").arg(i, 5, 10, QLatin1Char('0')), "JPEG", 85);
    }
    return folder;
}

/// 1,000 camera photos: 100 distinct ones (shared with bench_draw) and links to them, so every
/// candidate has a path of its own.
QStringList largePhotos()
{
    static QStringList list;
    if (!list.isEmpty())
        return list;
    const QStringList distinct = cameraPhotos();
    const QString folder = cameraPhotoFolder();
    QDir().mkpath(folder + QStringLiteral("links/"));
    for (int i = 0; i < 1000; ++i) {
        const QString &target = distinct.at(i % kDistinctPhotos);
        const QString link = folder + QStringLiteral("links/c%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        if (!QFileInfo(link).isSymLink())
            QFile::link(target, link);
        list << link;
    }
    return list;
}

/// A draw engine in a throw-away application folder.
struct Draw
{
    explicit Draw(const QList<PrizeClass> &classes)
        : random(7)
    {
        store.OpenDatabase();
        engine = std::make_unique<DrawEngine>(store, random);
        settings.classes = classes;
    }
    SetupResult open(const QStringList &candidates)
    {
        const SetupResult r = engine->open(settings, candidates, state);
        state = r.runState;
        return r;
    }
    StartResult start()
    {
        clock.advanceMs(1500);
        engine->press();
        const StartResult r = engine->start();
        state = r.runState;
        return r;
    }
    StopResult stop()
    {
        clock.advanceMs(1500);
        engine->press();
        const StopResult r = engine->stop();
        engine->finishStop();
        state = r.runState;
        return r;
    }
    test::TempAppDir dir;
    test::MockClock clock;
    Store store;
    Mt64Random random;
    DrawSettings settings;
    RunState state;
    std::unique_ptr<DrawEngine> engine;
};

/// The pictures of one screen painted into the draw screen as the draw window shows them: what
/// memory holds (scaled when it was made for other cells), a placeholder for the rest, which is
/// asked for with the next screen.
void showScreen(QPainter &painter, const DrawLayout::Grid &grid, const TickResult &tick, PhotoCache &cache)
{
    static QImage placeholder;
    if (placeholder.size() != grid.cellSize())
        placeholder = PhotoCache::placeholder(grid.cellSize());
    QVector<int> awaited;
    for (int i = 0; i < tick.picks.size(); ++i) {
        const PhotoCache::Held held = cache.find(tick.picks.at(i));
        if (!held.exact)
            awaited << tick.picks.at(i);
        if (held.found)
            painter.drawImage(grid.photoRect(i, held.photo.original, 0), held.photo.image);
        else
            painter.drawImage(grid.photoRect(i, grid.cellSize(), 0), placeholder);
    }
    cache.request(awaited + tick.next);
}

/// The same, with every photo not made for these cells decoded on the spot.
void showScreenDecoding(QPainter &painter, const DrawLayout::Grid &grid, const TickResult &tick, PhotoCache &cache)
{
    for (int i = 0; i < tick.picks.size(); ++i) {
        const PhotoCache::Photo photo = cache.photo(tick.picks.at(i));
        painter.drawImage(grid.photoRect(i, photo.original, 0), photo.image);
    }
}

} // namespace

static void BM_List60k(benchmark::State &state)
{
    const QString folder = smallPhotos();
    for (auto _ : state) {
        QStringList list;
        if (state.range(0) == 0) {
            for (const QString &pattern : PhotoPatterns())
                FindFilesRecursive(folder, pattern, list);
        } else {
            ListImageFiles(folder, list);
        }
        if (list.size() != kScale)
            state.SkipWithError("not every photo listed");
    }
}
BENCHMARK(BM_List60k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_StartCheck60k(benchmark::State &state)
{
    const QString folder = smallPhotos();
    test::TempAppDir dir(false);
    Activity a;
    a.personlist = folder;
    a.classes = {test::prizeClass(QStringLiteral("一等奖"), 100, 10, 4)};
    for (auto _ : state) {
        if (!MainCommands::StartRefusal(a).isEmpty()) {
            state.SkipWithError("start refused");
            break;
        }
    }
}
BENCHMARK(BM_StartCheck60k)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Setup60k(benchmark::State &state)
{
    const QString folder = smallPhotos();
    Draw draw({test::prizeClass(QStringLiteral("一等奖"), 100, 10, 4)});
    draw.settings.photoFolder = folder;
    PhotoCache cache;
    const QSize cell = screenGrid(10, 5).cellSize();
    for (auto _ : state) {
        QStringList candidates;
        ListImageFiles(folder, candidates);
        benchmark::DoNotOptimize(draw.open(candidates));
        cache.start(candidates, cell, 0);
        state.PauseTiming();
        cache.cancel();
        cache.waitForDone();
        draw.engine->close(); // nothing drawn: the run goes again
        draw.state = RunState();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Setup60k)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Tick60k(benchmark::State &state)
{
    const QString folder = smallPhotos();
    QStringList candidates;
    ListImageFiles(folder, candidates);
    Draw draw({test::prizeClass(QStringLiteral("一等奖"), kScale, 10, 4)});
    draw.open(candidates);
    draw.start();
    const DrawLayout::Grid grid = screenGrid(10, 5);
    PhotoCache cache;
    cache.start(candidates, grid.cellSize(), 0);
    waitFilled(cache);
    QImage screen(kScreen, QImage::Format_RGB32);
    QPainter painter(&screen);
    for (auto _ : state)
        showScreen(painter, grid, draw.engine->tick(), cache);
}
BENCHMARK(BM_Tick60k)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_Stop60k(benchmark::State &state)
{
    const QString folder = smallPhotos();
    QStringList candidates;
    ListImageFiles(folder, candidates);
    Draw draw({test::prizeClass(QStringLiteral("一等奖"), kScale, 10, 4)});
    draw.open(candidates);
    for (auto _ : state) {
        state.PauseTiming();
        draw.start();
        draw.engine->tick();
        state.ResumeTiming();
        const StopResult r = draw.stop();
        if (!r.recorded) {
            state.SkipWithError("not recorded");
            break;
        }
    }
}
BENCHMARK(BM_Stop60k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

static void BM_Memory60k(benchmark::State &state)
{
    const QString folder = smallPhotos();
    for (auto _ : state) {
        resetPeak();
        QStringList candidates;
        ListImageFiles(folder, candidates);
        Draw draw({test::prizeClass(QStringLiteral("一等奖"), kScale, 10, 4)});
        draw.open(candidates);
        draw.start();
        const DrawLayout::Grid grid = screenGrid(10, 5);
        PhotoCache cache;
        cache.start(candidates, grid.cellSize(), 0);
        waitFilled(cache);
        QImage screen(kScreen, QImage::Format_RGB32);
        QPainter painter(&screen);
        for (int t = 0; t < 300; ++t) {
            showScreen(painter, grid, draw.engine->tick(), cache);
            QThread::msleep(20);
        }
        state.counters["photos_in_memory"] = cache.inMemory();
    }
    state.counters["peak_MB"] = double(peakResidentKb()) / 1024;
}
BENCHMARK(BM_Memory60k)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

static void BM_SecondOpening(benchmark::State &state)
{
    const QStringList candidates = largePhotos();
    const QSize cell = screenGrid(10, 5).cellSize();
    const bool disk = state.range(0) == 1;
    const qint64 budget = state.range(1) > 0 ? state.range(1) * 1024 * 1024 : PhotoCache::kDefaultBudget;
    QTemporaryDir cacheFolder;
    if (disk) {
        // The first opening fills the disk cache (its time is told too: it writes as it decodes).
        QElapsedTimer timer;
        timer.start();
        PhotoCache first;
        first.setBudget(budget);
        first.setDiskCache(std::make_shared<PhotoDiskCache>(cacheFolder.path()));
        first.start(candidates, cell, 0);
        waitFilled(first);
        state.counters["first_opening_s"] = double(timer.elapsed()) / 1000;
    }
    for (auto _ : state) {
        PhotoCache cache;
        cache.setBudget(budget);
        if (disk)
            cache.setDiskCache(std::make_shared<PhotoDiskCache>(cacheFolder.path()));
        cache.start(candidates, cell, 0);
        waitFilled(cache);
        state.counters["photos_ready"] = cache.ready();
        state.counters["photos_in_memory"] = cache.inMemory();
        if (disk && cache.ready() != candidates.size())
            state.SkipWithError("not every photo ready");
    }
    state.SetLabel(disk ? "second opening, disk cache" : "every opening, no disk cache");
}
BENCHMARK(BM_SecondOpening)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 320})
    ->Args({1, 320})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

static void BM_ClassChangeTick(benchmark::State &state)
{
    const QStringList candidates = largePhotos();
    const int cells = int(state.range(0));
    const bool inBackground = state.range(1) == 1;
    for (auto _ : state) {
        Draw draw({test::prizeClass(QStringLiteral("一等奖"), cells, cells, 0),
            test::prizeClass(QStringLiteral("二等奖"), 10, 10, 4)});
        draw.open(candidates);
        const DrawLayout::Grid before = screenGrid(10, 5);
        PhotoCache cache;
        cache.start(candidates, before.cellSize(), 0);
        waitFilled(cache);
        draw.start();
        draw.stop();
        // The next class has other cells.
        draw.start();
        const DrawLayout::Grid after = screenGrid(cells, 1);
        QImage screen(kScreen, QImage::Format_RGB32);
        QPainter painter(&screen);
        QElapsedTimer timer;
        qint64 worst = 0, sum = 0;
        constexpr int kTicks = 100;
        timer.start();
        cache.setTarget(after.cellSize(), 0);
        for (int t = 0; t < kTicks; ++t) {
            if (t > 0)
                timer.start();
            if (inBackground)
                showScreen(painter, after, draw.engine->tick(), cache);
            else
                showScreenDecoding(painter, after, draw.engine->tick(), cache);
            const qint64 ns = timer.nsecsElapsed();
            worst = qMax(worst, ns);
            sum += ns;
            QThread::msleep(20);
        }
        state.counters["worst_tick_ms"] = double(worst) / 1e6;
        state.counters["mean_tick_ms"] = double(sum) / kTicks / 1e6;
        cache.cancel();
        cache.waitForDone();
    }
}
BENCHMARK(BM_ClassChangeTick)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
