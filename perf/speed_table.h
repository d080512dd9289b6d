// The speed table: every routine timed at several sizes in the host's own
// routine, both sets and memcpy on the same bytes, in one run.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "host/plugin.h"
#include "host/routines.h"

namespace perf {

// One routine at one size in the speed table.  Times are the best of one
// call in seconds; `avx2OneThread` is negative when it was not measured,
// `avx512` when this processor cannot run the AVX-512 set.
// `avx2Cpu` is the CPU time of the process's threads during that AVX2 call.
struct SpeedRow {
    std::string name;
    int rows = 0, columns = 0;
    double host = 0, sse41 = 0, avx2 = 0, avx2Cpu = 0, avx2OneThread = -1, avx512 = -1, memory = 0;
    double bytesMoved = 0;
    bool writeOnly = false;  // compared against memset rather than memcpy

    std::string shape() const { return std::to_string(rows) + "x" + std::to_string(columns); }
    double avx2GBs() const { return avx2 > 0 ? bytesMoved / avx2 / 1e9 : 0; }
    // AVX2 bandwidth as a share of memcpy's (memset's) on the same bytes.
    double ofMemory() const { return avx2 > 0 ? memory / avx2 : 0; }
    // One worker's time over the default workers' (0 when not measured).
    double scaling() const { return avx2OneThread > 0 && avx2 > 0 ? avx2OneThread / avx2 : 0; }
    // AVX-512's speed-up over AVX2 (0 when not measured).
    double avx512OverAvx2() const { return avx512 > 0 && avx2 > 0 ? avx2 / avx512 : 0; }
    // Cores busy during the AVX2 call: CPU time over wall time.
    double coresBusy() const { return avx2 > 0 ? avx2Cpu / avx2 : 0; }
};

struct SpeedReport {
    std::vector<SpeedRow> rows;
    bool oneThreadMeasured = false;
    bool avx512Measured = false;  // false: not available on this processor
};

// How long each timing of the table may take: short calls are repeated
// for about this long, long calls three times after a warm-up.
enum class SpeedBudget {
    Quick,    // 8x8 and 64x64 only, 10 ms a timing
    Default,  // every size, 40 ms a timing
    Full,     // every size, 400 ms a timing: long, stable runs
};
double BudgetSeconds(SpeedBudget budget);

struct SpeedOptions {
    SpeedBudget budget = SpeedBudget::Default;
    // Progress on stderr: a redrawn bar when stderr is a terminal, otherwise
    // a line every tenth of the way.  Off in tests.
    bool progress = true;
    // Routines to time; null means host::BuiltRoutines().
    const std::vector<host::RoutineInfo> *routines = nullptr;
};

// Times the host's routine, every set this processor can run (AVX2 also on
// one worker thread, when the plug-in exports the worker-count control) and
// memcpy at several sizes.
SpeedReport MeasureSpeed(const host::Plugin &plugin, std::FILE *out, const SpeedOptions &options);

// The sizes MeasureSpeed times at.
std::vector<std::pair<int, int>> SpeedSizes(SpeedBudget budget);

}  // namespace perf
