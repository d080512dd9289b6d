// Edge and contour filters: the Sobel gradient magnitude mapped through a
// host table, the contour of one or two levels, and the diffuse filters that
// keep the darker or lighter of a pixel and a neighbour chosen beforehand.
#include "kernels/common/byte_lookup.h"
#include "kernels/common/exact_divide.h"
#include "kernels/filter/filter_window.h"

namespace {

using namespace Halide;
using halideqk::Window3;

// Sobel gradients, exact in lanes of type I.
template <typename I, typename W>
std::pair<Expr, Expr> Gradients(const W &a) {
    auto v = [&](int dx, int dy) { return cast<I>(a(dx, dy)); };
    Expr gx = (v(1, -1) - v(-1, -1)) + 2 * (v(1, 0) - v(-1, 0)) + (v(1, 1) - v(-1, 1));
    Expr gy = (v(-1, 1) + 2 * v(0, 1) + v(1, 1)) - (v(-1, -1) + 2 * v(0, -1) + v(1, -1));
    return {gx, gy};
}

// 8-bit: the magnitude from the ratio of the smaller to the larger component
// and the table of sqrt(1 + ratio^2), then the host table.
//
// The ratio table's entries are v = round(sqrt(n)) for n = 4096 (65536 + i^2),
// i = 0..256: the one integer with v^2 - v < n <= v^2 + v.  They are computed
// in the vector lanes instead of gathered one lane at a time, as
// 64 sqrtf(65536 + i^2) rounded to the nearest integer, ties to even: the
// root is correctly rounded and the product by 64 exact, and for each of the
// 257 ratios this gives v.  Two products are halves in single precision
// (i = 2 and 6: 16384.5 and 16388.5, with n = v^2 + v for v = 16384 and
// 16388), where the tie to even is what gives v.
// hTable, which the host's interface passes, is accepted and not read.
//
// SobelRectStrips, for rectangles of at least 65 rows and columns, looks the
// host table up a tile at a time (kernels/common/byte_lookup.h) in place of
// a single-lane lookup a sample.
template <bool Strips>
class SobelRect : public Generator<SobelRect<Strips>> {
    static Expr Hypot(Expr i) {
        Expr root = strict_float(sqrt(cast<float>(65536 + i * i)) * 64.0f);
        return cast<int32_t>(strict_float(round(root)));
    }

public:
    HALIDEQK_TEMPLATE_GENERATOR(SobelRect);

    Input<Buffer<uint8_t>> src{"src", 2};
    Input<Buffer<uint8_t>> table{"table", 1};
    Input<Buffer<uint16_t>> hTable{"hTable", 1};
    Output<Buffer<uint8_t>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        // 8-bit gradients fit 16-bit lanes (|g| <= 1020).
        auto [gx, gy] = Gradients<int16_t>(Window3<Input<Buffer<uint8_t>>>{src, x, y});
        Expr p = cast<uint16_t>(abs(gx)), q = cast<uint16_t>(abs(gy));
        Expr mx = max(p, q), mn = min(p, q);
        // Every ratio entry is at least 16384, so from mx = 256 on the
        // magnitude saturates at 255.  Below that the quotient 256 mn / mx
        // (at most 256) takes 16-bit lanes, and (H * mx) >> 14 is the high
        // half of the 16-bit product (2H) * (2mx).
        Expr small = min(mx, 255);
        Expr i = halideqk::exact_quotient_small(min(mn, small) << 8, max(small, 1));
        Expr twiceH = cast<uint16_t>(Hypot(clamp(cast<int32_t>(i), 0, 256)) * 2);
        Expr product = cast<uint16_t>((cast<uint32_t>(twiceH) * cast<uint32_t>(small * 2)) >> 16);
        Expr m = cast<int32_t>(select(mx > 255, cast<uint16_t>(255), min(product, 255)));
        m = clamp(m, 0, 255);  // tells bounds inference what the types imply
        const Target target = this->get_target();
        if (Strips && halideqk::byte_lookup_pays(target)) {
            Func magnitude("magnitude");
            magnitude(x, y) = cast<uint8_t>(m);
            Func looked_up = halideqk::byte_lookup_stage(target, magnitude, table, x, y);
            output(x, y) = looked_up(x, y);
            const int lanes = halideqk::vector_lanes(target, UInt(8));
            halideqk::byte_lookup_tiles(output, x, y, src.dim(0).extent() - 2, lanes, {magnitude, looked_up});
            return;
        }
        output(x, y) = table(m);
        halideqk::schedule_filter<uint8_t>(target, output, x, y, src);
    }
};

