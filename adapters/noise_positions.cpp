#include "adapters/noise_positions.h"

#include <emmintrin.h>

#include "adapters/steps_before.h"
#include "frame/noise.h"

namespace halideqk::adapters {

uint32_t NoiseStart(int left, int top, const void *address, uint32_t wrap) {
    constexpr uint32_t kMultiplier = 1103515245u, kIncrement = 12345u;
    uint32_t h = ((uint32_t(left) * kMultiplier + kIncrement) >> 3) ^ uint32_t(top);
    h = ((h * kMultiplier + kIncrement) >> 3) ^ uint32_t(reinterpret_cast<uintptr_t>(address));
    h = (h * kMultiplier + kIncrement) >> 3;
    return h % wrap;
}

namespace {

// Writes one row's entries from position i and returns the position after
// the row.  Sixteen pixels at a time, each entry i plus the exclusive prefix
// sum of `step` over the covered pixels before it (sums of sixteen steps fit
// a byte for steps up to 15); the rest one at a time.
uint32_t FillRow(const uint8_t *row, int32_t *entries, int columns, uint32_t step, uint32_t i) {
    int x = 0;
    if (step <= 15) {
        const __m128i zero = _mm_setzero_si128(), steps = _mm_set1_epi8(char(step));
        for (; x + 16 <= columns; x += 16) {
            uint32_t total;
            const __m128i before = StepsBefore(_mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x)), steps, total);
            const __m128i base = _mm_set1_epi32(int32_t(i));
            const __m128i lo = _mm_unpacklo_epi8(before, zero), hi = _mm_unpackhi_epi8(before, zero);
            auto *out = reinterpret_cast<__m128i *>(entries + x);
            _mm_storeu_si128(out + 0, _mm_add_epi32(base, _mm_unpacklo_epi16(lo, zero)));
            _mm_storeu_si128(out + 1, _mm_add_epi32(base, _mm_unpackhi_epi16(lo, zero)));
            _mm_storeu_si128(out + 2, _mm_add_epi32(base, _mm_unpacklo_epi16(hi, zero)));
            _mm_storeu_si128(out + 3, _mm_add_epi32(base, _mm_unpackhi_epi16(hi, zero)));
            i += total;
        }
    }
    for (; x < columns; ++x) {
        entries[x] = int32_t(i);
        i += row[x] != 0 ? step : 0;
    }
    return i;
}

}  // namespace

void NoiseCursor::endRow(uint32_t advance) {
    position += advance;
    address += advance;
    if (address >= reinterpret_cast<uintptr_t>(gNoiseLimit)) {
        position -= gNoiseWrap;
        address -= gNoiseWrap;
    }
}

NoiseCursor FillNoiseIndexTable(const uint8_t *tip, std::ptrdiff_t tipRowBytes, int32_t *table, int rows,
                                int columns, uint32_t step, NoiseCursor from) {
    NoiseCursor c = from;
    for (int y = 0; y < rows; ++y) {
        const uint32_t end =
            FillRow(tip + y * tipRowBytes, table + std::ptrdiff_t(y) * columns, columns, step, c.position);
        c.endRow(end - c.position);
    }
    return c;
}

}  // namespace halideqk::adapters
