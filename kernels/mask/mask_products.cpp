// Masks scaled, multiplied, combined and merged: one plane written from the
// rounded products of up to three planes and a scalar.  In-place kernels read
// "dst" and write it again as the output.
#include "kernels/common/byte_lookup.h"
#include "kernels/common/schedule.h"
#include "kernels/mask/mask_depth.h"

namespace {

using namespace Halide;
using halideqk::interp255;
using halideqk::MaskDepth;
using halideqk::mul255;

// mask <- mask * (opacity & 255).  The adapter passes the opacity's low byte.
class AdjustOpacity : public Generator<AdjustOpacity> {
public:
    Input<Buffer<uint8_t>> mask{"mask", 2};
    Input<uint8_t> opacity{"opacity"};
    Output<Buffer<uint8_t>> output{"AdjustOpacity_output", 2};

    void generate() {
        Var x("x"), y("y");
        output(x, y) = mul255(mask(x, y), opacity);
        halideqk::schedule_rows_of<uint8_t>(get_target(), output, x, y, mask.dim(0).extent(), mask.dim(1).extent());
    }
};

// dst <- d + dodgeDelta[d] * m, the midtone dodge of d under the mask.  The
// Strips form looks each tile of dst up in the table in one call
// (kernels/common/byte_lookup.h); the plain form looks up each lane.
template <bool Strips>
class DodgeMidtones : public Generator<DodgeMidtones<Strips>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(DodgeMidtones);

    Input<Buffer<uint8_t>> dst{"dst", 2};
    Input<Buffer<uint8_t>> mask{"mask", 2};
    Input<Buffer<uint8_t>> dodgeDelta{"dodgeDelta", 1};
    Output<Buffer<uint8_t>> output{"DodgeMidtones_output", 2};

    void generate() {
        Var x("x"), y("y");
        Expr d = dst(x, y);
        const Target target = this->get_target();
        const int lanes = target.natural_vector_size(UInt(8));
        if (Strips && halideqk::byte_lookup_pays(target)) {
            Func delta = halideqk::byte_lookup_stage(target, dst, dodgeDelta, x, y);
            output(x, y) = cast<uint8_t>(d + mul255(delta(x, y), mask(x, y)));
            dodgeDelta.dim(0).set_min(0);
            halideqk::byte_lookup_tiles(output, x, y, dst.dim(0).extent(), lanes, {delta});
        } else {
            output(x, y) = cast<uint8_t>(d + mul255(dodgeDelta(cast<int32_t>(d)), mask(x, y)));
            halideqk::schedule_rows(output, x, y, dst.dim(0).extent(), dst.dim(1).extent(), lanes);
        }
    }
};

// dst <- (src ^ Fs) * (mask ^ Fm) ^ Fr, where an operand or the result with
// its flag equal to 1 is inverted (8-bit: 255 - x; Deep: 32768 - x).
template <typename T>
class CombineMasks : public Generator<CombineMasks<T>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(CombineMasks);

    Input<Buffer<T>> src{"src", 2};
    Input<Buffer<T>> mask{"mask", 2};
    Input<uint8_t> invertSrc{"invertSrc"};
    Input<uint8_t> invertMask{"invertMask"};
    Input<uint8_t> invertResult{"invertResult"};
    Output<Buffer<T>> output{sizeof(T) == 1 ? "CombineMasks_output" : "CombineMasksDeep_output", 2};

    void generate() {
        using D = MaskDepth<T>;
        Var x("x"), y("y");
        auto invert = [](Expr flag, Expr v) {
            return select(flag == 1, cast<T>(D::kFull - D::wide(v)), v);
        };
        Expr r = D::mul(invert(invertSrc, src(x, y)), invert(invertMask, mask(x, y)));
        output(x, y) = invert(invertResult, cast<T>(r));
        halideqk::schedule_rows_of<T>(this->get_target(), output, x, y, src.dim(0).extent(), src.dim(1).extent());
    }
};

// dst <- lo - (lo - s*m) * (hi - lo), with lo, hi the smaller and larger of s
// and m: equal inputs give their value, a zero input gives 0.
template <typename T>
class OverlapRect : public Generator<OverlapRect<T>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(OverlapRect);

    Input<Buffer<T>> src{"src", 2};
    Input<Buffer<T>> mask{"mask", 2};
    Output<Buffer<T>> output{"OverlapRect_output", 2};

    void generate() {
        using D = MaskDepth<T>;
        Var x("x"), y("y");
        Expr s = D::wide(src(x, y)), m = D::wide(mask(x, y));
        Expr lo = min(s, m), hi = max(s, m);
        output(x, y) = cast<T>(lo - D::mul(lo - D::mul(s, m), hi - lo));
        halideqk::schedule_rows_of<T>(this->get_target(), output, x, y, src.dim(0).extent(), src.dim(1).extent());
    }
};

