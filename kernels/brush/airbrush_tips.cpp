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
        Expr t = cast<uint32_t>(tip(x, y)), d = cast<uint32_t>(dst(x, y));
        Expr w = (cast<uint32_t>(strength) * t + 16384) >> 15;
        Expr w16 = w & 0xFFFF, rest16 = (cast<uint32_t>(32768) - w) & 0xFFFF;
        Expr mixed = (w16 * cast<uint32_t>(goal) + rest16 * d + 16384) >> 15;
        output(x, y) = select(t == 0, dst(x, y), cast<uint16_t>(mixed));

        halideqk::schedule_rows_of<uint16_t>(get_target(), output, x, y, dst.dim(0).extent(),
                                             dst.dim(1).extent());
    }
};

}  // namespace

HALIDE_REGISTER_GENERATOR(AirbrushTip, AirbrushTip)
HALIDE_REGISTER_GENERATOR(AirbrushTip16, AirbrushTip16)
