#include "adapters/pixel_noise.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <immintrin.h>

#include "HalideRuntime.h"
#include "adapters/steps_before.h"
#include "frame/noise.h"

namespace halideqk::adapters {

namespace {

// Bytes idx (each 0..31) of the 32 bytes lo, hi.  A shuffle index with its
// top bit set yields 0, so each half answers only for its own lanes.
__attribute__((always_inline, target("ssse3"))) inline __m128i Window32(__m128i lo, __m128i hi, __m128i idx) {
    const __m128i inHigh = _mm_cmpgt_epi8(idx, _mm_set1_epi8(15));
    return _mm_or_si128(_mm_shuffle_epi8(lo, _mm_or_si128(idx, inHigh)),
                        _mm_shuffle_epi8(hi, _mm_sub_epi8(idx, _mm_set1_epi8(16))));
}

// The first n (1 to 8) bytes at p in the low bytes of an integer, the rest
// zero, read without touching p[n] and on: two loads that overlap where n
// is not a power of two, their common bytes the same.  (A copy through a
// small buffer would cost a failed store-to-load forward on every short row.)
uint64_t LoadFew(const uint8_t *p, int n) {
    auto load = [](const uint8_t *q, auto width) {
        decltype(width) v;
        std::memcpy(&v, q, sizeof v);
        return uint64_t(v);
    };
    if (n == 8) return load(p, uint64_t());
    if (n >= 4) return load(p, uint32_t()) | load(p + n - 4, uint32_t()) << (8 * (n - 4));
    if (n >= 2) return load(p, uint16_t()) | load(p + n - 2, uint16_t()) << (8 * (n - 2));
    return p[0];
}

// The first n (1 to 16) tip bytes at p, the lanes past them 0 (uncovered).
__m128i LoadTip(const uint8_t *p, int n) {
    if (n == 16) return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    if (n <= 8) return _mm_cvtsi64_si128(int64_t(LoadFew(p, n)));
    return _mm_set_epi64x(int64_t(LoadFew(p + 8, n - 8)), int64_t(LoadFew(p, 8)));
}

// Draws sixteen pixels' bytes from position i, whose window of 16 x Step
// bytes lies inside the buffer, and moves i past them: the first bytes to
// `out`, the second ones `columns` bytes further on.  Pixel j's bytes are
// the window shuffled by the steps before it, at most 15 x Step.  Inlined
// into its row's loop, so the position, the only value one group passes to
// the next, stays in a register and the groups overlap.  Every processor
// the plug-in installs its routines on has SSE4.1, so the shuffle is there.
template <uint32_t Step>
__attribute__((always_inline, target("ssse3"))) inline void DrawSixteen(__m128i tip, uint8_t *out,
                                                                       std::ptrdiff_t columns, uint32_t &i,
                                                                       const uint8_t *noise) {
    uint32_t total;
    const __m128i before = StepsBefore(tip, _mm_set1_epi8(char(Step)), total);
    const auto *window = reinterpret_cast<const __m128i *>(noise + i);
    const __m128i lo = _mm_loadu_si128(window);
    if constexpr (Step == 1) {
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_shuffle_epi8(lo, before));
    } else {
        const __m128i hi = _mm_loadu_si128(window + 1);
        const __m128i first = Window32(lo, hi, before);
        const __m128i second = Window32(lo, hi, _mm_add_epi8(before, _mm_set1_epi8(1)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), first);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + columns), second);
    }
    i += total;
}

// Draws a row's pixels from column x on, sixteen at a time while their
// window lies inside the buffer, the last few padded with uncovered ones;
// returns the column it stopped at and leaves `position` after the pixels.
// The position and the buffer are held in locals: the stores of bytes could
// otherwise alias them.
template <uint32_t Step>
__attribute__((target("ssse3"))) int DrawSixteens(const uint8_t *row, uint8_t *out, int columns, int x,
                                                  uint32_t &position, const NoiseBytes &noise) {
    const uint8_t *data = noise.data;
    const int64_t last = noise.extent - 16 * int64_t(Step);
    uint32_t i = position;
    for (; x + 16 <= columns && int64_t(i) <= last; x += 16)
        DrawSixteen<Step>(_mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x)), out + x, columns, i, data);
    if (x < columns && int64_t(i) <= last) {
        uint8_t bytes[32];
        const int rest = columns - x;
        DrawSixteen<Step>(LoadTip(row + x, rest), bytes, 16, i, data);
        for (uint32_t o = 0; o < Step; ++o)
            std::memcpy(out + o * std::ptrdiff_t(columns) + x, bytes + 16 * o, size_t(rest));
        x = columns;
    }
    position = i;
    return x;
}

