// Planar RGBA blend functions: a source colour with its own alpha composited
// into a destination held as separate 8-bit planes, in one pass.
//
// Per pixel, with source alpha as = mul255(mask_0, opacity) and mode
// strength eff (as, or mul255(strength, as) for modes that take a strength):
//   Cm = the mode's mix of source Cs into destination Cb at eff;
//   atop: out = Cm, and the destination alpha is neither read nor written;
//   over: ar = ab + as - mul255(as, ab) and the source colour shows through
//         the mix by w = 0 (ar = ab), 255 (ab = 0) or (255 (ar - ab) + ar/2) / ar:
//         out = interp(Cm, Cs, w), alpha out = ar.
// Normal composites directly: atop interp(Cb, Cs, as); over interp(Cb, Cs, w')
// with w' = 0 (as = 0), 255 (ar <= as) or (255 as + ar/2) / ar.
//
// Inputs "src_color_0..2", "mask_0", "dst_color_0..2", (over) "dst_alpha_0",
// (strength modes) "strength", (soft light) "dodgeDelta", "burnDelta", then
// "flag" and "opacity"; the Tuple output "output" has one element per
// destination plane and is bound to those planes.  The flag is not read;
// the low byte of the integer part of the opacity is.
#include "kernels/blend/blend8_modes.h"
#include "kernels/color/color_modes.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;
using halideqk::interp255;
using halideqk::mul255;
namespace b8 = halideqk::blend8;
namespace cm = halideqk::colour;

using Plane = GeneratorInput<Buffer<uint8_t>>;

enum class Kind { Normal, Separable, SoftLight, Colour };

// Inputs that only some forms have.
template <bool>
struct DestinationAlpha {};
template <>
struct DestinationAlpha<true> {
    Plane dst_alpha_0{"dst_alpha_0", 2};
};
template <bool>
struct ModeStrength {};
template <>
struct ModeStrength<true> {
    GeneratorInput<uint8_t> strength{"strength"};
};
template <bool>
struct DeltaTables {};
template <>
struct DeltaTables<true> {
    Plane dodgeDelta{"dodgeDelta", 1};
    Plane burnDelta{"burnDelta", 1};
};

template <typename Traits>
class PlanarBlend : public Generator<PlanarBlend<Traits>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(PlanarBlend<Traits>);
    static constexpr bool kOver = Traits::kOver;
    static constexpr bool kSoftLight = Traits::kKind == Kind::SoftLight;

    Plane src_color_0{"src_color_0", 2};
    Plane src_color_1{"src_color_1", 2};
    Plane src_color_2{"src_color_2", 2};
    Plane mask_0{"mask_0", 2};
    Plane dst_color_0{"dst_color_0", 2};
    Plane dst_color_1{"dst_color_1", 2};
    Plane dst_color_2{"dst_color_2", 2};
    DestinationAlpha<kOver> alpha;
    ModeStrength<Traits::kStrength> strength;
    DeltaTables<kSoftLight> tables;
    Input<int32_t> flag{"flag"};
    Input<float> opacity{"opacity"};
    Output<Buffer<>> output{"output", std::vector<Type>(kOver ? 4 : 3, UInt(8)), 2};

    void generate() {
        Var x("x"), y("y");
        const Expr s[3] = {src_color_0(x, y), src_color_1(x, y), src_color_2(x, y)};
        const Expr d[3] = {dst_color_0(x, y), dst_color_1(x, y), dst_color_2(x, y)};
        const Expr as = mul255(mask_0(x, y), cast<uint8_t>(cast<int32_t>(opacity)));
        Expr eff = as;
        if constexpr (Traits::kStrength) eff = mul255(strength.strength, as);

        Expr mixed[3];
        ModeMix(s, d, eff, mixed);

        std::vector<Expr> out(3);
        if constexpr (kOver) {
            const Expr ab = alpha.dst_alpha_0(x, y);
            const Expr ar = b8::u8(b8::u16(ab) + as - mul255(as, ab));
            const Expr zero = Expr(uint8_t(0)), full = Expr(uint8_t(255));
            if constexpr (Traits::kKind == Kind::Normal) {
                const Expr w = select(as == 0, zero, ar <= as, full, b8::rounded_ratio(as, ar));
                for (int i = 0; i < 3; ++i) out[i] = interp255(d[i], s[i], w);
            } else {
                const Expr w = select(ar == ab, zero, ab == 0, full, b8::rounded_ratio(ar - ab, ar));
                for (int i = 0; i < 3; ++i) out[i] = interp255(mixed[i], s[i], w);
            }
            out.push_back(ar);
        } else {
            for (int i = 0; i < 3; ++i) out[i] = mixed[i];
        }

        // The outputs are the destination planes themselves and each is a
        // separate store, so every result of one vector is computed into
        // `result` before any plane of that vector is written.
        Func result("result");
        result(x, y) = Tuple(out);
        output(x, y) = result(x, y);

        if constexpr (kSoftLight) {
            tables.dodgeDelta.dim(0).set_bounds(0, 256);
            tables.burnDelta.dim(0).set_bounds(0, 256);
        }
        const int lanes = this->get_target().natural_vector_size(UInt(8));
        halideqk::schedule_rows(output, x, y, dst_color_0.dim(0).extent(), dst_color_0.dim(1).extent(), lanes);
        halideqk::compute_per_vector(result, output, x, dst_color_0.dim(0).extent(), lanes);
    }

