#pragma once

// The main of a benchmark binary whose benchmarks share one costly fixture (the framework set up
// for painting, a large project): the fixture is made once, after the library has read its
// arguments, and `current` points at it while the benchmarks run.

#include <benchmark/benchmark.h>

template <typename Fixture>
int runBenchmarksWithFixture (int argc, char** argv, Fixture*& current)
{
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    {
        Fixture f;
        current = &f;
        benchmark::RunSpecifiedBenchmarks();
        current = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
