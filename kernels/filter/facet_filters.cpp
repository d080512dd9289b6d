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

// The Deep scaled deviation from the window's sum and sum of squares, both
// exact integers in double: floor((9 Σx² - (Σx)²) / 21) rounded once to
// single precision, its root truncated.
Expr DeepDeviation(const Expr &sum, const Expr &squares) {
    Expr t = strict_float(cast<float>(halideqk::floor_quotient_by(squares * Expr(9.0) - sum * sum, 21)));
    return cast<uint16_t>(clamp(cast<int32_t>(strict_float(sqrt(t))), 0, 65535));
}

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
        // multiply; the two agree for every sum below 32764.  Written as the
        // high half itself, so the lanes stay 16 bits wide to the store: a
        // 32-bit product is narrowed back half a vector at a time.
        if (op == Facet::Average) {
            return cast<T>(Internal::mul_shift_right(sum + 4, cast<uint16_t>(7282), 16));
        }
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
        // V reaches 20 * 65535^2 < 2^37, beyond 32 bits.  It is formed in
        // double, where every term is an exact integer (FacetVarianceDeep
        // below for rows of 64 samples or more); int32 sums and samples
        // convert to double a vector at a time.
        Expr sum = cast<int32_t>(a.at(0));
        for (int i = 1; i < 9; ++i) sum = sum + cast<int32_t>(a.at(i));
        Expr squares = cast<double>(0);
        for (int i = 0; i < 9; ++i) {
            Expr v = cast<double>(cast<int32_t>(a.at(i)));
            squares = squares + v * v;
        }
        return DeepDeviation(cast<double>(sum), squares);
    }
}

// Deep variance over rows of 64 samples or more.  V = 9 Σx² - (Σx)² is
// formed in double, where every term is an exact integer, so the sums may
// go in any order: each row first forms, per column, the sum of its three
// rows and the sum of their squares in scratch rows, and each result adds
// three of each instead of squaring all nine samples of its window.  On
// shorter rows the scratch rows are read back while their stores are still
// in flight, and the window form (FacetVarianceDeepNarrow) is faster:
// 0.12 us against 0.28 at 8x8.
class FacetVarianceDeep : public Generator<FacetVarianceDeep> {
public:
    Input<Buffer<uint16_t>> src{"src", 2};
    Output<Buffer<uint16_t>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        Func sums("sums"), squares("squares");
        // The sums (below 2^20) are int32, which converts to double a vector
        // at a time; uint32 goes one lane at a time through 64-bit integers.
        auto u = [&](Expr cy) { return cast<int32_t>(src(x, cy)); };
        auto v = [&](Expr cy) { return cast<double>(u(cy)); };
        sums(x, y) = u(y - 1) + u(y) + u(y + 1);
        // Kept in double: left free, Halide rewrites the sum as 64-bit integer
        // products, which it converts to double one lane at a time.
        squares(x, y) = strict_float(v(y - 1) * v(y - 1) + v(y) * v(y) + v(y + 1) * v(y + 1));
        Expr s = cast<double>(sums(x - 1, y) + sums(x, y) + sums(x + 1, y));
        Expr sq = squares(x - 1, y) + squares(x, y) + squares(x + 1, y);
        output(x, y) = DeepDeviation(s, sq);

        // The widest tile: its scratch row of squares (doubles) stays within
        // 16,000 bytes with the bound's spare.
        constexpr int kMaxTile = 1920;
        const Target target = get_target();
        halideqk::schedule_scratch_rows<uint16_t>(target, output, x, y, src, kMaxTile,
                                                  {{sums, target.natural_vector_size<int32_t>()},
                                                   {squares, target.natural_vector_size<double>()}});
    }
};

}  // namespace

HALIDE_REGISTER_GENERATOR(FacetVarianceDeep, FacetVarianceDeep)
HALIDEQK_WINDOW_FILTER(FacetAverage, uint8_t, FacetOf, Facet::Average)
HALIDEQK_WINDOW_FILTER(FacetAverageDeep, uint16_t, FacetOf, Facet::Average)
HALIDEQK_WINDOW_FILTER(FacetAverageFloat, float, FacetOf, Facet::Average)
HALIDEQK_WINDOW_FILTER(FacetVariance, uint8_t, FacetOf, Facet::Variance)
HALIDEQK_WINDOW_FILTER(FacetVarianceDeepNarrow, uint16_t, FacetOf, Facet::Variance)
HALIDEQK_WINDOW_FILTER(FacetVarianceFloat, float, FacetOf, Facet::Variance)
HALIDEQK_WINDOW_FILTER(FacetSelect, uint8_t, FacetOf, Facet::Select)
HALIDEQK_WINDOW_FILTER(FacetSelectDeep, uint16_t, FacetOf, Facet::Select)
HALIDEQK_WINDOW_FILTER(FacetSelectFloat, float, FacetOf, Facet::Select)
