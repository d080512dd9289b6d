// SplitMix64, the generator that fills test and benchmark images: one
// multiply-xorshift step per 64 random bits, far cheaper than drawing every
// byte of a large image from the Mersenne Twister.
#pragma once

#include <cstdint>

namespace host {

inline uint64_t SplitMix64(uint64_t &state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace host
