#pragma once
// The main of a Google Benchmark program whose code needs a Qt application
// object (files, text codecs, the application's folder).
#include <QCoreApplication>
#include <benchmark/benchmark.h>

#define KSP_QT_BENCHMARK_MAIN()                                                                              \
    int main(int argc, char **argv)                                                                          \
    {                                                                                                        \
        QCoreApplication app(argc, argv);                                                                    \
        benchmark::Initialize(&argc, argv);                                                                  \
        benchmark::RunSpecifiedBenchmarks();                                                                 \
        benchmark::Shutdown();                                                                               \
        return 0;                                                                                            \
    }