// The AVX2 draw: thirty-two pixels a step.  For each pixel, the number of
// covered pixels before it among the thirty-two (0..31); `covered` receives
// their total.
__attribute__((always_inline, target("avx2,popcnt"))) inline __m256i CoveredBefore32(__m256i tip,
                                                                                      uint32_t &covered) {
    const __m256i uncovered = _mm256_cmpeq_epi8(tip, _mm256_setzero_si256());
    const __m256i one = _mm256_add_epi8(uncovered, _mm256_set1_epi8(1));
    __m256i sum = _mm256_add_epi8(one, _mm256_slli_si256(one, 1));
    sum = _mm256_add_epi8(sum, _mm256_slli_si256(sum, 2));
    sum = _mm256_add_epi8(sum, _mm256_slli_si256(sum, 4));
    sum = _mm256_add_epi8(sum, _mm256_slli_si256(sum, 8));
    // The sums run within each sixteen-byte half: the low half's total is
    // added to every byte of the high half.
    const __m256i halfTotals = _mm256_shuffle_epi8(sum, _mm256_set1_epi8(15));
    sum = _mm256_add_epi8(sum, _mm256_permute2x128_si256(halfTotals, halfTotals, 0x08));
    covered = uint32_t(__builtin_popcount(~uint32_t(_mm256_movemask_epi8(uncovered))));
    return _mm256_sub_epi8(sum, one);
}

// Bytes idx (each 0..31) of the 32 bytes whose halves lo and hi hold,
// each half in both of its own halves.
__attribute__((always_inline, target("avx2"))) inline __m256i Pick32(__m256i lo, __m256i hi, __m256i idx) {
    // idx's bit 4 chooses the half: shifted to each byte's top bit.
    return _mm256_blendv_epi8(_mm256_shuffle_epi8(lo, idx), _mm256_shuffle_epi8(hi, idx),
                              _mm256_slli_epi16(idx, 3));
}
__attribute__((always_inline, target("avx2"))) inline __m256i Pick32(__m256i bytes, __m256i idx) {
    return Pick32(_mm256_permute2x128_si256(bytes, bytes, 0x00), _mm256_permute2x128_si256(bytes, bytes, 0x11),
                  idx);
}

// DrawSixteens' loop thirty-two pixels a step, from column 0 while a whole
// step's window lies inside the buffer; returns the column it stopped at.
// A covered pixel consumes Step bytes, so pixel j's bytes start at the
// window's (Step * k)th, k the covered pixels before it.  With two bytes a
// pixel, the window's 64 bytes are first split into the pairs' first bytes
// and their second ones, each then picked by k.
template <uint32_t Step>
__attribute__((target("avx2,popcnt"))) int DrawThirtyTwos(const uint8_t *row, uint8_t *out, int columns,
                                                          uint32_t &position, const NoiseBytes &noise) {
    const uint8_t *data = noise.data;
    const int64_t last = noise.extent - 32 * int64_t(Step);
    uint32_t i = position;
    int x = 0;
    for (; x + 32 <= columns && int64_t(i) <= last; x += 32) {
        uint32_t covered;
        const __m256i k = CoveredBefore32(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(row + x)), covered);
        const auto *window = reinterpret_cast<const __m128i *>(data + i);
        if constexpr (Step == 1) {
            const __m256i lo = _mm256_broadcastsi128_si256(_mm_loadu_si128(window));
            const __m256i hi = _mm256_broadcastsi128_si256(_mm_loadu_si128(window + 1));
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + x), Pick32(lo, hi, k));
        } else {
            // Per sixteen-byte half: its eight first bytes, then its eight
            // second ones; the halves' quarters then put in order.
            const __m256i split = _mm256_setr_epi8(0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15, 0, 2, 4,
                                                   6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15);
            const __m256i a = _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(window)), split);
            const __m256i b =
                _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(window + 2)), split);
            const __m256i firsts = _mm256_permute4x64_epi64(_mm256_unpacklo_epi64(a, b), 0xD8);
            const __m256i seconds = _mm256_permute4x64_epi64(_mm256_unpackhi_epi64(a, b), 0xD8);
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + x), Pick32(firsts, k));
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + columns + x), Pick32(seconds, k));
        }
        i += covered * Step;
    }
    position = i;
    return x;
}

