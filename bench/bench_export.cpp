// Writing a run's winners: the workbook (string table, records and compound file) and the text
// file, in memory, for a large event run and for a full worksheet.

#include "BenchMain.h"
#include "results/ResultsExport.h"

#include <QBuffer>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {
QList<ld::ResultRow> winners(int n)
{
    QList<ld::ResultRow> rows;
    for (int i = 0; i < n; ++i)
        rows << ld::ResultRow{i % 50 ? QString() : QStringLiteral(" 第%1批奖").arg(i / 50),
            QStringLiteral("D:\\年会照片\\部门%1\\员工%2.jpg").arg(i % 40).arg(i)};
    return rows;
}
} // namespace

static void BM_XlsExport(benchmark::State &state)
{
    const QList<ld::ResultRow> rows = winners(int(state.range(0)));
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(ld::ResultsExport::writeXls(out, rows));
        state.counters["bytes"] = double(out.size());
    }
}
BENCHMARK(BM_XlsExport)->Arg(3000)->Arg(65536)->Unit(benchmark::kMillisecond);

static void BM_TextExport(benchmark::State &state)
{
    const QList<ld::ResultRow> rows = winners(int(state.range(0)));
    for (auto _ : state) {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        benchmark::DoNotOptimize(ld::ResultsExport::writeText(out, rows));
    }
}
BENCHMARK(BM_TextExport)->Arg(3000)->Arg(65536)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
