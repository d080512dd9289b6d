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
#include "host/routine_list.h"

namespace test {

// Announces `noise` as the host does, through the plug-in's core slot-3 hook
// forwarding to the host's own routine, so that the plug-in and the host's
// routines both see it.
inline void AnnounceNoise(const std::vector<uint8_t> &noise) {
    void *saved = halideQKOriginalCoreQKTable[3];
    halideQKOriginalCoreQKTable[3] = reinterpret_cast<void *>(&host::HostNoiseRoutine);
    auto hook = reinterpret_cast<uint32_t (*)(const uint8_t *, uint32_t, uint32_t)>(&HalideQKCoreNoiseHook);
    hook(noise.data(), uint32_t(noise.size()), uint32_t(noise.size()));
    halideQKOriginalCoreQKTable[3] = saved;
}

// The plug-in as the host's routines meet it: loaded, with the host's noise
// buffer announced.
inline const host::Plugin &ThePlugin() {
    static host::Plugin plugin(host::DefaultPluginPath());
    static const bool announced = [] {
        static host::HostRecord record;
        AnnounceNoise(record.noise());
        return true;
    }();
    (void)announced;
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

inline const char *const kSets[] = {"sse41", "avx2"};

// The host's own routine `name`; a missing one fails the test and comes
// back null.
inline void *HostRoutine(const std::string &name) {
    for (const host::RoutineInfo &r : host::BuiltRoutines())
        if (name == r.name) return r.reference;
    ADD_FAILURE() << "no host routine " << name;
    return nullptr;
}

}  // namespace test
