// The draw in front of the audience.
//
// BM_PeakMemory: the peak resident memory of a draw of 10,000 candidates: the engine opened on
//   them and the photo cache filled to its budget (reported as the counter peak_MB).
// BM_TickPicksAndLayout/cells: one rolling tick's picks among 20,000 candidates and its grid layout.
// BM_WarmTick / BM_ColdTick: a tick of 100 cells of 4000 x 3000 JPEG photos, painted into a full-HD
//   screen, from the filled cache against decoding every photo on every tick.
// BM_CacheFill1000: 1,000 photos of 4000 x 3000 made ready to roll at cell size (wall time).
// BM_StopRedraw / BM_StopRetryText / BM_StopRetryBitmap: a stop's random winners when 9,990 of
//   10,000 candidates have won: drawn from the eligible candidates against retrying random
//   positions until an eligible one comes up (with the winners kept as text, and as a bitmap).
//
// The photos are generated once into a folder of the temporary directory: 100 distinct photos,
// listed repeatedly where more candidates are needed (every entry is decoded on its own).

#include "BenchMain.h"
#include "PhotoBench.h"
#include "RunRows.h"
#include "TestSupport.h"
#include "draw/DrawEngine.h"
#include "draw/DrawLayout.h"
#include "draw/DrawPicks.h"
#include "draw/RandomSource.h"
#include "photos/CandidateIndex.h"
#include "photos/PhotoCache.h"
#include "platform/AppDir.h"
#include "platform/Clock.h"
#include "store/Store.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ld;
using namespace ld::bench;

namespace {

/// `count` candidates over the distinct photos, made when missing.
QStringList photos(int count)
{
    const QStringList distinct = cameraPhotos();
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << distinct.at(i % kDistinctPhotos);
    return list;
}

QStringList names(int count)
{
    QStringList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("D:\\photos\\p%1.jpg").arg(i, 5, 10, QLatin1Char('0'));
    return list;
}

/// A draw engine opened on `candidates` in a throw-away application folder, rolling.
struct RollingDraw
{
    RollingDraw(const QStringList &candidates, int cells, bool allowRepeat = true)
        : random(7)
    {
        store.OpenDatabase();
        engine = std::make_unique<DrawEngine>(store, random);
        DrawSettings settings;
        settings.classes = {test::prizeClass(QStringLiteral("一等奖"), cells, cells)};
        settings.allowRepeat = allowRepeat;
        engine->open(settings, candidates, RunState());
        clock.advanceMs(1500);
        engine->press();
        engine->start();
    }
    test::TempAppDir dir;
    test::MockClock clock;
    Store store;
    Mt64Random random;
    std::unique_ptr<DrawEngine> engine;
};

} // namespace

