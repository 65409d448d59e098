// The main window's work on an activity.
//
// BM_ListImageFiles: listing a photo folder of N pictures (plus as many other files), as the
// start command and the draw's set-up do each time.
// BM_SaveAndLoadActivity: saving an activity with N prize classes (one transaction) and
// loading it back, as every tab change does.
// BM_RehearsalPhotos: the check of N photos before the draw opens (headers read, the end of each
// JPEG looked at) with T threads (0: the number the check picks); the files are in the system's
// cache, as after the folder was listed.

#include "BenchMain.h"
#include "TestSupport.h"
#include "activity/ActivityStore.h"
#include "activity/RehearsalCheck.h"
#include "photos/Candidates.h"
#include "store/Store.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include <benchmark/benchmark.h>

static void BM_ListImageFiles(benchmark::State &state)
{
    ld::test::TempAppDir dir(false);
    const QString folder = dir.path() + QStringLiteral("photos/");
    QDir().mkpath(folder);
    const int n = int(state.range(0));
    const char *types[] = {".jpg", ".JPEG", ".bmp", ".gif"};
    for (int i = 0; i < n; ++i) {
        ld::test::writeAll(folder + QStringLiteral("p%1").arg(i) + QLatin1String(types[i % 4]), "x");
        ld::test::writeAll(folder + QStringLiteral("note%1.txt").arg(i), "x");
    }
    for (auto _ : state) {
        QStringList list;
        benchmark::DoNotOptimize(ld::ListImageFiles(folder, list));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ListImageFiles)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

static void BM_SaveAndLoadActivity(benchmark::State &state)
{
    ld::test::TempAppDir dir;
    ld::Store store;
    if (!store.OpenDatabase()) {
        state.SkipWithError("no database");
        return;
    }
    ld::Activity a = ld::ActivityStore::load(store, 1).activity;
    a.classes.clear();
    for (int i = 0; i < state.range(0); ++i)
        a.classes << ld::PrizeClass{QStringLiteral("奖项%1").arg(i), ld::ClassRec::newClass()};
    for (auto _ : state) {
        if (!ld::ActivityStore::save(store, a)) {
            state.SkipWithError("save failed");
            break;
        }
        benchmark::DoNotOptimize(ld::ActivityStore::load(store, 1));
    }
}
BENCHMARK(BM_SaveAndLoadActivity)->Arg(4)->Arg(50)->Unit(benchmark::kMillisecond);

static void BM_RehearsalPhotos(benchmark::State &state)
{
    ld::test::TempAppDir dir(false);
    const int n = int(state.range(0));
    QImage image(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x, y * 2, (x * y) % 256));
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    QStringList paths;
    for (int i = 0; i < n; ++i) {
        paths << dir.path() + QStringLiteral("p%1.jpg").arg(i);
        ld::test::writeAll(paths.last(), jpeg);
    }
    for (auto _ : state) {
        int checked = 0;
        const auto problems = ld::RehearsalCheck::checkPhotos(paths, {}, &checked, int(state.range(1)));
        if (!problems.isEmpty() || checked != n)
            state.SkipWithError("photos found broken");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_RehearsalPhotos)
    ->Args({60000, 0})
    ->Args({60000, 1})
    ->Args({60000, 2})
    ->Args({60000, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
