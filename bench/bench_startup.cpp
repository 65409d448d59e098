// Start-up to the main window on screen.
//
// BM_StartupInProcess: the checks, every window's creation, the database and the first paint,
// in a process whose QApplication exists already (a fresh temporary application folder each time,
// so the template copy and the first schema check are included).
// BM_StartupProcess: the real program started as a new process until its main window is exposed
// (it is told to quit as soon as that happens), the way an operator experiences it.

#include "BenchMain.h"
#include "BenchSupport.h"
#include "TestSupport.h"
#include "mainwindow/TfrmWin.h"
#include "platform/AppDir.h"
#include "shell/AppWindows.h"
#include "startup/Startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

static void BM_StartupInProcess(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ld::test::TempAppDir dir;
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        ld::bench::writeUpdateSettings(dir.path());
        state.ResumeTiming();
        {
            ld::Startup startup;
            if (startup.run({}, {}) != ld::Startup::Result::CreateWindows || !ld::gui::AppWindows::createAll()) {
                state.SkipWithError("start-up failed");
                break;
            }
            ld::gui::AppWindows::main()->show();
            if (!QTest::qWaitForWindowExposed(ld::gui::AppWindows::main())) {
                state.SkipWithError("main window not exposed");
                break;
            }
            QApplication::processEvents();
        }
        state.PauseTiming();
        ld::gui::AppWindows::main()->close();
        ld::gui::AppWindows::destroyAll();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupInProcess)->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_StartupProcess(benchmark::State &state)
{
    ld::bench::timeStartupProcess(state);
}
BENCHMARK(BM_StartupProcess)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
