// Calls larger than one pipeline call can take, for every routine of every
// set against the host's routine:
//  - rows 2^31 - 64 - 4 columns bytes apart, upward too: five rows span more
//    than 2^31 samples of every depth, and only their rows' pages are ever
//    touched (every other page of the planes must stay untouched);
//  - rows of more than 2^16 samples;
//  - more than 2^16 rows.
// Each runs as several pieces, and every row of the first shape is a piece
// of its own.  Under a sanitizer, where the pieces' bounds are what is
// watched and the adapters are the same in every set, each routine is
// checked in one set, taking the sets in turn down the manifest.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "conformance/forced_shape.h"
#include "conformance/checks.h"
#include "host/routines.h"
#include "tests/plugin_entries.h"

namespace {

struct LargeShape {
    const char *name;
    conformance::ForcedShape shape;
};

std::vector<LargeShape> LargeShapes() {
    constexpr int kColumns = 100;
    // Row bytes are the tight width plus the padding: 2^31 - 64 for float
    // rows, 2^31 - 264 and 2^31 - 364 for 16- and 8-bit ones.
    constexpr int kFarPad = INT_MAX - 63 - 4 * kColumns;
    conformance::ForcedShape far, wide, tall;
    far.rows = 5;
    far.columns = kColumns;
    far.rowPads = {kFarPad, -kFarPad};
    wide.rows = 2;
    wide.columns = (1 << 16) + 37;
    wide.rowPads = {-1};
    tall.rows = (1 << 16) + 5;
    tall.columns = 1;
    tall.rowPads = {1};
    return {{"RowsFarApart", far}, {"LongRows", wide}, {"ManyRows", tall}};
}

class LargeCall : public ::testing::TestWithParam<host::RoutineInfo> {};

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define QK_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QK_SANITIZED 1
#endif

// The sets a routine is checked in: every one, or one in turn under a
// sanitizer.
std::vector<const char *> SetsFor(const host::RoutineInfo &r) {
#if defined(QK_SANITIZED)
    size_t index = 0;
    while (host::BuiltRoutines()[index].name != r.name) ++index;
    return {test::kSets[index % test::kSets.size()]};
#else
    (void)r;
    return test::kSets;
#endif
}

TEST_P(LargeCall, MatchesTheHostInPieces) {
    const host::RoutineInfo &r = GetParam();
    for (const LargeShape &large : LargeShapes()) {
        conformance::ForceShape(&large.shape);
        for (const char *set : SetsFor(r)) {
            conformance::Rng rng(23);
            const conformance::Outcome o =
                conformance::Check(r, test::ThePlugin().routine(set, r.name), rng, conformance::FloatUlpsAllowed(set));
            EXPECT_EQ(o.failures, 0) << large.name << ", " << set << ": " << o.firstFailure;
        }
        conformance::ForceShape(nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(All, LargeCall, ::testing::ValuesIn(host::BuiltRoutines()),
                         [](const auto &info) { return std::string(info.param.name); });

// Planes as editors meet them, every page written: a 46341 x 46341 mask
// (2,147,488,281 samples) filled and moved, and a fill of 2^31 - 1 bytes.
// Several gigabytes a case, so only the long reliability run sets
// HALIDEQK_LARGE_PLANES.
TEST(LargePlanes, FilledAndMovedWhole) {
    if (!std::getenv("HALIDEQK_LARGE_PLANES")) GTEST_SKIP() << "set HALIDEQK_LARGE_PLANES to run (about 10 GB)";
    conformance::ForcedShape mask;
    mask.rows = mask.columns = 46341;
    mask.runLength = INT_MAX;
    for (const char *name : {"SetRect", "MoveRect", "SetBytes"}) {
        for (const host::RoutineInfo &r : host::BuiltRoutines()) {
            if (std::string(r.name) != name) continue;
            conformance::ForceShape(&mask);
            conformance::Rng rng(29);
            const conformance::Outcome o = conformance::Check(r, test::ThePlugin().routine("avx2", r.name), rng, 1);
            conformance::ForceShape(nullptr);
            EXPECT_EQ(o.failures, 0) << name << ": " << o.firstFailure;
            EXPECT_GT(o.runs, 0) << name;
        }
    }
}

}  // namespace
