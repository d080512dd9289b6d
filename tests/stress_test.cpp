// Many host threads at once: eight threads call the built routines of both
// sets concurrently, in different orders, for a bounded time, each checking
// its results against the host's routine.  Brush routines read the live
// noise buffer announced before the threads start.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "conformance/checks.h"
#include "host/routines.h"
#include "tests/plugin_entries.h"

namespace {

TEST(Concurrency, EightThreadsCallEveryFamilyAtOnceAndAgreeWithTheHost) {
    test::ThePlugin();
    constexpr int kThreads = 8;
    // Six seconds on every commit; the long run sets HALIDEQK_STRESS_SECONDS.
    const char *seconds = std::getenv("HALIDEQK_STRESS_SECONDS");
    const auto kBudget = std::chrono::seconds(seconds ? std::atoi(seconds) : 6);
    const std::vector<host::RoutineInfo> &routines = host::BuiltRoutines();
    const int n = int(routines.size());
    std::atomic<int> checks{0}, runs{0};
    std::mutex failuresLock;
    std::vector<std::string> failures;
    const auto deadline = std::chrono::steady_clock::now() + kBudget;

    auto worker = [&](int t) {
        conformance::Rng rng(1000 + t);
        // The threads share the sets this processor runs between them.
        const char *set = test::kSets[size_t(t) % test::kSets.size()];
        // Each thread walks the manifest from its own place with its own step,
        // so different families overlap in time; a long budget walks it again.
        const int step = 2 * t + 1;
        for (long i = 0; std::chrono::steady_clock::now() < deadline; ++i) {
            const host::RoutineInfo &r = routines[size_t((t * n / kThreads + i * step) % n)];
            void *entry = test::ThePlugin().routine(set, r.name);
            const conformance::Outcome o = conformance::Check(r, entry, rng, conformance::FloatUlpsAllowed(set));
            ++checks;
            runs += o.runs;
            if (o.failures != 0) {
                std::lock_guard<std::mutex> lock(failuresLock);
                failures.push_back(std::string(set) + " " + r.name + ": " + o.firstFailure);
            }
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(worker, t);
    for (std::thread &th : threads) th.join();

    EXPECT_GE(checks.load(), kThreads);
    EXPECT_TRUE(failures.empty()) << failures.size() << " failed, first " << failures.front();
    std::printf("%d routine checks, %d calls of each side, on %d threads\n", checks.load(), runs.load(), kThreads);
}

}  // namespace
