#pragma once

// What the start-up benchmarks share: the real program started as a new process in a folder of
// its own, told to quit as soon as its main window is on screen.

#include "LocalHttpServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace ld::bench {

/// The update check asks a loopback port that refuses at once, never a server on the network.
inline void writeUpdateSettings(const QString &appDir)
{
    test::writeAll(QDir(appDir).filePath(QStringLiteral("win.ini")),
        "[kestra]\r\nUpdateHost=" + test::LocalHttpServer::refusingHostAndPort().toLatin1() + "\r\n");
}

/// Times, in every iteration, the built program started as a new process until its main window is
/// exposed, in a fresh application folder with the template and a private runtime folder;
/// `workingFile`, when given, is copied in as the store the program opens.
inline void timeStartupProcess(benchmark::State &state, const QString &workingFile = QString())
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir app, runtime;
        for (const char *f : {"luckydraw", "ini.mdb"})
            QFile::copy(test::builtAppDir() + QLatin1Char('/') + QLatin1String(f), app.filePath(QLatin1String(f)));
        if (!workingFile.isEmpty())
            QFile::copy(workingFile, app.filePath(QStringLiteral("win.mdb")));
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

} // namespace ld::bench
