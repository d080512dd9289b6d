// 8-bit rectangle blends: a blend value B of source s and destination d,
// mixed into d under the mask m, written back in place.  Const pipelines
// read a zero-dimensional source, Solid ones a zero-dimensional mask.
// Every blend here but ReverseBlend is the Blend8 mode of the same name
// with m in place of eff (blend8_modes.h).
#include "kernels/blend/blend8_modes.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;
using halideqk::mul255;
namespace b8 = halideqk::blend8;

template <b8::Mode M>
Expr Blend8Mode(Expr s, Expr d, Expr m) {
    return b8::blend(M, s, d, m);
}

// ReverseBlend: the mask weights the destination, m = 0 gives s and
// m = 255 gives d.  No Blend8 mode mixes this way round.
Expr Reversed(Expr s, Expr d, Expr m) {
    Expr up = cast<uint8_t>(s + mul255(d - s, m));
    Expr down = cast<uint8_t>(d + mul255(s - d, 255 - m));
    return select(m == 0, s, m == 255, d, d > s, up, s > d, down, d);
}

template <typename Traits>
class RectBlend8 : public Generator<RectBlend8<Traits>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(RectBlend8<Traits>);

    Input<Buffer<uint8_t>> src{"src", Traits::kSrcDims};
    Input<Buffer<uint8_t>> dst{"dst", 2};
    Input<Buffer<uint8_t>> mask{"mask", Traits::kMaskDims};
    Output<Buffer<uint8_t>> output{Traits::kOutput, 2};

    void generate() {
        Var x("x"), y("y");
        Expr s = halideqk::at(src, Traits::kSrcDims, x, y);
        Expr m = halideqk::at(mask, Traits::kMaskDims, x, y);
        output(x, y) = Traits::kBlend(s, dst(x, y), m);

        halideqk::schedule_rows(output, x, y, output.dim(0).extent(), output.dim(1).extent(),
                                halideqk::vector_lanes(this->get_target(), UInt(8)));
    }
};

}  // namespace

#define QK_RECT_BLEND(Name, Blend, SrcDims, MaskDims, OutputName)      \
    namespace {                                                        \
    struct Name##Traits {                                              \
        static constexpr auto kBlend = &Blend;                         \
        static constexpr int kSrcDims = SrcDims, kMaskDims = MaskDims; \
        static constexpr const char *kOutput = OutputName;             \
    };                                                                 \
    using Name = RectBlend8<Name##Traits>;                             \
    }                                                                  \
    HALIDE_REGISTER_GENERATOR(Name, Name)
// A rectangle blend that is a Blend8 mode.
#define QK_RECT_MODE(Name, ModeName, SrcDims, MaskDims, OutputName) \
    QK_RECT_BLEND(Name, Blend8Mode<b8::Mode::ModeName>, SrcDims, MaskDims, OutputName)

QK_RECT_MODE(BlendRect, Normal, 2, 2, "BlendRect_casted_output")
QK_RECT_MODE(ScreenBlend, Screen, 2, 2, "ScreenBlend_casted_output")
QK_RECT_MODE(ScreenBlendConst, Screen, 0, 2, "ScreenBlendConst_casted_output")
QK_RECT_MODE(MultiplyBlend, Multiply, 2, 2, "MultiplyBlend_casted_output")
QK_RECT_MODE(MultiplyBlendConst, Multiply, 0, 2, "MultiplyBlendConst_casted_output")
QK_RECT_MODE(DarkenOnly, Darken, 2, 2, "DarkenOnly_casted_output")
QK_RECT_MODE(DarkenOnlyConst, Darken, 0, 2, "DarkenOnlyConst_casted_output")
QK_RECT_MODE(LightenOnly, Lighten, 2, 2, "LightenOnly_casted_output")
QK_RECT_MODE(LightenOnlyConst, Lighten, 0, 2, "LightenOnlyConst_casted_output")
QK_RECT_MODE(HardLightBlend, HardLight, 2, 2, "HardLightBlend_casted_output")
QK_RECT_MODE(HardLightConst, HardLight, 0, 2, "HardLightConst_casted_output")
QK_RECT_MODE(HardLightSolid, HardLight, 2, 0, "HardLightSolid_casted_output")
QK_RECT_MODE(OverlayBlend, Overlay, 2, 2, "OverlayBlend_casted_output")
QK_RECT_MODE(OverlayBlendConst, Overlay, 0, 2, "OverlayBlendConst_casted_output")
QK_RECT_MODE(OverlayBlendSolid, Overlay, 2, 0, "OverlayBlendSolid_casted_output")
QK_RECT_MODE(ThresholdBlend, Threshold, 2, 2, "ThresholdBlend_output")
QK_RECT_MODE(ThresholdBlendConst, Threshold, 0, 2, "ThresholdBlend_output")
QK_RECT_BLEND(ReverseBlend, Reversed, 2, 2, "ReverseBlend_output")
