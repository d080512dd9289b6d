// Planar RGBA blend functions, one row at a time: the mode's mix Cm is the
// host's own 8-bit blend (or colour-relation blend) of that row at mask as
// and, for modes with a strength, opacity `strength`; the over form then
// composites the plain source colour back in where the destination was
// transparent.  The source alpha as is the srcAlpha sample itself.
#include "host/reference/blend_math.h"
#include "host/reference/rows.h"
#include "host/reference_routines.h"
#include "kernels/blend/blend8_parameters.h"

namespace host_ref {

namespace {


// Writes Cm over the three destination rows.
using RowMix = void (*)(const u8 *const s[3], const u8 *alpha, u8 *const d[3], int columns, int strength);

// Runs the 8-bit blend once per colour plane, as a one-row rectangle with the source alpha row as
// its mask. The strength goes into the first byte of the opacity, and each call blends into the
// destination row in place.
template <halideqk::sig::Blend8 *Mode>
void Separable(const u8 *const s[3], const u8 *alpha, u8 *const d[3], int columns, int strength) {
    for (int i = 0; i < 3; ++i) {
        Blend8Parameters p{};
        p.rows = 1;
        p.columns = columns;
        p.source = s[i];
        p.destination = d[i];
        p.mask = alpha;
        halideqk::SetFirstByte(p.opacity, u8(strength));
        Mode(&p);
    }
}

// Blends all three planes in a single call, because a colour-relation mode needs the whole pixel.
// The alpha row is passed as the mask, and `strength` is not used.
template <halideqk::sig::Color8 *Mode>
void Colour(const u8 *const s[3], const u8 *alpha, u8 *const d[3], int columns, int) {
    Mode(s[0], s[1], s[2], d[0], d[1], d[2], alpha, 1, columns, 0, 0, 0);
}

// over: colour planes 0..2 and the alpha plane 3; atop: colour planes only.
template <bool Over>
void Planar(RowMix mix, bool normal, const u8 *const src[4], u8 *const dst[4], int strength, int rows,
            int columns, int srb, int drb) {
    // Each row first receives the mode's mix Cm in place. The over form then recomposites the
    // colour and writes the union alpha.
    for (int y = 0; y < rows; ++y) {
        const u8 *s[4];
        // Atop leaves d[3] null and never reads it, because the loop below runs only for over.
        u8 *d[4] = {};
        for (int i = 0; i < 4; ++i) s[i] = Row(src[i], y, srb);
        for (int i = 0; i < (Over ? 4 : 3); ++i) d[i] = Row(dst[i], y, drb);
        // Normal over skips the mix: the composite below, weighted as / ar, already yields the
        // normal result.
        if (!(Over && normal)) mix(s, s[3], d, columns, strength);
        if (!Over) continue;
        for (int x = 0; x < columns; ++x) {
            const int as = s[3][x], ab = d[3][x];
            // The result alpha is the union of source and destination alpha.
            const int ar = ab + as - Mul255(as, ab);
            int w;
            // Normal weights the source by as / ar. Example: as = 128 over ab = 0 gives ar = 128
            // <= as, so w = 255 and the plain source colour is used.
            if (normal)
                w = as == 0 ? 0 : ar <= as ? 255 : RoundedRatio(as, ar);
            else
                w = ar == ab ? 0 : ab == 0 ? 255 : RoundedRatio(ar - ab, ar);
            for (int i = 0; i < 3; ++i) d[i][x] = u8(Interp255(d[i][x], s[i][x], w));
            // Written after the colour loop, which reads the old d[3] as ab.
            d[3][x] = u8(ar);
        }
    }
}

}  // namespace

// Defines the over and atop entry points of a mode with full strength 255. Normal is true only for
// the normal mode.
#define HOST_PLANAR(Mode, Mix, Normal)                                                                   \
    void BlendFunc##Mode##PlanarRGBA(const u8 *s0, const u8 *s1, const u8 *s2, const u8 *sa, u8 *d0,     \
                                     u8 *d1, u8 *d2, u8 *da, int rows, int columns, int srb, int drb) { \
        const u8 *src[4] = {s0, s1, s2, sa};                                                             \
        u8 *dst[4] = {d0, d1, d2, da};                                                                   \
        Planar<true>(Mix, Normal, src, dst, 255, rows, columns, srb, drb);                               \
    }                                                                                                    \
    void BlendFuncAtop##Mode##PlanarRGBA(const u8 *s0, const u8 *s1, const u8 *s2, const u8 *sa,         \
                                         u8 *d0, u8 *d1, u8 *d2, int rows, int columns, int srb,         \
                                         int drb) {                                                      \
        const u8 *src[4] = {s0, s1, s2, sa};                                                             \
        u8 *dst[4] = {d0, d1, d2, nullptr};                                                              \
        Planar<false>(Mix, Normal, src, dst, 255, rows, columns, srb, drb);                              \
    }

