// The luminosity of 8-bit colours, taken in 16-bit lanes, against the
// 32-bit weighted sum it replaces, for every colour; compiled by Halide's
// JIT for the routine sets' wider target.
#include <gtest/gtest.h>

#include "Halide.h"
#include "kernels/color/color_modes.h"

namespace {

TEST(Luminosity, SixteenBitLanesEqualTheThirtyTwoBitSumForEveryColour) {
    using Halide::cast;
    Halide::Var x("x"), y("y");
    // x runs over the first two channels, y over the third.
    const halideqk::colour::Colour c = {cast<int32_t>(x & 255), cast<int32_t>(x >> 8), cast<int32_t>(y)};
    Halide::Func lum;
    lum(x, y) = cast<uint8_t>(halideqk::colour::Lum(c, 255));
    lum.vectorize(x, 16);
    Halide::Buffer<uint8_t> out = lum.realize({1 << 16, 256}, Halide::Target("x86-64-linux-avx-avx2-fma-f16c-sse41"));
    for (int c3 = 0; c3 < 256; ++c3)
        for (int c12 = 0; c12 < (1 << 16); ++c12) {
            const int want = (4915 * (c12 & 255) + 9667 * (c12 >> 8) + 1802 * c3 + 8192) >> 14;
            ASSERT_EQ(int(out(c12, c3)), want) << (c12 & 255) << " " << (c12 >> 8) << " " << c3;
        }
}

}  // namespace
