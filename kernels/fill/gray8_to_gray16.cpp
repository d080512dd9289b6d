// Gray8toGray16: out = (v * 32768 + 127) / 255, so 0 -> 0 and 255 -> 32768.
// Since v * 32768 = 255 * (v * 128) + v * 128, the same quotient is
// v * 128 + (v * 128 + 127) / 255, whose terms all fit in 16 bits: the
// kernel stays in 16-bit lanes, twice as many per vector as 32-bit ones.
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;

class Gray8toGray16 : public Generator<Gray8toGray16> {
public:
    Input<Buffer<uint8_t>> src{"src", 2};
    Output<Buffer<uint16_t>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        Expr t = cast<uint16_t>(src(x, y)) * 128;
        output(x, y) = t + (t + 127) / 255;
        halideqk::schedule_rows(output, x, y, output.dim(0).extent(), output.dim(1).extent(),
                                halideqk::vector_lanes(get_target(), UInt(8)));
    }
};

}  // namespace

HALIDE_REGISTER_GENERATOR(Gray8toGray16, Gray8toGray16)
