// Sobel magnitude, contour tracing and the diffuse filters.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "host/reference/filter_window.h"
#include "host/reference_routines.h"
#include "kernels/filter/simple_filter_data.h"
#include "tables/hypot_table.h"

namespace host_ref {

namespace {

// Sobel gradients of the 3x3 window: gx is the right column minus the left column, gy is the row
// below minus the row above, each weighted 1, 2, 1. The 64-bit results cannot overflow even for
// 16-bit samples, whose gradients reach at most 4 * 65535.
template <typename T>
void Gradients(const SourceWindow<T> &a, int64_t &gx, int64_t &gy) {
    gx = (a(1, -1) - a(-1, -1)) + 2 * (a(1, 0) - a(-1, 0)) + (a(1, 1) - a(-1, 1));
    gy = (a(-1, 1) + 2 * a(0, 1) + a(1, 1)) - (a(-1, -1) + 2 * a(0, -1) + a(1, -1));
}

// Built at compile time. SobelRect reads entries 0..256 of it and takes kHypot[i] * max >> 14 as
// the magnitude.
constexpr std::array<uint16_t, halideqk::kHypotEntries> kHypot = halideqk::MakeHypotTable();

}  // namespace

// Approximates the gradient magnitude without a square root, from the larger component times a
// factor looked up by their ratio. For example gx = -40, gy = 30 gives mx = 40, mn = 30 and i =
// 256 * 30 / 40 = 192, so m = (kHypot[192] * 40) >> 14. A flat window has mx = 0; max(mx, 1) keeps
// the division defined and gives i = 0. The final index is clamped to 255, so d->param must point
// at a table of 256 bytes.
void SobelRect(const u8 *src, u8 *dst, int rows, int columns, int srb, int drb, SimpleFilterData *d) {
    const u8 *table = reinterpret_cast<const u8 *>(d->param);
    ForEachPixel(src, dst, rows, columns, srb, drb, [&](const SourceWindow<u8> &a, u8 &out) {
        int64_t gx, gy;
        Gradients(a, gx, gy);
        const uint32_t p = uint32_t(std::llabs(gx)), q = uint32_t(std::llabs(gy));
        const uint32_t mx = std::max(p, q), mn = std::min(p, q);
        const uint32_t i = std::min(256 * mn / std::max(mx, 1u), 256u);
        const uint32_t m = std::min((uint32_t(kHypot[i]) * mx) >> 14, 255u);
        out = table[m];
    });
}

// d->param2 is read as a u16 curve with at least 4097 entries, interpolated in eighths of the
// magnitude. The magnitude is clamped to 0..32768, so m >> 3 reaches 4096; the min holds i at
// 4095, which makes i + 1 at most 4096. At m = 32768, f is 0 and the output is exactly
// table[4095].
void SobelRectDeep(const u16 *src, u16 *dst, int rows, int columns, int srb, int drb, SimpleFilterData *d) {
    const u16 *table = reinterpret_cast<const u16 *>(d->param2);
    ForEachPixel(src, dst, rows, columns, srb, drb, [&](const SourceWindow<u16> &a, u16 &out) {
        int64_t gx, gy;
        Gradients(a, gx, gy);
        const float sq = float(gx * gx + gy * gy);
        const int m = std::clamp(int(std::sqrt(sq)), 0, 32768);
        const int i = std::min(m >> 3, 4095), f = m & 7;
        const int lo = table[i], hi = table[i + 1];
        // Rounds the eighth of the step to nearest, flooring negative steps. Example: lo = 100, hi
        // = 116, f = 3 gives step 52 and +6, so 106. With lo = 116, hi = 100 it gives step -44 and
        // -6, so 110.
        const int step = f * (hi - lo) + 4;
        out = u16(lo + (step >= 0 ? step / 8 : -((-step + 7) / 8)));
    });
}

// A pixel is marked 255 when it sits at or above L and any of its four edge neighbours is below L.
// It is also marked when it sits at or below U and a neighbour is above U. Otherwise it is 0, and
// either index is passed through d->table.
void TraceContourRect(const u8 *src, u8 *dst, int rows, int columns, int srb, int drb, SimpleFilterData *d) {
    const int L = halideqk::LowByte(d->param), U = halideqk::LowByte(d->param2);
    ForEachPixel(src, dst, rows, columns, srb, drb, [&](const SourceWindow<u8> &a, u8 &out) {
        const int s = a(0, 0);
        const int n[4] = {a(0, -1), a(0, 1), a(-1, 0), a(1, 0)};
        bool lower = false, upper = false;
        for (int v : n) {
            lower = lower || (s >= L && v < L);
            upper = upper || (s <= U && v > U);
        }
        out = d->table[lower || upper ? 255 : 0];
    });
}

namespace {

// Reads the destination sample before overwriting it: its value picks which neighbour to compare
// with, clamped to 8. Position c maps to (c % 3 - 1, c / 3 - 1). For example c = 5 gives the right
// neighbour, and c = 4 the centre, which leaves the source unchanged. The template flag chooses
// max (lighten) or min (darken) of centre and neighbour.
template <bool kLighten>
void Diffuse(const u8 *src, u8 *dst, int rows, int columns, int srb, int drb) {
    ForEachPixel(src, dst, rows, columns, srb, drb, [](const SourceWindow<u8> &a, u8 &out) {
        const int c = std::min(int(out), 8);
        const u8 n = a(c % 3 - 1, c / 3 - 1), s = a(0, 0);
        out = kLighten ? std::max(s, n) : std::min(s, n);
    });
}

}  // namespace

void DiffuseDarkenRect(const u8 *src, u8 *dst, int rows, int columns, int srb, int drb, SimpleFilterData *) {
    Diffuse<false>(src, dst, rows, columns, srb, drb);
}
void DiffuseLightenRect(const u8 *src, u8 *dst, int rows, int columns, int srb, int drb, SimpleFilterData *) {
    Diffuse<true>(src, dst, rows, columns, srb, drb);
}

}  // namespace host_ref
