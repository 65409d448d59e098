// The winning animation as the audience sees it, in the real draw window: from the stop press
// (the space bar) to the movie's first frame on screen, and the memory the ready player holds
// while the draw waits.
//
// BM_IdleMemory: the draw window open and idle, first without an animation (no player is kept),
//   then with one (the player started and rehearsed, nothing shown): the memory of the program
//   and its browser processes, resident (rss) and proportional (pss), and ready_ms, how long the
//   player took to start.
// BM_FirstStop: each iteration opens the draw window, lets the operator read the help and the
//   photos roll for a few seconds, and stops once: the first stop of a session.
// BM_LaterStop: stops after the first one, in one opening.
// BM_PreviewCold: an animation played with no player kept ready (the chooser's preview), from
//   the call to the first frame.
// Times are to the first frame found drawn in the player window (the movie is a test movie whose
//   first frame is a large disc); js_ms is when the player reported that frame (the play time
//   starts there). The stop itself waits 100 ms before it plays the animation.
//
// Needs a display the browser can draw on: run under Xvfb, e.g.
//   xvfb-run -a -s "-screen 0 1920x1080x24" env QT_QPA_PLATFORM=xcb QTWEBENGINE_DISABLE_SANDBOX=1
//     build/bench/bench_magic

#include "BenchMain.h"
#include "FakeSoundPlayer.h"
#include "TestMovies.h"
#include "TestSupport.h"
#include "dialogs/MessageBox.h"
#include "drawwindow/TfrmRun.h"
#include "magicwindows/MagicView.h"
#include "magicwindows/PlayMagic.h"
#include "magicwindows/TfrmMagic.h"
#include "mainwindow/TfrmWin.h"
#include "shell/AppWindows.h"
#include "store/Store.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ld;
using namespace ld::gui;

namespace {

const QString Name = QStringLiteral("从天而降");

// Memory of this process and every process below it (the browser's), in MB: resident (pages
// shared between the processes counted in each) and proportional (shared pages split).
struct Memory
{
    double rss = 0;
    double pss = 0;
};

Memory memoryMb()
{
    QMap<int, int> parentOf;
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
        }
    }
    const int self = int(QCoreApplication::applicationPid());
    Memory m;
    for (auto it = parentOf.cbegin(); it != parentOf.cend(); ++it) {
        bool ours = false;
        for (int p = it.key(); p > 1 && !ours; p = parentOf.value(p))
            ours = p == self;
        if (!ours)
            continue;
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(it.key()));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : rollup.readAll().split('\n')) {
            const QList<QByteArray> f = line.simplified().split(' ');
            if (f.size() >= 2 && f.at(0) == "Rss:")
                m.rss += f.at(1).toDouble() / 1024;
            else if (f.size() >= 2 && f.at(0) == "Pss:")
                m.pss += f.at(1).toDouble() / 1024;
        }
    }
    return m;
}

TfrmMagic *shownPlayer()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *p = qobject_cast<TfrmMagic *>(w); p && p->isVisible())
            return p;
    }
    return nullptr;
}

// Pixels of the player window that differ from what it shows before the movie draws: its
// backdrop where windows cannot be see-through, else nothing at all.
int drawnPixels(TfrmMagic *player)
{
    const QImage shown = player->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage before(shown.size(), QImage::Format_ARGB32_Premultiplied);
    before.fill(Qt::transparent);
    if (!player->backdrop().isNull())
        before = player->backdrop().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied).scaled(shown.size());
    int n = 0;
    for (int y = 0; y < shown.height(); y += 4) {
        for (int x = 0; x < shown.width(); x += 4)
            n += shown.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
    }
    return n;
}

