// The general 8-bit blend entries: one pipeline per mode and variant.  The
// plain variant reads a source and a mask image; Const reads a
// zero-dimensional source, Solid a zero-dimensional mask, ConstSolid both.
// Arguments: "src", "dst", "mask", (soft light) "dodgeDelta" and
// "burnDelta", "opacity"; the destination is written in place.
#include "kernels/blend/blend8_modes.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;
using halideqk::mul255;
namespace b8 = halideqk::blend8;

template <typename Traits>
class Blend8Gen : public Generator<Blend8Gen<Traits>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(Blend8Gen<Traits>);

    Input<Buffer<uint8_t>> src{"src", Traits::kSrcDims};
    Input<Buffer<uint8_t>> dst{"dst", 2};
    Input<Buffer<uint8_t>> mask{"mask", Traits::kMaskDims};
    Input<uint8_t> opacity{"opacity"};
    Output<Buffer<uint8_t>> output{Traits::kOutput, 2};

    void generate() {
        Var x("x"), y("y");
        const Expr s = halideqk::at(src, Traits::kSrcDims, x, y);
        const Expr eff = mul255(halideqk::at(mask, Traits::kMaskDims, x, y), opacity);
        output(x, y) = b8::blend(Traits::kMode, s, dst(x, y), eff);
        halideqk::schedule_rows_of<uint8_t>(this->get_target(), output, x, y, output.dim(0).extent(),
                                            output.dim(1).extent());
    }
};

// Soft light through the delta tables.
template <typename Traits>
class SoftLightGen : public Generator<SoftLightGen<Traits>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(SoftLightGen<Traits>);

    Input<Buffer<uint8_t>> src{"src", Traits::kSrcDims};
    Input<Buffer<uint8_t>> dst{"dst", 2};
    Input<Buffer<uint8_t>> mask{"mask", Traits::kMaskDims};
    Input<Buffer<uint8_t>> dodgeDelta{"dodgeDelta", 1};
    Input<Buffer<uint8_t>> burnDelta{"burnDelta", 1};
    Input<uint8_t> opacity{"opacity"};
    Output<Buffer<uint8_t>> output{Traits::kOutput, 2};

    void generate() {
        Var x("x"), y("y");
        const Expr s = halideqk::at(src, Traits::kSrcDims, x, y);
        const Expr eff = mul255(halideqk::at(mask, Traits::kMaskDims, x, y), opacity);
        const Expr d = dst(x, y);
        const Expr index = cast<int32_t>(d);
        output(x, y) = b8::soft_light(s, d, eff, dodgeDelta(index), burnDelta(index));
        dodgeDelta.dim(0).set_bounds(0, 256);
        burnDelta.dim(0).set_bounds(0, 256);
        halideqk::schedule_rows_of<uint8_t>(this->get_target(), output, x, y, output.dim(0).extent(),
                                            output.dim(1).extent());
    }
};

}  // namespace

#define QK_BLEND8_VARIANT(Gen, Name, ModeName, Variant, SrcDims, MaskDims) \
    namespace {                                                            \
    struct Blend8##Name##Variant##Traits {                                 \
        static constexpr b8::Mode kMode = b8::Mode::ModeName;              \
        static constexpr int kSrcDims = SrcDims, kMaskDims = MaskDims;     \
        static constexpr const char *kOutput = "Blend8" #Name "_output";   \
    };                                                                     \
    using Blend8##Name##Variant = Gen<Blend8##Name##Variant##Traits>;      \
    }                                                                      \
    HALIDE_REGISTER_GENERATOR(Blend8##Name##Variant, Blend8##Name##Variant)

// The four variants of one mode.
#define QK_BLEND8_GEN(Gen, Name, ModeName)                    \
    QK_BLEND8_VARIANT(Gen, Name, ModeName, , 2, 2)            \
    QK_BLEND8_VARIANT(Gen, Name, ModeName, Const, 0, 2)       \
    QK_BLEND8_VARIANT(Gen, Name, ModeName, Solid, 2, 0)       \
    QK_BLEND8_VARIANT(Gen, Name, ModeName, ConstSolid, 0, 0)
#define QK_BLEND8(ModeName) QK_BLEND8_GEN(Blend8Gen, ModeName, ModeName)

QK_BLEND8(Normal)
QK_BLEND8(Screen)
QK_BLEND8(Darken)
QK_BLEND8(Multiply)
QK_BLEND8(Lighten)
QK_BLEND8(Overlay)
QK_BLEND8(HardLight)
QK_BLEND8(Difference)
QK_BLEND8(Divide)
QK_BLEND8(Subtraction)
QK_BLEND8(Exclusion)
QK_BLEND8(ColorDodge)
QK_BLEND8(ColorBurn)
QK_BLEND8(LinearDodge)
QK_BLEND8(LinearBurn)
QK_BLEND8(VividLight)
QK_BLEND8(LinearLight)
QK_BLEND8(PinLight)
QK_BLEND8(HardMix)
QK_BLEND8(Threshold)
QK_BLEND8(Desaturate)
QK_BLEND8(LinearAB)
QK_BLEND8(TestHook)
QK_BLEND8_GEN(SoftLightGen, SoftLight, Normal)
