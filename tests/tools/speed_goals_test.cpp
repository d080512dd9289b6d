// The speed goals drawn from the tables: which routines are bound by memory
// and miss 90% of memcpy, which are bound by arithmetic and miss 10x the host
// or 1.8x from one worker, which calls lose to the host, which peers win; and
// that the report names each miss.
#include <gtest/gtest.h>

#include <string>

#include "report/report_html.h"
#include "perf/speed_goals.h"

namespace {

// A row at `size` squared moving `bytes`, with memcpy of them taking `memory`.
perf::SpeedRow Row(const char *name, int size, double host, double avx2, double memory, double bytes) {
    perf::SpeedRow r;
    r.name = name;
    r.rows = r.columns = size;
    r.host = host;
    r.sse41 = r.avx2 = avx2;
    r.memory = memory;
    r.bytesMoved = bytes;
    return r;
}

// Two routines over the same bytes at 512 and 4096 (64 times the bytes):
// "Copyish" gets through its bytes in cache 4 times faster than memcpy from
// memory, "Heavy" 4 times slower.  At 4096 memcpy takes 10 ms.
perf::SpeedReport FullReport(double copyishAt4096) {
    perf::SpeedReport s;
    const double bytes512 = 1e6, bytes4096 = 64e6;
    s.rows.push_back(Row("Copyish", 8, 1e-7, 5e-8, 1e-8, 128));
    s.rows.push_back(Row("Copyish", 512, 1e-3, 10e-3 / 64 / 4, 1e-4, bytes512));
    s.rows.push_back(Row("Copyish", 4096, 0.2, copyishAt4096, 10e-3, bytes4096));
    s.rows.push_back(Row("Heavy", 8, 1e-7, 2e-7, 1e-8, 128));
    s.rows.push_back(Row("Heavy", 512, 1e-2, 10e-3 / 64 * 4, 1e-4, bytes512));
    s.rows.push_back(Row("Heavy", 4096, 0.9, 40e-3, 10e-3, bytes4096));
    return s;
}

TEST(SpeedGoals, MemoryBoundRoutinesBelowNinetyPercentAreNamed) {
    // 11.1 ms against memcpy's 10: just above 90%.
    perf::SpeedGoals met = perf::EvaluateSpeedGoals(FullReport(11.1e-3), nullptr);
    ASSERT_TRUE(met.memoryMeasured());
    EXPECT_EQ(met.memoryShape, "4096x4096");
    EXPECT_EQ(met.cacheShape, "512x512");
    ASSERT_EQ(met.memoryBound.size(), 1u);
    EXPECT_EQ(met.memoryBound[0].name, "Copyish");
    EXPECT_NEAR(met.memoryBound[0].inCache, 4.0, 1e-9);
    EXPECT_EQ(met.computeBound, 1);
    EXPECT_EQ(met.memoryBoundBelowGoal(), 0);

    perf::SpeedGoals missed = perf::EvaluateSpeedGoals(FullReport(20e-3), nullptr);
    ASSERT_EQ(missed.memoryBound.size(), 1u);
    EXPECT_DOUBLE_EQ(missed.memoryBound[0].ofMemory, 0.5);
    EXPECT_EQ(missed.memoryBoundBelowGoal(), 1);
}

TEST(SpeedGoals, ArithmeticBoundRoutinesUnderTenTimesOrFlatOnOneWorkerAreNamed) {
    // Heavy: 0.9 s on the host, 40 ms ours (22.5x), a quarter of memcpy.
    perf::SpeedReport s = FullReport(11e-3);
    for (perf::SpeedRow &r : s.rows) r.avx2OneThread = r.avx2 * 1.9;
    perf::SpeedGoals met = perf::EvaluateSpeedGoals(s, nullptr);
    EXPECT_TRUE(met.belowSpeedup.empty());
    EXPECT_TRUE(met.belowScaling.empty());

    s.rows[5].host = 0.3;                 // 7.5x at 4096
    s.rows[4].avx2OneThread = s.rows[4].avx2 * 1.2;  // flat at 512
    perf::SpeedGoals missed = perf::EvaluateSpeedGoals(s, nullptr);
    ASSERT_EQ(missed.belowSpeedup.size(), 1u);
    EXPECT_EQ(missed.belowSpeedup[0].name, "Heavy");
    EXPECT_DOUBLE_EQ(missed.belowSpeedup[0].speedup, 7.5);
    ASSERT_EQ(missed.belowScaling.size(), 1u);
    EXPECT_EQ(missed.belowScaling[0].shape, "512x512");
    EXPECT_NEAR(missed.belowScaling[0].scaling, 1.2, 1e-9);

    // Where the host's own time caps it, 80% of memcpy is enough.
    s.rows[5].avx2 = 12e-3;
    s.rows[5].host = 0.1;
    EXPECT_TRUE(perf::EvaluateSpeedGoals(s, nullptr).belowSpeedup.empty());
}

TEST(SpeedGoals, QuickSizesDoNotClaimAnythingAboutMemory) {
    perf::SpeedReport s;
    s.rows.push_back(Row("Copyish", 8, 1e-7, 5e-8, 1e-8, 128));
    s.rows.push_back(Row("Copyish", 64, 1e-6, 5e-7, 1e-7, 8192));
    const perf::SpeedGoals g = perf::EvaluateSpeedGoals(s, nullptr);
    EXPECT_FALSE(g.memoryMeasured());
    EXPECT_TRUE(g.memoryBound.empty());
    EXPECT_EQ(g.rowsTimed, 2);
}

TEST(SpeedGoals, SlowerCallsAndFasterPeersAreListedAndReported) {
    perf::PeerReport peers;
    perf::PeerRow won, lost;
    won.routine = "Copyish";
    won.library = "OpenCV";
    won.ours = 1e-3;
    won.peer = 2e-3;
    lost = won;
    lost.routine = "Heavy";
    lost.peer = 0.5e-3;
    peers.rows = {won, lost};

    const perf::SpeedReport s = FullReport(20e-3);
    const perf::SpeedGoals g = perf::EvaluateSpeedGoals(s, &peers);
    EXPECT_EQ(g.rowsTimed, 6);
    ASSERT_EQ(g.slowerThanHost.size(), 1u);  // Heavy at 8x8: 0.2 us against the host's 0.1
    EXPECT_EQ(g.slowerThanHost[0].name, "Heavy");
    EXPECT_EQ(g.slowerThanHost[0].shape, "8x8");
    EXPECT_EQ(g.slowerBeyondAllowance(), 1);  // by 100 ns
    perf::SpeedReport near = s;
    for (perf::SpeedRow &r : near.rows)
        if (r.name == "Heavy" && r.rows == 8) r.avx2 = r.host + 15e-9;
    const perf::SpeedGoals within = perf::EvaluateSpeedGoals(near, nullptr);
    EXPECT_EQ(within.slowerThanHost.size(), 1u);
    EXPECT_EQ(within.slowerBeyondAllowance(), 0) << "15 ns slower is within the allowance";
    EXPECT_EQ(g.peersTimed, 2);
    ASSERT_EQ(g.peerFaster.size(), 1u);
    EXPECT_EQ(g.peerFaster[0]->routine, "Heavy");

    report::ReportContent c;
    c.speed = &s;
    c.peers = &peers;
    const std::string html = report::RenderReport(c);
    EXPECT_NE(html.find("<h2>Speed goals</h2>"), std::string::npos);
    EXPECT_NE(html.find("Below: Copyish 50%"), std::string::npos);
    EXPECT_NE(html.find("Slower (host | ours): Heavy 8x8 (0.10 | 0.20 us)"), std::string::npos);
    EXPECT_NE(html.find("Peer faster: Heavy (OpenCV 0.50x)"), std::string::npos);
    // Only Heavy's speed-up (22.5x) is met; its scaling was not measured.
    EXPECT_NE(html.find("one worker to the default workers under 1.8x at 512x512 or 4096x4096: not measured"),
              std::string::npos);
    size_t metsInMisses = 0;
    for (size_t at = 0; (at = html.find("<b>met</b>", at)) != std::string::npos; ++at) ++metsInMisses;
    EXPECT_EQ(metsInMisses, 1u);

    // Everything met: each goal says so, and nothing is flagged.
    perf::SpeedReport fast = FullReport(10e-3);
    fast.rows[3].avx2 = 0.5e-7;
    peers.rows = {won};
    c.speed = &fast;
    const std::string good = report::RenderReport(c);
    size_t mets = 0;
    for (size_t at = 0; (at = good.find("<b>met</b>", at)) != std::string::npos; ++at) ++mets;
    EXPECT_EQ(mets, 4u);
    EXPECT_EQ(good.find("class=\"miss\""), std::string::npos);
}

}  // namespace
