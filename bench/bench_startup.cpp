// Start-up to the main window on screen.
//
// BM_StartupInProcess: the checks, every window's creation, the database and the first paint,
// in a process whose QApplication exists already (a fresh temporary application folder each time,
// so the template copy and the first schema check are included).
// BM_StartupProcess: the real program started as a new process until its main window is exposed
// (it is told to quit as soon as that happens), the way an operator experiences it.

#include "BenchMain.h"
#include "LocalHttpServer.h"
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

// The update check asks a loopback port that refuses at once, never a server on the network.
static void writeUpdateSettings(const QString &appDir)
{
    ld::test::writeAll(QDir(appDir).filePath(QStringLiteral("win.ini")),
        "[kestra]\r\nUpdateHost=" + ld::test::LocalHttpServer::refusingHostAndPort().toLatin1() + "\r\n");
}

static void BM_StartupInProcess(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ld::test::TempAppDir dir;
        QTemporaryDir runtime;
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        writeUpdateSettings(dir.path());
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
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir app, runtime;
        for (const char *f : {"luckydraw", "ini.mdb"})
            QFile::copy(ld::test::builtAppDir() + QLatin1Char('/') + QLatin1String(f), app.filePath(QLatin1String(f)));
        writeUpdateSettings(app.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        env.insert(QStringLiteral("LUCKYDRAW_QUIT_WHEN_SHOWN"), QStringLiteral("1"));
        QProcess p;
        p.setProcessEnvironment(env);
        state.ResumeTiming();
        p.start(app.filePath(QStringLiteral("luckydraw")), {});
        p.waitForFinished(30000);
        if (p.exitCode() != 0) {
            state.SkipWithError("program failed");
            break;
        }
    }
}
BENCHMARK(BM_StartupProcess)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
