// Google Benchmark target.  Each benchmark times, interleaved in one run, the
// host's scalar routine, the plug-in's sets and memcpy (memset for fills) on
// the same bytes, and reports the ratios as counters:
//   x_sse41, x_avx2, x_avx512   speed-up over the host's routine (x_avx512
//                     only where this processor runs the AVX-512 set)
//   avx512_avx2       the AVX-512 set's speed-up over the AVX2 set
//   mem_avx2          AVX2 bandwidth as a fraction of memcpy/memset
//   cores_avx2        CPU time over wall time during the AVX2 call
//   scaling           AVX2 on one worker thread over the default workers
// The reported time is the AVX2 routine's, one call timed in batches as the
// speed table times it, at the speed table's sizes (8x8, 64x64, 512x512,
// 4096x4096).  Routines with a library peer are
// also timed against it (<library>/<routine>, counter x_<library>) when that
// library is installed.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <utility>

#include "bench/batch_iterations.h"
#include "bench/noise_positions.h"
#include "perf/speed_table.h"
#include "perf/timer.h"
#include "frame/entry.h"
#include "host/host_record.h"
#include "host/plugin.h"
#include "host/routine_sets.h"
#include "host/routines.h"
#include "perf/workloads.h"
#include "bench/peers.h"

namespace {

using MakeWorkload = std::function<perf::Workload(void *routine, int rows, int columns)>;

// The plug-in's worker-pool control, for the one-worker timing.
int (*gSetWorkerThreads)(int) = nullptr;

// Each iteration times one batch of every side, interleaved, with the speed
// table's timer: batches long enough that reading the clock does not count.
void RunRoutine(benchmark::State &state, MakeWorkload make, void *reference, void *sse41, void *avx2,
                void *avx512) {
    const int rows = int(state.range(0)), columns = int(state.range(1));
    perf::Workload w0 = make(reference, rows, columns);
    perf::Workload w1 = make(sse41, rows, columns);
    perf::Workload w2 = make(avx2, rows, columns);
    perf::Workload w3 = make(avx512 ? avx512 : avx2, rows, columns);
    perf::Workload mem = perf::BandwidthBaseline(w2);
    const long b0 = perf::CallsPerBatch(w0.run), b1 = perf::CallsPerBatch(w1.run);
    const long b2 = perf::CallsPerBatch(w2.run), bm = perf::CallsPerBatch(mem.run);
    const long b3 = avx512 ? perf::CallsPerBatch(w3.run) : 0;
    double t0 = 0, t1 = 0, t2 = 0, t3 = 0, tm = 0;
    for (auto _ : state) {
        t0 += perf::SecondsPerCall(w0.run, b0);
        t1 += perf::SecondsPerCall(w1.run, b1);
        const double s = perf::SecondsPerCall(w2.run, b2);
        t2 += s;
        if (avx512) t3 += perf::SecondsPerCall(w3.run, b3);
        tm += perf::SecondsPerCall(mem.run, bm);
        state.SetIterationTime(s);
    }
    state.counters["x_sse41"] = t0 / t1;
    state.counters["x_avx2"] = t0 / t2;
    state.counters["mem_avx2"] = tm / t2;
    if (avx512) {
        state.counters["x_avx512"] = t0 / t3;
        state.counters["avx512_avx2"] = t2 / t3;
    }
    const perf::CallTime pooled = perf::BestTime(w2.run, 0.01);
    state.counters["cores_avx2"] = pooled.cpu / pooled.wall;
    if (gSetWorkerThreads != nullptr) {
        const int workers = gSetWorkerThreads(1);
        state.counters["scaling"] = perf::BestSeconds(w2.run, 0.01) / pooled.wall;
        gSetWorkerThreads(workers);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * w2.bytesMoved));
}

void Register(const std::string &name, MakeWorkload make, void *reference, void *sse41, void *avx2,
              void *avx512) {
    const auto sizes = perf::SpeedSizes(perf::SpeedBudget::Default);
    for (const auto &[rows, columns] : sizes)
        RegisterBatched(name, {{rows, columns}}, [=](benchmark::State &state) {
            RunRoutine(state, make, reference, sse41, avx2, avx512);
        });
}

// The general 8-bit blend entries also at their other pipelines: a null
// source (Const), a null mask (Solid), or both.
void RegisterBlend8Variants(const host::RoutineInfo &r, void *sse41, void *avx2, void *avx512) {
    static const std::pair<const char *, perf::Blend8Variant> variants[] = {
        {"Const", perf::Blend8Variant::Const},
        {"Solid", perf::Blend8Variant::Solid},
        {"ConstSolid", perf::Blend8Variant::ConstSolid}};
    for (const auto &[suffix, variant] : variants) {
        MakeWorkload make = [variant = variant](void *fn, int rows, int columns) {
            return perf::Blend8Workload(reinterpret_cast<halideqk::sig::Blend8 *>(fn), rows, columns, variant);
        };
        Register(std::string(r.name) + suffix, make, r.reference, sse41, avx2, avx512);
    }
}

}  // namespace

int main(int argc, char **argv) {
    static host::Plugin plugin(host::DefaultPluginPath());
    static host::HostRecord record;
    int16_t result = 1;
    plugin.pluginMain(kSelectorStartup, record.record(), &result);
    if (result != kResultOK) return 1;
    record.announceNoise();
    gSetWorkerThreads = reinterpret_cast<int (*)(int)>(plugin.symbol("HalideQKSetWorkerThreads"));

    for (const host::RoutineInfo &r : host::BuiltRoutines()) {
        void *sse41 = plugin.routine("sse41", r.name), *avx2 = plugin.routine("avx2", r.name);
        void *avx512 = host::RoutineSet("avx512").available ? plugin.routine("avx512", r.name) : nullptr;
        if (sse41 == nullptr || avx2 == nullptr) continue;
        Register(r.name, perf::WorkloadMaker(r), r.reference, sse41, avx2, avx512);
        if (std::string(r.signature) == "Blend8") RegisterBlend8Variants(r, sse41, avx2, avx512);
    }
    RegisterNoisePositionBenchmarks(plugin);
    RegisterPeerBenchmarks(plugin);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
