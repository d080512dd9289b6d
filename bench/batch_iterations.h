// How many iterations a benchmark that times batches runs at a size.  Each
// iteration times a whole batch of every side but reports one call's time,
// so the library's own rule (repeat until enough time is reported) would run
// a call of 50 ns hundreds of thousands of times; a fixed count per size
// keeps a benchmark to about a tenth of a second, long calls to three runs.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

inline int BatchIterations(int rows) { return rows >= 4096 ? 3 : rows >= 512 ? 30 : 300; }

// Registers `run` once per size, each with its iteration count.
inline void RegisterBatched(const std::string &name, std::initializer_list<std::pair<int, int>> sizes,
                            const std::function<void(benchmark::State &)> &run) {
    for (const std::pair<int, int> &size : sizes)
        benchmark::RegisterBenchmark(name.c_str(), [run](benchmark::State &state) { run(state); })
            ->Args({size.first, size.second})
            ->Iterations(BatchIterations(size.first))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
}
