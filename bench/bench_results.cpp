// Years of results: a working file holding 200 finished runs of 3,000 winners each for
// activity 1, and one run of 10,000 winners for activity 2, made once when the program starts.
//
// BM_StartupProcess:     the real program started as a new process until its main window is on
//                        screen, with an empty store (0) and with years of results (1).
// BM_OpenResultsWindow:  the results window opened and painted, its newest run shown (3,000 or
//                        10,000 winners).
// BM_SwitchRun:          the operator picks another run; the grid refilled and painted; in the
//                        store as the template makes it (1) and with its indexes dropped (0).
// BM_DeleteRun:          "删除" answered Yes: the run's winners and row deleted, the chooser and the
//                        grid updated; with (1) or without (0) a VACUUM after it.
// BM_ExportText/Xls:     the export buttons with a file name given, the file written.
// BM_AfterDeletions:     opening the window and switching runs in a store from which half of the
//                        runs were deleted, kept as it is (0) or vacuumed (1).
// BM_ReportPdf:          the printable report of a run written to a PDF file, every winner with a
//                        photo of 1600 x 1200 pixels (30 or 3,000 winners), the photos read one
//                        at a time (threads:1) or side by side on every core (threads:0).

#include "BenchMain.h"
#include "BenchSupport.h"
#include "RunRows.h"
#include "TestSupport.h"
#include "dialogs/MessageBox.h"
#include "dialogs/SaveDialog.h"
#include "mainwindow/TfrmWin.h"
#include "results/ReportRenderer.h"
#include "resultswindow/Tfrmview.h"
#include "shell/AppWindows.h"
#include "shell/Fonts.h"
#include "store/Store.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ld;
using namespace ld::gui;

namespace {

constexpr int kRuns = 200;
constexpr int kWinners = 3000;
constexpr int kBigRun = 10000;
constexpr int kClasses = 10;

QString personOf(int run, int i)
{
    return QStringLiteral("D:\\年会照片\\%1年\\部门%2\\员工%3.jpg")
        .arg(2000 + run / 10)
        .arg(i % 40)
        .arg(i, 5, 10, QLatin1Char('0'));
}

/// Records a finished run of `winners` winners, drawn from the last class to the first, as the
/// draw records them (one transaction per stop of 50).
int recordRun(QSqlDatabase db, int activity, int runNo, int winners)
{
    const int run = test::insertRun(db, activity,
        QStringLiteral("2027-01-05 %1:%2:00")
            .arg(runNo / 60 % 24, 2, 10, QLatin1Char('0'))
            .arg(runNo % 60, 2, 10, QLatin1Char('0')));
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("insert into w_Rundetail(runid,classid,classname,bingoperson,personline) values(?,?,?,?,?)"));
    db.transaction();
    for (int i = 0; i < winners; ++i) {
        const int classId = kClasses - 1 - i * kClasses / winners;
        q.addBindValue(run);
        q.addBindValue(classId);
        q.addBindValue(QStringLiteral("第%1等奖").arg(classId + 1));
        q.addBindValue(personOf(runNo, i));
        q.addBindValue(QString::number(i));
        q.exec();
    }
    db.commit();
    return run;
}

/// The working file with years of results, made once.
const QString &yearsOfResults()
{
    static QTemporaryDir dir;
    static const QString file = [] {
        test::TempAppDir app;
        {
            Store store;
            store.OpenDatabase();
            for (int r = 0; r < kRuns; ++r)
                recordRun(store.database(), 1, r, kWinners);
            recordRun(store.database(), 2, kRuns, kBigRun);
            store.close();
        }
        const QString path = dir.filePath(QStringLiteral("years.mdb"));
        QFile::copy(app.file(QStringLiteral("win.mdb")), path);
        return path;
    }();
    return file;
}

/// An application folder holding the years of results, with every window created and the
/// activity `activity` selected.
struct Windows
{
    // Made first: making it points the application folder elsewhere for a while.
    QString source = yearsOfResults();
    test::TempAppDir dir;
    QTemporaryDir runtime;
    bool ok = false;

