// Dissolve: each mask sample becomes 0 or 255 by comparing it with a noise
// byte picked by a hash of the sample's position in the document.  With
// (row, column) = (y + rowOrigin, x + colOrigin), all in wrapping unsigned
// 32-bit arithmetic,
//
//   r = (row * 1103515245 + 12345) >> 3
//   h = (((column ^ r) * 1103515245 + 12345) >> 3) & 16383
//   m <- 255 if m != 0 and noise[h] <= m, else 0.
//
// The hash is computed in vector lanes; the noise bytes are fetched one lane
// at a time.
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;

class DissolveMask : public Generator<DissolveMask> {
public:
    static constexpr int kNoiseBytes = 16384;

    Input<Buffer<uint8_t>> mask{"mask", 2};
    Input<Buffer<uint8_t>> noise{"noise", 1};
    Input<int32_t> rowOrigin{"rowOrigin"};
    Input<int32_t> colOrigin{"colOrigin"};
    Output<Buffer<uint8_t>> output{"DissolveMask_output", 2};

    void generate() {
        Var x("x"), y("y");
        const Expr a = cast<uint32_t>(1103515245), c = cast<uint32_t>(12345);
        Func row("row");
        row(y) = ((cast<uint32_t>(y) + cast<uint32_t>(rowOrigin)) * a + c) >> 3;
        Expr h = ((((cast<uint32_t>(x) + cast<uint32_t>(colOrigin)) ^ row(y)) * a + c) >> 3) & (kNoiseBytes - 1);
        Expr m = mask(x, y);
        output(x, y) = select(m != 0 && noise(cast<int32_t>(h)) <= m, cast<uint8_t>(255), cast<uint8_t>(0));

        halideqk::schedule_rows(output, x, y, mask.dim(0).extent(), mask.dim(1).extent(),
                                halideqk::vector_lanes(get_target(), UInt(32)));
        noise.dim(0).set_min(0).set_extent(kNoiseBytes);
    }
};

}  // namespace

HALIDE_REGISTER_GENERATOR(DissolveMask, DissolveMask)
