// Rank filters: the larger or smaller of a source and the destination, and
// of three sources.  Unsigned comparisons for 8-bit and Deep; a float step
// keeps its first operand only when it is strictly greater (or smaller), so
// a NaN first operand is dropped and a NaN second operand kept.
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;

template <typename T>
Expr Pick(bool larger, Expr a, Expr b) {
    if constexpr (std::is_same_v<T, float>) {
        return strict_float(larger ? select(a > b, a, b) : select(a < b, a, b));
    } else {
        return larger ? max(a, b) : min(a, b);
    }
}

// Pipeline arguments: "src", "dst", a zero-dimensional mask it accepts but
// does not read, and the destination again as the output.
template <typename T, bool kLarger>
class FoldRect : public Generator<FoldRect<T, kLarger>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(FoldRect);

    Input<Buffer<T>> src{"src", 2};
    Input<Buffer<T>> dst{"dst", 2};
    Input<Buffer<T>> mask{"mask", 0};
    Output<Buffer<T>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        output(x, y) = Pick<T>(kLarger, src(x, y), dst(x, y));
        halideqk::schedule_rows_of<T>(this->get_target(), output, x, y, src.dim(0).extent(),
                                      src.dim(1).extent());
    }
};

template <typename T, bool kLarger>
class Pick3 : public Generator<Pick3<T, kLarger>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(Pick3);

    Input<Buffer<T>> src1{"src1", 2};
    Input<Buffer<T>> src2{"src2", 2};
    Input<Buffer<T>> src3{"src3", 2};
    Output<Buffer<T>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        output(x, y) = Pick<T>(kLarger, Pick<T>(kLarger, src1(x, y), src2(x, y)), src3(x, y));
        halideqk::schedule_rows_of<T>(this->get_target(), output, x, y, src1.dim(0).extent(),
                                      src1.dim(1).extent());
    }
};

}  // namespace

#define QK_RANK(Name, Generator, Type, Larger) \
    namespace {                                \
    using Name = Generator<Type, Larger>;      \
    }                                          \
    HALIDE_REGISTER_GENERATOR(Name, Name)

QK_RANK(MaximumRect, FoldRect, uint8_t, true)
QK_RANK(MinimumRect, FoldRect, uint8_t, false)
QK_RANK(MaximumRectDeep, FoldRect, uint16_t, true)
QK_RANK(MinimumRectDeep, FoldRect, uint16_t, false)
QK_RANK(Max3, Pick3, uint8_t, true)
QK_RANK(Min3, Pick3, uint8_t, false)
QK_RANK(Max3Deep, Pick3, uint16_t, true)
QK_RANK(Min3Deep, Pick3, uint16_t, false)
QK_RANK(Max3Float, Pick3, float, true)
QK_RANK(Min3Float, Pick3, float, false)
