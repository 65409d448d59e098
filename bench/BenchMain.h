#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QtGlobal>

/// Runs the benchmarks of a program inside the Qt application object `App` (windows and
/// pictures need one), on the offscreen platform unless another one is set.
template <typename App>
int runBenchmarks(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    App app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
