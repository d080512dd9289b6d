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
//
// Each form is built twice.  The plain pipeline looks each lane up in the
// table.  The Strips pipeline, which the adapter calls for rectangles of at
// least 65 rows and columns, looks each tile's indices up in one
// call to the plug-in's shuffle-based lookup (where that pays: not for the
// plain forms of the SSE4.1 set).  Halide 14 takes a vector lookup apart
// lane by lane; the call's setup (bounds queries included) would cost more
// than it saves on a small rectangle.
#include "kernels/color/color_modes.h"
#include "kernels/common/blend_math.h"
#include "kernels/common/byte_lookup.h"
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

template <int Sources, bool Masked, bool Strips>
class BlendRange : public Generator<BlendRange<Sources, Masked, Strips>> {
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
        Expr columns = dst.dim(0).extent(), rows = dst.dim(1).extent();
        Expr factor;
        Func index("index"), lookedUp;
        std::vector<Func> perTile;
        // With SSE4.1 the stage pays only in the masked forms, whose per-lane
        // pipelines also take the mask's arithmetic apart around each lookup
        // (4096x4096: 3A 5,785 -> 4,964 us, 4A 7,076 -> 5,523); the plain
        // forms are faster per lane there (1: 3,475 -> 2,430 us).
        const bool stage = Strips && (Masked || halideqk::byte_lookup_pays(this->get_target()));
        if (stage) {
            // One source plane is its own index; the others' index is a
            // stage computed per tile beside the lookup.
            if constexpr (Sources == 1) {
                lookedUp = halideqk::byte_lookup_stage(this->get_target(), sources.src, lookupTable, x, y);
                perTile = {lookedUp};
            } else {
                index(x, y) = cast<uint8_t>(sources.index(x, y));
                lookedUp = halideqk::byte_lookup_stage(this->get_target(), index, lookupTable, x, y);
                perTile = {index, lookedUp};
            }
            factor = lookedUp(x, y);
        } else {
            factor = lookupTable(cast<int32_t>(sources.index(x, y)));
        }
        if constexpr (Masked) {
            Expr removed = mul255(cast<uint8_t>(255 - factor), d);
            output(x, y) = cast<uint8_t>(d - mul255(extra.mask(x, y), removed));
        } else {
            output(x, y) = mul255(factor, d);
        }
        lookupTable.dim(0).set_min(0);

        const int lanes = this->get_target().natural_vector_size(UInt(8));
        if (stage) {
            // Each tile's indices are looked up in one call, then used.
            halideqk::byte_lookup_tiles(output, x, y, columns, lanes, perTile);
        } else {
            halideqk::schedule_rows(output, x, y, columns, rows, lanes);
        }
    }
};

using BlendRange1 = BlendRange<1, false, false>;
using BlendRange3 = BlendRange<3, false, false>;
using BlendRange4 = BlendRange<4, false, false>;
using BlendRange1A = BlendRange<1, true, false>;
using BlendRange3A = BlendRange<3, true, false>;
using BlendRange4A = BlendRange<4, true, false>;
using BlendRange1Strips = BlendRange<1, false, true>;
using BlendRange3Strips = BlendRange<3, false, true>;
using BlendRange4Strips = BlendRange<4, false, true>;
using BlendRange1AStrips = BlendRange<1, true, true>;
using BlendRange3AStrips = BlendRange<3, true, true>;
using BlendRange4AStrips = BlendRange<4, true, true>;

}  // namespace

HALIDE_REGISTER_GENERATOR(BlendRange1, BlendRange1)
HALIDE_REGISTER_GENERATOR(BlendRange3, BlendRange3)
HALIDE_REGISTER_GENERATOR(BlendRange4, BlendRange4)
HALIDE_REGISTER_GENERATOR(BlendRange1A, BlendRange1A)
HALIDE_REGISTER_GENERATOR(BlendRange3A, BlendRange3A)
HALIDE_REGISTER_GENERATOR(BlendRange4A, BlendRange4A)
HALIDE_REGISTER_GENERATOR(BlendRange1Strips, BlendRange1Strips)
HALIDE_REGISTER_GENERATOR(BlendRange3Strips, BlendRange3Strips)
HALIDE_REGISTER_GENERATOR(BlendRange4Strips, BlendRange4Strips)
HALIDE_REGISTER_GENERATOR(BlendRange1AStrips, BlendRange1AStrips)
HALIDE_REGISTER_GENERATOR(BlendRange3AStrips, BlendRange3AStrips)
HALIDE_REGISTER_GENERATOR(BlendRange4AStrips, BlendRange4AStrips)
