// HypotTable[i] = round(16384 * sqrt(1 + (i / 256)^2)), i = 0..256: the
// length of the vector (1, i / 256) in 2.14 fixed point.  The 8-bit Sobel
// filter scales the larger gradient component by it, with i the ratio of the
// smaller component to the larger, instead of taking a square root.
#pragma once

#include <array>
#include <cstdint>

namespace halideqk {

inline constexpr int kHypotEntries = 257;

// 16384 sqrt(1 + i^2 / 65536) = 64 sqrt(65536 + i^2): rounded to nearest as
// the integer root r of n = 4096 (65536 + i^2) plus one where n > r^2 + r.
constexpr uint16_t HypotEntry(uint32_t i) {
    const uint64_t n = 4096ull * (65536ull + uint64_t(i) * i);
    uint64_t lo = 0, hi = 1ull << 20;  // r^2 <= n < hi^2
    while (hi - lo > 1) {
        const uint64_t mid = (lo + hi) / 2;
        (mid * mid <= n ? lo : hi) = mid;
    }
    return uint16_t(n > lo * lo + lo ? lo + 1 : lo);
}

constexpr std::array<uint16_t, kHypotEntries> MakeHypotTable() {
    std::array<uint16_t, kHypotEntries> t{};
    for (int i = 0; i < kHypotEntries; ++i) t[i] = HypotEntry(uint32_t(i));
    return t;
}

static_assert(HypotEntry(0) == 16384 && HypotEntry(3) == 16385 && HypotEntry(4) == 16386 &&
                  HypotEntry(128) == 18318 && HypotEntry(256) == 23170,
              "HypotTable values");

}  // namespace halideqk
