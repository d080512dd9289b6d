// The host's record for its general 8-bit blend entries: a source rectangle
// or a constant source byte, a destination rectangle, an optional mask
// rectangle and an opacity.  All rectangles share rows and columns; samples
// are bytes with no notion of channels.  The record is host-owned and only
// read: routines that need different fields change a copy of it.
#pragma once

#include <cstddef>
#include <cstdint>

struct Blend8Parameters {
    uint32_t reserved0;            // not read
    int32_t rows;                  // rows of every rectangle
    int32_t columns;               // samples per row of every rectangle
    uint32_t reserved12;           // not read
    const uint8_t *source;         // null: the constant source byte everywhere
    uint64_t sourceRowBytes;       // low 32 bits, signed
    uint64_t constantSource;       // first byte is the source value
    uint8_t *destination;          // read and written
    uint64_t destinationRowBytes;  // low 32 bits, signed
    const uint8_t *mask;           // null: every pixel fully masked in (255)
    uint64_t maskRowBytes;         // low 32 bits, signed
    uint64_t opacity;              // first byte, 0..255
    uint8_t reserved80[16];        // not read
    const uint16_t *gammaToBlend;  // 256 entries, gamma-blend mode only
    const uint16_t *blendToGamma;  // 4097 entries, gamma-blend mode only
    uint64_t reserved112;          // not read
};

static_assert(sizeof(Blend8Parameters) == 120, "the host's layout");
static_assert(offsetof(Blend8Parameters, rows) == 4 && offsetof(Blend8Parameters, columns) == 8 &&
                  offsetof(Blend8Parameters, source) == 16 &&
                  offsetof(Blend8Parameters, sourceRowBytes) == 24 &&
                  offsetof(Blend8Parameters, constantSource) == 32 &&
                  offsetof(Blend8Parameters, destination) == 40 &&
                  offsetof(Blend8Parameters, destinationRowBytes) == 48 &&
                  offsetof(Blend8Parameters, mask) == 56 &&
                  offsetof(Blend8Parameters, maskRowBytes) == 64 &&
                  offsetof(Blend8Parameters, opacity) == 72 &&
                  offsetof(Blend8Parameters, gammaToBlend) == 96 &&
                  offsetof(Blend8Parameters, blendToGamma) == 104,
              "the host's layout");

namespace halideqk {

// The first byte of an 8-byte field (the record is little-endian).
inline uint8_t FirstByte(const uint64_t &field) { return *reinterpret_cast<const uint8_t *>(&field); }
inline void SetFirstByte(uint64_t &field, uint8_t value) { *reinterpret_cast<uint8_t *>(&field) = value; }

// A row-bytes field: its low 32 bits, read as a signed count.
inline int32_t RowBytes(uint64_t field) { return int32_t(uint32_t(field)); }

}  // namespace halideqk
