// SplitMix64, the generator that fills test and benchmark images: one
// multiply-xorshift step per 64 random bits, far cheaper than drawing every
// byte of a large image from the Mersenne Twister.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace host {

inline uint64_t SplitMix64(uint64_t &state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Fills `n` bytes, eight from each draw; the last few come from one more.
inline void SplitMixBytes(uint8_t *bytes, size_t n, uint64_t &state) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint64_t r = SplitMix64(state);
        std::memcpy(bytes + i, &r, 8);
    }
    if (i == n) return;
    const uint64_t r = SplitMix64(state);
    for (; i < n; ++i) bytes[i] = uint8_t(r >> (8 * (i % 8)));
}

}  // namespace host
