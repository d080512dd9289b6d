// What the reference host's program does, one function per command.  The
// checking and timing commands print their tables and also hand back their
// rows, so the HTML report is drawn from the same numbers.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "host/host_record.h"
#include "host/plugin.h"
#include "host/routine_list.h"

namespace host {

// Runs start-up (selector 1) and prints what it did: result, features,
// routine set, worker threads, slots patched per suite.  False on failure.
bool StartupSummary(const Plugin &plugin, HostRecord &record, std::FILE *out);

// One routine's line of the conformance table.
struct VerifyRow {
    std::string name;
    std::string slots;   // suite word and slot numbers, "-" for unslotted
    std::string sse41;   // "pass (N cases)", or "FAIL " and the first failure
    std::string avx2;
    std::string slot;    // set found in the patched slot, "FAIL", or "-"
    int failures = 0;    // of the three checks above
    std::string firstFailure;  // the first failing check's text, empty if none
};

struct VerifyReport {
    std::vector<VerifyRow> rows;
    int unlistedSlotsChanged = 0;
    int failures = 0;
};

// Checks every routine of `routines` in both sets against its `reference`,
// and its patched slots against the chosen set; then checks that no slot
// outside the manifest changed.  Prints the table to `out`.
VerifyReport VerifyRoutines(const Plugin &plugin, HostRecord &record, std::FILE *out,
                            const std::vector<RoutineInfo> &routines);

// The same, answering only the number of failures.
int Verify(const Plugin &plugin, HostRecord &record, std::FILE *out,
           const std::vector<RoutineInfo> &routines = BuiltRoutines());

// One routine at one size in the speed table.  Times are the best of one
// call in seconds; `avx2OneThread` is negative when it was not measured.
struct SpeedRow {
    std::string name;
    int rows = 0, columns = 0;
    double host = 0, sse41 = 0, avx2 = 0, avx2OneThread = -1, memory = 0;
    double bytesMoved = 0;
    bool writeOnly = false;  // compared against memset rather than memcpy

    std::string shape() const { return std::to_string(rows) + "x" + std::to_string(columns); }
    double avx2GBs() const { return avx2 > 0 ? bytesMoved / avx2 / 1e9 : 0; }
    // AVX2 bandwidth as a share of memcpy's (memset's) on the same bytes.
    double ofMemory() const { return avx2 > 0 ? memory / avx2 : 0; }
};

struct SpeedReport {
    std::vector<SpeedRow> rows;
    bool oneThreadMeasured = false;
};

struct SpeedOptions {
    bool quick = false;  // 8x8 and 64x64 only, with a short time budget
    // Progress on stderr: a redrawn bar when stderr is a terminal, otherwise
    // a line every tenth of the way.  Off in tests.
    bool progress = true;
    // Routines to time; null means BuiltRoutines().
    const std::vector<RoutineInfo> *routines = nullptr;
};

// Times the host's routine, both sets (AVX2 also on one worker thread, when
// the plug-in exports the worker-count control) and memcpy at several sizes.
SpeedReport MeasureSpeed(const Plugin &plugin, std::FILE *out, const SpeedOptions &options);

// The sizes MeasureSpeed times at.
std::vector<std::pair<int, int>> SpeedSizes(bool quick);

// Best time of one call in seconds: repeats `fn` for about `budget` seconds,
// in batches long enough that reading the clock does not count.
double BestSeconds(const std::function<void()> &fn, double budget);

}  // namespace host
