// What operators' files cost when they are large or not what they should be.
//
// BM_StartWithPhotos: a photo folder of N pictures (plus as many other files): the start
// command's check (listing and counting), then the draw's setup (listing again, the preset-winners
// file, the run, the earlier winners), as one press of the start button does.
// BM_LoadPresetFile: reading and checking a preset-winners file of 10,000 lines of candidates, of
// 10,000 lines of strangers and of 5 MB of random bytes, against 10,000 candidates.

#include "BenchMain.h"
#include "TestSupport.h"
#include "activity/ActivityStore.h"
#include "activity/MainCommands.h"
#include "draw/DrawEngine.h"
#include "draw/PresetWinners.h"
#include "draw/RandomSource.h"
#include "photos/Candidates.h"
#include "store/Store.h"

#include <QCoreApplication>
#include <QDir>

#include <benchmark/benchmark.h>

#include <random>

static void BM_StartWithPhotos(benchmark::State &state)
{
    ld::test::TempAppDir dir;
    const QString folder = dir.path() + QStringLiteral("photos/");
    QDir().mkpath(folder);
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        ld::test::writeAll(folder + QStringLiteral("员工%1.jpg").arg(i), "x");
        ld::test::writeAll(folder + QStringLiteral("note%1.txt").arg(i), "x");
    }
    ld::Store store;
    if (!store.OpenDatabase()) {
        state.SkipWithError("no database");
        return;
    }
    ld::Activity a = ld::ActivityStore::load(store, 1).activity;
    a.personlist = folder;
    ld::Mt64Random random(1);
    for (auto _ : state) {
        if (!ld::MainCommands::StartRefusal(a).isEmpty()) {
            state.SkipWithError("start refused");
            break;
        }
        QStringList candidates;
        ld::ListImageFiles(folder, candidates);
        ld::DrawEngine engine(store, random);
        ld::DrawSettings settings;
        settings.classes = a.classes;
        settings.photoFolder = folder;
        const ld::SetupResult setup = engine.open(settings, candidates, ld::RunState());
        benchmark::DoNotOptimize(setup);
        // Closing at once deletes the run again, so every iteration starts alike.
        engine.close();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StartWithPhotos)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_LoadPresetFile(benchmark::State &state)
{
    ld::test::TempAppDir dir(false);
    QStringList candidates;
    for (int i = 0; i < 10000; ++i)
        candidates << QStringLiteral("D:\\photos\\员工%1.jpg").arg(i);
    QByteArray file = "[一等奖]\r\n";
    if (state.range(0) == 2) {
        std::mt19937_64 gen(4);
        file = QByteArray(5 * 1024 * 1024, Qt::Uninitialized);
        for (char &c : file)
            c = char(gen());
    } else {
        for (int i = 0; i < 10000; ++i)
            file += (state.range(0) == 0 ? QStringLiteral("员工%1\r\n") : QStringLiteral("无此人%1\r\n"))
                        .arg(i)
                        .toUtf8();
    }
    ld::test::writeAll(dir.path() + QStringLiteral("bingo1.txt"), file);
    for (auto _ : state)
        benchmark::DoNotOptimize(ld::PresetWinners::load(1, QStringLiteral("D:\\photos\\"), candidates));
    state.SetLabel(state.range(0) == 0 ? "10,000 candidates" : state.range(0) == 1 ? "10,000 strangers" : "5 MB noise");
}
BENCHMARK(BM_LoadPresetFile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