private:
    // Cm for each channel: the 8-bit blend of the same mode, or the colour
    // mode's result mixed in at eff.  Normal's over form composites
    // without it.
    void ModeMix(const Expr (&s)[3], const Expr (&d)[3], Expr eff, Expr (&mixed)[3]) {
        switch (Traits::kKind) {
            case Kind::Normal:
            case Kind::Separable:
                for (int i = 0; i < 3; ++i) mixed[i] = b8::blend(Traits::kBlend, s[i], d[i], eff);
                break;
            case Kind::SoftLight:
                if constexpr (kSoftLight) {
                    for (int i = 0; i < 3; ++i) {
                        const Expr index = cast<int32_t>(d[i]);
                        mixed[i] = b8::soft_light(s[i], d[i], eff, tables.dodgeDelta(index),
                                                  tables.burnDelta(index));
                    }
                }
                break;
            case Kind::Colour: {
                cm::Colour si, di;
                for (int i = 0; i < 3; ++i) {
                    si[i] = cast<int32_t>(s[i]);
                    di[i] = cast<int32_t>(d[i]);
                }
                Expr keep;
                const cm::Colour r = cm::Result(Traits::kColour, si, di, 255, keep);
                for (int i = 0; i < 3; ++i)
                    mixed[i] = select(keep, d[i], interp255(d[i], cast<uint8_t>(r[i]), eff));
                break;
            }
        }
    }
};

}  // namespace

#define QK_PLANAR_FORM(Name, KindName, BlendMode, ColourMode, Strength, Over)  \
    namespace {                                                                \
    struct Name##Traits {                                                      \
        static constexpr Kind kKind = Kind::KindName;                          \
        static constexpr b8::Mode kBlend = b8::Mode::BlendMode;                \
        static constexpr cm::Mode kColour = cm::Mode::ColourMode;              \
        static constexpr bool kStrength = Strength, kOver = Over;              \
    };                                                                         \
    using Name = PlanarBlend<Name##Traits>;                                    \
    }                                                                          \
    HALIDE_REGISTER_GENERATOR(Name, Name)

// Both forms of one mode.
#define QK_PLANAR(Mode, KindName, BlendMode, ColourMode, Strength)                                 \
    QK_PLANAR_FORM(BlendFunc##Mode##PlanarRGBA, KindName, BlendMode, ColourMode, Strength, true)    \
    QK_PLANAR_FORM(BlendFuncAtop##Mode##PlanarRGBA, KindName, BlendMode, ColourMode, Strength, false)
#define QK_PLANAR_SEPARABLE(Mode, Strength) QK_PLANAR(Mode, Separable, Mode, Hue, Strength)
#define QK_PLANAR_COLOUR(Mode, ColourMode) QK_PLANAR(Mode, Colour, Normal, ColourMode, false)

QK_PLANAR(Normal, Normal, Normal, Hue, false)
QK_PLANAR_SEPARABLE(Darken, false)
QK_PLANAR_SEPARABLE(Multiply, false)
QK_PLANAR_SEPARABLE(ColorBurn, true)
QK_PLANAR_SEPARABLE(LinearBurn, true)
QK_PLANAR_COLOUR(DarkerColor, Darker)
QK_PLANAR_SEPARABLE(Lighten, false)
QK_PLANAR_SEPARABLE(Screen, false)
QK_PLANAR_SEPARABLE(ColorDodge, true)
QK_PLANAR_SEPARABLE(LinearDodge, true)
QK_PLANAR_COLOUR(LighterColor, Lighter)
QK_PLANAR_SEPARABLE(Overlay, false)
QK_PLANAR(SoftLight, SoftLight, Normal, Hue, false)
QK_PLANAR_SEPARABLE(HardLight, false)
QK_PLANAR_SEPARABLE(VividLight, true)
QK_PLANAR_SEPARABLE(LinearLight, true)
QK_PLANAR_SEPARABLE(PinLight, true)
QK_PLANAR_SEPARABLE(HardMix, true)
QK_PLANAR_SEPARABLE(Difference, true)
QK_PLANAR_SEPARABLE(Exclusion, true)
QK_PLANAR_SEPARABLE(Subtraction, true)
QK_PLANAR_SEPARABLE(Divide, true)
QK_PLANAR_COLOUR(HueOnly, Hue)
QK_PLANAR_COLOUR(SatOnly, Sat)
QK_PLANAR_COLOUR(ColorOnly, Color)
QK_PLANAR_COLOUR(Luminosity, Luminosity)
QK_PLANAR_SEPARABLE(Threshold, false)
