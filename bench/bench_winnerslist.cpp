// The winners list of the draw window (lblBingo), as a resumed draw fills it and as each stop
// adds to it.
//
// BM_ListAddLine/lines: one more winner added to a list already holding `lines` lines, with the
//   list painted afterwards, as after a stop.
// BM_ListRebuild/lines: an opening that lists the earlier winners of a run again: `lines` lines
//   added one by one into an empty list, then one paint.
//
// The lines are headings and photo names as a draw of 12 winners per class writes them.

#include "BenchMain.h"
#include "drawwindow/TfrmRun.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace ld::gui;

namespace {

QString lineAt(int i)
{
    return i % 13 == 0 ? QStringLiteral("第%1轮奖项").arg(i / 13) : QStringLiteral("员工%1号").arg(i);
}

QWidget *listPanel(TfrmRun &run)
{
    QWidget *panel = run.findChild<QWidget *>(QStringLiteral("pnlList"));
    // The list panel of a 1920 x 1080 screen.
    panel->resize(180, 820);
    return panel;
}

void paint(QWidget *panel)
{
    QImage image(panel->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    panel->render(&p);
}

void BM_ListAddLine(benchmark::State &state)
{
    const int lines = int(state.range(0));
    TfrmRun run;
    QWidget *panel = listPanel(run);
    for (int i = 0; i < lines; ++i)
        run.AddListLine(lineAt(i));
    paint(panel);
    int next = lines;
    for (auto _ : state) {
        run.AddListLine(lineAt(next++));
        paint(panel);
    }
}
BENCHMARK(BM_ListAddLine)->Arg(100)->Arg(1000)->Arg(10000)->Iterations(30)->Unit(benchmark::kMillisecond);

void BM_ListRebuild(benchmark::State &state)
{
    const int lines = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            TfrmRun run;
            QWidget *panel = listPanel(run);
            state.ResumeTiming();
            for (int i = 0; i < lines; ++i)
                run.AddListLine(lineAt(i));
            paint(panel);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ListRebuild)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
