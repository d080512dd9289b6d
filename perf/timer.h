// The one clock of the speed table and the benchmark target.  Reading the
// clock costs tens of nanoseconds here, as much as a whole small call, so
// calls are timed in batches of at least kMinBatchSeconds and a batch's time
// divided by its calls is the time of one call.
#pragma once

#include <functional>

namespace perf {

inline constexpr double kMinBatchSeconds = 20e-6;

// One call's time in seconds: on the wall clock, and in CPU time over all of
// the process's threads (so cpu / wall is how many cores were busy; another
// process holding a core shows as a wall time longer than the CPU time
// explains).
struct CallTime {
    double wall = 0, cpu = 0;
};

// How many calls of `fn` together take at least kMinBatchSeconds (at most
// 2^20); `fn` runs a few times on the way, which also warms caches and the
// worker pool.
long CallsPerBatch(const std::function<void()> &fn);

// The time of one call of `fn` in a batch of `calls` calls.
CallTime TimePerCall(const std::function<void()> &fn, long calls);
inline double SecondsPerCall(const std::function<void()> &fn, long calls) { return TimePerCall(fn, calls).wall; }

// The best time of one call (the batch with the least wall time), over
// batches repeated for about `budget` seconds and at least three: a call
// longer than a third of the budget runs three times after its warm-up,
// short calls as many batches as the budget holds.
CallTime BestTime(const std::function<void()> &fn, double budget);
inline double BestSeconds(const std::function<void()> &fn, double budget) { return BestTime(fn, budget).wall; }

}  // namespace perf
