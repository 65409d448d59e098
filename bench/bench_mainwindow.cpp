// The main window's editing.
//
// BM_DescriptionPaste: pasting N characters into the prize description, which keeps its first 250
// (the limit the description may be typed or pasted up to), then putting the former text back.

#include "BenchMain.h"
#include "TestSupport.h"
#include "dialogs/MessageBox.h"
#include "mainwindow/TfrmWin.h"
#include "shell/AppWindows.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

static void BM_DescriptionPaste(benchmark::State &state)
{
    ld::test::TempAppDir dir;
    ld::gui::MessageBox::setTestMode(true);
    if (!ld::gui::AppWindows::createAll()) {
        state.SkipWithError("no main window");
        return;
    }
    ld::gui::TfrmWin *win = ld::gui::AppWindows::main();
    auto *memo = win->findChild<QPlainTextEdit *>(QStringLiteral("MemoPrize"));
    QGuiApplication::clipboard()->setText(QString(int(state.range(0)), QChar(0x5B57)));
    for (auto _ : state) {
        memo->selectAll();
        memo->paste();
        if (memo->toPlainText().size() != 250)
            state.SkipWithError("not cut to the limit");
        state.PauseTiming();
        memo->setPlainText(QStringLiteral("奖品介绍"));
        state.ResumeTiming();
    }
    ld::gui::AppWindows::destroyAll();
}
BENCHMARK(BM_DescriptionPaste)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
