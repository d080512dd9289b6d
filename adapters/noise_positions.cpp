#include "adapters/noise_positions.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include <emmintrin.h>

#include "HalideRuntime.h"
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
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
            const __m128i advance = _mm_andnot_si128(_mm_cmpeq_epi8(v, zero), steps);
            __m128i sum = _mm_add_epi8(advance, _mm_slli_si128(advance, 1));
            sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 2));
            sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 4));
            sum = _mm_add_epi8(sum, _mm_slli_si128(sum, 8));
            const __m128i before = _mm_sub_epi8(sum, advance);
            const __m128i base = _mm_set1_epi32(int32_t(i));
            const __m128i lo = _mm_unpacklo_epi8(before, zero), hi = _mm_unpackhi_epi8(before, zero);
            auto *out = reinterpret_cast<__m128i *>(entries + x);
            _mm_storeu_si128(out + 0, _mm_add_epi32(base, _mm_unpacklo_epi16(lo, zero)));
            _mm_storeu_si128(out + 1, _mm_add_epi32(base, _mm_unpackhi_epi16(lo, zero)));
            _mm_storeu_si128(out + 2, _mm_add_epi32(base, _mm_unpacklo_epi16(hi, zero)));
            _mm_storeu_si128(out + 3, _mm_add_epi32(base, _mm_unpackhi_epi16(hi, zero)));
            i += uint32_t(_mm_extract_epi16(sum, 7)) >> 8;
        }
    }
    for (; x < columns; ++x) {
        entries[x] = int32_t(i);
        i += row[x] != 0 ? step : 0;
    }
    return i;
}

// How far one row moves the position: `step` for each covered pixel, modulo
// 2^32 as the position itself moves.
uint32_t RowAdvance(const uint8_t *row, int columns, uint32_t step) {
    uint32_t covered = 0;
    int x = 0;
    const __m128i zero = _mm_setzero_si128();
    for (; x + 16 <= columns; x += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row + x));
        covered += 16 - uint32_t(__builtin_popcount(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))));
    }
    for (; x < columns; ++x) covered += row[x] != 0;
    return covered * step;
}

// A band filled on the worker pool, kTaskRows rows a task: first each row's
// advance into `starts`, then (once the calling thread has turned those
// into row starts) each row's entries.
constexpr int kTaskRows = 16;

struct BandFill {
    const uint8_t *tip;
    std::ptrdiff_t tipRowBytes;
    int32_t *table;
    uint32_t *starts;
    int rows, columns;
    uint32_t step;

    template <typename F>
    void forRowsOf(int task, F row) const {
        const int end = std::min(rows, (task + 1) * kTaskRows);
        for (int y = task * kTaskRows; y < end; ++y) row(y, tip + y * tipRowBytes);
    }
};

int AdvanceTask(void *, int task, uint8_t *closure) {
    const auto *band = reinterpret_cast<const BandFill *>(closure);
    band->forRowsOf(task, [&](int y, const uint8_t *row) { band->starts[y] = RowAdvance(row, band->columns, band->step); });
    return 0;
}

int FillTask(void *, int task, uint8_t *closure) {
    const auto *band = reinterpret_cast<const BandFill *>(closure);
    band->forRowsOf(task, [&](int y, const uint8_t *row) {
        FillRow(row, band->table + std::ptrdiff_t(y) * band->columns, band->columns, band->step, band->starts[y]);
    });
    return 0;
}

// Bands of fewer entries are filled on the calling thread: waking the pool
// would cost more than it saves.
constexpr int64_t kParallelEntries = int64_t(1) << 16;

// Moves the cursor over a row that advanced it by `advance`, then, once per
// row, brings an address at or past the announced limit back by the wrap.
void EndRow(NoiseCursor &c, uint32_t advance) {
    c.position += advance;
    c.address += advance;
    if (c.address >= reinterpret_cast<uintptr_t>(gNoiseLimit)) {
        c.position -= gNoiseWrap;
        c.address -= gNoiseWrap;
    }
}

}  // namespace