// As above, but the caller's strength becomes each plane's opacity; these modes are never normal.
#define HOST_PLANAR_STRENGTH(Mode)                                                                       \
    void BlendFunc##Mode##PlanarRGBA(const u8 *s0, const u8 *s1, const u8 *s2, const u8 *sa, u8 *d0,     \
                                     u8 *d1, u8 *d2, u8 *da, u8 strength, int rows, int columns,        \
                                     int srb, int drb) {                                                 \
        const u8 *src[4] = {s0, s1, s2, sa};                                                             \
        u8 *dst[4] = {d0, d1, d2, da};                                                                   \
        Planar<true>(Separable<Blend8##Mode>, false, src, dst, strength, rows, columns, srb, drb);       \
    }                                                                                                    \
    void BlendFuncAtop##Mode##PlanarRGBA(const u8 *s0, const u8 *s1, const u8 *s2, const u8 *sa,         \
                                         u8 *d0, u8 *d1, u8 *d2, u8 strength, int rows, int columns,     \
                                         int srb, int drb) {                                             \
        const u8 *src[4] = {s0, s1, s2, sa};                                                             \
        u8 *dst[4] = {d0, d1, d2, nullptr};                                                              \
        Planar<false>(Separable<Blend8##Mode>, false, src, dst, strength, rows, columns, srb, drb);      \
    }

// Separable modes run per plane and are never treated as normal.
#define HOST_PLANAR_SEPARABLE(Mode) HOST_PLANAR(Mode, Separable<Blend8##Mode>, false)

// The only mode whose over form skips the mix and composites by as / ar.
HOST_PLANAR(Normal, Separable<Blend8Normal>, true)
HOST_PLANAR_SEPARABLE(Darken)
HOST_PLANAR_SEPARABLE(Multiply)
HOST_PLANAR_STRENGTH(ColorBurn)
HOST_PLANAR_STRENGTH(LinearBurn)
HOST_PLANAR(DarkerColor, Colour<DarkerColor>, false)
HOST_PLANAR_SEPARABLE(Lighten)
HOST_PLANAR_SEPARABLE(Screen)
HOST_PLANAR_STRENGTH(ColorDodge)
HOST_PLANAR_STRENGTH(LinearDodge)
HOST_PLANAR(LighterColor, Colour<LighterColor>, false)
HOST_PLANAR_SEPARABLE(Overlay)
HOST_PLANAR_SEPARABLE(SoftLight)
HOST_PLANAR_SEPARABLE(HardLight)
HOST_PLANAR_STRENGTH(VividLight)
HOST_PLANAR_STRENGTH(LinearLight)
HOST_PLANAR_STRENGTH(PinLight)
HOST_PLANAR_STRENGTH(HardMix)
HOST_PLANAR_STRENGTH(Difference)
HOST_PLANAR_STRENGTH(Exclusion)
HOST_PLANAR_STRENGTH(Subtraction)
HOST_PLANAR_STRENGTH(Divide)
HOST_PLANAR(HueOnly, Colour<HueOnly>, false)
HOST_PLANAR(SatOnly, Colour<SatOnly>, false)
HOST_PLANAR(ColorOnly, Colour<ColorOnly>, false)
HOST_PLANAR(Luminosity, Colour<LuminosityOnly>, false)
HOST_PLANAR_SEPARABLE(Threshold)

}  // namespace host_ref