// dst <- s * d, in place.  The pipeline also takes a zero-dimensional mask
// that it never reads.
template <typename T>
class MultiplyRect : public Generator<MultiplyRect<T>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(MultiplyRect);

    Input<Buffer<T>> src{"src", 2};
    Input<Buffer<T>> dst{"dst", 2};
    Input<Buffer<T>> mask{"mask", 0};
    Output<Buffer<T>> output{"MultiplyRect_output", 2};

    void generate() {
        Var x("x"), y("y");
        if constexpr (std::is_same_v<T, float>) {
            output(x, y) = strict_float(src(x, y) * dst(x, y));
        } else {
            output(x, y) = cast<T>(MaskDepth<T>::mul(src(x, y), dst(x, y)));
        }
        halideqk::schedule_rows_of<T>(this->get_target(), output, x, y, src.dim(0).extent(), src.dim(1).extent());
    }
};

// dst <- d - (d - s*d) * opacity: d multiplied by s, faded by the opacity.
class MergeMultiply : public Generator<MergeMultiply> {
public:
    Input<Buffer<uint8_t>> src{"src", 2};
    Input<Buffer<uint8_t>> dst{"dst", 2};
    Input<uint8_t> opacity{"opacity"};
    Output<Buffer<uint8_t>> output{"MergeMultiply_output", 2};

    void generate() {
        Var x("x"), y("y");
        Expr d = dst(x, y);
        output(x, y) = cast<uint8_t>(d - mul255(cast<uint8_t>(d - mul255(src(x, y), d)), opacity));
        halideqk::schedule_rows_of<uint8_t>(get_target(), output, x, y, src.dim(0).extent(), src.dim(1).extent());
    }
};

// dst <- d moved toward s by mask * opacity, rounded symmetrically.
class MergeNormal : public Generator<MergeNormal> {
public:
    Input<Buffer<uint8_t>> src{"src", 2};
    Input<Buffer<uint8_t>> dst{"dst", 2};
    Input<Buffer<uint8_t>> mask{"mask", 2};
    Input<uint8_t> opacity{"opacity"};
    Output<Buffer<uint8_t>> output{"MergeNormal_output", 2};

    void generate() {
        Var x("x"), y("y");
        output(x, y) = interp255(dst(x, y), src(x, y), mul255(mask(x, y), opacity));
        halideqk::schedule_rows_of<uint8_t>(get_target(), output, x, y, src.dim(0).extent(), src.dim(1).extent());
    }
};

// Reverts a layer into its background: A = s*m is what the layer shows,
// B = d*(255 - m) what shows of the background.  dst <- A + B, and mask <- the
// layer's share A / (A + B) of that.  dst and mask are written in one pass.
class Revert : public Generator<Revert> {
public:
    Input<Buffer<uint8_t>> src{"src", 2};
    Input<Buffer<uint8_t>> dst{"dst", 2};
    Input<Buffer<uint8_t>> mask{"mask", 2};
    Output<Func> output{"output", {UInt(8), UInt(8)}, 2};

    void generate() {
        using D = MaskDepth<uint8_t>;
        Var x("x"), y("y");
        Expr m = mask(x, y);
        Expr a = D::mul(src(x, y), m), b = D::mul(dst(x, y), cast<uint8_t>(255 - m));
        Expr sum = a + b;
        Expr share = select(a == 0, 0, b == 0, 255, D::share(a, sum));
        output(x, y) = {cast<uint8_t>(sum), cast<uint8_t>(share)};
        halideqk::schedule_rows_of<uint8_t>(get_target(), output, x, y, src.dim(0).extent(), src.dim(1).extent());
    }
};

}  // namespace

HALIDE_REGISTER_GENERATOR(AdjustOpacity, AdjustOpacity)
HALIDE_REGISTER_GENERATOR(DodgeMidtones<false>, DodgeMidtones)
HALIDE_REGISTER_GENERATOR(DodgeMidtones<true>, DodgeMidtonesStrips)
HALIDE_REGISTER_GENERATOR(CombineMasks<uint8_t>, CombineMasks)
HALIDE_REGISTER_GENERATOR(CombineMasks<uint16_t>, CombineMasksDeep)
HALIDE_REGISTER_GENERATOR(OverlapRect<uint8_t>, OverlapRect)
HALIDE_REGISTER_GENERATOR(OverlapRect<uint16_t>, OverlapRectDeep)
HALIDE_REGISTER_GENERATOR(MultiplyRect<uint8_t>, MultiplyRect)
HALIDE_REGISTER_GENERATOR(MultiplyRect<uint16_t>, MultiplyRectDeep)
HALIDE_REGISTER_GENERATOR(MultiplyRect<float>, MultiplyRectFloat)
HALIDE_REGISTER_GENERATOR(MergeMultiply, MergeMultiply)
HALIDE_REGISTER_GENERATOR(MergeNormal, MergeNormal)
HALIDE_REGISTER_GENERATOR(Revert, Revert)
