// Mattes: composites of a colour plane over black or white with the mask as
// alpha, their inverses, and the zero-colour replacement.  One plane per call.
#include "host/reference/blend_math.h"
#include "host/reference/rows.h"
#include "host/reference_routines.h"

namespace host_ref {

namespace {

// dst(x, y) = f(src, mask) over the rectangle.
template <typename T, typename F>
void EachMasked(const T *src, T *dst, const T *mask, int rows, int columns, int srcRowBytes,
                int dstRowBytes, int maskRowBytes, F f) {
    for (int y = 0; y < rows; ++y) {
        const T *s = Row(src, y, srcRowBytes);
        const T *a = Row(mask, y, maskRowBytes);
        T *d = Row(dst, y, dstRowBytes);
        for (int x = 0; x < columns; ++x) d[x] = T(f(s[x], a[x]));
    }
}

// dst keeps its value where src is non-zero and becomes `matte` elsewhere.
template <typename T>
void Zap(const T *src, T *dst, int rows, int columns, int srcRowBytes, int dstRowBytes, T matte) {
    for (int y = 0; y < rows; ++y) {
        const T *s = Row(src, y, srcRowBytes);
        T *d = Row(dst, y, dstRowBytes);
        for (int x = 0; x < columns; ++x)
            if (s[x] == 0) d[x] = matte;
    }
}

}  // namespace

// Composites src over black with the mask as alpha, giving s * a.
void ApplyBlackMat(const u8 *src, u8 *dst, const u8 *mask, int rows, int columns, int srb, int drb, int mrb) {
    EachMasked(src, dst, mask, rows, columns, srb, drb, mrb, [](int s, int a) { return Mul255(s, a); });
}

// Composites over white, giving 255 - a * (255 - s).
void ApplyWhiteMat(const u8 *src, u8 *dst, const u8 *mask, int rows, int columns, int srb, int drb, int mrb) {
    EachMasked(src, dst, mask, rows, columns, srb, drb, mrb,
               [](int s, int a) { return 255 - Mul255(a, 255 - s); });
}

// Undoes the white matte by solving s = 255 - a * (255 - c) for c with rounding. Example: s = 200,
// a = 110 gives w = 55, (14025 + 55) / 110 = 128, and c = 127. When a <= w, the solved colour
// would be zero or below, so 0 is returned. s = 255 gives 255 even at a = 0.
void DeWhiteMat(const u8 *src, u8 *dst, const u8 *mask, int rows, int columns, int srb, int drb, int mrb) {
    EachMasked(src, dst, mask, rows, columns, srb, drb, mrb, [](int s, int a) {
        const int w = 255 - s;
        if (s == 255) return 255;
        if (a > w) return 255 - (w * 255 + a / 2) / a;
        return 0;
    });
}

// Rounded s * a / 32768. 32768 * 32768 = 2^30 still fits in uint32.
void ApplyBlackMatDeep(const u16 *src, u16 *dst, const u16 *mask, int rows, int columns, int srb, int drb,
                       int mrb) {
    EachMasked(src, dst, mask, rows, columns, srb, drb, mrb,
               [](uint32_t s, uint32_t a) { return (s * a + 16384) >> 15; });
}

void ApplyWhiteMatDeep(const u16 *src, u16 *dst, const u16 *mask, int rows, int columns, int srb, int drb,
                       int mrb) {
    // Composites over white in the 0..32768 range, giving 32768 - a * (32768 - s) rounded.
    EachMasked(src, dst, mask, rows, columns, srb, drb, mrb, [](uint32_t s, uint32_t a) {
        const uint32_t clear = uint16_t(32768 - s);
        return 32768 - ((a * clear + 16384) >> 15);
    });
}

void DeWhiteMatDeep(const u16 *src, u16 *dst, const u16 *mask, int rows, int columns, int srb, int drb,
                    int mrb) {
    EachMasked(src, dst, mask, rows, columns, srb, drb, mrb, [](uint32_t s, uint32_t a) -> uint32_t {
        // w is 0 only at s = 32768, which maps to full whatever the mask.
        const uint32_t w = uint16_t(32768 - s);
        if (w == 0) return 32768;
        if (a > w) return 32768 - (w * 32768 + a / 2) / a;
        return 0;
    });
}

// Undoes the black matte as c = s * 32768 / a, rounded. Example: s = 8192, a = 16384 gives
// (268435456 + 8192) / 16384 = 16384. When a <= s, the result saturates at 32768, and s = 0 stays
// 0.
void DeBlackMatDeep(const u16 *src, u16 *dst, const u16 *mask, int rows, int columns, int srb, int drb,
                    int mrb) {
    EachMasked(src, dst, mask, rows, columns, srb, drb, mrb, [](uint32_t s, uint32_t a) -> uint32_t {
        if (s == 0) return 0;
        if (a > s) return (s * 32768 + a / 2) / a;
        return 32768;
    });
}

// Writes the matte wherever src is 0 and leaves other dst samples untouched.
void ZapZeroConstMatte(const u8 *src, u8 *dst, int rows, int columns, int srb, int drb, u8 matte) {
    Zap(src, dst, rows, columns, srb, drb, matte);
}

void ZapZeroConstMatteDeep(const u16 *src, u16 *dst, int rows, int columns, int srb, int drb, u16 matte) {
    Zap(src, dst, rows, columns, srb, drb, matte);
}

// The solid form always uses 255 as the matte value.
void ZapZeroMatteSolid(const u8 *src, u8 *dst, int rows, int columns, int srb, int drb) {
    Zap<u8>(src, dst, rows, columns, srb, drb, 255);
}

}  // namespace host_ref
