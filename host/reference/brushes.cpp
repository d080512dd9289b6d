// Brush tips: pencils, airbrushes, cross brushes, stamps and scaling, laid
// from the planes of a brush record into a destination mask or another
// plane.  The 8-bit routines dither: each covered pixel of the source tip
// draws the next bytes of the noise buffer the host announced through core
// slot 3, in raster order from a start hashed from the call, wrapping at row
// ends.  Before a noise buffer is announced they leave everything as it is.
#include <cmath>
#include <cstdlib>

#include "host/host_record.h"
#include "host/reference/rows.h"
#include "host/reference_routines.h"
#include "kernels/brush/brush_data.h"

namespace host_ref {

namespace {

// Scaling a product of two 0..255 values by K maps 255 * 255 onto 65280 = 255 * 256, so the >> 8
// in Dither lands back on 0..255. For example, 255 * 128 * K = 32768, and (32768 + z) >> 8 = 128
// for any noise byte z. A product of 200 gives 1 only when z >= 56.
constexpr float K = 1.0039216f;  // nearest float to 256 / 255

// (rint(product) + z) >> 8, the dithered end of a product scaled by K.
uint8_t Dither(float product, uint8_t z) { return uint8_t((int(std::nearbyint(product)) + z) >> 8); }

// The plane and row byte offsets are formed in 64-bit so large planes do not overflow int. The
// column counts elements of T, not bytes.
template <typename T>
T *Element(const BrushData *b, int plane, int row, int column) {
    uint8_t *p = b->data + int64_t(plane) * int64_t(b->planeBytes) + int64_t(row) * int64_t(b->rowBytes);
    return reinterpret_cast<T *>(p) + column;
}

// The row of plane `plane` that holds rectangle row y.
template <typename T>
T *PlaneRow(const BrushData *b, int plane, int top, int left, int y) {
    // Rectangle row y maps to record row top + y, and the pointer starts at column left.
    return Element<T>(b, plane, top + y, left);
}

// The host's noise stream for one call.  Positions inside a row may run past
// the wrap distance (the host's buffer covers them); where they would pass
// the buffer's end, or were carried below zero, the nearest byte is read.
class Noise {
public:
    // extraByte lets reads reach one byte past the announced length. The start mixes left, then
    // top, then the address through three multiply-add-shift steps. Taken modulo wrap, it lies in
    // 0..wrap-1.
    Noise(int left, int top, const void *address, bool extraByte)
        : data_(host::gLastNoise.data), wrap_(host::gLastNoise.wrap),
          extent_(int64_t(host::gLastNoise.length) + (extraByte ? 1 : 0)) {
        // Without a buffer, position_ stays 0, and every caller checks ready() and returns before
        // touching any pixel.
        if (!ready()) return;
        uint32_t h = ((uint32_t(left) * 1103515245u + 12345u) >> 3) ^ uint32_t(top);
        h = ((h * 1103515245u + 12345u) >> 3) ^ uint32_t(reinterpret_cast<uintptr_t>(address));
        h = (h * 1103515245u + 12345u) >> 3;
        position_ = h % wrap_;
    }
    // A zero wrap also counts as not ready, so the modulo in the constructor is only reached with
    // wrap_ != 0.
    bool ready() const { return data_ != nullptr && wrap_ != 0 && host::gLastNoise.length > 0; }
    uint8_t byte(int offset) const {
        // position_ is read as a signed 32-bit value, so a position of 2^31 or more becomes
        // negative and clamps to byte 0. With extent 100, position 99 plus offset 1 clamps to 99.
        int64_t k = int64_t(int32_t(position_)) + offset;
        if (k < 0) k = 0;
        if (k > extent_ - 1) k = extent_ - 1;
        return data_[k];
    }
    // Only covered pixels advance the stream; pixels with a zero tip value skip it.
    void advance(uint32_t step) { position_ += step; }
    // One wrap distance is subtracted at a row end, so the next row continues where this one
    // stopped, less the wrap.
    void endRow() {
        if (position_ >= wrap_) position_ -= wrap_;
    }

private:
    const uint8_t *data_;
    uint32_t wrap_;
    int64_t extent_;
    uint32_t position_ = 0;
};

// The 8-bit division table: round(255 a / b) with halves up, 255 where
// b <= a, 0 for a = 0.
uint8_t Divide(uint32_t a, uint32_t b) {
    if (a == 0) return 0;
    if (b <= a) return 255;
    // Example: a = 100, b = 200 gives (25500 + 100) / 200 = 128.
    return uint8_t((255 * a + b / 2) / b);
}

// The 16-bit ratio a / u on the 0..32768 scale: 32768 where u <= a.
uint32_t Ratio32768(uint32_t a, uint32_t u) {
    if (u <= a) return 32768;
    // Example: a = 100, u = 300 gives (3276800 + 150) / 300 = 10923.
    return (32768 * a + u / 2) / (u < 2 ? 1 : u);
}

// A non-positive size or a null record means there is nothing to do, and the caller returns
// without writing.
bool Empty(int rows, int columns, const BrushData *record) { return rows <= 0 || columns <= 0 || record == nullptr; }

// Writes value wherever the tip reaches threshold. The Max form only raises a pixel, skipping any
// that already hold value or more. Comparisons use int32 so the u8, u16 and int arguments compare
// as numbers.
template <typename T, bool Max, typename A>
void Pencil(int plane, A threshold, int top, int left, int rows, int columns, T *dst, int drb, A value,
            BrushData *record) {
    if (Empty(rows, columns, record)) return;
    for (int y = 0; y < rows; ++y) {
        const T *t = PlaneRow<T>(record, plane, top, left, y);
        T *d = Row(dst, y, drb);
        for (int x = 0; x < columns; ++x) {
            if (int32_t(t[x]) < int32_t(threshold)) continue;
            if (Max && int32_t(d[x]) >= int32_t(value)) continue;
            d[x] = T(value);
        }
    }
}

}  // namespace

void PencilTip(int plane, int threshold, int top, int left, int rows, int columns, u8 *dst, int drb, int value,
               BrushData *record) {
    Pencil<u8, false>(plane, threshold, top, left, rows, columns, dst, drb, value, record);
}

void MaxPencilTip(int plane, int threshold, int top, int left, int rows, int columns, u8 *dst, int drb,
                  int value, BrushData *record) {
    Pencil<u8, true>(plane, threshold, top, left, rows, columns, dst, drb, value, record);
}

void PencilTip16(int plane, u16 threshold, int top, int left, int rows, int columns, u16 *dst, int drb,
                 u16 value, BrushData *record) {
    Pencil<u16, false>(plane, threshold, top, left, rows, columns, dst, drb, value, record);
}

void MaxPencilTip16(int plane, u16 threshold, int top, int left, int rows, int columns, u16 *dst, int drb,
                    u16 value, BrushData *record) {
    Pencil<u16, true>(plane, threshold, top, left, rows, columns, dst, drb, value, record);
}

void AirbrushTip(int plane, int top, int left, int rows, int columns, u8 *dst, int drb, int target,
                 int strength, BrushData *record) {
    if (Empty(rows, columns, record)) return;
    // The destination address feeds the start position, so different destinations draw different
    // streams.
    Noise noise(left, top, dst, false);
    if (!noise.ready()) return;
    const uint8_t s = uint8_t(strength);
    for (int y = 0; y < rows; ++y) {
        const u8 *t = PlaneRow<u8>(record, plane, top, left, y);
        u8 *d = Row(dst, y, drb);
        for (int x = 0; x < columns; ++x) {
            if (t[x] == 0) continue;
            // The sign of delta picks the direction toward target, and g is its magnitude
            // truncated to 8 bits.
            const int delta = target - int(d[x]);
            const uint8_t g = uint8_t(std::abs(delta));
            // The pixel moves by roughly g * t * s / 255^2, dithered twice with two noise bytes,
            // hence the advance of 2. Target 255 over d = 0 with t = s = 255 gives a = 255 and r =
            // 255, so d becomes 255.
            const uint8_t a = Dither(float(g) * (float(t[x]) * K), noise.byte(0));
            const uint8_t r = Dither((float(a) * float(s)) * K, noise.byte(1));
            d[x] = uint8_t(delta > 0 ? d[x] + r : d[x] - r);
            noise.advance(2);
        }
        noise.endRow();
    }
}

void AirbrushTip16(int plane, int top, int left, int rows, int columns, u16 *dst, int drb, u16 target,
                   u16 strength, BrushData *record) {
    if (Empty(rows, columns, record)) return;
    for (int y = 0; y < rows; ++y) {
        const u16 *t = PlaneRow<u16>(record, plane, top, left, y);
        u16 *d = Row(dst, y, drb);
        for (int x = 0; x < columns; ++x) {
            if (t[x] == 0) continue;
            // w is strength * t / 32768, rounded. Strength 32768 with t = 16384 gives w = 16384,
            // which blends d halfway toward target.
            const uint32_t w = (uint32_t(strength) * t[x] + 16384) >> 15;
            const uint32_t w16 = w & 0xFFFF, rest16 = (32768 - w) & 0xFFFF;
            // This mixes target and d in proportions w : 32768 - w, each masked to 16 bits,
            // rounded by +16384.
            d[x] = u16((w16 * target + rest16 * d[x] + 16384) >> 15);
        }
    }
}

// Works over the whole record width by height rather than a rectangle, with no noise. Results are
// floored at 0: v = 10 with amount 30 gives 0.
void SubtractTip(int srcPlane, int dstPlane, int amount, BrushData *record) {
    if (record == nullptr) return;
    for (int y = 0; y < record->height; ++y) {
        const u8 *v = PlaneRow<u8>(record, srcPlane, 0, 0, y);
        u8 *out = PlaneRow<u8>(record, dstPlane, 0, 0, y);
        for (int x = 0; x < record->width; ++x) out[x] = int(v[x]) > amount ? u8(v[x] - amount) : 0;
    }
}

void CrossBrush(int srcPlane, int outPlane, int top, int left, int rows, int columns, u8 *dst, int drb,
                BrushData *record) {
    if (Empty(rows, columns, record)) return;
    Noise noise(left, top, dst, true);
    if (!noise.ready()) return;
    for (int y = 0; y < rows; ++y) {
        const u8 *s = PlaneRow<u8>(record, srcPlane, top, left, y);
        u8 *ratio = PlaneRow<u8>(record, outPlane, top, left, y);
        u8 *d = Row(dst, y, drb);
        for (int x = 0; x < columns; ++x) {
            const u8 sv = s[x];
            if (sv == 0) {
                // An uncovered pixel gets ratio 0, consumes no noise, and leaves d unchanged.
                ratio[x] = 0;
                continue;
            }
            // A dithered screen of d and sv. For example, d = 0 with sv = 255 gives 255. d = sv =
            // 128 gives 127 * 127 * K about 16192, so u is 192 when z < 64 and 191 otherwise.
            const uint8_t u = uint8_t(255 - Dither((float(255 - d[x]) * float(255 - sv)) * K, noise.byte(0)));
            d[x] = u;
            // The ratio records sv as a share of the new value u, on 0..255.
            ratio[x] = Divide(sv, u);
            noise.advance(1);
        }
        noise.endRow();
    }
}

void MaxCrossBrush(int srcPlane, int outPlane, int top, int left, int rows, int columns, u8 *dst, int drb,
                   int level, BrushData *record) {
    if (Empty(rows, columns, record)) return;
    Noise noise(left, top, dst, false);
    if (!noise.ready()) return;
    const uint8_t m = uint8_t(level);
    for (int y = 0; y < rows; ++y) {
        const u8 *s = PlaneRow<u8>(record, srcPlane, top, left, y);
        u8 *ratio = PlaneRow<u8>(record, outPlane, top, left, y);
        u8 *d = Row(dst, y, drb);
        for (int x = 0; x < columns; ++x) {
            const u8 sv = s[x];
            if (sv == 0) {
                ratio[x] = 0;
                continue;
            }
            const uint8_t z = noise.byte(0);
            // Both a and the raise below use the same noise byte z; the stream advances once per
            // pixel.
            const uint8_t a = Dither((float(m) * float(sv)) * K, z);
            uint8_t u = d[x];
            // Only pixels below level are raised, by a dithered sv * (level - d) / 255. Pixels at
            // or above level keep d but still get a ratio.
            if (int(d[x]) < level) u = uint8_t(d[x] + Dither((float(sv) * K) * float(uint8_t(m - d[x])), z));
            d[x] = u;
            ratio[x] = Divide(a, u);
            noise.advance(1);
        }
        noise.endRow();
    }
}

void CrossStamp(int srcPlane, int outPlane, int colorPlane, int top, int left, int rows, int columns, u8 *dst,
                int drb, BrushData *record) {
    if (Empty(rows, columns, record)) return;
    Noise noise(left, top, dst, false);
    if (!noise.ready()) return;
    for (int y = 0; y < rows; ++y) {
        const u8 *s = PlaneRow<u8>(record, srcPlane, top, left, y);
        const u8 *k = PlaneRow<u8>(record, colorPlane, top, left, y);
        u8 *ratio = PlaneRow<u8>(record, outPlane, top, left, y);
        u8 *d = Row(dst, y, drb);
        for (int x = 0; x < columns; ++x) {
            const u8 sv = s[x], kv = k[x], dv = d[x];
            if (sv == 0) {
                ratio[x] = 0;
                continue;
            }
            const uint8_t z = noise.byte(0);
            // p is a dithered |k - d| * sv / 255, and u moves d by p toward the colour plane
            // value. Where k equals d, u stays d.
            const uint8_t p = Dither((float(kv > dv ? kv - dv : dv - kv) * float(sv)) * K, z);
            const uint8_t u = kv > dv ? uint8_t(dv + p) : kv < dv ? uint8_t(dv - p) : dv;
            const uint8_t a = Dither((float(sv) * float(kv)) * K, z);
            d[x] = u;
            ratio[x] = Divide(a, u);
            noise.advance(1);
        }
        noise.endRow();
    }
}

void ScaleBrush(int srcPlane, int outPlane, int top, int left, int rows, int columns, int scale,
                BrushData *record) {
    if (Empty(rows, columns, record)) return;
    // No destination exists here, so the address of the first source element seeds the stream
    // instead.
    Noise noise(left, top, Element<u8>(record, srcPlane, top, left), false);
    if (!noise.ready()) return;
    const uint8_t q = uint8_t(scale);
    for (int y = 0; y < rows; ++y) {
        const u8 *s = PlaneRow<u8>(record, srcPlane, top, left, y);
        u8 *out = PlaneRow<u8>(record, outPlane, top, left, y);
        for (int x = 0; x < columns; ++x) {
            const u8 sv = s[x];
            if (sv == 0) {
                out[x] = 0;
                continue;
            }
            // Scales the tip by scale / 255 with dither. A zero tip writes 0 without drawing
            // noise.
            out[x] = Dither((float(sv) * float(q)) * K, noise.byte(0));
            noise.advance(1);
        }
        noise.endRow();
    }
}

void CrossBrush16(int srcPlane, int outPlane, int top, int left, int rows, int columns, u16 *dst, int drb,
                  BrushData *record) {
    if (Empty(rows, columns, record)) return;
    for (int y = 0; y < rows; ++y) {
        const u16 *s = PlaneRow<u16>(record, srcPlane, top, left, y);
        u16 *ratio = PlaneRow<u16>(record, outPlane, top, left, y);
        u16 *d = Row(dst, y, drb);
        for (int x = 0; x < columns; ++x) {
            const uint32_t sv = s[x], dv = d[x];
            if (sv == 0) {
                ratio[x] = 0;
                continue;
            }
            // A 16-bit screen: u = sv + dv - sv * dv / 32768, rounded. For example, sv = dv =
            // 16384 gives 24576, and the ratio is then 21845.
            const uint32_t u = sv + dv - ((sv * dv + 16384) >> 15);
            d[x] = u16(u);
            ratio[x] = u16(Ratio32768(sv, u));
        }
    }
}

void MaxCrossBrush16(int srcPlane, int outPlane, int top, int left, int rows, int columns, u16 *dst, int drb,
                     int level, BrushData *record) {
    if (Empty(rows, columns, record)) return;
    const uint32_t m = uint16_t(level);
    for (int y = 0; y < rows; ++y) {
        const u16 *s = PlaneRow<u16>(record, srcPlane, top, left, y);
        u16 *ratio = PlaneRow<u16>(record, outPlane, top, left, y);
        u16 *d = Row(dst, y, drb);
        for (int x = 0; x < columns; ++x) {
            const uint32_t sv = s[x], dv = d[x];
            // The 16-bit routines use no noise; rounding is by +16384 before >> 15.
            const uint32_t a = (m * sv + 16384) >> 15;
            const bool below = int(dv) < level;
            const uint32_t u = below ? ((32768 - sv) * dv + m * sv + 16384) >> 15 : dv;
            // d changes only where the tip covers the pixel and d is below level, moving toward
            // level by sv / 32768.
            if (sv != 0 && below) d[x] = u16(u);
            // The ratio is 0 wherever the tip or a is 0; otherwise it is a / u on 0..32768.
            ratio[x] = sv == 0 || a == 0 ? 0 : u16(Ratio32768(a, u));
        }
    }
}

void CrossStamp16(int srcPlane, int outPlane, int colorPlane, int top, int left, int rows, int columns,
                  u16 *dst, int drb, BrushData *record) {
    if (Empty(rows, columns, record)) return;
    for (int y = 0; y < rows; ++y) {
        const u16 *s = PlaneRow<u16>(record, srcPlane, top, left, y);
        const u16 *k = PlaneRow<u16>(record, colorPlane, top, left, y);
        u16 *ratio = PlaneRow<u16>(record, outPlane, top, left, y);
        u16 *d = Row(dst, y, drb);
        for (int x = 0; x < columns; ++x) {
            const uint32_t sv = s[x], kv = k[x], dv = d[x];
            // Mixes d toward the colour value kv in proportions sv : 32768 - sv, rounded.
            // Uncovered pixels keep d.
            const uint32_t u = (kv * sv + (32768 - sv) * dv + 16384) >> 15;
            const uint32_t a = (kv * sv + 16384) >> 15;
            if (sv != 0) d[x] = u16(u);
            ratio[x] = sv == 0 || a == 0 ? 0 : u16(Ratio32768(a, u));
        }
    }
}

void ScaleBrush16(int srcPlane, int outPlane, int top, int left, int rows, int columns, int scale,
                  BrushData *record) {
    if (Empty(rows, columns, record)) return;
    const uint32_t q = uint16_t(scale);
    for (int y = 0; y < rows; ++y) {
        const u16 *s = PlaneRow<u16>(record, srcPlane, top, left, y);
        u16 *out = PlaneRow<u16>(record, outPlane, top, left, y);
        // out = scale * s / 32768, rounded, so a zero source gives 0 without a branch.
        for (int x = 0; x < columns; ++x) out[x] = u16((q * s[x] + 16384) >> 15);
    }
}

}  // namespace host_ref
