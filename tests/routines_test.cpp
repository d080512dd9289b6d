// Every built routine of both sets against the host's own routine, over the
// awkward shapes of its signature, in guarded memory; and the two sets against
// each other.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "adapters/set_choice.h"
#include "conformance/forced_shape.h"
#include "host/plugin.h"
#include "host/reference_routines.h"
#include "conformance/checks.h"
#include "host/routines.h"
#include "tests/plugin_entries.h"

namespace {

using test::ThePlugin;

class BuiltRoutine : public ::testing::TestWithParam<host::RoutineInfo> {};

TEST_P(BuiltRoutine, MatchesTheHostBitForBitInEverySet) {
    const host::RoutineInfo &r = GetParam();
    for (const char *set : test::kSets) {
        void *entry = ThePlugin().routine(set, r.name);
        ASSERT_NE(entry, nullptr) << set << " does not export " << r.name;
        conformance::Rng rng(11);
        const conformance::Outcome o = conformance::Check(r, entry, rng, conformance::FloatUlpsAllowed(set));
        EXPECT_GT(o.runs, 0);
        EXPECT_EQ(o.failures, 0) << set << ": " << o.firstFailure;
    }
}

TEST_P(BuiltRoutine, EverySetAgreesWithTheSSE41Set) {
    const host::RoutineInfo &r = GetParam();
    for (const char *set : test::kSets) {
        if (std::string(set) == "sse41") continue;
        conformance::Rng rng(12);
        const conformance::Outcome o =
            conformance::CheckFor(r)(ThePlugin().routine("sse41", r.name), ThePlugin().routine(set, r.name), rng, 1);
        EXPECT_EQ(o.failures, 0) << set << ": " << o.firstFailure;
    }
}

INSTANTIATE_TEST_SUITE_P(All, BuiltRoutine, ::testing::ValuesIn(host::BuiltRoutines()),
                         [](const auto &info) { return std::string(info.param.name); });

const host::RoutineInfo &Find(const std::string &name) {
    for (const host::RoutineInfo &r : host::BuiltRoutines())
        if (name == r.name) return r;
    std::abort();
}

// Correct, except that it also writes the first byte of each row's padding.
void SetRectIntoThePadding(u8 *dst, int rows, int columns, int rowBytes, u8 value) {
    for (int y = 0; y < rows; ++y) {
        u8 *row = dst + long(y) * rowBytes;
        for (int x = 0; x < columns; ++x) row[x] = value;
        if (columns > 0 && rowBytes > columns && y + 1 < rows) row[columns] = value;
    }
}

// Correct, except that it writes one byte past the last row.
void SetRectPastTheEnd(u8 *dst, int rows, int columns, int rowBytes, u8 value) {
    host_ref::SetRect(dst, rows, columns, rowBytes, value);
    if (rows > 0 && columns > 0 && rowBytes > 0) dst[long(rows - 1) * rowBytes + columns] = value;
}

// Large calls of the gamma blend prepare a table first: the paired
// neighbours with a mask or a source plane, the result for each d with
// neither.  The usual shapes are too small for the paired table, so this
// runs the cases at a shape above every threshold, where each variant meets
// every kind of gamma table.
TEST(LargeCalls, TabledGammaBlendsMatchTheHost) {
    const host::RoutineInfo &r = Find("Blend8NormalGamma");
    const conformance::ForcedShape shape{397, 331, 1, {0, 5, -3}};
    conformance::ForceShape(&shape);
    for (const char *set : test::kSets) {
        conformance::Rng rng(21);
        const conformance::Outcome o = conformance::Check(r, ThePlugin().routine(set, r.name), rng, 0);
        EXPECT_EQ(o.runs, 24);
        EXPECT_EQ(o.failures, 0) << set << ": " << o.firstFailure;
    }
    conformance::ForceShape(nullptr);
}

// The byte-table lookups of large calls go in tiles of a few rows and at
// most 4 KiB across: rows of three tiles, the last one short, and strips
// whose last rows do not fill a tile.
TEST(LargeCalls, ByteLookupsInSeveralTilesMatchTheHost) {
    const conformance::ForcedShape shape{67, 8197, 1, {0, 5, -3}};
    conformance::ForceShape(&shape);
    for (const char *name : {"BlendRange1", "BlendRange3", "BlendRange4", "BlendRange1A", "BlendRange3A",
                             "BlendRange4A", "DodgeMidtones", "Blend8DodgeMidtones", "SoftLightConst",
                             "SoftLightSolid", "SobelRect"}) {
        const host::RoutineInfo &r = Find(name);
        for (const char *set : test::kSets) {
            conformance::Rng rng(22);
            const conformance::Outcome o = conformance::Check(r, ThePlugin().routine(set, r.name), rng, 0);
            EXPECT_GT(o.runs, 0) << name;
            EXPECT_EQ(o.failures, 0) << name << " " << set << ": " << o.firstFailure;
        }
    }
    conformance::ForceShape(nullptr);
}

TEST(Checks, CatchAWriteIntoTheRowPadding) {
    const host::RoutineInfo &r = Find("SetRect");
    conformance::Rng rng(1);
    EXPECT_GT(conformance::Check(r, reinterpret_cast<void *>(&SetRectIntoThePadding), rng, 0).failures, 0);
}

TEST(ChecksDeathTest, AnOverrunFaultsOnTheGuardPage) {
    const host::RoutineInfo &r = Find("SetRect");
    EXPECT_DEATH(
        {
            conformance::Rng rng(1);
            conformance::Check(r, reinterpret_cast<void *>(&SetRectPastTheEnd), rng, 0);
        },
        "");
}

TEST(Manifest, ListsEveryRoutineAndSlotOnce) {
    const auto &rows = host::ManifestRows();
    EXPECT_EQ(rows.size(), 246u);
    std::set<std::string> names;
    std::set<std::pair<int, int>> slots;
    int slotCount = 0, unslotted = 0;
    for (const auto &row : rows) {
        EXPECT_TRUE(names.insert(row.name).second) << row.name;
        if (row.suite == halideqk::Suite::None) {
            EXPECT_TRUE(row.slots.empty()) << row.name;
            ++unslotted;
        }
        for (int s : row.slots) {
            EXPECT_TRUE(slots.insert({int(row.suite), s}).second) << row.name << " slot " << s;
            EXPECT_LT(s, halideqk::InfoOf(row.suite).copyLength);
            ++slotCount;
        }
    }
    EXPECT_EQ(slotCount, 161);
    EXPECT_EQ(unslotted, 100);
}

// A routine whose AVX-512 entry runs its AVX2 pipelines is named by a row of
// its own; a misspelt or unbuilt name would silently choose nothing.
TEST(Manifest, EveryAvx512ChoiceNamesABuiltRoutine) {
    std::set<std::string> built;
    for (const host::RoutineInfo &r : host::BuiltRoutines()) built.insert(r.name);
    for (std::string_view name : halideqk::kAvx512RunsAvx2) {
        if (!name.empty()) {
            EXPECT_TRUE(built.count(std::string(name))) << name;
        }
    }
    EXPECT_FALSE(halideqk::Avx512RunsAvx2("NoSuchRoutine"));
}

TEST(Manifest, BuiltRoutinesAreExportedAndPendingOnesAreNot) {
    for (const auto &row : host::ManifestRows()) {
        for (const host::RoutineSetInfo &s : host::RoutineSets()) {
            const char *set = s.id;
            const bool exported = ThePlugin().routine(set, row.name) != nullptr;
            EXPECT_EQ(exported, row.built) << set << " " << row.name;
        }
    }
}

}  // namespace
