// The reference host's verify command against the real plug-in: a routine
// whose host routine computes something else is reported, by name, with the
// first sample that differs; with the right host routine it passes.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "frame/entry.h"
#include "frame/startup_testing.h"
#include "conformance/verify.h"
#include "host/routine_sets.h"
#include "perf/speed_table.h"
#include "tools/startup_summary.h"
#include "host/host_record.h"
#include "tools/main_job.h"
#include "host/routines.h"
#include "perf/workloads.h"
#include "tests/plugin_entries.h"

namespace {

const host::RoutineInfo &Find(const std::string &name) {
    for (const host::RoutineInfo &r : host::BuiltRoutines())
        if (name == r.name) return r;
    ADD_FAILURE() << "no routine " << name;
    std::abort();
}

// The table line Verify printed for `name`, or empty.
std::string LineOf(const std::string &output, const std::string &name) {
    size_t at = 0;
    while ((at = output.find(name + " ", at)) != std::string::npos) {
        if (at == 0 || output[at - 1] == '\n') return output.substr(at, output.find('\n', at) - at);
        at += name.size();
    }
    return {};
}

class VerifyReport : public ::testing::Test {
protected:
    void SetUp() override {
        halideqk::ResetStartupForTesting();
        std::FILE *sink = std::fopen("/dev/null", "w");
        ASSERT_NE(sink, nullptr);
        const bool started = tools::StartupSummary(test::ThePlugin(), record, sink);
        std::fclose(sink);
        ASSERT_TRUE(started);
    }
    void TearDown() override { halideqk::ResetStartupForTesting(); }

    // Runs Verify on `routines`, answering its result and what it printed.
    int Run(const std::vector<host::RoutineInfo> &routines, std::string &output) {
        char *text = nullptr;
        size_t length = 0;
        std::FILE *out = open_memstream(&text, &length);
        const int failures = conformance::Verify(test::ThePlugin(), record, out, routines);
        std::fclose(out);
        output.assign(text, length);
        std::free(text);
        return failures;
    }