// Draws one tip row's bytes from position i into its `step` rows of `out`
// (`columns` apart) and returns the position after the row.  For one or two
// bytes a pixel, thirty-two pixels at a time where `width` allows, then
// sixteen.  Positions only grow along a row, so once a window would leave
// the buffer the rest go one at a time, clamped.
uint32_t DrawRow(const uint8_t *row, uint8_t *out, int columns, uint32_t step, uint32_t i, const NoiseBytes &noise,
                 DrawWidth width) {
    int x = 0;
    const bool wide = width == DrawWidth::ThirtyTwo;
    if (step == 1) {
        if (wide) x = DrawThirtyTwos<1>(row, out, columns, i, noise);
        x = DrawSixteens<1>(row, out, columns, x, i, noise);
    }
    if (step == 2) {
        if (wide) x = DrawThirtyTwos<2>(row, out, columns, i, noise);
        x = DrawSixteens<2>(row, out, columns, x, i, noise);
    }
    const int64_t last = noise.extent - 1;
    for (; x < columns; ++x) {
        const int64_t k = int32_t(i);
        for (uint32_t o = 0; o < step; ++o)
            out[o * std::ptrdiff_t(columns) + x] = noise.data[std::clamp<int64_t>(k + o, 0, last)];
        i += row[x] != 0 ? step : 0;
    }
    return i;
}

// How far one row moves the position: `step` for each covered pixel, modulo
// 2^32 as the position itself moves.
uint32_t RowAdvance(const uint8_t *row, int columns, uint32_t step) {
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1);
    __m128i counts = zero;
    int x = 0;
    for (; x + 16 <= columns; x += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
        counts = _mm_add_epi64(counts, _mm_sad_epu8(_mm_andnot_si128(_mm_cmpeq_epi8(v, zero), one), zero));
    }
    uint32_t covered = uint32_t(_mm_cvtsi128_si32(counts)) + uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(counts, 8)));
    for (; x < columns; ++x) covered += row[x] != 0;
    return covered * step;
}

// A band drawn on the worker pool, kTaskRows rows a task: first each row's
// advance into `starts`, then (once the calling thread has turned those
// into row starts) each row's bytes.
constexpr int kTaskRows = 16;

struct BandDraw {
    const uint8_t *tip;
    std::ptrdiff_t tipRowBytes;
    uint8_t *out;
    uint32_t *starts;
    int rows, columns;
    uint32_t step;
    NoiseBytes noise;
    DrawWidth width;

    template <typename F>
    void forRowsOf(int task, F row) const {
        const int end = std::min(rows, (task + 1) * kTaskRows);
        for (int y = task * kTaskRows; y < end; ++y) row(y, tip + y * tipRowBytes);
    }
};

int AdvanceTask(void *, int task, uint8_t *closure) {
    const auto *band = reinterpret_cast<const BandDraw *>(closure);
    band->forRowsOf(task, [&](int y, const uint8_t *row) { band->starts[y] = RowAdvance(row, band->columns, band->step); });
    return 0;
}

int DrawTask(void *, int task, uint8_t *closure) {
    const auto *band = reinterpret_cast<const BandDraw *>(closure);
    const std::ptrdiff_t rowBytes = std::ptrdiff_t(band->columns) * band->step;
    band->forRowsOf(task, [&](int y, const uint8_t *row) {
        DrawRow(row, band->out + y * rowBytes, band->columns, band->step, band->starts[y], band->noise,
                band->width);
    });
    return 0;
}

// Bands of fewer pixels are drawn on the calling thread: waking the pool
// would cost more than it saves.
constexpr int64_t kParallelPixels = int64_t(1) << 16;

}  // namespace

DrawWidth WidestDraw() {
    // The processor's own answer (its cpuid and the system's saving of the
    // wide registers), not the routine set's: the sets differ in their
    // pipelines, and every set draws the same bytes.
    static const DrawWidth widest = [] {
        __builtin_cpu_init();
        const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
        return avx2 ? DrawWidth::ThirtyTwo : DrawWidth::Sixteen;
    }();
    return widest;
}

