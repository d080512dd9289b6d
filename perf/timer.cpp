#include "perf/timer.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace perf {
namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

CallTime TimePerCall(const std::function<void()> &fn, long calls) {
    using Clock = std::chrono::steady_clock;
    const double c0 = ProcessCpuSeconds();
    const auto t0 = Clock::now();
    for (long i = 0; i < calls; ++i) fn();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = ProcessCpuSeconds() - c0;
    return {wall / double(calls), cpu / double(calls)};
}

namespace {

// The batch size of `fn` (as CallsPerBatch) and the time of one call in the
// last batch measured on the way, which counts as the first run.
std::pair<long, CallTime> Batch(const std::function<void()> &fn) {
    fn();
    long calls = 1;
    CallTime t = TimePerCall(fn, calls);
    while (t.wall * double(calls) < kMinBatchSeconds && calls < (1L << 20)) {
        calls *= 2;
        t = TimePerCall(fn, calls);
    }
    return {calls, t};
}

}  // namespace

long CallsPerBatch(const std::function<void()> &fn) { return Batch(fn).first; }

CallTime BestTime(const std::function<void()> &fn, double budget) {
    const auto [calls, first] = Batch(fn);
    CallTime best = first;
    double spent = best.wall * double(calls);
    for (int runs = 1; (spent < budget || runs < 3) && runs < 100000; ++runs) {
        const CallTime t = TimePerCall(fn, calls);
        if (t.wall < best.wall) best = t;
        spent += t.wall * double(calls);
    }
    return best;
}

}  // namespace perf
