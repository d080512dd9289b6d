// Counts the heap allocations made on any thread while a window is open.
// This program's malloc stands in for the C library's, which it calls, so
// the plug-in's runtime and adapters allocate through it.
#pragma once

#include <atomic>

namespace heap {

extern std::atomic<bool> gCounting;
extern std::atomic<long> gAllocations;

// Counts while it lives.
class CountingWindow {
public:
    CountingWindow() { gCounting.store(true); }
    ~CountingWindow() { gCounting.store(false); }
    CountingWindow(const CountingWindow &) = delete;
    CountingWindow &operator=(const CountingWindow &) = delete;
};

}  // namespace heap
