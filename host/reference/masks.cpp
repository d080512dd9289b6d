// Mask combination: unions, clears, products, merges and the dissolve, on
// single planes.  8-bit masks run 0..255, Deep masks 0..32768 (arithmetic in
// 32-bit unsigned, results stored as 16 bits), float masks 0..1.
#include "host/host_record.h"
#include "host/reference/blend_math.h"
#include "host/reference/rows.h"
#include "host/reference_routines.h"

namespace host_ref {

namespace {

// The depth's full value and rounded product.
template <typename T>
struct Scale;
// 8-bit masks: full is 255 and products go through Mul255.
template <>
struct Scale<u8> {
    static constexpr uint32_t kFull = 255;
    static uint32_t Mul(uint32_t a, uint32_t b) { return uint32_t(Mul255(int(a), int(b))); }
};
template <>
struct Scale<u16> {
    // Deep masks: full is 32768, one more than 15 bits, so a stored full value needs the 16-bit
    // sample.
    static constexpr uint32_t kFull = 32768;
    static uint32_t Mul(uint32_t a, uint32_t b) { return Mul32768(a, b); }
};

// The share a / u of a united mask, rounded: 0 for a = 0, full for a >= u.
template <typename T>
uint32_t Share(uint32_t a, uint32_t u) {
    // Returning early for a = 0 and for a >= u keeps u = 0 from reaching the division. Example
    // (8-bit): a = 100, u = 200 gives (25500 + 100) / 200 = 128.
    if (a == 0) return 0;
    if (a >= u) return Scale<T>::kFull;
    return (a * Scale<T>::kFull + u / 2) / u;
}

// Cross and Behind unite the two masks; Clear removes dst from mask.
enum class Pair { Cross, Behind, Clear };

// Rewrites both planes in place, reading d and m first at each pixel.
template <typename T>
void MaskPair(Pair op, T *dst, T *mask, int rows, int columns, int dstRowBytes, int maskRowBytes) {
    const uint32_t full = Scale<T>::kFull;
    for (int y = 0; y < rows; ++y) {
        T *dr = Row(dst, y, dstRowBytes);
        T *mr = Row(mask, y, maskRowBytes);
        for (int x = 0; x < columns; ++x) {
            const uint32_t d = dr[x], m = mr[x];
            if (op == Pair::Clear) {
                // Clear scales the mask by what dst leaves uncovered (full - d), with the two
                // endpoints taken exactly. dst then becomes a flag: it keeps 0 or full unchanged,
                // becomes full where a non-zero mask rounded away to 0, and becomes 0 elsewhere.
                uint32_t cleared = d == 0 ? m : d == full ? 0 : Scale<T>::Mul(full - d, m);
                uint32_t flag = (d == 0 || d == full) ? d : (m != 0 && cleared == 0) ? full : 0;
                mr[x] = T(cleared);
                dr[x] = T(flag);
                continue;
            }
            // u is the union d + m - d * m. Cross stores d's share of the union in dst, and Behind
            // stores the share u - m that dst adds beyond the mask. The mask plane receives the
            // union.
            const uint32_t u = d + m - Scale<T>::Mul(d, m);
            dr[x] = T(Share<T>(op == Pair::Cross ? d : u - m, u));
            mr[x] = T(u);
        }
    }
}

// dst(x, y) = f(src, mask) for a dst that is only written.
template <typename T, typename F>
void TwoToOne(const T *src, const T *mask, T *dst, int rows, int columns, int srcRowBytes,
              int maskRowBytes, int dstRowBytes, F f) {
    for (int y = 0; y < rows; ++y) {
        const T *s = Row(src, y, srcRowBytes);
        const T *m = Row(mask, y, maskRowBytes);
        T *d = Row(dst, y, dstRowBytes);
        for (int x = 0; x < columns; ++x) d[x] = T(f(s[x], m[x]));
    }
}

// dst(x, y) = f(src, dst) in place.
template <typename T, typename F>
void SrcIntoDst(const T *src, T *dst, int rows, int columns, int srcRowBytes, int dstRowBytes, F f) {
    for (int y = 0; y < rows; ++y) {
        const T *s = Row(src, y, srcRowBytes);
        T *d = Row(dst, y, dstRowBytes);
        for (int x = 0; x < columns; ++x) d[x] = T(f(s[x], d[x]));
    }
}

// A flag inverts only when it equals exactly 1; any other value leaves its operand as it is. The
// product is narrowed to T before the result flag is applied.
template <typename T>
void Combine(const T *src, const T *mask, T *dst, int rows, int columns, int srb, int mrb, int drb,
             u8 invertSrc, u8 invertMask, u8 invertResult) {
    auto flip = [](u8 flag, uint32_t v) -> uint32_t { return flag == 1 ? T(Scale<T>::kFull - v) : v; };
    TwoToOne(src, mask, dst, rows, columns, srb, mrb, drb, [&](uint32_t s, uint32_t m) {
        return flip(invertResult, T(Scale<T>::Mul(flip(invertSrc, s), flip(invertMask, m))));
    });
}

// Starts from the smaller of the two values and removes (lo - s * m) scaled by the gap between
// them.
template <typename T>
void Overlap(const T *src, const T *mask, T *dst, int rows, int columns, int srb, int mrb, int drb) {
    TwoToOne(src, mask, dst, rows, columns, srb, mrb, drb, [](uint32_t s, uint32_t m) {
        const uint32_t p = Scale<T>::Mul(s, m);
        const uint32_t lo = s < m ? s : m, hi = s < m ? m : s;
        return lo - Scale<T>::Mul(lo - p, hi - lo);
    });
}

}  // namespace

void CrossMasks(u8 *dst, u8 *mask, int rows, int columns, int drb, int mrb) {
    MaskPair(Pair::Cross, dst, mask, rows, columns, drb, mrb);
}
void CrossMasksBehind(u8 *dst, u8 *mask, int rows, int columns, int drb, int mrb) {
    MaskPair(Pair::Behind, dst, mask, rows, columns, drb, mrb);
}
void ClearMasks(u8 *dst, u8 *mask, int rows, int columns, int drb, int mrb) {
    MaskPair(Pair::Clear, dst, mask, rows, columns, drb, mrb);
}
void CrossMasksDeep(u16 *dst, u16 *mask, int rows, int columns, int drb, int mrb) {
    MaskPair(Pair::Cross, dst, mask, rows, columns, drb, mrb);
}
void CrossMasksBehindDeep(u16 *dst, u16 *mask, int rows, int columns, int drb, int mrb) {
    MaskPair(Pair::Behind, dst, mask, rows, columns, drb, mrb);
}
void ClearMasksDeep(u16 *dst, u16 *mask, int rows, int columns, int drb, int mrb) {
    MaskPair(Pair::Clear, dst, mask, rows, columns, drb, mrb);
}

void CombineMasks(const u8 *src, const u8 *mask, u8 *dst, int rows, int columns, int srb, int mrb, int drb,
                  u8 invertSrc, u8 invertMask, u8 invertResult) {
    Combine(src, mask, dst, rows, columns, srb, mrb, drb, invertSrc, invertMask, invertResult);
}
void CombineMasksDeep(const u16 *src, const u16 *mask, u16 *dst, int rows, int columns, int srb, int mrb,
                      int drb, u8 invertSrc, u8 invertMask, u8 invertResult) {
    Combine(src, mask, dst, rows, columns, srb, mrb, drb, invertSrc, invertMask, invertResult);
}

void OverlapRect(const u8 *src, const u8 *mask, u8 *dst, int rows, int columns, int srb, int mrb, int drb) {
    Overlap(src, mask, dst, rows, columns, srb, mrb, drb);
}
void OverlapRectDeep(const u16 *src, const u16 *mask, u16 *dst, int rows, int columns, int srb, int mrb,
                     int drb) {
    Overlap(src, mask, dst, rows, columns, srb, mrb, drb);
}

// Multiplies dst by src in place at each depth; float masks use the plain product.
void MultiplyRect(const u8 *src, u8 *dst, int rows, int columns, int srb, int drb) {
    SrcIntoDst(src, dst, rows, columns, srb, drb, [](int s, int d) { return Mul255(s, d); });
}
void MultiplyRectDeep(const u16 *src, u16 *dst, int rows, int columns, int srb, int drb) {
    SrcIntoDst(src, dst, rows, columns, srb, drb, [](uint32_t s, uint32_t d) { return Mul32768(s, d); });
}
void MultiplyRectFloat(const float *src, float *dst, int rows, int columns, int srb, int drb) {
    SrcIntoDst(src, dst, rows, columns, srb, drb, [](float s, float d) { return s * d; });
}

// Moves dst toward its product with src by `opacity`.
void MergeMultiply(const u8 *src, u8 *dst, int rows, int columns, int srb, int drb, u8 opacity) {
    SrcIntoDst(src, dst, rows, columns, srb, drb,
               [opacity](int s, int d) { return d - Mul255(d - Mul255(s, d), opacity); });
}

// The blend weight is the mask times the opacity. The mask is read at each pixel, so it must be
// supplied.
void MergeNormal(const u8 *src, u8 *dst, const u8 *mask, int rows, int columns, int srb, int drb, int mrb,
                 u8 opacity) {
    for (int y = 0; y < rows; ++y) {
        const u8 *s = Row(src, y, srb);
        const u8 *m = Row(mask, y, mrb);
        u8 *d = Row(dst, y, drb);
        for (int x = 0; x < columns; ++x) d[x] = u8(Interp255(d[x], s[x], Mul255(m[x], opacity)));
    }
}

// dst becomes the mask-weighted sum s * m + d * (255 - m). The mask then holds the rounded share
// of the src term in that sum. Example: a = 50, b = 150 gives (12750 + 100) / 200 = 64. An a of 0
// gives 0, and a b of 0 gives 255.
void Revert(const u8 *src, u8 *dst, u8 *mask, int rows, int columns, int srb, int drb, int mrb) {
    for (int y = 0; y < rows; ++y) {
        const u8 *s = Row(src, y, srb);
        u8 *d = Row(dst, y, drb);
        u8 *m = Row(mask, y, mrb);
        for (int x = 0; x < columns; ++x) {
            const int a = Mul255(s[x], m[x]), b = Mul255(d[x], 255 - m[x]);
            d[x] = u8(a + b);
            m[x] = u8(a == 0 ? 0 : b == 0 ? 255 : (a * 255 + (a + b) / 2) / (a + b));
        }
    }
}

// Only the low byte of `opacity` is used, so 256 acts like 0 and 511 like 255.
void AdjustOpacity(u8 *mask, int rows, int columns, int rowBytes, i16 opacity) {
    for (int y = 0; y < rows; ++y) {
        u8 *m = Row(mask, y, rowBytes);
        for (int x = 0; x < columns; ++x) m[x] = u8(Mul255(m[x], opacity & 255));
    }
}

// Adds the DodgeDelta entry for the current value, scaled by the mask, and keeps the low 8 bits of
// the sum.
void DodgeMidtones(u8 *dst, const u8 *mask, int rows, int columns, int drb, int mrb) {
    for (int y = 0; y < rows; ++y) {
        u8 *d = Row(dst, y, drb);
        const u8 *m = Row(mask, y, mrb);
        for (int x = 0; x < columns; ++x) d[x] = u8((d[x] + Mul255(DodgeDelta()[d[x]], m[x])) & 255);
    }
}

// The host dissolves against the noise buffer it announced through core
// slot 3; before it has announced one (of at least 16384 bytes) the mask
// stays as it is.
void DissolveMask(u8 *mask, int rowOrigin, int colOrigin, int rows, int columns, int rowBytes) {
    const uint8_t *noise = host::gLastNoise.data;
    if (noise == nullptr || host::gLastNoise.length < 16384) return;
    for (int y = 0; y < rows; ++y) {
        u8 *m = Row(mask, y, rowBytes);
        // Hashes the absolute row with a linear congruential step. Adding the origins makes a
        // pixel's decision depend on its plane position rather than on the rectangle.
        const uint32_t r = ((uint32_t(y) + uint32_t(rowOrigin)) * 1103515245u + 12345u) >> 3;
        for (int x = 0; x < columns; ++x) {
            // Mixes the absolute column with the row hash and hashes again. The low 14 bits index
            // 0..16383, which matches the 16384-byte minimum checked above.
            const uint32_t h = ((((uint32_t(x) + uint32_t(colOrigin)) ^ r) * 1103515245u + 12345u) >> 3) & 16383u;
            // A mask value of 0 always stays 0. Otherwise the pixel becomes 255 where the noise
            // byte does not exceed the mask and 0 elsewhere.
            m[x] = (m[x] != 0 && noise[h] <= m[x]) ? 255 : 0;
        }
    }
}

}  // namespace host_ref
