// What the speed and peer tables say about the plug-in's speed goals: which
// routines run from memory at less than 90% of memcpy's bandwidth, which
// routines bound by arithmetic reach less than 10x the host (and less than
// 80% of memcpy) or scale by less than 1.8x from one worker to the default
// workers, which calls are slower than the host's own routine (and which of
// those by more than the 20 ns a small call is allowed), and which
// peers are faster.
// Drawn from the tables' rows, so the report states it in the same run.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "perf/speed_table.h"
#include "perf/peers/peer_table.h"

namespace perf {

inline constexpr double kMemoryGoal = 0.9;
inline constexpr double kSpeedupGoal = 10;         // over the host, bound by arithmetic
inline constexpr double kHostCappedMemoryGoal = 0.8;  // ... or this share of memcpy
inline constexpr double kScalingGoal = 1.8;        // one worker over the default workers
// A call may take this much longer than the host's routine: at 8x8 the
// fixed cost of describing buffers and entering a pipeline stays.
inline constexpr double kSlowerAllowance = 20e-9;  // seconds

// A routine whose data comes from memory at the largest size.  It counts as
// bound by memory when, with its data in cache (the size before the
// largest), it gets through its bytes faster than memcpy moves the same
// number from memory; then memory, not arithmetic, sets its speed there.
struct MemoryBoundRow {
    std::string name, shape;
    double ofMemory = 0;   // AVX2 bandwidth as a share of memcpy's
    double inCache = 0;    // the in-cache rate as a multiple of memcpy's from memory
    bool meetsGoal() const { return ofMemory >= kMemoryGoal; }
};

// A call of the routine set in the slots (AVX2 here) slower than the host's.
struct SlowerRow {
    std::string name, shape;
    double host = 0, ours = 0;  // seconds
    bool beyondAllowance() const { return ours - host > kSlowerAllowance; }
};

// A routine bound by arithmetic that misses a goal at one size.
struct ComputeBoundRow {
    std::string name, shape;
    double speedup = 0, ofMemory = 0, scaling = 0;
};

struct SpeedGoals {
    std::string memoryShape, cacheShape;
    std::vector<MemoryBoundRow> memoryBound;  // every routine found bound by memory
    int computeBound = 0;                     // the others timed at the largest size
    std::vector<ComputeBoundRow> belowSpeedup;  // at the largest size
    std::vector<ComputeBoundRow> belowScaling;  // at the two largest sizes, one worker measured
    int scalingTimed = 0;                       // rows of those with one worker measured
    int rowsTimed = 0;                        // speed rows compared with the host
    std::vector<SlowerRow> slowerThanHost;      // by any margin
    int peersTimed = 0;
    std::vector<const PeerRow *> peerFaster;  // rows of the peer report given

    // False when no size ran from memory (quick mode): nothing was classified.
    bool memoryMeasured() const { return !memoryBound.empty() || computeBound > 0; }
    int memoryBoundBelowGoal() const;
    int slowerBeyondAllowance() const;  // of slowerThanHost, the goal's misses
};

// Classifies the rows of `speed`; `peers` may be null.  The answer refers
// to the peer report's rows, so it must outlive the answer.
SpeedGoals EvaluateSpeedGoals(const SpeedReport &speed, const PeerReport *peers);

// The goals as plain text, the misses named.
void PrintSpeedGoals(std::FILE *out, const SpeedGoals &goals);

}  // namespace perf