    explicit Windows(int activity = 1)
    {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        QFile::copy(source, dir.file(QStringLiteral("win.mdb")));
        MessageBox::setTestMode(true);
        SaveDialog::setTestMode(true);
        // The program's faces, as at start-up.
        Fonts::install();
        ok = AppWindows::createAll();
        if (ok && activity != 1)
            AppWindows::main()->findChild<QTabBar *>(QStringLiteral("tc"))->setCurrentIndex(activity - 1);
    }
    ~Windows()
    {
        if (ok)
            AppWindows::view()->hide();
        AppWindows::destroyAll();
    }
    Tfrmview *view() const { return AppWindows::view(); }
    QComboBox *cb() const { return view()->findChild<QComboBox *>(QStringLiteral("cb")); }
    QTableWidget *sg() const { return view()->findChild<QTableWidget *>(QStringLiteral("sg")); }
    QPushButton *button(const char *name) const { return view()->findChild<QPushButton *>(QLatin1String(name)); }
    /// Opens the results window on the main window's activity, as the main window does.
    bool open() const
    {
        TfrmWin *win = AppWindows::main();
        view()->setActivity(&win->store(), win->activityNo());
        view()->show();
        const bool exposed = QTest::qWaitForWindowExposed(view());
        QApplication::processEvents();
        return exposed;
    }
    void choose(int i) const
    {
        cb()->setCurrentIndex(i);
        emit cb()->activated(i);
        sg()->viewport()->repaint();
    }
};

} // namespace

static void BM_StartupProcess(benchmark::State &state)
{
    const bool years = state.range(0) != 0;
    bench::timeStartupProcess(state, years ? yearsOfResults() : QString());
}
BENCHMARK(BM_StartupProcess)->ArgName("years")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