// Deep: m = floor(sqrt(gx^2 + gy^2)), the sum exact (in double, where it is
// an integer below 2^36) and rounded once to single precision, its root taken
// in single precision; then linear interpolation between neighbouring table
// entries in steps of 1/8, rounding half up.  hTable is accepted, not read.
class SobelRectDeep : public Generator<SobelRectDeep> {
public:
    Input<Buffer<uint16_t>> src{"src", 2};
    Input<Buffer<uint16_t>> table{"table", 1};
    Input<Buffer<uint16_t>> hTable{"hTable", 1};
    Output<Buffer<uint16_t>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        auto [gx, gy] = Gradients<int32_t>(Window3<Input<Buffer<uint16_t>>>{src, x, y});
        Expr dx = cast<double>(gx), dy = cast<double>(gy);
        Expr sq = strict_float(cast<float>(dx * dx + dy * dy));
        Expr m = clamp(cast<int32_t>(strict_float(sqrt(sq))), 0, 32768);
        Expr i = min(m >> 3, 4095), f = m & 7;
        Expr lo = cast<int32_t>(table(i)), hi = cast<int32_t>(table(i + 1));
        output(x, y) = cast<uint16_t>(lo + ((f * (hi - lo) + 4) >> 3));
        halideqk::schedule_filter<uint16_t>(get_target(), output, x, y, src);
    }
};

// On the contour of level L: s >= L with an edge neighbour below L; of
// level U: s <= U with an edge neighbour above U.  Diagonals are not looked at.
class TraceContourRect : public Generator<TraceContourRect> {
public:
    Input<Buffer<uint8_t>> src{"src", 2};
    Input<Buffer<uint8_t>> table{"table", 1};
    Input<uint8_t> lower{"lower"};
    Input<uint8_t> upper{"upper"};
    Output<Buffer<uint8_t>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        Window3<Input<Buffer<uint8_t>>> a{src, x, y};
        Expr lo = min(min(a.up(), a.down()), min(a.left(), a.right()));
        Expr hi = max(max(a.up(), a.down()), max(a.left(), a.right()));
        Expr onLower = a.s() >= lower && lo < lower;
        Expr onUpper = a.s() <= upper && hi > upper;
        output(x, y) = select(onLower || onUpper, table(255), table(0));
        halideqk::schedule_filter<uint8_t>(get_target(), output, x, y, src);
    }
};

// The destination holds a direction code per pixel (above 8 counts as 8)
// naming one of the nine window positions; the result is the darker or the
// lighter of the pixel and the source there.  The neighbour is picked with
// selects rather than gathered, so the window stays nine vector loads.
template <bool kLighten>
class Diffuse : public Generator<Diffuse<kLighten>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(Diffuse);

    Input<Buffer<uint8_t>> src{"src", 2};
    Input<Buffer<uint8_t>> dst{"dst", 2};
    Output<Buffer<uint8_t>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        Window3<Input<Buffer<uint8_t>>> a{src, x, y};
        Expr code = dst(x, y);
        Expr n = a.at(8);
        for (int k = 7; k >= 0; --k) n = select(code == k, a.at(k), n);
        output(x, y) = kLighten ? max(a.s(), n) : min(a.s(), n);
        halideqk::schedule_filter<uint8_t>(this->get_target(), output, x, y, src);
    }
};

}  // namespace

HALIDE_REGISTER_GENERATOR(SobelRect<false>, SobelRect)
HALIDE_REGISTER_GENERATOR(SobelRect<true>, SobelRectStrips)
HALIDE_REGISTER_GENERATOR(SobelRectDeep, SobelRectDeep)
HALIDE_REGISTER_GENERATOR(TraceContourRect, TraceContourRect)
namespace {
using DiffuseDarkenRect = Diffuse<false>;
using DiffuseLightenRect = Diffuse<true>;
}  // namespace
HALIDE_REGISTER_GENERATOR(DiffuseDarkenRect, DiffuseDarkenRect)
HALIDE_REGISTER_GENERATOR(DiffuseLightenRect, DiffuseLightenRect)