    host::HostRecord record;
};

TEST_F(VerifyReport, AWrongHostRoutineIsReportedWithItsFirstDifference) {
    // Normal's host routine swapped for Screen's, which has the same
    // signature but computes another blend; Screen itself stays right.
    host::RoutineInfo wrong = Find("Blend8Normal");
    wrong.reference = Find("Blend8Screen").reference;
    const std::vector<host::RoutineInfo> routines = {wrong, Find("Blend8Screen")};

    std::string output;
    const int failures = Run(routines, output);
    // Every set this processor runs, and the patched slot.
    const int expected = int(host::AvailableRoutineSets().size()) + 1;
    EXPECT_EQ(failures, expected) << output;

    const std::string line = LineOf(output, "Blend8Normal");
    ASSERT_FALSE(line.empty()) << output;
    EXPECT_NE(line.find("FAIL"), std::string::npos) << line;
    // The first differing sample: where it is and both values.
    EXPECT_NE(line.find("differs at byte offset "), std::string::npos) << line;
    EXPECT_NE(line.find("(host "), std::string::npos) << line;
    EXPECT_NE(line.find(", plug-in "), std::string::npos) << line;

    const std::string screen = LineOf(output, "Blend8Screen");
    ASSERT_FALSE(screen.empty()) << output;
    EXPECT_EQ(screen.find("FAIL"), std::string::npos) << screen;
    EXPECT_NE(output.find("verify: FAILED (" + std::to_string(expected) + " failures)"), std::string::npos)
        << output;
}

TEST_F(VerifyReport, TheRowsCarryTheFailure) {
    host::RoutineInfo wrong = Find("SetRect");
    // SetRect's host routine replaced by one filling with the wrong value.
    struct Off {
        static void SetRect(u8 *dst, int rows, int columns, int rowBytes, u8 value) {
            for (int y = 0; y < rows; ++y)
                for (int x = 0; x < columns; ++x) dst[long(y) * rowBytes + x] = u8(value + 1);
        }
    };
    wrong.reference = reinterpret_cast<void *>(&Off::SetRect);
    std::FILE *sink = std::fopen("/dev/null", "w");
    const conformance::VerifyReport report = conformance::VerifyRoutines(test::ThePlugin(), record, sink, {wrong});
    std::fclose(sink);
    ASSERT_EQ(report.rows.size(), 1u);
    EXPECT_EQ(report.rows[0].name, "SetRect");
    // Every set this processor runs fails; SetRect has no slot of its own.
    const int sets = int(host::AvailableRoutineSets().size());
    EXPECT_EQ(report.rows[0].failures, sets);
    EXPECT_EQ(report.failures, sets);
    EXPECT_EQ(report.unlistedSlotsChanged, 0);
    ASSERT_EQ(report.rows[0].sets.size(), host::RoutineSets().size());
    for (size_t s = 0; s < host::RoutineSets().size(); ++s) {
        const std::string &cell = report.rows[0].sets[s];
        if (host::RoutineSets()[s].available)
            EXPECT_EQ(cell.rfind("FAIL ", 0), 0u) << cell;
        else
            EXPECT_EQ(cell, host::kNotAvailable);
    }
    EXPECT_EQ(report.rows[0].slot, "-");
    EXPECT_NE(report.rows[0].firstFailure.find("SSE4.1: "), std::string::npos) << report.rows[0].firstFailure;
    EXPECT_NE(report.rows[0].firstFailure.find("plug-in "), std::string::npos) << report.rows[0].firstFailure;
}

TEST_F(VerifyReport, WithTheRightHostRoutinesTheSameRoutinesPass) {
    const std::vector<host::RoutineInfo> routines = {Find("Blend8Normal"), Find("Blend8Screen"), Find("SetRect")};
    std::string output;
    EXPECT_EQ(Run(routines, output), 0) << output;
    for (const char *name : {"Blend8Normal", "Blend8Screen", "SetRect"}) {
        const std::string line = LineOf(output, name);
        ASSERT_FALSE(line.empty()) << output;
        EXPECT_EQ(line.find("FAIL"), std::string::npos) << line;
        EXPECT_NE(line.find("pass ("), std::string::npos) << line;
    }
    EXPECT_NE(output.find("verify: all passed (0 failures)"), std::string::npos) << output;
}

TEST_F(VerifyReport, AChangedSlotOutsideTheManifestIsAFailure) {
    // A slot the plug-in never patches, changed behind its back.
    int spare = -1;
    const halideqk::SuiteInfo &memory = halideqk::InfoOf(halideqk::Suite::Memory);
    for (int i = 0; i < memory.copyLength && spare < 0; ++i) {
        bool listed = false;
        for (const host::RoutineInfo &r : host::BuiltRoutines())
            if (r.suite == halideqk::Suite::Memory)
                for (int s : r.slots) listed = listed || s == i;
        if (!listed) spare = i;
    }
    ASSERT_GE(spare, 0);
    record.table(halideqk::Suite::Memory)[spare] = reinterpret_cast<void *>(&host::HostNoiseRoutine);
    std::string output;
    EXPECT_EQ(Run({Find("SetRect")}, output), 1) << output;
    EXPECT_NE(output.find("unlisted slots changed: 1"), std::string::npos) << output;
}

// The speed table's rows: every size for every routine timed, the AVX2 set
// also on one worker, and the worker count put back afterwards.
// Threads of this process, as the kernel lists them.
int ProcessThreads() {
    int threads = 0;
    if (DIR *dir = opendir("/proc/self/task")) {
        while (const dirent *entry = readdir(dir)) threads += entry->d_name[0] != '.';
        closedir(dir);
    }
    return threads;
}

// Lowering the count of a running pool leaves its workers taking tasks; the
// one-worker pass must start none.
TEST(SpeedTable, TheOneWorkerPassRunsOnTheCallingThreadAlone) {
    const host::RoutineInfo routine = Find("Blend8Normal");
    perf::Workload w = perf::WorkloadMaker(routine)(test::ThePlugin().routine("avx2", routine.name), 512, 512);
    const int before = HalideQKSetWorkerThreads(2);
    w.run();
    const int pooled = ProcessThreads();
    EXPECT_EQ(HalideQKSetWorkerThreads(1), 2);
    const int alone = ProcessThreads();
    EXPECT_EQ(pooled, alone + 1) << "two workers are the calling thread and one more";
    w.run();
    w.run();
    EXPECT_EQ(ProcessThreads(), alone) << "a worker ran beside the calling thread";
    HalideQKSetWorkerThreads(before);
}

// The two scale brushes share a signature without a pixel pointer; each is
// counted on its own sample size (a tip plane read, one written).
TEST(SpeedTable, ScaleBrushesCountTheirOwnSampleSize) {
    for (const auto &[name, sampleBytes] : {std::pair("ScaleBrush", 1), std::pair("ScaleBrush16", 2)}) {
        const host::RoutineInfo routine = Find(name);
        const perf::Workload w = perf::WorkloadMaker(routine)(routine.reference, 64, 96);
        EXPECT_EQ(w.bytesMoved, 2.0 * 64 * 96 * sampleBytes) << name;
    }
}

TEST(SpeedTable, TimesEverySizeAndRestoresTheWorkerCount) {
    const int before = HalideQKSetWorkerThreads(3);

    const std::vector<host::RoutineInfo> routines = {Find("SetRect"), Find("Blend8Normal")};
    perf::SpeedOptions options;
    options.budget = perf::SpeedBudget::Quick;
    options.progress = false;
    options.routines = &routines;
    char *text = nullptr;
    size_t length = 0;
    std::FILE *out = open_memstream(&text, &length);
    const perf::SpeedReport report = perf::MeasureSpeed(test::ThePlugin(), out, options);
    std::fclose(out);
    const std::string output(text, length);
    std::free(text);

    EXPECT_EQ(HalideQKSetWorkerThreads(before), 3);
    EXPECT_TRUE(report.oneThreadMeasured);
    const auto sizes = perf::SpeedSizes(perf::SpeedBudget::Quick);
    ASSERT_EQ(report.rows.size(), routines.size() * sizes.size());
    for (size_t i = 0; i < report.rows.size(); ++i) {
        const perf::SpeedRow &row = report.rows[i];
        EXPECT_EQ(row.name, routines[i / sizes.size()].name);
        EXPECT_EQ(row.rows, sizes[i % sizes.size()].first);
        EXPECT_EQ(row.columns, sizes[i % sizes.size()].second);
        for (double t : {row.host, row.sse41, row.avx2, row.avx2OneThread, row.memory}) EXPECT_GT(t, 0) << row.name;
        EXPECT_GT(row.avx2GBs(), 0);
        EXPECT_NE(output.find(row.name + std::string(34 - row.name.size(), ' ') + " " + row.shape()),
                  std::string::npos)
            << output;
    }
    EXPECT_TRUE(report.rows[0].writeOnly);  // a fill, measured against memset
    EXPECT_FALSE(report.rows.back().writeOnly);
    // The full table reaches memory-sized images; the quick one stays small.
    EXPECT_EQ(perf::SpeedSizes(perf::SpeedBudget::Default).back(), std::make_pair(4096, 4096));
    EXPECT_EQ(perf::SpeedSizes(perf::SpeedBudget::Default).front(), std::make_pair(8, 8));
}

}  // namespace

namespace {

std::vector<std::string> Names(const std::vector<host::RoutineInfo> &routines) {
    std::vector<std::string> names;
    for (const host::RoutineInfo &r : routines) names.push_back(r.name);
    return names;
}

}  // namespace

// --only keeps the routines whose names contain one of its words, in the
// list's order; empty words match nothing.
TEST(OnlyOption, KeepsTheRoutinesNamedByAnyWord) {
    const std::vector<host::RoutineInfo> &all = host::BuiltRoutines();
    std::vector<std::string> kept = Names(tools::RoutinesNamed(all, "Blend8NormalGamma,,MaximumRect"));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"Blend8NormalGamma", "MaximumRect", "MaximumRectDeep"}));
    EXPECT_TRUE(tools::RoutinesNamed(all, "").empty());
    EXPECT_TRUE(tools::RoutinesNamed(all, ",").empty());
    EXPECT_EQ(tools::RoutinesNamed(all, "Blend8").size(), tools::RoutinesNamed(all, "Blend8,Blend8").size());
}
