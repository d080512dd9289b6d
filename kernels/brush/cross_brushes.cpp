// Cross brushes: lay a source tip s into the destination mask d and write,
// for each pixel, how much of its new coverage comes from the tip (the ratio
// plane).  Where s is 0 the destination keeps d and the ratio is 0.
//
// 8-bit, dithered with the pixel's noise byte z; divTable(a, b) is the shared
// rounded quotient 255 a / b (divide255 in brush_math.h):
//
//   CrossBrush:     u = 255 - ((rint(((255 - d) * (255 - s)) * K) + z) >> 8),
//                   ratio divTable(s, u)
//   MaxCrossBrush:  a = (rint((M * s) * K) + z) >> 8 with M the low byte of
//                   `level`; where d < level
//                   u = d + ((rint((s * K) * ((M - d) & 255)) + z) >> 8),
//                   else u = d; ratio divTable(a, u)
//
// 16-bit, rounded (ratio32768 in brush_math.h):
//
//   CrossBrush16:     u = s + d - ((s d + 16384) >> 15), ratio 32768 where
//                     s >= u, else (32768 s + u / 2) / u
//   MaxCrossBrush16:  a = (M s + 16384) >> 15 with M the low 16 bits of
//                     `level`; where d < level
//                     u = ((32768 - s) d + M s + 16384) >> 15, else u = d;
//                     ratio 0 where a is 0, else ratio32768(a, u)
//
// All of them split rows and vectorise as every two-dimensional kernel does
// (the 8-bit noise comes drawn per pixel, so results do not depend on the
// split).
#include "kernels/brush/brush_math.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;
using halideqk::f32;
using halideqk::kDitherScale;

using halideqk::constrain_div_table;
using halideqk::divide255;

class CrossBrush : public Generator<CrossBrush> {
public:
    Input<Buffer<uint8_t>> dst{"dPtr", 2};  // named by the host's interface
    Input<Buffer<uint8_t>> srcTip{"srcTip", 2};
    Input<Buffer<uint8_t>> noise{"noise", 2};
    Input<Buffer<uint8_t>> divTable{"divTable", 2};
    Output<Buffer<>> output{"output", {UInt(8), UInt(8)}, 2};

    void generate() {
        Var x("x"), y("y");
        Func planes = halideqk::read_once(x, y, dst, srcTip);
        Expr d = planes(x, y)[0], s = planes(x, y)[1];
        Expr z = halideqk::noise_byte(noise, x, y);
        Expr covered = halideqk::dithered_product(255 - cast<int32_t>(d), 255 - cast<int32_t>(s), z);
        Func u = halideqk::shared_value("u", x, y, cast<uint8_t>(255 - covered));
        const Tuple values(select(s == 0, d, u(x, y)),
                           select(s == 0, cast<uint8_t>(0), divide255(s, u(x, y))));
        halideqk::cross_outputs<uint8_t>(get_target(), output, planes, x, y, values, dst.dim(0).extent(),
                                         dst.dim(1).extent(), {u});
        constrain_div_table(divTable);
    }
};

class MaxCrossBrush : public Generator<MaxCrossBrush> {
public:
    Input<Buffer<uint8_t>> dst{"dPtr", 2};  // named by the host's interface
    Input<Buffer<uint8_t>> srcTip{"srcTip", 2};
    Input<Buffer<uint8_t>> noise{"noise", 2};
    Input<Buffer<uint8_t>> divTable{"divTable", 2};
    Input<int32_t> level{"level"};
    Output<Buffer<>> output{"output", {UInt(8), UInt(8)}, 2};

    void generate() {
        Var x("x"), y("y");
        Func planes = halideqk::read_once(x, y, dst, srcTip);
        Expr d = planes(x, y)[0], s = planes(x, y)[1];
        Expr z = halideqk::noise_byte(noise, x, y);
        Expr m = cast<uint8_t>(level);
        Expr a = halideqk::dithered_product(m, s, z);
        Expr gap = cast<uint8_t>(m - d);
        Expr raised = d + halideqk::dithered(strict_float((f32(s) * kDitherScale) * f32(gap)), z);
        Func u = halideqk::shared_value("u", x, y, select(cast<int32_t>(d) < level, raised, d));
        const Tuple values(select(s == 0, d, u(x, y)),
                           select(s == 0, cast<uint8_t>(0), divide255(a, u(x, y))));
        halideqk::cross_outputs<uint8_t>(get_target(), output, planes, x, y, values, dst.dim(0).extent(),
                                         dst.dim(1).extent(), {u});
        constrain_div_table(divTable);
    }
};

class CrossBrush16 : public Generator<CrossBrush16> {
public:
    Input<Buffer<uint16_t>> dst{"dPtr", 2};  // named by the host's interface
    Input<Buffer<uint16_t>> srcTip{"srcTip", 2};
    Output<Buffer<>> output{"output", {UInt(16), UInt(16)}, 2};

    void generate() {
        Var x("x"), y("y");
        Expr s = cast<uint32_t>(srcTip(x, y)), d = cast<uint32_t>(dst(x, y));
        Expr u = s + d - ((s * d + 16384) >> 15);
        Expr ratio = halideqk::ratio32768(s, u);
        output(x, y) = Tuple(select(s == 0, dst(x, y), cast<uint16_t>(u)),
                             select(s == 0, cast<uint16_t>(0), cast<uint16_t>(ratio)));

        halideqk::schedule_rows_of<uint16_t>(get_target(), output, x, y, dst.dim(0).extent(),
                                             dst.dim(1).extent());
    }
};

class MaxCrossBrush16 : public Generator<MaxCrossBrush16> {
public:
    Input<Buffer<uint16_t>> dst{"dPtr", 2};  // named by the host's interface
    Input<Buffer<uint16_t>> srcTip{"srcTip", 2};
    Input<int32_t> level{"level"};
    Output<Buffer<>> output{"output", {UInt(16), UInt(16)}, 2};

    void generate() {
        Var x("x"), y("y");
        Expr s = cast<uint32_t>(srcTip(x, y)), d = cast<uint32_t>(dst(x, y));
        Expr m = cast<uint32_t>(cast<uint16_t>(level));
        Expr a = (m * s + 16384) >> 15;
        Expr below = cast<int32_t>(d) < level;
        Expr u = select(below, ((cast<uint32_t>(32768) - s) * d + m * s + 16384) >> 15, d);
        Expr ratio = select(a == 0, cast<uint32_t>(0), halideqk::ratio32768(a, u));
        output(x, y) = Tuple(select(s != 0 && below, cast<uint16_t>(u), dst(x, y)),
                             select(s == 0, cast<uint16_t>(0), cast<uint16_t>(ratio)));

        halideqk::schedule_rows_of<uint16_t>(get_target(), output, x, y, dst.dim(0).extent(),
                                             dst.dim(1).extent());
    }
};

}  // namespace

HALIDE_REGISTER_GENERATOR(CrossBrush, CrossBrush)
HALIDE_REGISTER_GENERATOR(MaxCrossBrush, MaxCrossBrush)
HALIDE_REGISTER_GENERATOR(CrossBrush16, CrossBrushWithoutNoise16)
HALIDE_REGISTER_GENERATOR(MaxCrossBrush16, MaxCrossBrush16)
