// The main window's work on an activity.
//
// BM_ListImageFiles: listing a photo folder of N pictures (plus as many other files), as the
// start command and the draw's set-up do each time.
// BM_SaveAndLoadActivity: saving an activity with N prize classes (one transaction) and
// loading it back, as every tab change does.

#include "BenchMain.h"
#include "TestSupport.h"
#include "activity/ActivityStore.h"
#include "photos/Candidates.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QDir>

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

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
