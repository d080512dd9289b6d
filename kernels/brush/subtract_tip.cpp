// SubtractTip: every value v of a whole tip plane is lowered by `amount`,
// clamped at zero: v - amount (low 8 bits) where v > amount, else 0.  A
// non-negative amount is a saturating subtraction in 8-bit lanes; a negative
// one is never reached by v, so every value wraps upward by its low byte;
// both are cheap, and the choice is the same for every pixel.
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;

class SubtractTip : public Generator<SubtractTip> {
public:
    Input<Buffer<uint8_t>> tip{"tip", 2};
    Input<int32_t> amount{"amount"};
    Output<Buffer<uint8_t>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        Expr v = tip(x, y);
        Expr lowered = saturating_sub(v, cast<uint8_t>(min(amount, 255)));
        Expr raised = v - cast<uint8_t>(amount);
        output(x, y) = select(amount >= 0, lowered, raised);

        halideqk::schedule_rows_of<uint8_t>(get_target(), output, x, y, tip.dim(0).extent(),
                                            tip.dim(1).extent());
    }
};

}  // namespace

HALIDE_REGISTER_GENERATOR(SubtractTip, SubtractTip)
