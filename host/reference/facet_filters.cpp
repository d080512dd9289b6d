// Facet filters (mean, scaled deviation, position of the minimum of the 3x3
// window) and the weighted row and column filters.
#include <algorithm>
#include <cmath>

#include "host/reference/filter_window.h"
#include "host/reference_routines.h"
#include "kernels/filter/simple_filter_data.h"

namespace host_ref {

namespace {

// Float windows are summed in window order and multiplied by roughly 1/9. Integer windows round to
// nearest by adding 4 before dividing. Example: a sum of 13 gives 17 / 9 = 1, and a sum of 14
// gives 18 / 9 = 2. A uint32 sum holds nine 16-bit samples.
template <typename T>
void Average(const T *src, T *dst, int rows, int columns, int srb, int drb) {
    ForEachPixel(src, dst, rows, columns, srb, drb, [](const SourceWindow<T> &a, T &out) {
        if constexpr (std::is_same_v<T, float>) {
            float sum = a.at(0);
            for (int k = 1; k < 9; ++k) sum += a.at(k);
            out = sum * 0.11111111f;
        } else {
            uint32_t sum = 0;
            for (int k = 0; k < 9; ++k) sum += a.at(k);
            out = T((sum + 4) / 9);
        }
    });
}

// Outputs sqrt((9 * sum of squares - sum squared) / 21), a scaled standard deviation. The float
// path multiplies by the reciprocal of 21.
template <typename T>
void Variance(const T *src, T *dst, int rows, int columns, int srb, int drb) {
    ForEachPixel(src, dst, rows, columns, srb, drb, [](const SourceWindow<T> &a, T &out) {
        if constexpr (std::is_same_v<T, float>) {
            float sum = a.at(0), squares = a.at(0) * a.at(0);
            for (int k = 1; k < 9; ++k) {
                sum += a.at(k);
                squares += a.at(k) * a.at(k);
            }
            // A flat window can round to a V just below 0; it has no spread.
            out = std::sqrt(std::max(squares * 9.0f - sum * sum, 0.0f) * 0.04761905f);
        } else {
            int64_t sum = 0, squares = 0;
            for (int k = 0; k < 9; ++k) {
                sum += a.at(k);
                squares += int64_t(a.at(k)) * a.at(k);
            }
            // Exact in 64 bits and never negative, since 9 times the sum of squares is at least
            // the squared sum of nine values. The division truncates. Example: eight 0s and one 9
            // give 729 - 81 = 648, then 648 / 21 = 30, and the output is int(sqrt(30)) = 5.
            const int64_t t = (9 * squares - sum * sum) / 21;
            const int top = sizeof(T) == 1 ? 255 : 65535;
            out = T(std::clamp(int(std::sqrt(float(t))), 0, top));
        }
    });
}

// Outputs the window position 0..8 (k = 3 * (dy + 1) + (dx + 1)) of the smallest sample, not its
// value. The scan tries the centre first, then the four edge neighbours, then the corners. Because
// the comparison is strict, ties keep the earlier position, so a flat window gives 4.
template <typename T>
void Select(const T *src, T *dst, int rows, int columns, int srb, int drb) {
    static const int order[9] = {4, 5, 3, 1, 7, 6, 2, 8, 0};
    ForEachPixel(src, dst, rows, columns, srb, drb, [](const SourceWindow<T> &a, T &out) {
        int best = order[0];
        for (int i = 1; i < 9; ++i)
            if (a.at(order[i]) < a.at(best)) best = order[i];
        out = T(best);
    });
}

// Bits 8..15 of the wrapping 32-bit sum of weights times samples, plus 128.
void Weighted(const u8 *src, u8 *dst, int rows, int columns, int srb, int drb, const SimpleFilterData *d,
              bool down) {
    // d supplies 2r + 1 weights, w[0] belonging to offset -r. `down` walks dy (a column) and
    // otherwise dx (a row). Example: r = 1, weights 64, 128, 64 over samples 10, 20, 30 sum to
    // 5120, and (5120 + 128) >> 8 = 20.
    const int r = d->radius;
    const int32_t *w = halideqk::FilterWeights(d);
    ForEachPixel(src, dst, rows, columns, srb, drb, [&](const SourceWindow<u8> &a, u8 &out) {
        uint32_t sum = 0;
        for (int i = -r; i <= r; ++i) sum += uint32_t(w[i + r]) * (down ? a(0, i) : a(i, 0));
        out = u8((sum + 128) >> 8);
    });
}

}  // namespace

// Generates the public facet entry points, which ignore their SimpleFilterData.
#define QK_FACET_REF(Name, Impl, T)                                                                \
    void Name(const T *src, T *dst, int rows, int columns, int srb, int drb, SimpleFilterData *) { \
        Impl(src, dst, rows, columns, srb, drb);                                                   \
    }
QK_FACET_REF(FacetAverage, Average, u8)
QK_FACET_REF(FacetAverageDeep, Average, u16)
QK_FACET_REF(FacetAverageFloat, Average, float)
QK_FACET_REF(FacetVariance, Variance, u8)
QK_FACET_REF(FacetVarianceDeep, Variance, u16)
QK_FACET_REF(FacetVarianceFloat, Variance, float)
QK_FACET_REF(FacetSelect, Select, u8)
QK_FACET_REF(FacetSelectDeep, Select, u16)
QK_FACET_REF(FacetSelectFloat, Select, float)

void WeightedRow(const u8 *src, u8 *dst, int rows, int columns, int srb, int drb, SimpleFilterData *d) {
    Weighted(src, dst, rows, columns, srb, drb, d, false);
}
void WeightedCol(const u8 *src, u8 *dst, int rows, int columns, int srb, int drb, SimpleFilterData *d) {
    // The column form walks vertical offsets; WeightedRow walks horizontal ones.
    Weighted(src, dst, rows, columns, srb, drb, d, true);
}

}  // namespace host_ref