// The program's windows on a folder of their own: activity 2 draws the sample photos, one class
// of many single-winner stops, with or without the shipped animation.
class Show
{
public:
    explicit Show(bool withAnimation)
    {
        MessageBox::setTestMode(true);
        TfrmWin::setPlayerFactory([](QObject *parent) { return new ld::test::FakeSoundPlayer(parent); });
        const QString built = ld::test::builtAppDir();
        QFile::link(built + QStringLiteral("/ruffle"), m_dir.file(QStringLiteral("ruffle")));
        QFile::link(built + QStringLiteral("/fonts"), m_dir.file(QStringLiteral("fonts")));
        QDir().mkpath(m_dir.file(QStringLiteral("Magic")));
        // A movie whose first frame is a large disc, so that the frame is found the moment it shows.
        ld::test::writeAll(m_dir.file(QStringLiteral("Magic/")) + Name + QStringLiteral(".swf"),
            ld::test::testMovie(120, swf::Packing::Zlib, false));
        ld::test::writeAll(
            m_dir.file(QStringLiteral("Magic/movetime.ini")), "[movie]\r\n" + Name.toUtf8() + "=5000\r\n");
        QDir().mkpath(m_dir.file(QStringLiteral("photos")));
        const QStringList photos = QDir(built + QStringLiteral("/testimg")).entryList(QDir::Files);
        for (const QString &p : photos)
            QFile::copy(built + QStringLiteral("/testimg/") + p, m_dir.file(QStringLiteral("photos/")) + p);
        AppWindows::createAll();
        QSqlQuery q(AppWindows::main()->store().database());
        q.exec(QStringLiteral("delete from w_bingoclass where mid=2"));
        q.prepare(QStringLiteral("insert into w_bingoclass(mid,classid,classname,Prize,Pic,MemoPrize,TotalNum,"
                                 "ScreenNum,Cols,ClassFont,ClassNamefont,showpicname) values(2,0,'一等奖','奖品','',"
                                 "'',1000,1,0,'134,幼圆,16777215,18,0,0,0,0','134,微软雅黑,65535,30,1,0,0,0',1)"));
        q.exec();
        q.prepare(QStringLiteral("update w_bingo set title='年会抽奖',personlist=?,movie=?,rebingo=1,runid=-1 "
                                 "where id=2"));
        q.addBindValue(m_dir.file(QStringLiteral("photos/")));
        q.addBindValue(withAnimation ? Name : QString());
        q.exec();
        AppWindows::main()->findChild<QTabBar *>(QStringLiteral("tc"))->setCurrentIndex(1);
    }
    ~Show()
    {
        close();
        AppWindows::destroyAll();
    }

    TfrmRun *run() const { return AppWindows::run(); }

    void open()
    {
        run()->setSession(AppWindows::main()->drawSession());
        run()->show();
        while (!run()->isSetUp())
            QTest::qWait(10);
    }
    void close()
    {
        if (run() && run()->isVisible())
            QTest::keyClick(run(), Qt::Key_Escape);
    }
    // A press of the space bar after the program's gap between presses.
    void press()
    {
        QTest::qWait(1100);
        QTest::keyClick(run(), Qt::Key_Space);
    }

    struct Stop
    {
        double drawnMs = -1; ///< the first frame found in the window
        double reportedMs = -1;
    };
    // Starts, lets the photos roll for `rollMs`, stops, and times the animation's first frame.
    int pressState() const { return run()->findChild<QWidget *>(QStringLiteral("btnStart"))->property("Tag").toInt(); }

    // Starts, lets the photos roll for `rollMs`, stops, and times the animation's first frame.
    // A press the draw ignores (too soon after the last one) is made again.
    Stop startAndStop(int rollMs)
    {
        for (int attempt = 0; attempt < 3 && pressState() != 1; ++attempt)
            press();
        QTest::qWait(rollMs);
        Stop result;
        QElapsedTimer clock;
        QTimer poll;
        bool shown = false;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TfrmMagic *player = shownPlayer();
            if (!player)
                return;
            shown = true;
            // The closing timer starts when the player reports the first frame.
            if (result.reportedMs < 0 && player->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive())
                result.reportedMs = clock.nsecsElapsed() / 1e6;
            if (result.drawnMs < 0 && drawnPixels(player) > 20)
                result.drawnMs = clock.nsecsElapsed() / 1e6;
            if ((result.drawnMs >= 0 && result.reportedMs >= 0) || clock.elapsed() > 20000)
                player->findChild<QAction *>(QStringLiteral("N81"))->trigger();
        });
        poll.start(2);
        for (int attempt = 0; attempt < 3 && !shown; ++attempt) {
            if (attempt > 0)
                QTest::qWait(1100);
            clock.start();
            QTest::keyClick(run(), Qt::Key_Space); // the stop; it returns when the animation has closed
        }
        QTest::qWait(1100 - qMin<qint64>(1100, clock.elapsed()));
        return result;
    }