static void BM_OpenResultsWindow(benchmark::State &state)
{
    const int winners = int(state.range(0));
    Windows w(winners == kBigRun ? 2 : 1);
    if (!w.ok) {
        state.SkipWithError("start failed");
        return;
    }
    for (auto _ : state) {
        if (!w.open()) {
            state.SkipWithError("not exposed");
            break;
        }
        state.PauseTiming();
        if (w.sg()->rowCount() != winners)
            state.SkipWithError("wrong run shown");
        w.view()->hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenResultsWindow)->ArgName("winners")->Arg(kWinners)->Arg(kBigRun)->Unit(benchmark::kMillisecond);

static void BM_SwitchRun(benchmark::State &state)
{
    Windows w;
    if (!w.ok) {
        state.SkipWithError("start failed");
        return;
    }
    if (state.range(0) == 0) {
        QSqlQuery q(AppWindows::main()->store().database());
        for (const char *index : {"w_rundetail_runid", "w_run_bingoid", "w_bingoclass_mid"})
            q.exec(QStringLiteral("drop index ") + QLatin1String(index));
    }
    if (!w.open()) {
        state.SkipWithError("not exposed");
        return;
    }
    int i = 0;
    for (auto _ : state) {
        i = (i + 1) % w.cb()->count();
        w.choose(i);
    }
}
BENCHMARK(BM_SwitchRun)->ArgName("indexes")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

static void BM_DeleteRun(benchmark::State &state)
{
    const bool vacuum = state.range(0) != 0;
    Windows w;
    if (!w.ok || !w.open()) {
        state.SkipWithError("start failed");
        return;
    }
    QSqlDatabase db = AppWindows::main()->store().database();
    int runNo = kRuns + 1;
    for (auto _ : state) {
        state.PauseTiming();
        recordRun(db, 1, runNo++, kWinners);
        w.view()->hide();
        w.open();
        MessageBox::setNextAnswer(MessageBox::Yes);
        state.ResumeTiming();
        w.button("RzBitBtn4")->click();
        if (vacuum)
            QSqlQuery(db).exec(QStringLiteral("vacuum"));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DeleteRun)->ArgName("vacuum")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

static void exportBench(benchmark::State &state, const char *button, const char *ext)
{
    const int winners = int(state.range(0));
    Windows w(winners == kBigRun ? 2 : 1);
    if (!w.ok || !w.open()) {
        state.SkipWithError("start failed");
        return;
    }
    const QString file = w.dir.file(QStringLiteral("结果"));
    MessageBox::clearHistory();
    for (auto _ : state) {
        SaveDialog::setNextFileName(file);
        w.button(button)->click();
    }
    state.counters["bytes"] = double(QFileInfo(file + QLatin1String(ext)).size());
    if (!MessageBox::history().isEmpty())
        state.SkipWithError("export failed");
}

static void BM_ExportText(benchmark::State &state)
{
    exportBench(state, "RzBitBtn1", ".txt");
}
BENCHMARK(BM_ExportText)->ArgName("winners")->Arg(kWinners)->Arg(kBigRun)->Unit(benchmark::kMillisecond);

static void BM_ExportXls(benchmark::State &state)
{
    exportBench(state, "RzBitBtn2", ".xls");
}
BENCHMARK(BM_ExportXls)->ArgName("winners")->Arg(kWinners)->Arg(kBigRun)->Unit(benchmark::kMillisecond);

static void BM_AfterDeletions(benchmark::State &state)
{
    const bool vacuumed = state.range(0) != 0;
    Windows w;
    if (!w.ok) {
        state.SkipWithError("start failed");
        return;
    }
    QSqlDatabase db = AppWindows::main()->store().database();
    // Every other run deleted, as an operator clearing out rehearsals would.
    QSqlQuery q(db);
    q.exec(QStringLiteral("delete from w_rundetail where runid%2=0"));
    q.exec(QStringLiteral("delete from w_run where id%2=0"));
    if (vacuumed)
        q.exec(QStringLiteral("vacuum"));
    const qint64 size = QFileInfo(w.dir.file(QStringLiteral("win.mdb"))).size();
    int i = 0;
    for (auto _ : state) {
        w.open();
        i = (i + 7) % w.cb()->count();
        w.choose(i);
        state.PauseTiming();
        w.view()->hide();
        state.ResumeTiming();
    }
    state.counters["fileMB"] = double(size) / (1024 * 1024);
}
BENCHMARK(BM_AfterDeletions)->ArgName("vacuumed")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

static void BM_ReportPdf(benchmark::State &state)
{
    const int winners = int(state.range(0));
    test::TempAppDir dir;
    // Forty camera-like photos (noise compresses and decodes like a real scene), shared round.
    QStringList photos;
    for (int i = 0; i < 40; ++i) {
        QImage photo(1600, 1200, QImage::Format_RGB32);
        quint32 x = 7u + quint32(i);
        for (int y = 0; y < photo.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
            for (int px = 0; px < photo.width(); ++px) {
                x = x * 1664525u + 1013904223u;
                line[px] = qRgb(px / 7 + int(x >> 28), y / 5 + int((x >> 20) & 15), i * 6);
            }
        }
        photos << dir.file(QStringLiteral("员工%1.jpg").arg(i));
        photo.save(photos.last(), "JPG", 85);
    }
    RunReportData report;
    report.title = QStringLiteral("年会抽奖");
    report.startTime = QStringLiteral("2027-01-05 19:30:00");
    for (int c = 0, n = 0; n < winners; ++c) {
        ReportClass cls{c, QStringLiteral("第%1等奖").arg(c + 1), {}};
        for (int i = 0; i < qMax(3, winners / 10) && n < winners; ++i, ++n)
            cls.winners.append({photos.at(n % photos.size()), QStringLiteral("员工%1").arg(n), n == 1});
        report.classes.append(cls);
    }
    const QString pdf = dir.file(QStringLiteral("报告.pdf"));
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    if (state.range(1) > 0)
        QThreadPool::globalInstance()->setMaxThreadCount(int(state.range(1)));
    for (auto _ : state) {
        if (!ReportRenderer::writePdf(pdf, report, QStringLiteral("2027-01-06 08:00:00"))) {
            state.SkipWithError("report failed");
            break;
        }
    }
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    state.counters["fileMB"] = double(QFileInfo(pdf).size()) / (1024 * 1024);
}
BENCHMARK(BM_ReportPdf)
    ->ArgNames({"winners", "threads"})
    ->ArgsProduct({{30, 3000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

int main(int argc, char **argv)
{
    return runBenchmarks<QApplication>(argc, argv);
}
