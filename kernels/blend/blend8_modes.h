// Per-sample formulas of the general 8-bit blend entries.  Every mode first
// forms the effective mask eff = mul255(mask, opacity) and then uses eff
// alone.  The interpolated modes mix a blend value into d under eff; the
// scaled-source modes move the source toward the mode's neutral value by
// eff and apply the mode at full strength.  Every intermediate fits in
// 16-bit lanes and every result lies in 0..255.
#pragma once

#include "kernels/common/blend_math.h"

namespace halideqk::blend8 {

using Halide::cast;
using Halide::Expr;
using Halide::select;

// One mode for each QK_BLEND8_MODE row of blend8_routines.def; blend()
// below gives its formula (a mode without a case there fails its generator).
enum class Mode {
#define QK_BLEND8_MODE(Name, ModeName, Slots) ModeName,
#include "kernels/blend/blend8_routines.def"
};

inline Expr u8(Expr e) { return cast<uint8_t>(e); }
inline Expr u16(Expr e) { return cast<uint16_t>(e); }
inline Expr i16(Expr e) { return cast<int16_t>(e); }

// floor(n / q) for n < 2^24 and q >= 1, through one single-precision
// division: n and q are exact in float, and the correctly rounded quotient
// lies within (n + q) * 2^-24 / q < 1 / q of n / q, closer than the next
// integer above a non-integral n / q, so its truncation is the floor.
inline Expr float_quotient(Expr n, Expr q) {
    return cast<uint16_t>(Halide::strict_float(cast<float>(n) / cast<float>(q)));
}

// (255 * n + q / 2) / q for lanes where the quotient is at most 255; q is
// raised to 1 so that lanes the caller discards stay harmless.
inline Expr rounded_ratio(Expr n, Expr q) {
    q = Halide::max(u16(q), 1);
    return u8(float_quotient(u16(n) * 255 + q / 2, q));
}

// 2s - 256 + (1 if s >= 192): the doubled source modulo 256 plus
// ((s >> 6) xor 2), for s >= 128.
inline Expr high_half(Expr s) { return u8(u8(s * 2) + ((s >> 6) ^ 2)); }
// (255 * s + 64) >> 7, for s < 128.
inline Expr low_half(Expr s) { return u8((u16(s) * 255 + 64) >> 7); }

inline Expr vivid_light(Expr s, Expr d, Expr eff) {
    const Expr lo = low_half(s), hi = high_half(s);
    // Burn half.
    const Expr full_burn = select(d == 255, Expr(uint8_t(255)), lo > 255 - d,
                                  u8(255 - rounded_ratio(255 - d, lo)), Expr(uint8_t(0)));
    const Expr y = mul255(255 - lo, eff);
    const Expr partial_burn = select(d == 255, Expr(uint8_t(255)), d > y,
                                     u8(255 - rounded_ratio(255 - d, 255 - y)), Expr(uint8_t(0)));
    const Expr burn = select(eff == 255, select(s == 0, Expr(uint8_t(0)), full_burn), partial_burn);
    // Dodge half.
    const Expr q = 255 - hi;
    const Expr full_dodge = select(d == 0, Expr(uint8_t(0)), d < q, rounded_ratio(d, q), Expr(uint8_t(255)));
    const Expr x = mul255(hi, eff);
    const Expr partial_dodge =
        select(d == 0, Expr(uint8_t(0)), d < 255 - x, rounded_ratio(d, 255 - x), Expr(uint8_t(255)));
    const Expr dodge = select(eff == 255, select(s == 255, Expr(uint8_t(255)), full_dodge), partial_dodge);
    return select(s == 128, d, s < 128, burn, dodge);
}

inline Expr hard_mix(Expr s, Expr d, Expr eff) {
    const Expr k = mul255(254, eff);
    const Expr y = mul255(255 - s, k);
    const Expr x = u8(d - y);
    return select(d <= y, Expr(uint8_t(0)), u16(x) + k >= 255, Expr(uint8_t(255)),
                  u8(float_quotient(u16(x) * 255 + u16(255 - k) / 2, u16(255 - k))));
}

inline Expr linear_light(Expr s, Expr d, Expr eff) {
    const Expr up = i16(mul255(u8(s * 2 - 255), eff));
    const Expr down = i16(mul255(u8(255 - s * 2), eff));
    const Expr delta = select(s >= 128, up, -down);
    return select(eff == 0, d, u8(Halide::clamp(i16(d) + delta - 1, 0, 255)));
}

// Soft light, given the delta-table entries at d:
//   s >= 128: d + mul255(mul255(dodgeDelta[d], 2s - 256), eff)
//   s <  128: d - mul255(mul255(burnDelta[d], 255 - 2s), eff)
// in two steps: the change at full strength (soft_light_dodge,
// soft_light_burn), then d moved by eff's share of it (soft_light_mix).
inline Expr soft_light_dodge(Expr s, Expr dodge_delta) { return mul255(dodge_delta, u8(s * 2)); }
inline Expr soft_light_burn(Expr s, Expr burn_delta) { return mul255(burn_delta, u8(255 - s * 2)); }
inline Expr soft_light_mix(Expr s, Expr d, Expr dodge, Expr burn, Expr eff) {
    return select(s >= 128, u8(d + mul255(dodge, eff)), u8(d - mul255(burn, eff)));
}
inline Expr soft_light(Expr s, Expr d, Expr eff, Expr dodge_delta, Expr burn_delta) {
    return soft_light_mix(s, d, soft_light_dodge(s, dodge_delta), soft_light_burn(s, burn_delta), eff);
}

// The result of `mode` for source s, destination d and effective mask eff,
// all 8-bit.
inline Expr blend(Mode mode, Expr s, Expr d, Expr eff) {
    s = u8(s);
    d = u8(d);
    eff = u8(eff);
    const Expr zero = Expr(uint8_t(0)), full = Expr(uint8_t(255));
    switch (mode) {
        case Mode::Normal: return interp255(d, s, eff);
        // Screen and Lighten never fall below d, Multiply and Darken never
        // rise above it.
        case Mode::Screen: return interp255_up(d, screen255(s, d), eff);
        case Mode::Darken: return interp255_down(d, Halide::min(s, d), eff);
        case Mode::Multiply: return interp255_down(d, mul255(s, d), eff);
        case Mode::Lighten: return interp255_up(d, Halide::max(s, d), eff);
        case Mode::Overlay: {
            // The screen branch uses 2d - 255, so d = 255 stays 255.
            const Expr b = select(d < 128, mul255(u8(d * 2), s), screen255(u8(u16(d) * 2 - 255), s));
            return interp255(d, b, eff);
        }
        case Mode::HardLight: {
            // The screen branch uses 2s - 256, the doubled source modulo 256.
            const Expr doubled = u8(s * 2);
            return interp255(d, select(s < 128, mul255(doubled, d), screen255(doubled, d)), eff);
        }
        case Mode::Subtraction: return interp255(d, u8(d - Halide::min(s, d)), eff);
        case Mode::Exclusion: return interp255(d, u8(s + d - mul255(s, d) * 2), eff);
        case Mode::Divide:
            return interp255(d, select(d == 0, zero, s <= d, full, rounded_ratio(d, s)), eff);
        case Mode::PinLight:
            return interp255(d, select(s < 128, Halide::min(d, low_half(s)), Halide::max(d, high_half(s))), eff);
        case Mode::Threshold: return select(eff >= 128, s, d);
        case Mode::Difference: return Halide::absd(d, mul255(s, eff));
        case Mode::LinearDodge: return u8(Halide::min(u16(d) + mul255(s, eff), 255));
        case Mode::LinearBurn: {
            const Expr y = mul255(255 - s, eff);
            return u8(d - Halide::min(d, y));
        }
        case Mode::ColorDodge: {
            const Expr q = 255 - mul255(s, eff);
            return select(d == 0, zero, d >= q, full, rounded_ratio(d, q));
        }
        case Mode::ColorBurn: {
            const Expr y = mul255(255 - s, eff);
            return select(d == 255, full, d <= y, zero, u8(255 - rounded_ratio(255 - d, 255 - y)));
        }
        case Mode::LinearLight: return linear_light(s, d, eff);
        case Mode::HardMix: return hard_mix(s, d, eff);
        case Mode::VividLight: return vivid_light(s, d, eff);
        case Mode::Desaturate:
            // Halfway toward 128 at full strength.
            return select(d >= 128, u8(d - mul255(eff, (d >> 1) - 64)), u8(d + mul255(eff, (128 - d) >> 1)));
        case Mode::LinearAB: {
            // Shifts d by the source's signed offset from 128.
            const Expr up = i16(mul255(u8(s - 128), eff)), down = i16(mul255(u8(128 - s), eff));
            return u8(Halide::clamp(select(s > 128, i16(d) + up, i16(d) - down), 0, 255));
        }
        case Mode::TestHook: {
            // Pushes d away from 255 - s.
            const Expr t = u8(255 - s);
            const Expr away = i16(mul255(Halide::absd(d, t), eff));
            return u8(Halide::clamp(select(d > t, i16(d) + away, i16(d) - away), 0, 255));
        }
    }
    return Expr();
}

}  // namespace halideqk::blend8