private:
    ld::test::TempAppDir m_dir{true};
};

void report(benchmark::State &state, const Show::Stop &s)
{
    if (s.drawnMs < 0) {
        state.SkipWithError("the movie did not show");
        return;
    }
    state.SetIterationTime(s.drawnMs / 1000.0);
    // Summed here, divided by the iterations in the report.
    state.counters["js_ms"]
        = benchmark::Counter(state.counters["js_ms"].value + s.reportedMs, benchmark::Counter::kAvgIterations);
    state.counters["max_ms"] = qMax(state.counters["max_ms"].value, s.drawnMs);
}

void BM_IdleMemory(benchmark::State &state)
{
    for (auto _ : state) {
        {
            Show show(false);
            show.open();
            QTest::qWait(6000);
            const Memory m = memoryMb();
            state.counters["without_rss_mb"] = m.rss;
            state.counters["without_pss_mb"] = m.pss;
        }
        Show show(true);
        show.open();
        QElapsedTimer clock;
        clock.start();
        while (!isMagicPlayerReady(show.run()) && clock.elapsed() < 30000)
            QTest::qWait(50);
        state.counters["ready_ms"] = double(clock.elapsed());
        QTest::qWait(3000);
        const Memory m = memoryMb();
        state.counters["with_rss_mb"] = m.rss;
        state.counters["with_pss_mb"] = m.pss;
        state.counters["player_pss_mb"] = m.pss - state.counters["without_pss_mb"].value;
        state.SetIterationTime(clock.elapsed() / 1000.0);
    }
}
BENCHMARK(BM_IdleMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FirstStop(benchmark::State &state)
{
    for (auto _ : state) {
        Show show(true);
        show.open();
        QTest::qWait(2000); // the operator reads the help
        const Show::Stop s = show.startAndStop(2000);
        show.close();
        report(state, s);
    }
}
BENCHMARK(BM_FirstStop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LaterStop(benchmark::State &state)
{
    Show show(true);
    show.open();
    QTest::qWait(2000);
    show.startAndStop(2000);
    for (auto _ : state)
        report(state, show.startAndStop(1000));
    state.counters["playing_pss_mb"] = memoryMb().pss;
}
BENCHMARK(BM_LaterStop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PreviewCold(benchmark::State &state)
{
    Show show(true);
    for (auto _ : state) {
        Show::Stop s;
        QElapsedTimer clock;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            TfrmMagic *player = shownPlayer();
            if (!player)
                return;
            if (s.reportedMs < 0 && player->findChild<QTimer *>(QStringLiteral("Timer1"))->isActive())
                s.reportedMs = clock.nsecsElapsed() / 1e6;
            if (s.drawnMs < 0 && drawnPixels(player) > 20)
                s.drawnMs = clock.nsecsElapsed() / 1e6;
            if ((s.drawnMs >= 0 && s.reportedMs >= 0) || clock.elapsed() > 20000)
                player->findChild<QAction *>(QStringLiteral("N81"))->trigger();
        });
        poll.start(2);
        clock.start();
        PlayMagic(Name, AppWindows::main());
        report(state, s);
    }
}
BENCHMARK(BM_PreviewCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    registerMagicScheme();
    return runBenchmarks<QApplication>(argc, argv);
}