NoiseCursor FillNoiseBytes(const uint8_t *tip, std::ptrdiff_t tipRowBytes, uint8_t *out, int rows, int columns,
                           uint32_t step, NoiseCursor from, NoiseBytes noise, DrawWidth width) {
    NoiseCursor c = from;
    const std::ptrdiff_t rowBytes = std::ptrdiff_t(columns) * step;
    for (int y = 0; y < rows; ++y) {
        const uint32_t end =
            DrawRow(tip + y * tipRowBytes, out + y * rowBytes, columns, step, c.position, noise, width);
        c.endRow(end - c.position);
    }
    return c;
}

NoiseCursor FillNoiseBytesOnPool(const uint8_t *tip, std::ptrdiff_t tipRowBytes, uint8_t *out, uint32_t *starts,
                                 int rows, int columns, uint32_t step, NoiseCursor from, NoiseBytes noise,
                                 DrawWidth width) {
    if (rows < 2 * kTaskRows || int64_t(rows) * columns < kParallelPixels)
        return FillNoiseBytes(tip, tipRowBytes, out, rows, columns, step, from, noise, width);
    BandDraw band{tip, tipRowBytes, out, starts, rows, columns, step, noise, width};
    auto *closure = reinterpret_cast<uint8_t *>(&band);
    const int tasks = (rows + kTaskRows - 1) / kTaskRows;
    // The tasks always succeed, so the pool's status has nothing to report.
    halide_do_par_for(nullptr, AdvanceTask, 0, tasks, closure);
    // The row starts, moved on and wrapped as FillNoiseBytes moves them.
    NoiseCursor c = from;
    for (int y = 0; y < rows; ++y) {
        const uint32_t advance = starts[y];
        starts[y] = c.position;
        c.endRow(advance);
    }
    halide_do_par_for(nullptr, DrawTask, 0, tasks, closure);
    return c;
}

PixelNoise::PixelNoise(const uint8_t *tip, std::ptrdiff_t tipRowBytes, int rows, int columns, uint32_t step,
                       int left, int top, const void *address, bool extraByte, int maxBandRows)
    : tip_(tip), tipRowBytes_(tipRowBytes), columns_(columns), step_(step) {
    const uint8_t *data = HalideQKGetNoiseTable();
    const uint32_t wrap = gNoiseWrap;
    // An announcement of no bytes is no noise buffer, for every routine.
    if (data == nullptr || wrap == 0 || gNoiseLength == 0 || rows <= 0 || columns <= 0) return;
    // A band is all rows, or whole 64-row strips (at least two) of about
    // kBandBytes, and no more than a pipeline call can take; one row's
    // bytes must fit a buffer.
    constexpr int kStrip = 64;
    const int64_t rowBytes = int64_t(columns) * step;
    const int64_t fit = std::max<int64_t>(2 * kStrip, kBandBytes / rowBytes / kStrip * kStrip);
    bandRows_ = int(std::min<int64_t>({rows, fit, std::max<int64_t>(1, INT32_MAX / rowBytes), maxBandRows}));
    if (int64_t(bandRows_) * rowBytes > INT32_MAX) return;
    // The band's bytes, then its row starts on a 4-byte boundary.
    const size_t bandBytes = (size_t(bandRows_) * size_t(rowBytes) + 3) & ~size_t(3);
    const size_t need = bandBytes + size_t(bandRows_) * sizeof(uint32_t);
    bytes_ = need <= sizeof local_ ? local_ : static_cast<uint8_t *>(std::malloc(need));
    if (bytes_ == nullptr) return;
    starts_ = reinterpret_cast<uint32_t *>(bytes_ + bandBytes);
    const uint32_t start = NoiseStart(left, top, address, wrap);
    cursor_ = {start, reinterpret_cast<uintptr_t>(data) + start};
    const uint64_t extent = uint64_t(gNoiseLength) + (extraByte ? 1 : 0);
    noise_ = {data, int64_t(std::min<uint64_t>(extent, INT32_MAX))};
}

BufferDesc PixelNoise::nextBand(int rows) {
    cursor_ = FillNoiseBytesOnPool(tip_, tipRowBytes_, bytes_, starts_, rows, columns_, step_, cursor_, noise_);
    tip_ += rows * tipRowBytes_;
    return BufferDesc::Plane(bytes_, rows * int(step_), columns_, columns_);
}

PixelNoise::~PixelNoise() {
    if (bytes_ != local_) std::free(bytes_);
}

}  // namespace halideqk::adapters
