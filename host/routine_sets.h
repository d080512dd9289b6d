// The plug-in's routine sets as the reference host knows them, in the order
// start-up prefers them last to first (adapters/routine_sets.def).
#pragma once

#include <string>
#include <vector>

namespace host {

struct RoutineSetInfo {
    const char *id;     // "sse41", "avx2", "avx512": the pipelines' suffix
    const char *label;  // "SSE4.1", "AVX2+FMA", "AVX-512"
    // Whether this processor (and its OS) can run the set's code; a set that
    // cannot is never called.
    bool available;
};

const std::vector<RoutineSetInfo> &RoutineSets();

// The sets this processor can run.
std::vector<RoutineSetInfo> AvailableRoutineSets();

// The set `id`; aborts on an unknown name.
const RoutineSetInfo &RoutineSet(const std::string &id);

class Plugin;

// The set whose entry for routine `name` is `entry`, or null when no set's
// is (a null entry is none).
const RoutineSetInfo *SetOfEntry(const Plugin &plugin, const std::string &name, const void *entry);

// What a row of a set this processor cannot run says instead of a result.
inline constexpr const char *kNotAvailable = "not available on this processor";

}  // namespace host
