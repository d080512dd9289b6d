// Airbrush tips: the destination d is pulled toward `target` (the pipelines
// call it "goal": target names the generator's own setting) by an amount
// proportional to the tip value t and the strength; where t is 0 it stays.
//
// 8-bit, dithered with the pixel's two noise bytes z1, z2 (K as in
// brush_math.h), with g = |target - d| (low 8 bits) and s the low 8 bits of
// the strength:
//
//   a = (rint(g * (t * K)) + z1) >> 8
//   r = (rint((a * s) * K) + z2) >> 8
//   d <- d + r if target > d, else d - r
//
// 16-bit, rounded: w = (strength * t + 16384) >> 15, then the mix
//   d <- (w * target + (32768 - w) * d + 16384) >> 15
// with w, 32768 - w and target taken to 16 bits.
#include "kernels/brush/brush_math.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;
using halideqk::f32;
using halideqk::kDitherScale;

class AirbrushTip : public Generator<AirbrushTip> {
public:
    Input<Buffer<uint8_t>> dst{"dPtr", 2};  // named by the host's interface
    Input<Buffer<uint8_t>> tip{"tip", 2};
    Input<Buffer<uint8_t>> noise{"noise", 2};
    Input<int32_t> goal{"goal"};
    Input<int32_t> strength{"strength"};
    Output<Buffer<uint8_t>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        Expr t = tip(x, y), d = dst(x, y);
        Expr z1 = halideqk::noise_byte(noise, x, y, 2, 0), z2 = halideqk::noise_byte(noise, x, y, 2, 1);
        Expr delta = goal - cast<int32_t>(d);
        Expr g = cast<uint8_t>(abs(delta));
        Expr s = cast<uint8_t>(strength);
        Expr a = halideqk::dithered(strict_float(f32(g) * (f32(t) * kDitherScale)), z1);
        Expr r = halideqk::dithered_product(a, s, z2);
        Expr moved = select(delta > 0, d + r, d - r);
        output(x, y) = select(t == 0, d, moved);

        halideqk::schedule_rows_of<uint8_t>(get_target(), output, x, y, dst.dim(0).extent(),
                                            dst.dim(1).extent());
    }
};

class AirbrushTip16 : public Generator<AirbrushTip16> {
public:
    Input<Buffer<uint16_t>> dst{"dPtr", 2};  // named by the host's interface
    Input<Buffer<uint16_t>> tip{"tip", 2};
    Input<uint16_t> goal{"goal"};
    Input<uint16_t> strength{"strength"};
    Output<Buffer<uint16_t>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        // All in 16-bit lanes, each 32-bit product as its high and low
        // halves.  Only the low 16 bits of w and of the mix are kept, so
        // the high halves add with wrapping; what the low halves carry into
        // bit 15 and up is counted exactly: for p = 65536 h + l,
        //   floor((p + 16384) / 32768) = 2 h + floor((floor(l / 2) + 8192) / 16384),
        // and for a sum of two products the low halves' floored half-sum
        // (which fits 16 bits) takes the place of floor(l / 2).
        using Internal::mul_shift_right;
        Expr t = tip(x, y), d = dst(x, y);
        // floor((a + b) / 2) without leaving 16 bits.
        auto floor_half_sum = [](Expr a, Expr b) { return (a & b) + ((a ^ b) >> 1); };
        auto above14 = [](Expr half) { return (half >> 14) + (((half & 16383) + 8192) >> 14); };
        Expr w16 = mul_shift_right(t, strength, 16) * 2 + above14((t * strength) >> 1);
        Expr rest16 = cast<uint16_t>(32768) - w16;
        Expr highs = mul_shift_right(w16, goal, 16) + mul_shift_right(rest16, d, 16);
        Expr mixed = highs * 2 + above14(floor_half_sum(w16 * goal, rest16 * d));
        output(x, y) = select(t == 0, d, mixed);

        halideqk::schedule_rows_of<uint16_t>(get_target(), output, x, y, dst.dim(0).extent(),
                                             dst.dim(1).extent());
    }
};

}  // namespace

HALIDE_REGISTER_GENERATOR(AirbrushTip, AirbrushTip)
HALIDE_REGISTER_GENERATOR(AirbrushTip16, AirbrushTip16)
