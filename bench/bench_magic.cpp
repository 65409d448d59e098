// The winning animation as the audience sees it: from the player window's creation (what
// PlayMagic does at a stop) to the movie's first frame on screen, and the memory while it plays.
//
// BM_FirstFrameCold: the first animation of the process (the browser engine starts with it).
// BM_FirstFrameWarm: the following ones.
// Counters: rss_mb, the resident memory of the program and its browser processes while playing.
//
// Needs a display the browser can draw on: run under Xvfb, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb build-bench/bench/bench_magic

#include "BenchMain.h"
#include "TestSupport.h"
#include "magicwindows/MagicView.h"
#include "magicwindows/TfrmMagic.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QWebEngineView>

#include <benchmark/benchmark.h>

namespace {

const QString Name = QStringLiteral("从天而降");

// Resident memory of this process and every process below it, in MB.
double residentMb()
{
    QMap<int, int> parentOf;
    QMap<int, qint64> rssKb;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &p : pids) {
        bool ok = false;
        const int pid = p.toInt(&ok);
        if (!ok)
            continue;
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("PPid:"))
                parentOf[pid] = line.mid(5).trimmed().toInt();
            else if (line.startsWith("VmRSS:"))
                rssKb[pid] = line.mid(6).trimmed().split(' ').first().toLongLong();
        }
    }
    const int self = int(QCoreApplication::applicationPid());
    qint64 total = 0;
    for (auto it = rssKb.cbegin(); it != rssKb.cend(); ++it) {
        for (int p = it.key(); p > 1; p = parentOf.value(p)) {
            if (p == self) {
                total += it.value();
                break;
            }
        }
    }
    return total / 1024.0;
}

bool movieShowing(QWebEngineView *view)
{
    bool done = false, loaded = false;
    view->page()->runJavaScript(QStringLiteral("(function(){var p=document.querySelector('ruffle-object');"
                                               "return !!p && p.readyState === 2;})()"),
        [&](const QVariant &v) {
            loaded = v.toBool();
            done = true;
        });
    while (!done)
        QTest::qWait(2);
    return loaded;
}

struct Library
{
    ld::test::TempAppDir dir{false};
    Library()
    {
        QFile::link(ld::test::builtAppDir() + QStringLiteral("/ruffle"), dir.file(QStringLiteral("ruffle")));
        QDir().mkpath(dir.file(QStringLiteral("Magic")));
        QFile::copy(ld::test::builtAppDir() + QStringLiteral("/Magic/") + Name + QStringLiteral(".swf"),
            dir.file(QStringLiteral("Magic/")) + Name + QStringLiteral(".swf"));
    }
};

void playOnce(benchmark::State &state)
{
    QElapsedTimer clock;
    clock.start();
    ld::gui::TfrmMagic w;
    w.setMagicName(Name);
    w.show();
    auto *view = w.findChild<QWebEngineView *>(QStringLiteral("WebBrowser1"));
    while (!movieShowing(view)) {
        if (clock.elapsed() > 30000) {
            state.SkipWithError("the movie did not start");
            return;
        }
    }
    state.SetIterationTime(clock.elapsed() / 1000.0);
    QTest::qWait(1000);
    state.counters["rss_mb"] = residentMb();
    w.close();
}

void BM_FirstFrameCold(benchmark::State &state)
{
    Library lib;
    for (auto _ : state)
        playOnce(state);
}
BENCHMARK(BM_FirstFrameCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FirstFrameWarm(benchmark::State &state)
{
    Library lib;
    for (auto _ : state)
        playOnce(state);
}
BENCHMARK(BM_FirstFrameWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    ld::gui::registerMagicScheme();
    return runBenchmarks<QApplication>(argc, argv);
}