static void BM_PeakMemory(benchmark::State &state)
{
    const QStringList candidates = photos(10000);
    for (auto _ : state) {
        resetPeak();
        RollingDraw draw(candidates, 10);
        const DrawLayout::Grid grid = screenGrid(10, 5);
        PhotoCache cache;
        cache.start(candidates, grid.cellSize(), 0);
        waitFilled(cache);
        for (int t = 0; t < 50; ++t) {
            for (int p : draw.engine->tick().picks)
                benchmark::DoNotOptimize(cache.photo(p).image.constBits());
        }
        state.counters["photos_kept"] = cache.ready();
        state.counters["cache_MB"] = double(cache.bytesUsed()) / (1024 * 1024);
    }
    state.counters["peak_MB"] = double(peakResidentKb()) / 1024;
}
BENCHMARK(BM_PeakMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

static void BM_TickPicksAndLayout(benchmark::State &state)
{
    const int cells = int(state.range(0));
    RollingDraw draw(names(20000), cells);
    const DrawLayout::Grid grid = screenGrid(cells, 10);
    for (auto _ : state) {
        const TickResult tick = draw.engine->tick();
        for (int i = 0; i < tick.picks.size(); ++i)
            benchmark::DoNotOptimize(grid.photoRect(i, kPhotoSize, 0));
    }
}
BENCHMARK(BM_TickPicksAndLayout)->Arg(1)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

static void paintTick(QPainter &painter, const DrawLayout::Grid &grid, const QVector<int> &picks,
    const std::function<QImage(int)> &imageOf)
{
    for (int i = 0; i < picks.size(); ++i) {
        const QImage image = imageOf(picks.at(i));
        painter.drawImage(grid.photoRect(i, image.size(), 0), image);
    }
}

static void BM_WarmTick(benchmark::State &state)
{
    const QStringList candidates = photos(kDistinctPhotos);
    RollingDraw draw(candidates, 100);
    const DrawLayout::Grid grid = screenGrid(100, 10);
    PhotoCache cache;
    cache.start(candidates, grid.cellSize(), 0);
    waitFilled(cache);
    QImage screen(kScreen, QImage::Format_RGB32);
    QPainter painter(&screen);
    for (auto _ : state) {
        const TickResult tick = draw.engine->tick();
        paintTick(painter, grid, tick.picks, [&](int p) { return cache.photo(p).image; });
    }
}
BENCHMARK(BM_WarmTick)->Unit(benchmark::kMillisecond);

static void BM_ColdTick(benchmark::State &state)
{
    const QStringList candidates = photos(kDistinctPhotos);
    RollingDraw draw(candidates, 100);
    const DrawLayout::Grid grid = screenGrid(100, 10);
    QImage screen(kScreen, QImage::Format_RGB32);
    QPainter painter(&screen);
    for (auto _ : state) {
        const TickResult tick = draw.engine->tick();
        // The photo loaded whole, then shown in its cell.
        paintTick(painter, grid, tick.picks, [&](int p) {
            const QImage full(candidates.at(p));
            return full.scaled(DrawLayout::photoSize(full.size(), grid.cellSize(), 0), Qt::IgnoreAspectRatio,
                Qt::SmoothTransformation);
        });
    }
}
BENCHMARK(BM_ColdTick)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

static void BM_CacheFill1000(benchmark::State &state)
{
    const QStringList candidates = photos(1000);
    const DrawLayout::Grid grid = screenGrid(10, 5);
    for (auto _ : state) {
        PhotoCache cache;
        cache.start(candidates, grid.cellSize(), 0);
        waitFilled(cache);
        state.counters["photos_ready"] = cache.ready();
    }
}
BENCHMARK(BM_CacheFill1000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

namespace {

struct WonPool
{
    WonPool()
        : list(names(10000))
        , index(list)
        , won(10000, 0)
        , reserved(10000, 0)
    {
        // Every candidate but ten, spread over the list, has won.
        for (int p = 0; p < 10000; ++p)
            won[size_t(p)] = p % 1000 != 0;
        for (int p = 0; p < 10000; ++p) {
            if (won[size_t(p)])
                wonText += QString::number(p) + QLatin1Char(',');
        }
        wonText.prepend(QLatin1Char(','));
    }
    QStringList list;
    CandidateIndex index;
    std::vector<char> won, reserved;
    QString wonText;
};

} // namespace

static void BM_StopRedraw(benchmark::State &state)
{
    WonPool pool;
    Mt64Random random(3);
    DrawPicks::RedrawInput in;
    in.cells = 10;
    in.index = &pool.index;
    in.won = &pool.won;
    in.reserved = &pool.reserved;
    for (auto _ : state) {
        QStringList presets;
        benchmark::DoNotOptimize(DrawPicks::redraw(random, in, presets));
    }
}
BENCHMARK(BM_StopRedraw)->Unit(benchmark::kMicrosecond);

static void BM_StopRetryText(benchmark::State &state)
{
    WonPool pool;
    Mt64Random random(3);
    for (auto _ : state) {
        // Random positions until ten eligible ones have come up; "drawn" is a text search.
        QString picked = QStringLiteral(",");
        int found = 0;
        while (found < 10) {
            const int p = random.position(10000);
            const QString key = QLatin1Char(',') + QString::number(p) + QLatin1Char(',');
            if (pool.wonText.contains(key) || picked.contains(key))
                continue;
            picked += QString::number(p) + QLatin1Char(',');
            ++found;
        }
        benchmark::DoNotOptimize(picked);
    }
}
BENCHMARK(BM_StopRetryText)->Unit(benchmark::kMicrosecond);

static void BM_StopRetryBitmap(benchmark::State &state)
{
    WonPool pool;
    Mt64Random random(3);
    for (auto _ : state) {
        std::vector<char> taken(10000, 0);
        int found = 0;
        while (found < 10) {
            const int p = random.position(10000);
            if (pool.won[size_t(p)] || taken[size_t(p)])
                continue;
            taken[size_t(p)] = 1;
            ++found;
        }
        benchmark::DoNotOptimize(taken.data());
    }
}
BENCHMARK(BM_StopRetryBitmap)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
