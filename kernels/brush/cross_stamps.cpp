// Cross stamps: the destination d moves toward the colour tip value k by the
// fraction s of the source tip, and the ratio plane receives how much of the
// new coverage comes from the stamp.  Where s is 0 the destination keeps d
// and the ratio is 0.
//
// 8-bit, dithered with the pixel's noise byte z (one byte for both
// products):
//
//   p = (rint((|k - d| * s) * K) + z) >> 8;  u = d + p, d - p or d as k is
//   above, below or equal to d;  a = (rint((s * k) * K) + z) >> 8;
//   ratio divTable(a, u)
//
// 16-bit, rounded:
//
//   u = (k s + (32768 - s) d + 16384) >> 15;  a = (k s + 16384) >> 15;
//   ratio 0 where a is 0, else ratio32768(a, u)
#include "kernels/brush/brush_math.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;

class CrossStamp : public Generator<CrossStamp> {
public:
    Input<Buffer<uint8_t>> dst{"dPtr", 2};  // named by the host's interface
    Input<Buffer<uint8_t>> srcTip{"srcTip", 2};
    Input<Buffer<uint8_t>> colorTip{"colorTip", 2};
    Input<Buffer<uint8_t>> noise{"noise", 2};
    Input<Buffer<uint8_t>> divTable{"divTable", 2};
    Output<Buffer<>> output{"output", {UInt(8), UInt(8)}, 2};

    void generate() {
        Var x("x"), y("y");
        Func planes = halideqk::read_once(x, y, dst, srcTip, colorTip);
        Expr d = planes(x, y)[0], s = planes(x, y)[1], k = planes(x, y)[2];
        Expr z = halideqk::noise_byte(noise, x, y);
        Expr g = absd(k, d);
        Expr p = halideqk::dithered_product(g, s, z);
        Func u = halideqk::shared_value("u", x, y, select(k > d, d + p, k < d, d - p, d));
        Expr a = halideqk::dithered_product(s, k, z);
        Expr ratio = halideqk::divide255(a, u(x, y));
        const Tuple values(select(s == 0, d, u(x, y)),
                           select(s == 0, cast<uint8_t>(0), ratio));
        halideqk::cross_outputs<uint8_t>(get_target(), output, planes, x, y, values, dst.dim(0).extent(),
                                         dst.dim(1).extent(), {u});
        halideqk::constrain_div_table(divTable);
    }
};

class CrossStamp16 : public Generator<CrossStamp16> {
public:
    Input<Buffer<uint16_t>> dst{"dPtr", 2};  // named by the host's interface
    Input<Buffer<uint16_t>> srcTip{"srcTip", 2};
    Input<Buffer<uint16_t>> colorTip{"colorTip", 2};
    Output<Buffer<>> output{"output", {UInt(16), UInt(16)}, 2};

    void generate() {
        Var x("x"), y("y");
        Expr s = cast<uint32_t>(srcTip(x, y)), k = cast<uint32_t>(colorTip(x, y)), d = cast<uint32_t>(dst(x, y));
        Expr u = (k * s + (cast<uint32_t>(32768) - s) * d + 16384) >> 15;
        Expr a = (k * s + 16384) >> 15;
        Expr ratio = select(a == 0, cast<uint32_t>(0), halideqk::ratio32768(a, u));
        output(x, y) = Tuple(select(s == 0, dst(x, y), cast<uint16_t>(u)),
                             select(s == 0, cast<uint16_t>(0), cast<uint16_t>(ratio)));

        halideqk::schedule_rows_of<uint16_t>(get_target(), output, x, y, dst.dim(0).extent(),
                                             dst.dim(1).extent());
    }
};

}  // namespace

HALIDE_REGISTER_GENERATOR(CrossStamp, CrossStamp)
HALIDE_REGISTER_GENERATOR(CrossStamp16, CrossStamp16)
