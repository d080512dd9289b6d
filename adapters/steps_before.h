// Sixteen tip bytes' noise advances, for the row fills of the noise
// positions and the noise bytes.
#pragma once

#include <cstdint>

#include <emmintrin.h>

namespace halideqk::adapters {

// Lane j: the sum of `steps` (a byte, at most 15, in every lane) over the
// covered (non-zero) bytes among tip lanes 0..j-1, the exclusive prefix sum;
// `total` receives the sum over all sixteen, which fits a byte.
inline __m128i StepsBefore(__m128i v, __m128i steps, uint32_t &total) {
    const __m128i advance = _mm_andnot_si128(_mm_cmpeq_epi8(v, _mm_setzero_si128()), steps);
    __m128i sum = _mm_add_epi8(advance, _mm_slli_si128(advance, 1));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 2));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 4));
    sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 8));
    total = uint32_t(_mm_extract_epi16(sum, 7)) >> 8;
    return _mm_sub_epi8(sum, advance);
}

}  // namespace halideqk::adapters
