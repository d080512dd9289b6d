// The fixed 3x3 filters (blur, blur more, sharpen, sharpen more) and the
// high-pass difference, at 8-bit, Deep and float depth.  Float sums are
// formed left to right in the order written.
#include <algorithm>

#include "host/reference/filter_window.h"
#include "host/reference_routines.h"
#include "kernels/filter/simple_filter_data.h"

namespace host_ref {

namespace {

// The largest channel value at this depth: 255 for 8-bit and 32768 for Deep. The integer sharpen
// results are clamped to 0..kMax.
template <typename T>
constexpr int kMax = sizeof(T) == 1 ? 255 : 32768;

// Adds the four edge neighbours (above, below, left, right) as int, so a Deep sum cannot wrap
// inside u16.
template <typename T>
int N4(const SourceWindow<T> &a) {
    return a(0, -1) + a(0, 1) + a(-1, 0) + a(1, 0);
}
// The parentheses fix the order of the float additions, so the rounding happens in exactly the
// order written.
float N4(const SourceWindow<float> &a) { return ((a(0, -1) + a(0, 1)) + a(-1, 0)) + a(1, 0); }

template <typename T>
int Corners(const SourceWindow<T> &a) {
    return a(-1, -1) + a(1, -1) + a(-1, 1) + a(1, 1);
}
float Corners(const SourceWindow<float> &a) { return ((a(-1, -1) + a(1, -1)) + a(-1, 1)) + a(1, 1); }

// floor(v / 4) for negative v too.
int FloorQuarter(int v) { return v >= 0 ? v / 4 : -((-v + 3) / 4); }

template <typename T>
void Blur(const T *src, T *dst, int rows, int columns, int srb, int drb) {
    ForEachPixel(src, dst, rows, columns, srb, drb, [](const SourceWindow<T> &a, T &out) {
        if constexpr (std::is_same_v<T, float>) {
            out = ((((a(0, -1) + a(-1, 0)) + a(0, 0) * 4.0f) + a(1, 0)) + a(0, 1)) * 0.125f;
        } else {
            // The centre has weight 4 and each edge neighbour weight 1, for a total of 8. The +4
            // rounds halves up: centre 10 and neighbours summing to 41 give (40 + 41 + 4) >> 3 =
            // 10.
            out = T((4 * a(0, 0) + N4(a) + 4) >> 3);
        }
    });
}

template <typename T>
void BlurMore(const T *src, T *dst, int rows, int columns, int srb, int drb) {
    ForEachPixel(src, dst, rows, columns, srb, drb, [](const SourceWindow<T> &a, T &out) {
        if constexpr (std::is_same_v<T, float>) {
            // The same weighted sum as the integer path, with total weight 14, scaled by a
            // constant rather than divided.
            out = (Corners(a) + (a(0, 0) + N4(a)) * 2.0f) * 0.071428575f;
        } else {
            // The centre and edge neighbours have weight 2 and the corners weight 1, so 2 * 5 + 4
            // = 14. The +7 rounds to nearest: a flat 100 gives (1000 + 400 + 7) / 14 = 100.
            out = T((2 * (a(0, 0) + N4(a)) + Corners(a) + 7) / 14);
        }
    });
}

template <typename T>
void Sharpen(const T *src, T *dst, int rows, int columns, int srb, int drb) {
    ForEachPixel(src, dst, rows, columns, srb, drb, [](const SourceWindow<T> &a, T &out) {
        if constexpr (std::is_same_v<T, float>) {
            // The float path is not clamped, so results may leave the 0..1 range the integer paths
            // keep to their own scale.
            out = (a(0, 0) * 8.0f - N4(a)) * 0.25f;
        } else {
            // The +2 before the floor quarter rounds to nearest with halves up. Centre 200 with
            // neighbours summing to 400 gives (1600 - 400 + 2) / 4 = 300, which is clamped to 255
            // at 8-bit.
            out = T(std::clamp(FloorQuarter(8 * a(0, 0) - N4(a) + 2), 0, kMax<T>));
        }
    });
}

// box9 as three vertical column sums (each top to bottom), left to right.
template <typename T>
void SharpenMore(const T *src, T *dst, int rows, int columns, int srb, int drb) {
    ForEachPixel(src, dst, rows, columns, srb, drb, [](const SourceWindow<T> &a, T &out) {
        if constexpr (std::is_same_v<T, float>) {
            auto column = [&](int dx) { return (a(dx, -1) + a(dx, 0)) + a(dx, 1); };
            const float box9 = (column(-1) + column(0)) + column(1);
            // box9 includes the centre, so the net weights are 12 and -1 times eight. A flat value
            // v gives (13v - 9v) / 4 = v.
            out = (a(0, 0) * 13.0f - box9) * 0.25f;
        } else {
            int box9 = 0;
            // Integer sums are exact, so the summation order does not matter here.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) box9 += a(dx, dy);
            out = T(std::clamp(FloorQuarter(13 * a(0, 0) - box9 + 2), 0, kMax<T>));
        }
    });
}

template <typename T>
void HighPass(const T *src, T *dst, int rows, int columns, int srb, int drb) {
    ForEachPixel(src, dst, rows, columns, srb, drb, [](const SourceWindow<T> &a, T &out) {
        if constexpr (std::is_same_v<T, float>) {
            // The value out holds on entry is subtracted from the centre sample, and the
            // difference is offset by 0.5.
            out = (a(0, 0) - out) + 0.5f;
        } else {
            const int half = (kMax<T> + 1) / 2;  // 128 or 16384
            // The difference is clamped to -half..top before half is added, so the 8-bit result
            // spans 0..255. For example, centre 200 and out 50 give 150, which clamps to 127, so
            // the result is 255.
            const int top = sizeof(T) == 1 ? 127 : 16384;
            out = T(std::clamp(int(a(0, 0)) - int(out), -half, top) + half);
        }
    });
}

}  // namespace

// Wraps Impl in the exported signature; the SimpleFilterData pointer is not used.
#define QK_FILTER_REF(Name, Impl, T)                                                               \
    void Name(const T *src, T *dst, int rows, int columns, int srb, int drb, SimpleFilterData *) { \
        Impl(src, dst, rows, columns, srb, drb);                                                   \
    }
// Generates three exports per filter: Name for u8, Name##Deep for u16 and Name##Float for float.
#define QK_FILTER_REF3(Name, Impl) \
    QK_FILTER_REF(Name, Impl, u8)  \
    QK_FILTER_REF(Name##Deep, Impl, u16) QK_FILTER_REF(Name##Float, Impl, float)

QK_FILTER_REF3(BlurRect, Blur)
QK_FILTER_REF3(BlurMoreRect, BlurMore)
QK_FILTER_REF3(SharpenRect, Sharpen)
QK_FILTER_REF3(SharpenMoreRect, SharpenMore)
QK_FILTER_REF3(HighPassRect, HighPass)

}  // namespace host_ref
