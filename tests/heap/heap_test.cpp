// What the routines take from the heap.  A pipeline that allocates can fail
// to, and Halide's runtime then aborts the host; so no routine allocates
// during a call except the 8-bit noise brushes, which take their position
// table (and write nothing when they cannot), and the routines listed below,
// whose pipelines still keep a table of a size that depends on the call.
// Every routine of every set runs its cases at a small and at a parallel
// shape, and only the plug-in's calls are counted.
#include <gtest/gtest.h>

#include <cstdlib>

#include <set>
#include <string>

#include "adapters/signatures.h"
#include "conformance/checks.h"
#include "conformance/forced_shape.h"
#include "host/by_signature.h"
#include "host/routines.h"
#include "tests/heap/counting_malloc.h"
#include "tests/plugin_entries.h"

namespace {

// A routine of signature Sig called with the counting window open.
template <typename Sig>
struct Counted;
template <typename R, typename... Args>
struct Counted<R(Args...)> {
    static inline R (*target)(Args...) = nullptr;
    static inline long calls = 0;
    static R call(Args... args) {
        ++calls;
        heap::CountingWindow window;
        return target(args...);
    }
};

struct Wrapped {
    void *entry;
    long *calls;
};
using WrapFn = Wrapped (*)(void *target);

template <typename Sig>
Wrapped Wrap(void *target) {
    Counted<Sig>::target = reinterpret_cast<Sig *>(target);
    Counted<Sig>::calls = 0;
    return {reinterpret_cast<void *>(&Counted<Sig>::call), &Counted<Sig>::calls};
}

template <typename Sig>
struct PickWrap {
    static constexpr WrapFn value = &Wrap<Sig>;
};

// One position table a call.
const std::set<std::string> kNoiseBrushes = {"AirbrushTip", "CrossBrush", "MaxCrossBrush", "CrossStamp",
                                             "ScaleBrush"};

class HeapUse : public ::testing::TestWithParam<host::RoutineInfo> {};

TEST_P(HeapUse, OnlyTheNoiseBrushesAllocate) {
    const host::RoutineInfo &r = GetParam();
    const long perCall = kNoiseBrushes.count(r.name) ? 1 : 0;
    for (const char *set : test::kSets) {
        void *entry = test::ThePlugin().routine(set, r.name);
        ASSERT_NE(entry, nullptr) << set;
        // One 8x8 call; and rectangles of several strips, one and then
        // several tiles wide (the byte lookup's and the sharpen filter's).
        for (const conformance::ForcedShape &shape :
             {conformance::ForcedShape{8, 8, 64, {0}}, conformance::ForcedShape{130, 140, 18200, {0}},
              conformance::ForcedShape{70, 4100, 18200, {0}}}) {
            conformance::ForceShape(&shape);
            // A first, uncounted pass: the worker pool and any one-time
            // tables start then.
            conformance::Rng warm(5);
            conformance::CheckFor(r)(r.reference, entry, warm, conformance::FloatUlpsAllowed(set));
            const WrapFn *wrap = host::BySignature<WrapFn, PickWrap>(r.signature);
            ASSERT_NE(wrap, nullptr) << r.signature;
            const Wrapped counted = (*wrap)(entry);
            heap::gAllocations.store(0);
            conformance::Rng rng(6);
            const conformance::Outcome o =
                conformance::CheckFor(r)(r.reference, counted.entry, rng, conformance::FloatUlpsAllowed(set));
            conformance::ForceShape(nullptr);
            EXPECT_EQ(o.failures, 0) << set << ": " << o.firstFailure;
            EXPECT_GT(*counted.calls, 0) << set;
            EXPECT_LE(heap::gAllocations.load(), perCall * *counted.calls)
                << set << " at " << shape.rows << "x" << shape.columns << ": " << *counted.calls << " calls";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, HeapUse, ::testing::ValuesIn(host::BuiltRoutines()),
                         [](const auto &info) { return std::string(info.param.name); });

// The count sees the plug-in: a call that allocates is counted.
TEST(HeapCount, SeesAnAllocationInTheWindow) {
    heap::gAllocations.store(0);
    {
        heap::CountingWindow window;
        void *volatile p = std::malloc(16);
        std::free(p);
    }
    EXPECT_EQ(heap::gAllocations.load(), 1);
}

}  // namespace
