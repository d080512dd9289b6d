// Scale brushes: a tip plane s scaled by a constant into another plane.
//
//   ScaleBrush (8-bit, dithered with the pixel's noise byte z):
//     0 where s is 0, else (rint((s * q) * K) + z) >> 8, q the low byte of `scale`
//   ScaleBrush16 (rounded): (q * s + 16384) >> 15, q the low 16 bits of `scale`
#include "kernels/brush/brush_math.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;

class ScaleBrush : public Generator<ScaleBrush> {
public:
    Input<Buffer<uint8_t>> srcTip{"srcTip", 2};
    Input<Buffer<uint8_t>> noise{"noise", 2};
    Input<int32_t> scale{"scale"};
    Output<Buffer<uint8_t>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        Expr s = srcTip(x, y);
        Expr z = halideqk::noise_byte(noise, x, y);
        Expr scaled = halideqk::dithered_product(s, cast<uint8_t>(scale), z);
        output(x, y) = select(s == 0, cast<uint8_t>(0), scaled);

        halideqk::schedule_rows_of<uint8_t>(get_target(), output, x, y, srcTip.dim(0).extent(),
                                            srcTip.dim(1).extent());
    }
};

class ScaleBrush16 : public Generator<ScaleBrush16> {
public:
    Input<Buffer<uint16_t>> srcTip{"srcTip", 2};
    Input<int32_t> scale{"scale"};
    Output<Buffer<uint16_t>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        Expr q = cast<uint32_t>(cast<uint16_t>(scale));
        output(x, y) = cast<uint16_t>((q * cast<uint32_t>(srcTip(x, y)) + 16384) >> 15);

        halideqk::schedule_rows_of<uint16_t>(get_target(), output, x, y, srcTip.dim(0).extent(),
                                             srcTip.dim(1).extent());
    }
};

}  // namespace

HALIDE_REGISTER_GENERATOR(ScaleBrush, ScaleBrush)
HALIDE_REGISTER_GENERATOR(ScaleBrush16, ScaleBrush16)
