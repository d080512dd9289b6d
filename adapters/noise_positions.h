// The per-call noise of the 8-bit brush routines.
//
// A brush routine dithers each covered pixel of its tip with the next noise
// bytes of the host's buffer, in raster order, starting at a position hashed
// from the call's rectangle and an address and wrapping at row ends.  So
// that rows can run in parallel, the adapter first records every pixel's
// position in a table, and the pipeline reads the bytes through it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "adapters/buffer_desc.h"

namespace halideqk::adapters {

// The noise start: a pseudo-random position below `wrap` (not zero) from the
// rectangle's left column and top row and the low 32 bits of `address`.
uint32_t NoiseStart(int left, int top, const void *address, uint32_t wrap);

// A noise position and the matching noise address (kept as an integer: it
// may run past the host's bytes without ever being dereferenced).
struct NoiseCursor {
    uint32_t position;
    uintptr_t address;
};

// Fills `table` (rows x columns entries, row-major) with the position of each
// pixel's first noise byte, from `from` on: each non-zero tip byte advances
// the position and the address by `step` after its own entry; after each
// row, an address at or past the announced wrap limit brings both back by
// the wrap distance.  The tip's rows are `tipRowBytes` apart.  Returns where
// the next row would start; nothing is written for fewer than one row.
NoiseCursor FillNoiseIndexTable(const uint8_t *tip, std::ptrdiff_t tipRowBytes, int32_t *table, int rows,
                                int columns, uint32_t step, NoiseCursor from);

// FillNoiseIndexTable with the rows of a large band on the worker pool: one
// pass finds how far each row moves the position, the calling thread turns
// those into row starts (wrapping as above), and a second pass writes the
// rows.  `starts` has room for `rows` entries.  The entries are the same.
NoiseCursor FillNoiseIndexTableOnPool(const uint8_t *tip, std::ptrdiff_t tipRowBytes, int32_t *table,
                                      uint32_t *starts, int rows, int columns, uint32_t step, NoiseCursor from);

// One call's noise: the host's bytes, and the position table over a tip
// rectangle, built a band of rows at a time so that it stays in cache
// between being written here and read by the pipeline (the positions run on
// from band to band exactly as over the whole rectangle).  ready() is false,
// and the routine must write nothing, when the host has not announced a
// noise buffer or the table cannot be allocated.  The table is freed with
// the object.
class NoisePositions {
public:
    // `extraByte`: the noise buffer reaches one byte past the announced
    // length (the host provides it for the routines that read it).  No band
    // has more than `maxBandRows` rows (what one pipeline call can take).
    NoisePositions(const uint8_t *tip, std::ptrdiff_t tipRowBytes, int rows, int columns, uint32_t step,
                   int left, int top, const void *address, bool extraByte, int maxBandRows);
    ~NoisePositions();
    NoisePositions(const NoisePositions &) = delete;
    NoisePositions &operator=(const NoisePositions &) = delete;

    bool ready() const { return table_ != nullptr; }
    BufferDesc noise() const { return BufferDesc::Run(noise_, noiseExtent_); }
    // Rows per band: all of them, or a multiple of the 64-row strips.
    int bandRows() const { return bandRows_; }
    // Fills the positions of the next `rows` rows (at most bandRows()) and
    // describes them as the pipeline's "noiseIndex".
    BufferDesc nextBand(int rows);

    // Table bytes a band aims at: well inside a core's share of the cache.
    static constexpr int64_t kBandBytes = 1 << 21;

private:
    const uint8_t *tip_;
    std::ptrdiff_t tipRowBytes_;
    int columns_;
    uint32_t step_;
    NoiseCursor cursor_{};
    const uint8_t *noise_ = nullptr;
    int noiseExtent_ = 0;
    int bandRows_ = 0;
    int32_t *table_ = nullptr;
    uint32_t *starts_ = nullptr;  // the band's row starts, after its table
};

// Runs `band(y, rows, noiseIndex)` over the rectangle's bands in order.
template <typename F>
void ForEachBand(NoisePositions &noise, int rows, F band) {
    // Counted in 64 bits: the last step may pass INT_MAX.
    for (int64_t y = 0; y < rows; y += noise.bandRows()) {
        const int n = int(rows - y < noise.bandRows() ? rows - y : noise.bandRows());
        BufferDesc index = noise.nextBand(n);
        band(int(y), n, index);
    }
}

}  // namespace halideqk::adapters
