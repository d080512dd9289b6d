// The plug-in as the tests load it, and its routine-set entries by name.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame/noise.h"
#include "frame/suites.h"
#include "host/host_record.h"
#include "host/plugin.h"
#include "host/routine_sets.h"
#include "host/routines.h"

namespace test {

// Announces `noise` as the host does, through the plug-in's core slot-3 hook
// forwarding to the host's own routine, so that the plug-in and the host's
// routines both see it.
inline void AnnounceNoise(const uint8_t *noise, uint32_t length, uint32_t wrap) {
    void *saved = halideQKOriginalCoreQKTable[3];
    halideQKOriginalCoreQKTable[3] = reinterpret_cast<void *>(&host::HostNoiseRoutine);
    auto hook = reinterpret_cast<uint32_t (*)(const uint8_t *, uint32_t, uint32_t)>(&HalideQKCoreNoiseHook);
    hook(noise, length, wrap);
    halideQKOriginalCoreQKTable[3] = saved;
}
inline void AnnounceNoise(const std::vector<uint8_t> &noise) {
    AnnounceNoise(noise.data(), uint32_t(noise.size()), uint32_t(noise.size()));
}

// The reference host's own noise buffer, announced as the host does.
inline const host::HostRecord &HostNoise() {
    static host::HostRecord record;
    return record;
}
inline void AnnounceHostNoise() {
    AnnounceNoise(HostNoise().noise().data(), HostNoise().noiseLength(), host::HostRecord::kNoiseWrap);
}

// The plug-in as the host's routines meet it: loaded, with the division
// table built (as start-up builds it) and the host's noise buffer announced.
inline const host::Plugin &ThePlugin() {
    static host::Plugin plugin(HALIDEQK_TEST_PLUGIN_PATH);
    static const bool ready = [] {
        HalideInitAsmLoops();
        AnnounceHostNoise();
        return true;
    }();
    (void)ready;
    return plugin;
}

// The entry `name` of routine set `set`, typed as `Sig`; a missing entry
// fails the test and comes back null.
template <typename Sig>
Sig *Entry(const char *set, const std::string &name) {
    void *p = ThePlugin().routine(set, name);
    if (!p) ADD_FAILURE() << set << " does not export " << name;
    return reinterpret_cast<Sig *>(p);
}

// The routine sets this processor can run: every set's entries are checked,
// the AVX-512 set's only where the processor and its OS run it.
inline const std::vector<const char *> kSets = [] {
    std::vector<const char *> sets;
    for (const host::RoutineSetInfo &s : host::AvailableRoutineSets()) sets.push_back(s.id);
    return sets;
}();

// The host's own routine `name`; a missing one fails the test and comes
// back null.
inline void *HostRoutine(const std::string &name) {
    for (const host::RoutineInfo &r : host::BuiltRoutines())
        if (name == r.name) return r.reference;
    ADD_FAILURE() << "no host routine " << name;
    return nullptr;
}

}  // namespace test
