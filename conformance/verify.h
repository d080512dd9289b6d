// The conformance table: every routine of every routine set, and every
// patched slot, against the host's own routine.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "host/host_record.h"
#include "host/plugin.h"
#include "host/routines.h"

namespace conformance {

// One routine's line of the conformance table.
struct VerifyRow {
    std::string name;
    std::string slots;   // suite word and slot numbers, "-" for unslotted
    // One cell per set of host::RoutineSets(): "pass (N cases)", "FAIL " and
    // the first failure, or host::kNotAvailable.
    std::vector<std::string> sets;
    std::string slot;    // set found in the patched slot, "FAIL", or "-"
    int failures = 0;    // of the checks above
    std::string firstFailure;  // the first failing check's text, empty if none
};

struct VerifyReport {
    std::vector<VerifyRow> rows;
    int unlistedSlotsChanged = 0;
    int failures = 0;
};

// Checks every routine of `routines` in every set this processor can run
// against its `reference`,
// and its patched slots against the chosen set; then checks that no slot
// outside the manifest changed.  Prints the table to `out`.
VerifyReport VerifyRoutines(const host::Plugin &plugin, host::HostRecord &record, std::FILE *out,
                            const std::vector<host::RoutineInfo> &routines);

// The same, answering only the number of failures.
int Verify(const host::Plugin &plugin, host::HostRecord &record, std::FILE *out,
           const std::vector<host::RoutineInfo> &routines = host::BuiltRoutines());

}  // namespace conformance
