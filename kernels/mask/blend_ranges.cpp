// Blend-if ranges: a mask scaled in place by a 256-entry table indexed by a
// source value.  The index is the one source plane, the luminosity of three
// colour planes, or that luminosity scaled by a fourth (alpha) plane.
//
//   plain forms: dst <- mul255(T[i], d)
//   A forms:     dst <- d - mul255(m, mul255(255 - T[i], d)), so the table's
//                reduction acts only as far as the extra mask allows.
//
// Inputs "src" (or "src1".."src4"), "mask" (A forms), "lookupTable", "dst";
// the output is bound to the dst memory.
#include "kernels/color/color_modes.h"
#include "kernels/common/blend_math.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;
using halideqk::mul255;
using Plane = GeneratorInput<Buffer<uint8_t>>;

// The source planes of each form and the table index they give.
template <int Sources>
struct RangeSources;
template <>
struct RangeSources<1> {
    Plane src{"src", 2};
    Expr index(const Var &x, const Var &y) const { return src(x, y); }
};
template <>
struct RangeSources<3> {
    Plane src1{"src1", 2};
    Plane src2{"src2", 2};
    Plane src3{"src3", 2};
    Expr index(const Var &x, const Var &y) const {
        return cast<uint8_t>(halideqk::colour::Lum(
            {cast<int32_t>(src1(x, y)), cast<int32_t>(src2(x, y)), cast<int32_t>(src3(x, y))}, 255));
    }
};
template <>
struct RangeSources<4> {
    Plane src1{"src1", 2};
    Plane src2{"src2", 2};
    Plane src3{"src3", 2};
    Plane src4{"src4", 2};
    Expr index(const Var &x, const Var &y) const {
        Expr lum = halideqk::colour::Lum(
            {cast<int32_t>(src1(x, y)), cast<int32_t>(src2(x, y)), cast<int32_t>(src3(x, y))}, 255);
        return mul255(src4(x, y), cast<uint8_t>(lum));
    }
};

template <bool>
struct RangeMask {};
template <>
struct RangeMask<true> {
    Plane mask{"mask", 2};
};

template <int Sources, bool Masked>
class BlendRange : public Generator<BlendRange<Sources, Masked>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(BlendRange);

    static std::string OutputName() {
        return "BlendRange" + std::to_string(Sources) + (Masked ? "A" : "") + "_output";
    }

    RangeSources<Sources> sources;
    RangeMask<Masked> extra;
    Input<Buffer<uint8_t>> lookupTable{"lookupTable", 1};
    Input<Buffer<uint8_t>> dst{"dst", 2};
    Output<Buffer<uint8_t>> output{OutputName(), 2};

    void generate() {
        Var x("x"), y("y");
        Expr d = dst(x, y);
        Expr factor = lookupTable(cast<int32_t>(sources.index(x, y)));
        if constexpr (Masked) {
            Expr removed = mul255(cast<uint8_t>(255 - factor), d);
            output(x, y) = cast<uint8_t>(d - mul255(extra.mask(x, y), removed));
        } else {
            output(x, y) = mul255(factor, d);
        }
        lookupTable.dim(0).set_min(0);
        halideqk::schedule_rows_of<uint8_t>(this->get_target(), output, x, y, dst.dim(0).extent(),
                                            dst.dim(1).extent());
    }
};

using BlendRange1 = BlendRange<1, false>;
using BlendRange3 = BlendRange<3, false>;
using BlendRange4 = BlendRange<4, false>;
using BlendRange1A = BlendRange<1, true>;
using BlendRange3A = BlendRange<3, true>;
using BlendRange4A = BlendRange<4, true>;

}  // namespace

HALIDE_REGISTER_GENERATOR(BlendRange1, BlendRange1)
HALIDE_REGISTER_GENERATOR(BlendRange3, BlendRange3)
HALIDE_REGISTER_GENERATOR(BlendRange4, BlendRange4)
HALIDE_REGISTER_GENERATOR(BlendRange1A, BlendRange1A)
HALIDE_REGISTER_GENERATOR(BlendRange3A, BlendRange3A)
HALIDE_REGISTER_GENERATOR(BlendRange4A, BlendRange4A)
