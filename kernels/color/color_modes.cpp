// Colour-relation blends on three planes: each mode forms a result colour R
// from source s and destination d, then mixes R into d under the mask.  The
// three destination planes are read and rewritten in place, in one pass.
// Const pipelines read a zero-dimensional source colour, Solid ones a
// zero-dimensional mask.
#include "kernels/color/color_modes.h"

#include "kernels/common/blend_math.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;
using namespace halideqk::colour;

// 8-bit: the rounded, sign-symmetric interpolation.  Deep: one arithmetic
// shift of the signed difference times the mask.
// d and m are samples, r the 32-bit result channel.
Expr MixInteger(Expr d, Expr r, Expr m, int max) {
    if (max == 255) return halideqk::interp255(d, cast<uint8_t>(r), m);
    Expr di = cast<int32_t>(d);
    return cast<uint16_t>(di + (((r - di) * cast<int32_t>(m) + 16384) >> 15));
}

Colour FloatOutput(Mode mode, const Colour &s, const Colour &d, Expr m) {
    Colour out;
    switch (mode) {
        case Mode::Hue:
        case Mode::Sat: {
            Colour r = mode == Mode::Hue ? SetSatF(s, ChannelRange(d)) : SetSatF(d, ChannelRange(s));
            Expr shift = LumF(d) - LumF(r);
            for (int i = 0; i < 3; ++i) out[i] = d[i] + ((r[i] + shift) - d[i]) * m;
            break;
        }
        case Mode::Color: {
            Expr ld = LumF(d), ls = LumF(s);
            for (int i = 0; i < 3; ++i) out[i] = (((s[i] + ld) - ls) - d[i]) * m + d[i];
            break;
        }
        case Mode::Luminosity: {
            Expr delta = LumF(s) - LumF(d);
            for (int i = 0; i < 3; ++i) out[i] = d[i] + delta * m;
            break;
        }
        case Mode::Lighter:
        case Mode::Darker: {
            Expr ls = LumF(s), ld = LumF(d);
            Expr take = mode == Mode::Lighter ? ls > ld : ls < ld;
            for (int i = 0; i < 3; ++i) out[i] = select(take, d[i] + (s[i] - d[i]) * m, d[i]);
            break;
        }
    }
    for (Expr &e : out) e = strict_float(e);
    return out;
}

template <typename Traits>
class ColourBlend : public Generator<ColourBlend<Traits>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(ColourBlend<Traits>);
    using T = typename Traits::Sample;

    Input<Buffer<T>> src1{"src1", Traits::kSrcDims};
    Input<Buffer<T>> src2{"src2", Traits::kSrcDims};
    Input<Buffer<T>> src3{"src3", Traits::kSrcDims};
    Input<Buffer<T>> dst1{"dst1", 2};
    Input<Buffer<T>> dst2{"dst2", 2};
    Input<Buffer<T>> dst3{"dst3", 2};
    Input<Buffer<T>> mask{"mask", Traits::kMaskDims};
    Output<Buffer<>> output{Traits::kOutput, {type_of<T>(), type_of<T>(), type_of<T>()}, 2};

    void generate() {
        Var x("x"), y("y");
        const int dims = Traits::kSrcDims;
        Colour s = {halideqk::at(src1, dims, x, y), halideqk::at(src2, dims, x, y),
                    halideqk::at(src3, dims, x, y)};
        Colour d = {dst1(x, y), dst2(x, y), dst3(x, y)};
        Expr m = halideqk::at(mask, Traits::kMaskDims, x, y);

        Colour out;
        if constexpr (std::is_same_v<T, float>) {
            out = FloatOutput(Traits::kMode, s, d, m);
        } else {
            const int max = sizeof(T) == 1 ? 255 : 32768;
            Colour si, di;
            for (int i = 0; i < 3; ++i) {
                si[i] = cast<int32_t>(s[i]);
                di[i] = cast<int32_t>(d[i]);
            }
            Expr keep;
            Colour r = Result(Traits::kMode, si, di, max, keep);
            for (int i = 0; i < 3; ++i) out[i] = select(keep, d[i], cast<T>(MixInteger(d[i], r[i], m, max)));
        }
        // The outputs are the destination planes themselves.  Each output
        // plane is a separate store, so the three results are computed one
        // vector at a time into `colour` first: no output plane is written
        // before every destination sample of that vector has been read.
        Func colour("colour");
        colour(x, y) = Tuple(out[0], out[1], out[2]);
        output(x, y) = colour(x, y);

        // A Tuple output has no single buffer to ask; the destination planes
        // have the output's extents.
        const int lanes = this->get_target().natural_vector_size(type_of<T>());
        halideqk::schedule_rows(output, x, y, dst1.dim(0).extent(), dst1.dim(1).extent(), lanes);
        halideqk::compute_per_vector(colour, output, x, dst1.dim(0).extent(), lanes);
    }
};

}  // namespace

#define QK_COLOUR_BLEND(Name, ModeName, Type, SrcDims, MaskDims, OutputName) \
    namespace {                                                              \
    struct Name##Traits {                                                    \
        using Sample = Type;                                                 \
        static constexpr Mode kMode = Mode::ModeName;                        \
        static constexpr int kSrcDims = SrcDims, kMaskDims = MaskDims;       \
        static constexpr const char *kOutput = OutputName;                   \
    };                                                                       \
    using Name = ColourBlend<Name##Traits>;                                  \
    }                                                                        \
    HALIDE_REGISTER_GENERATOR(Name, Name)

// Every mode in five variants; the outputs are named after the mode.
#define QK_COLOUR_MODE(Name, ModeName)                                                     \
    QK_COLOUR_BLEND(Name, ModeName, uint8_t, 2, 2, #Name "_extractChannels")               \
    QK_COLOUR_BLEND(Name##Deep, ModeName, uint16_t, 2, 2, #Name "_extractChannels")        \
    QK_COLOUR_BLEND(Name##Float, ModeName, float, 2, 2, #Name "_extractChannels")          \
    QK_COLOUR_BLEND(Name##Const, ModeName, uint8_t, 0, 2, #Name "_extractChannels")        \
    QK_COLOUR_BLEND(Name##Solid, ModeName, uint8_t, 2, 0, #Name "_extractChannels")

QK_COLOUR_MODE(HueOnly, Hue)
QK_COLOUR_MODE(SatOnly, Sat)
QK_COLOUR_MODE(ColorOnly, Color)
QK_COLOUR_MODE(LuminosityOnly, Luminosity)
QK_COLOUR_MODE(LighterColor, Lighter)
QK_COLOUR_MODE(DarkerColor, Darker)
