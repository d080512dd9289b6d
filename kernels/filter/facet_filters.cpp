// Facet filters: per-pixel statistics of the 3x3 window.  The mean, a scaled
// standard deviation sqrt((9 Σx² - (Σx)²) / 21), and the position of the
// smallest value.  Float sums run over the window row by row, in the order
// written, without reassociation.
#include "kernels/common/constant_quotient.h"
#include "kernels/filter/filter_window.h"

namespace {

using namespace Halide;

enum class Facet { Average, Variance, Select };

// The positions in the order they are examined: a later one replaces the
// current one only if strictly smaller, so ties go to the earliest.
constexpr int kSelectOrder[9] = {4, 5, 3, 1, 7, 6, 2, 8, 0};

template <typename T, typename W>
Expr FacetOf(Facet op, const W &a) {
    constexpr bool kFloat = std::is_same_v<T, float>;
    if (op == Facet::Select) {
        Expr best = a.at(kSelectOrder[0]);
        Expr k = cast<T>(kSelectOrder[0]);
        for (int i = 1; i < 9; ++i) {
            Expr v = a.at(kSelectOrder[i]);
            Expr smaller = kFloat ? strict_float(v < best) : v < best;
            k = select(smaller, cast<T>(kSelectOrder[i]), k);
            best = select(smaller, v, best);
        }
        return k;
    }
    if constexpr (kFloat) {
        Expr sum = a.at(0), squares = a.at(0) * a.at(0);
        for (int i = 1; i < 9; ++i) {
            sum = sum + a.at(i);
            squares = squares + a.at(i) * a.at(i);
        }
        if (op == Facet::Average) return strict_float(sum * 0.11111111f);
        // Rounding can leave V a little below 0 for a flat window, whose root
        // would be NaN; such a window has no spread, so V is taken as 0.
        return strict_float(sqrt(max(squares * 9.0f - sum * sum, 0.0f) * 0.04761905f));
    } else if constexpr (sizeof(T) == 1) {
        // The sum (at most 2295) and each square (at most 65025) fit 16-bit
        // lanes; the sum of squares and V take 32 bits.
        Expr sum = cast<uint16_t>(a.at(0));
        for (int i = 1; i < 9; ++i) sum = sum + cast<uint16_t>(a.at(i));
        // floor((Σx + 4) / 9) as ((Σx + 4) * 7282) >> 16, a 16-bit high
        // multiply; the two agree for every sum below 32764.
        if (op == Facet::Average) return cast<T>((cast<uint32_t>(sum + 4) * 7282) >> 16);
        Expr squares = cast<uint32_t>(0);
        for (int i = 0; i < 9; ++i) {
            Expr v = cast<uint16_t>(a.at(i));
            squares = squares + cast<uint32_t>(v * v);
        }
        Expr v = cast<int32_t>(squares * 9) - cast<int32_t>(cast<uint32_t>(sum) * cast<uint32_t>(sum));
        Expr t = halideqk::floor_quotient_by(v, 21);  // V < 2^21
        return cast<T>(clamp(cast<int32_t>(strict_float(sqrt(t))), 0, 255));
    } else {
        if (op == Facet::Average) {
            std::vector<halideqk::Weighted> terms;
            for (int i = 0; i < 9; ++i) terms.push_back({a.at(i), 1});
            return cast<T>(halideqk::weighted_quotient16(terms, 4, 9));
        }
        Expr sum = cast<uint32_t>(a.at(0));
        for (int i = 1; i < 9; ++i) sum = sum + cast<uint32_t>(a.at(i));
        // V reaches 20 * 65535^2 < 2^37, beyond 32 bits.  It is formed in
        // double, where every term is an exact integer.
        Expr squares = cast<double>(0);
        for (int i = 0; i < 9; ++i) {
            Expr v = cast<double>(a.at(i));
            squares = squares + v * v;
        }
        Expr s = cast<double>(sum);
        Expr t = strict_float(cast<float>(halideqk::floor_quotient_by(squares * Expr(9.0) - s * s, 21)));
        return cast<T>(clamp(cast<int32_t>(strict_float(sqrt(t))), 0, 65535));
    }
}

}  // namespace

HALIDEQK_WINDOW_FILTER(FacetAverage, uint8_t, FacetOf, Facet::Average)
HALIDEQK_WINDOW_FILTER(FacetAverageDeep, uint16_t, FacetOf, Facet::Average)
HALIDEQK_WINDOW_FILTER(FacetAverageFloat, float, FacetOf, Facet::Average)
HALIDEQK_WINDOW_FILTER(FacetVariance, uint8_t, FacetOf, Facet::Variance)
HALIDEQK_WINDOW_FILTER(FacetVarianceDeep, uint16_t, FacetOf, Facet::Variance)
HALIDEQK_WINDOW_FILTER(FacetVarianceFloat, float, FacetOf, Facet::Variance)
HALIDEQK_WINDOW_FILTER(FacetSelect, uint8_t, FacetOf, Facet::Select)
HALIDEQK_WINDOW_FILTER(FacetSelectDeep, uint16_t, FacetOf, Facet::Select)
HALIDEQK_WINDOW_FILTER(FacetSelectFloat, float, FacetOf, Facet::Select)
