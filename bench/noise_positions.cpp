// NoisePositions/<rows>/<columns>: the AVX2 set's exported
// ComputeNoiseIndexTable over a round dab, on the calling thread alone,
// interleaved in one loop with the AVX2 ScaleBrush and memset over the
// table's bytes.  The routines themselves no longer build this table: they
// draw each pixel's noise bytes, a quarter of its size, in bands on the
// worker pool.  Counters:
//   of_ScaleBrush  the table's time against a whole ScaleBrush call
//   mem            memset bandwidth over the table's bytes, as a fraction
//                  of the table's
#include "bench/noise_positions.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "host/routines.h"
#include "perf/timer.h"
#include "perf/workloads.h"

namespace {

using IndexTableFn = void(const unsigned char *, int *, int, int, unsigned int, unsigned int,
                          const unsigned char *);

void RunNoisePositions(benchmark::State &state, IndexTableFn *fill, void *scaleBrush, const uint8_t *noise) {
    const int rows = int(state.range(0)), columns = int(state.range(1));
    const perf::detail::BrushSetup brush = perf::detail::Brush<uint8_t>(rows, columns);
    std::vector<uint8_t> tip(size_t(rows) * columns);
    for (int y = 0; y < rows; ++y)
        std::memcpy(&tip[size_t(y) * columns], brush.planes->data() + size_t(y) * brush.data()->rowBytes, columns);
    std::vector<int> table(tip.size());
    std::vector<uint8_t> bytes(table.size() * sizeof(int));
    auto *scale = reinterpret_cast<halideqk::sig::ScaleBrush *>(scaleBrush);
    double tTable = 0, tScale = 0, tMem = 0;
    for (auto _ : state) {
        const double s = perf::SecondsPerCall([&] { fill(tip.data(), table.data(), rows, columns, 1, 17, noise + 17); }, 1);
        tTable += s;
        tScale += perf::SecondsPerCall([&] { scale(0, 1, 0, 0, rows, columns, 200, brush.data()); }, 1);
        tMem += perf::SecondsPerCall([&] { std::memset(bytes.data(), 0x5A, bytes.size()); }, 1);
        state.SetIterationTime(s);
    }
    state.counters["of_ScaleBrush"] = tTable / tScale;
    state.counters["mem"] = tMem / tTable;
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}

}  // namespace

void RegisterNoisePositionBenchmarks(const host::Plugin &plugin) {
    auto *fill = reinterpret_cast<IndexTableFn *>(
        plugin.symbol("_ZN11halide_avx222ComputeNoiseIndexTableEPKhPiiijjS1_"));
    void *scaleBrush = plugin.routine("avx2", "ScaleBrush");
    auto *noiseTable = reinterpret_cast<const uint8_t *(*)()>(plugin.symbol("HalideQKGetNoiseTable"));
    if (fill == nullptr || scaleBrush == nullptr || noiseTable == nullptr || noiseTable() == nullptr) return;
    benchmark::RegisterBenchmark("NoisePositions", RunNoisePositions, fill, scaleBrush, noiseTable())
        ->Args({64, 64})
        ->Args({1024, 1024})
        ->Args({2048, 2048})
        ->Args({4096, 4096})
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
}