NoiseCursor FillNoiseIndexTable(const uint8_t *tip, std::ptrdiff_t tipRowBytes, int32_t *table, int rows,
                                int columns, uint32_t step, NoiseCursor from) {
    NoiseCursor c = from;
    for (int y = 0; y < rows; ++y) {
        const uint32_t end =
            FillRow(tip + y * tipRowBytes, table + std::ptrdiff_t(y) * columns, columns, step, c.position);
        EndRow(c, end - c.position);
    }
    return c;
}

NoiseCursor FillNoiseIndexTableOnPool(const uint8_t *tip, std::ptrdiff_t tipRowBytes, int32_t *table,
                                      uint32_t *starts, int rows, int columns, uint32_t step, NoiseCursor from) {
    if (rows < 2 * kTaskRows || int64_t(rows) * columns < kParallelEntries)
        return FillNoiseIndexTable(tip, tipRowBytes, table, rows, columns, step, from);
    BandFill band{tip, tipRowBytes, table, starts, rows, columns, step};
    auto *closure = reinterpret_cast<uint8_t *>(&band);
    const int tasks = (rows + kTaskRows - 1) / kTaskRows;
    // The tasks always succeed, so the pool's status has nothing to report.
    halide_do_par_for(nullptr, AdvanceTask, 0, tasks, closure);
    // The row starts, moved on and wrapped as FillNoiseIndexTable moves them.
    NoiseCursor c = from;
    for (int y = 0; y < rows; ++y) {
        const uint32_t advance = starts[y];
        starts[y] = c.position;
        EndRow(c, advance);
    }
    halide_do_par_for(nullptr, FillTask, 0, tasks, closure);
    return c;
}

NoisePositions::NoisePositions(const uint8_t *tip, std::ptrdiff_t tipRowBytes, int rows, int columns,
                               uint32_t step, int left, int top, const void *address, bool extraByte,
                               int maxBandRows)
    : tip_(tip), tipRowBytes_(tipRowBytes), columns_(columns), step_(step) {
    const uint8_t *data = HalideQKGetNoiseTable();
    const uint32_t wrap = gNoiseWrap;
    // An announcement of no bytes is no noise buffer, for every routine.
    if (data == nullptr || wrap == 0 || gNoiseLength == 0 || rows <= 0 || columns <= 0) return;
    // A band is all rows, or whole 64-row strips (at least two) of about
    // kBandBytes of table, and no more than a pipeline call can take; one
    // row's table must fit a buffer.
    constexpr int kStrip = 64;
    const int64_t rowBytes = int64_t(columns) * int64_t(sizeof(int32_t));
    const int64_t fit = std::max<int64_t>(2 * kStrip, kBandBytes / rowBytes / kStrip * kStrip);
    bandRows_ = int(std::min<int64_t>({rows, fit, std::max<int64_t>(1, INT32_MAX / rowBytes), maxBandRows}));
    if (int64_t(bandRows_) * rowBytes > INT32_MAX) return;
    // The band's table, then its row starts.
    table_ = static_cast<int32_t *>(std::malloc(size_t(bandRows_) * (size_t(rowBytes) + sizeof(uint32_t))));
    if (table_ == nullptr) return;
    starts_ = reinterpret_cast<uint32_t *>(table_ + std::ptrdiff_t(bandRows_) * columns);
    const uint32_t start = NoiseStart(left, top, address, wrap);
    cursor_ = {start, reinterpret_cast<uintptr_t>(data) + start};
    const uint64_t extent = uint64_t(gNoiseLength) + (extraByte ? 1 : 0);
    noise_ = data;
    noiseExtent_ = int(std::min<uint64_t>(extent, INT32_MAX));
}

BufferDesc NoisePositions::nextBand(int rows) {
    cursor_ = FillNoiseIndexTableOnPool(tip_, tipRowBytes_, table_, starts_, rows, columns_, step_, cursor_);
    tip_ += rows * tipRowBytes_;
    return BufferDesc::Run(table_, rows * columns_);
}

NoisePositions::~NoisePositions() { std::free(table_); }

}  // namespace halideqk::adapters
