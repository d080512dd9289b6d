// The per-call noise of the 8-bit brush routines: every pixel's own noise
// bytes, drawn from the host's buffer before the pipeline runs.
//
// A pixel's bytes are those at its noise position (adapters/noise_positions.h)
// and after it, each clamped into the buffer.  Drawing them here, sixteen
// pixels to a shuffle of the host's bytes, lets the pipeline read them as a
// plane beside the tip, so rows still run in parallel and in vectors while
// the bytes go in the order one raster scan would draw them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "adapters/buffer_desc.h"
#include "adapters/noise_positions.h"

namespace halideqk::adapters {

// The host's noise bytes as a routine may read them: `extent` bytes from
// `data` (at most INT32_MAX).
struct NoiseBytes {
    const uint8_t *data;
    int64_t extent;
};

// How many pixels a step the draw takes: sixteen (SSSE3) or thirty-two
// (AVX2).  Both draw the same bytes.  WidestDraw() is the widest this
// processor runs.
enum class DrawWidth { Sixteen, ThirtyTwo };
DrawWidth WidestDraw();

// Fills `out` with each pixel's noise bytes, from `from` on: byte o of
// pixel x of tip row y, at position k (the signed 32-bit entry
// FillNoiseIndexTable records), is noise[clamp(k + o, 0, extent - 1)], and
// goes to out[(y * step + o) * columns + x]: each tip row has `step` rows of
// bytes.  The positions move on exactly as that table's.  Returns
// where the next row would start; nothing is written for fewer than one row.
NoiseCursor FillNoiseBytes(const uint8_t *tip, std::ptrdiff_t tipRowBytes, uint8_t *out, int rows, int columns,
                           uint32_t step, NoiseCursor from, NoiseBytes noise,
                           DrawWidth width = WidestDraw());

// FillNoiseBytes with the rows of a large band on the worker pool: one pass
// finds how far each row moves the position, the calling thread turns those
// into row starts (wrapping as above), and a second pass draws the rows.
// `starts` has room for `rows` entries.  The bytes are the same.
NoiseCursor FillNoiseBytesOnPool(const uint8_t *tip, std::ptrdiff_t tipRowBytes, uint8_t *out, uint32_t *starts,
                                 int rows, int columns, uint32_t step, NoiseCursor from, NoiseBytes noise,
                                 DrawWidth width = WidestDraw());

// One call's noise over a tip rectangle, drawn a band of rows at a time so
// that it stays in cache between being written here and read by the
// pipeline (the positions run on from band to band exactly as over the whole
// rectangle).  ready() is false, and the routine must write nothing, when
// the host has not announced a noise buffer or the band cannot be
// allocated.  A small rectangle's band lives in the object itself (on the
// adapter's stack: a call of a few pixels should not pay for the heap); a
// larger one is allocated, and freed with the object.
class PixelNoise {
public:
    // `step`: noise bytes a covered pixel consumes (1, or 2 for the
    // airbrush).  `extraByte`: the noise buffer reaches one byte past the
    // announced length (the host provides it for the routines that read
    // it).  No band has more than `maxBandRows` rows (what one pipeline call
    // can take).
    PixelNoise(const uint8_t *tip, std::ptrdiff_t tipRowBytes, int rows, int columns, uint32_t step, int left,
               int top, const void *address, bool extraByte, int maxBandRows);
    ~PixelNoise();
    PixelNoise(const PixelNoise &) = delete;
    PixelNoise &operator=(const PixelNoise &) = delete;

    bool ready() const { return bytes_ != nullptr; }
    // Rows per band: all of them, or a multiple of the 64-row strips.
    int bandRows() const { return bandRows_; }
    // Draws the next `rows` rows (at most bandRows()) and describes them as
    // the pipeline's "noise": `step` rows of bytes for each tip row, the
    // first bytes of its pixels, then the second.
    BufferDesc nextBand(int rows);

    // Band bytes a band aims at: well inside a core's share of the cache.
    static constexpr int64_t kBandBytes = 1 << 20;

private:
    const uint8_t *tip_;
    std::ptrdiff_t tipRowBytes_;
    int columns_;
    uint32_t step_;
    NoiseCursor cursor_{};
    NoiseBytes noise_{};
    int bandRows_ = 0;
    uint8_t *bytes_ = nullptr;
    uint32_t *starts_ = nullptr;  // the band's row starts, after its bytes
    alignas(16) uint8_t local_[2048];
};

// Runs `band(y, rows, noise)` over the rectangle's bands in order.
template <typename F>
void ForEachBand(PixelNoise &noise, int rows, F band) {
    // Counted in 64 bits: the last step may pass INT_MAX.
    for (int64_t y = 0; y < rows; y += noise.bandRows()) {
        const int n = int(rows - y < noise.bandRows() ? rows - y : noise.bandRows());
        BufferDesc bytes = noise.nextBand(n);
        band(int(y), n, bytes);
    }
}

}  // namespace halideqk::adapters
