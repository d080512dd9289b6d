// Normal blending carried out in a linear domain through two host tables:
// gammaToBlend (256 entries) takes a sample to a linear value on the
// 0..32768 scale, blendToGamma (4097 entries) takes a linear value divided
// by 8 back, with 3-bit linear interpolation between neighbouring entries.
//   eff = 255: s;  eff = 0: d;  otherwise
//   L = g[d] + (g[s] - g[d]) * eff / 255 (magnitude rounded, sign put back)
//   i = L >> 3 clamped to 0..4096, f = L & 7
//   v = b[i] + ((b[min(i, 4095) + 1] - b[i]) * f + 4) >> 3  (when f != 0), to 16 bits
//   result = (v * 255 + 16384) >> 15, at most 255
// Arguments: "src", "dst", "mask", "gammaToBlend", "blendToGamma",
// "opacity", and the destination again as the output.
#include "kernels/common/blend_math.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;
using halideqk::mul255;

template <typename Traits>
class Blend8NormalGammaGen : public Generator<Blend8NormalGammaGen<Traits>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(Blend8NormalGammaGen<Traits>);

    Input<Buffer<uint8_t>> src{"src", Traits::kSrcDims};
    Input<Buffer<uint8_t>> dst{"dst", 2};
    Input<Buffer<uint8_t>> mask{"mask", Traits::kMaskDims};
    Input<Buffer<uint16_t>> gammaToBlend{"gammaToBlend", 1};
    Input<Buffer<uint16_t>> blendToGamma{"blendToGamma", 1};
    Input<uint8_t> opacity{"opacity"};
    Output<Buffer<uint8_t>> output{"Blend8NormalGamma_output", 2};

    void generate() {
        Var x("x"), y("y");
        gammaToBlend.dim(0).set_bounds(0, 256);
        blendToGamma.dim(0).set_bounds(0, 4097);
        const Expr s = halideqk::at(src, Traits::kSrcDims, x, y);
        const Expr d = dst(x, y);
        const Expr eff = mul255(halideqk::at(mask, Traits::kMaskDims, x, y), opacity);

        const Expr gs = cast<int32_t>(gammaToBlend(cast<int32_t>(s)));
        const Expr gd = cast<int32_t>(gammaToBlend(cast<int32_t>(d)));
        const Expr e = cast<int32_t>(eff);
        const Expr magnitude = (abs(gs - gd) * e + 127) / 255;
        const Expr level = select(gs > gd, gd + magnitude, gd - magnitude);
        const Expr i = clamp(level >> 3, 0, 4096);
        const Expr f = level & 7;
        const Expr b0 = cast<int32_t>(blendToGamma(i));
        const Expr b1 = cast<int32_t>(blendToGamma(min(i, 4095) + 1));
        const Expr v = cast<uint32_t>(cast<uint16_t>(select(f != 0, b0 + (((b1 - b0) * f + 4) >> 3), b0)));
        const Expr gamma = cast<uint8_t>(min((v * 255 + 16384) >> 15, 255));
        output(x, y) = select(eff == 255, s, eff == 0, d, gamma);

        halideqk::schedule_rows_of<uint8_t>(this->get_target(), output, x, y, output.dim(0).extent(),
                                            output.dim(1).extent());
    }
};

}  // namespace

#define QK_GAMMA_VARIANT(Variant, SrcDims, MaskDims)                                  \
    namespace {                                                                       \
    struct Blend8NormalGamma##Variant##Traits {                                       \
        static constexpr int kSrcDims = SrcDims, kMaskDims = MaskDims;                \
    };                                                                                \
    using Blend8NormalGamma##Variant = Blend8NormalGammaGen<Blend8NormalGamma##Variant##Traits>; \
    }                                                                                 \
    HALIDE_REGISTER_GENERATOR(Blend8NormalGamma##Variant, Blend8NormalGamma##Variant)

QK_GAMMA_VARIANT(, 2, 2)
QK_GAMMA_VARIANT(Const, 0, 2)
QK_GAMMA_VARIANT(Solid, 2, 0)
QK_GAMMA_VARIANT(ConstSolid, 0, 0)
