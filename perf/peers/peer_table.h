// The main job's peer table: each library peer against our routine (the
// AVX2 set) at the speed table's largest size, timed interleaved in one run.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "perf/peers/peer.h"
#include "perf/speed_table.h"
#include "host/plugin.h"
#include "host/routines.h"

namespace perf {

struct PeerRow {
    std::string routine, library;
    std::string what;       // the peer's call, and what differs from ours
    std::string shape;      // our workload's rows x columns
    std::string peerShape;  // the peer's data
    double ours = 0, peer = 0;  // best of one call, seconds

    // The peer's time over ours: above 1, ours is faster.
    double ratio() const { return ours > 0 ? peer / ours : 0; }
    bool peerFaster() const { return ratio() < 1; }
};

struct PeerReport {
    std::vector<PeerRow> rows;
    std::vector<std::string> missing;  // peer libraries the build was made without
};

struct PeerOptions {
    SpeedBudget budget = SpeedBudget::Default;  // as the speed table's, whose largest size it times at
    bool progress = true;  // progress on stderr, as the speed table shows it; off in tests
    // Routines whose peers are timed; null means BuiltRoutines().
    const std::vector<host::RoutineInfo> *routines = nullptr;
    // The size to time at; zero means SpeedSizes(budget).back().
    int rows = 0, columns = 0;
};

// Times every peer whose routine is in the list and exported by the AVX2
// set, and prints the table to `out`.
PeerReport MeasurePeers(const host::Plugin &plugin, std::FILE *out, const PeerOptions &options);

}  // namespace perf
