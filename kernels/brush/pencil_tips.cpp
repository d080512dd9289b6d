// Pencil tips: a hard-edged mark.  With t the tip value and d the destination
//
//   PencilTip:     d <- value  where t >= threshold
//   MaxPencilTip:  d <- value  where t >= threshold and d < value
//
// (comparisons of the zero-extended values as 32-bit signed integers; the
// low bits of `value` are written).  The 16-bit forms take 16-bit
// arguments.  For 8-bit data a 32-bit threshold or value compares like its
// clamp to 0..256 does, so the comparisons stay in 16-bit lanes.
#include <type_traits>

#include "kernels/common/schedule.h"

namespace {

using namespace Halide;

template <typename T, bool Max>
class PencilTip : public Generator<PencilTip<T, Max>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(PencilTip);
    using Argument = std::conditional_t<sizeof(T) == 1, int32_t, uint16_t>;

    Input<Buffer<T>> dst{"dPtr", 2};  // named by the host's interface
    Input<Buffer<T>> tip{"tip", 2};
    Input<Argument> threshold{"threshold"};
    Input<Argument> value{"value"};
    Output<Buffer<T>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        Expr t = cast<uint16_t>(tip(x, y)), d = cast<uint16_t>(dst(x, y));
        Expr level = cast<uint16_t>(sizeof(T) == 1 ? clamp(Expr(threshold), 0, 256) : Expr(threshold));
        Expr top = cast<uint16_t>(sizeof(T) == 1 ? clamp(Expr(value), 0, 256) : Expr(value));
        Expr paint = t >= level;
        if (Max) paint = paint && d < top;
        output(x, y) = select(paint, cast<T>(value), dst(x, y));

        halideqk::schedule_rows(output, x, y, dst.dim(0).extent(), dst.dim(1).extent(),
                                (sizeof(T) == 1 ? 2 : 1) * halideqk::vector_lanes(this->get_target(), type_of<T>()));
    }
};

using PencilTip8 = PencilTip<uint8_t, false>;
using MaxPencilTip8 = PencilTip<uint8_t, true>;
using PencilTip16 = PencilTip<uint16_t, false>;
using MaxPencilTip16 = PencilTip<uint16_t, true>;

}  // namespace

HALIDE_REGISTER_GENERATOR(PencilTip8, PencilTip)
HALIDE_REGISTER_GENERATOR(MaxPencilTip8, MaxPencilTip)
HALIDE_REGISTER_GENERATOR(PencilTip16, PencilTip16)
HALIDE_REGISTER_GENERATOR(MaxPencilTip16, MaxPencilTip16)
