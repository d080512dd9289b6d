// The plug-in in someone else's process.  It exports its interface and no
// name of its Halide runtime; a runtime that another library loaded first,
// with global symbols and its own hooks, never sees the plug-in's calls; and
// two copies of the plug-in each start up on their own host record and stay
// exact while the other runs.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "HalideRuntime.h"
#include "adapters/signatures.h"
#include "conformance/checks.h"
#include "frame/entry.h"
#include "host/host_record.h"
#include "host/plugin.h"
#include "host/routine_sets.h"
#include "host/routines.h"
#include "tests/isolation/elf_symbols.h"

namespace {

const host::RoutineInfo &Find(const std::string &name) {
    for (const host::RoutineInfo &r : host::BuiltRoutines())
        if (name == r.name) return r;
    throw std::runtime_error("no routine " + name);
}

// What the host's table holds for `r` after start-up: the entry of the
// routine set start-up chose, or the host's own routine.
void *SlotEntry(host::HostRecord &record, const host::RoutineInfo &r) {
    return record.table(r.suite)[r.slots.front()];
}

int16_t StartUp(const host::Plugin &plugin, host::HostRecord &record) {
    int16_t result = 1;
    plugin.pluginMain(kSelectorStartup, record.record(), &result);
    return result;
}

TEST(Exports, EveryRoutineSetEntryAndNoRuntimeName) {
    const std::vector<std::string> names = test::ExportedSymbols(HALIDEQK_PLUGIN_PATH);
    ASSERT_FALSE(names.empty()) << "cannot read " << HALIDEQK_PLUGIN_PATH;
    const std::set<std::string> exported(names.begin(), names.end());
    for (const char *entry : {"PluginMain", "FindSuite", "HalideQKDoInitialize", "HalideQKDoTerminate",
                              "HalideInitAsmLoops", "HalideQKGetNoiseTable", "HalideQKWorkerThreads",
                              "HalideQKSetWorkerThreads", "HalideQKInitializeBlendSuite", "gHalideAVX2Support",
                              "gHalideAVX512VLSupport"})
        EXPECT_TRUE(exported.count(entry)) << entry;
    for (const host::RoutineInfo &r : host::BuiltRoutines())
        for (const host::RoutineSetInfo &set : host::RoutineSets())
            EXPECT_TRUE(exported.count(host::RoutineSetEntrySymbol(set.id, r.name))) << set.id << " " << r.name;
    for (const std::string &name : names) {
        EXPECT_NE(name.rfind("halide_", 0), 0u) << "the runtime's " << name << " is exported";
        EXPECT_NE(name.rfind("_ZN6Halide", 0), 0u) << "the runtime's " << name << " is exported";
    }
}

// Hooks set on the foreign runtime, counting the calls that reach it.
std::atomic<int> gParFor{0}, gMalloc{0}, gErrors{0};
halide_do_par_for_t gForeignParFor = nullptr;
halide_malloc_t gForeignMalloc = nullptr;

int CountingParFor(void *context, halide_task_t task, int min, int size, uint8_t *closure) {
    ++gParFor;
    return gForeignParFor(context, task, min, size, closure);
}
void *CountingMalloc(void *context, size_t bytes) {
    ++gMalloc;
    return gForeignMalloc(context, bytes);
}
void CountingError(void *, const char *message) {
    ++gErrors;
    std::fprintf(stderr, "foreign runtime error: %s\n", message);
}

template <typename F>
F Symbol(void *library, const char *name) {
    return reinterpret_cast<F>(dlsym(library, name));
}

TEST(ForeignRuntime, ThePluginNeverCallsIntoARuntimeLoadedBeforeIt) {
    void *foreign = dlopen(HALIDEQK_FOREIGN_PATH, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(foreign, nullptr) << dlerror();
    auto setParFor = Symbol<halide_do_par_for_t (*)(halide_do_par_for_t)>(foreign, "halide_set_custom_do_par_for");
    auto setMalloc = Symbol<halide_malloc_t (*)(halide_malloc_t)>(foreign, "halide_set_custom_malloc");
    auto setError = Symbol<halide_error_handler_t (*)(halide_error_handler_t)>(foreign, "halide_set_error_handler");
    auto runForeign = Symbol<int (*)(int)>(foreign, "ForeignDoublePlane");
    ASSERT_TRUE(setParFor && setMalloc && setError && runForeign) << "the foreign library exports its runtime";
    gForeignParFor = setParFor(&CountingParFor);
    gForeignMalloc = setMalloc(&CountingMalloc);
    setError(&CountingError);

    // The hooks are live: the foreign library's own pipeline goes through them.
    ASSERT_EQ(runForeign(256), 0);
    EXPECT_GT(gParFor.load(), 0);
    EXPECT_GT(gMalloc.load(), 0);
    gParFor = gMalloc = gErrors = 0;

    host::Plugin plugin(HALIDEQK_PLUGIN_PATH);
    host::HostRecord record;
    ASSERT_EQ(StartUp(plugin, record), kResultOK);
    const host::RoutineInfo &hue = Find("HueOnlySolid");
    void *entry = SlotEntry(record, hue);
    if (entry == hue.reference) GTEST_SKIP() << "this processor has no SSE4.1: the host keeps its own routines";
    // One call large enough for the worker pool: 2048 x 2048 planes.
    constexpr int kSide = 2048;
    std::vector<uint8_t> planes(6 * size_t(kSide) * kSide, 77);
    auto plane = [&](int i) { return planes.data() + size_t(i) * kSide * kSide; };
    reinterpret_cast<halideqk::sig::ColorSolid8 *>(entry)(plane(0), plane(1), plane(2), plane(3), plane(4), plane(5),
                                                           kSide, kSide, kSide, kSide);
    conformance::Rng rng(7);
    EXPECT_EQ(conformance::Check(hue, entry, rng, 0).failures, 0);

    EXPECT_EQ(gParFor.load(), 0) << "the plug-in's parallel loops ran in the foreign worker pool";
    EXPECT_EQ(gMalloc.load(), 0) << "the plug-in allocated through the foreign runtime";
    EXPECT_EQ(gErrors.load(), 0);
}

// A copy of the plug-in in a file of its own, so that dlopen loads it again.
class PluginCopy {
public:
    explicit PluginCopy(const std::string &tag)
        : path_(testing::TempDir() + "libHalideQK-" + tag + "-" + std::to_string(getpid()) + ".so") {
        std::ifstream in(HALIDEQK_PLUGIN_PATH, std::ios::binary);
        std::ofstream(path_, std::ios::binary) << in.rdbuf();
    }
    ~PluginCopy() { std::remove(path_.c_str()); }
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// The first copy is loaded with global symbols, as a careless host might:
// the second must still bind to its own state and runtime.
TEST(TwoCopies, EachStartsUpOnItsOwnRecordAndStaysExactWhileTheOtherRuns) {
    const PluginCopy fileA("a"), fileB("b");
    const host::Plugin a(fileA.path(), true), b(fileB.path());
    host::HostRecord recordA, recordB;
    ASSERT_EQ(StartUp(a, recordA), kResultOK);
    ASSERT_EQ(StartUp(b, recordB), kResultOK);
    EXPECT_NE(a.symbol("PluginMain"), b.symbol("PluginMain"));
    auto liveBlendTable = [](const host::Plugin &p) {
        return *static_cast<void ***>(p.symbol("halideQKGlobalBlendRoutines"));
    };
    EXPECT_EQ(liveBlendTable(a), recordA.table(halideqk::Suite::Blend));
    EXPECT_EQ(liveBlendTable(b), recordB.table(halideqk::Suite::Blend));

    // One noise buffer for both copies and the host's routines: announced
    // through each copy's hook in its own record's core slot 3.
    recordA.announceNoise();
    auto hookB = reinterpret_cast<uint32_t (*)(const uint8_t *, uint32_t, uint32_t)>(
        recordB.table(halideqk::Suite::Core)[3]);
    hookB(recordA.noise().data(), recordA.noiseLength(), host::HostRecord::kNoiseWrap);

    // Every fourth routine with a slot, through each record's table, on two
    // threads at once.
    std::vector<const host::RoutineInfo *> routines;
    int n = 0;
    for (const host::RoutineInfo &r : host::BuiltRoutines())
        if (!r.slots.empty() && n++ % 4 == 0) routines.push_back(&r);
    std::atomic<int> failures{0}, distinct{0};
    auto checkAll = [&](host::HostRecord &mine, host::HostRecord &other, uint32_t seed) {
        conformance::Rng rng(seed);
        for (const host::RoutineInfo *r : routines) {
            void *entry = SlotEntry(mine, *r);
            distinct += entry != SlotEntry(other, *r);
            const conformance::Outcome o = conformance::Check(*r, entry, rng, conformance::FloatUlpsAllowed("avx512"));
            if (o.failures != 0) {
                ++failures;
                ADD_FAILURE() << r->name << ": " << o.firstFailure;
            }
        }
    };
    std::thread threadA(checkAll, std::ref(recordA), std::ref(recordB), 1u);
    std::thread threadB(checkAll, std::ref(recordB), std::ref(recordA), 2u);
    threadA.join();
    threadB.join();
    EXPECT_EQ(failures.load(), 0);
    if (SlotEntry(recordA, *routines.front()) != routines.front()->reference) {
        EXPECT_EQ(distinct.load(), 2 * int(routines.size())) << "each record holds its own copy's routines";
    }
}

}  // namespace
