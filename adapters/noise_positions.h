// Noise positions of the 8-bit brush routines.
//
// A brush routine dithers each covered pixel of its tip with the next noise
// bytes of the host's buffer, in raster order, starting at a position hashed
// from the call's rectangle and an address and wrapping at row ends.  A
// pixel's position is where its first byte lies; the exported position
// table (ComputeNoiseIndexTable) records it for every pixel, and the
// adapters draw the bytes themselves (adapters/pixel_noise.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace halideqk::adapters {

// The noise start: a pseudo-random position below `wrap` (not zero) from the
// rectangle's left column and top row and the low 32 bits of `address`.
uint32_t NoiseStart(int left, int top, const void *address, uint32_t wrap);

// A noise position and the matching noise address (kept as an integer: it
// may run past the host's bytes without ever being dereferenced).
struct NoiseCursor {
    uint32_t position;
    uintptr_t address;

    // Moves on over a row that advanced the position by `advance`, then,
    // once per row, brings an address at or past the announced wrap limit
    // back by the wrap distance.
    void endRow(uint32_t advance);
};

// Fills `table` (rows x columns entries, row-major) with the position of each
// pixel's first noise byte, from `from` on: each non-zero tip byte advances
// the position and the address by `step` after its own entry; after each
// row, an address at or past the announced wrap limit brings both back by
// the wrap distance.  The tip's rows are `tipRowBytes` apart.  Returns where
// the next row would start; nothing is written for fewer than one row.
NoiseCursor FillNoiseIndexTable(const uint8_t *tip, std::ptrdiff_t tipRowBytes, int32_t *table, int rows,
                                int columns, uint32_t step, NoiseCursor from);

}  // namespace halideqk::adapters
