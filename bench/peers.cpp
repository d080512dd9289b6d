// Each library peer (host/peers/peer.h) against the AVX2 routine it names,
// timed interleaved in one run on the same sizes.  Benchmarks are named
// <library>/<routine>; the reported time is ours, and the counter
// x_<library> is the peer's time over ours (above 1: ours is faster).
#include "bench/peers.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <string>

#include "perf/timer.h"
#include "perf/peers/peer.h"
#include "host/routines.h"
#include "bench/batch_iterations.h"
#include "perf/workloads.h"

namespace {

void RunPeer(benchmark::State &state, const host::RoutineInfo *r, void *avx2, const perf::Peer *peer,
             std::string counter) {
    const int rows = int(state.range(0)), columns = int(state.range(1));
    const perf::Workload ours = peer->ours ? peer->ours(*r, avx2, rows, columns) : perf::WorkloadMaker(*r)(avx2, rows, columns);
    const perf::PeerCall theirs = peer->make(rows, columns);
    const long bo = perf::CallsPerBatch(ours.run), bp = perf::CallsPerBatch(theirs.run);
    double to = 0, tp = 0;
    for (auto _ : state) {
        const double s = perf::SecondsPerCall(ours.run, bo);
        to += s;
        tp += perf::SecondsPerCall(theirs.run, bp);
        state.SetIterationTime(s);
    }
    state.counters[counter] = tp / to;
    state.SetLabel(peer->shape(rows, columns));
}

}  // namespace

void RegisterPeerBenchmarks(const host::Plugin &plugin) {
    for (const perf::Peer &peer : perf::Peers()) {
        for (const host::RoutineInfo &r : host::BuiltRoutines()) {
            void *avx2 = plugin.routine("avx2", r.name);
            if (peer.routine != std::string(r.name) || avx2 == nullptr) continue;
            std::string counter = "x_";
            for (const char *c = peer.library; *c; ++c) counter += char(std::tolower(*c));
            const host::RoutineInfo *routine = &r;
            const perf::Peer *p = &peer;
            RegisterBatched(std::string(peer.library) + "/" + r.name, {{64, 64}, {1024, 1024}, {4096, 4096}},
                            [=](benchmark::State &state) { RunPeer(state, routine, avx2, p, counter); });
        }
    }
}
