// Weighted row and column filters: a host kernel of 2r + 1 signed 32-bit
// weights in 8.8 fixed point, along rows or down columns of an 8-bit plane
// whose border is r pixels wide.  The sum wraps in 32 bits and the result
// is bits 8..15 of sum + 128; nothing is clamped.
//
// Kernels of 1, 3, ..., 13 weights get their own unrolled code, with each
// weight loaded once per row; any other count loops over the weights.
#include "kernels/filter/filter_window.h"

namespace {

using namespace Halide;

template <bool kColumns>
class Weighted : public Generator<Weighted<kColumns>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(Weighted);

    Input<Buffer<uint8_t>> src{"src", 2};
    Input<Buffer<int32_t>> weights{"weights", 1};
    Output<Buffer<uint8_t>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        Expr count = weights.dim(0).extent();
        Expr radius = (count - 1) / 2;
        RDom k(0, count, "k");
        Expr tap = kColumns ? src(x, y + k - radius) : src(x + k - radius, y);
        // Unsigned lanes: the sum is meant to wrap.
        Func sum("sum");
        sum(x, y) = cast<uint32_t>(0);
        sum(x, y) += cast<uint32_t>(weights(k)) * cast<uint32_t>(tap);
        output(x, y) = cast<uint8_t>((sum(x, y) + 128) >> 8);

        const Target &t = this->get_target();
        Expr columns = src.dim(0).extent() - 2 * radius, rows = src.dim(1).extent() - 2 * radius;
        halideqk::schedule_rows_of<uint8_t>(t, output, x, y, columns, rows);
        const int lanes = t.natural_vector_size<uint8_t>();
        // The sums go one vector of the output's at a time, the common tap
        // counts unrolled; rows narrower than a vector use 8 lanes, and
        // narrower than that scalars, as the output does.
        halideqk::compute_per_vector(sum, output, x, columns, lanes);
        for (int width : {lanes, halideqk::kNarrowLanes}) {
            for (int n = 1; n <= 13; n += 2)
                sum.update().specialize(columns >= width && count == n).unroll(k).vectorize(
                    x, width, TailStrategy::GuardWithIf);
            sum.update().specialize(columns >= width).vectorize(x, width, TailStrategy::GuardWithIf);
        }
    }
};

}  // namespace

namespace {
using WeightedRow = Weighted<false>;
using WeightedCol = Weighted<true>;
}  // namespace
HALIDE_REGISTER_GENERATOR(WeightedRow, WeightedRow)
HALIDE_REGISTER_GENERATOR(WeightedCol, WeightedCol)
