// Colour-relation blend formulas as Halide expressions: the result for one
// channel depends on all three channels of the pixel.  Integer forms work in
// 32-bit lanes (the luminosity of 8-bit colours in 16-bit lanes) and divide
// exactly; float forms keep the host's operation order and are wrapped in
// strict_float by the caller.
#pragma once

#include <array>

#include "Halide.h"
#include "kernels/common/exact_divide.h"

namespace halideqk::colour {

using Halide::Expr;
using Colour = std::array<Expr, 3>;

enum class Mode { Hue, Sat, Color, Luminosity, Lighter, Darker };

// (4915 c1 + 9667 c2 + 1802 c3 + 8192) >> 14: weights summing to 16384, so
// a grey keeps its value.  Channels run 0..max.
//
// For 8-bit channels the sum is taken in 16-bit lanes.  Each weight is
// split as 64 a + b (76, 51; 151, 3; 28, 10), so the sum plus 8192 is
// 64 P + Q + 8192 with P = Σ a c at most 65025 and Q = Σ b c at most 16320,
// and its quotient by 2^14 is (P + ((Q + 8192) >> 6)) >> 8, every step below
// 2^16.  The result is a 32-bit value either way.
inline Expr Lum(const Colour &c, int max) {
    using Halide::cast;
    if (max != 255) return (4915 * c[0] + 9667 * c[1] + 1802 * c[2] + 8192) >> 14;
    Colour u;
    for (int i = 0; i < 3; ++i) u[i] = cast<uint16_t>(c[i]);
    Expr p = 76 * u[0] + 151 * u[1] + 28 * u[2], q = 51 * u[0] + 3 * u[1] + 10 * u[2];
    return cast<int32_t>((p + ((q + 8192) >> 6)) >> 8);
}

inline Expr LumF(const Colour &c) {
    return (Expr(0.59f) * c[1] + Expr(0.3f) * c[0]) + Expr(0.11f) * c[2];
}

// Channel indices (0..2) of the minimum, middle and maximum: ties put the
// minimum on channel 1 and the maximum on channel 3, so a grey orders 1, 2, 3.
struct Ordering {
    Expr mn, mid, mx;
};

inline Ordering Order(const Colour &a) {
    using Halide::select;
    Expr mn = select(a[0] <= a[1] && a[0] <= a[2], 0, a[1] <= a[0] && a[1] <= a[2], 1, 2);
    Expr mx = select(a[2] >= a[0] && a[2] >= a[1], 2, a[1] >= a[0] && a[1] >= a[2], 1, 0);
    return {mn, 3 - mn - mx, mx};
}

inline Expr Pick(const Colour &a, Expr i) { return Halide::select(i == 0, a[0], i == 1, a[1], a[2]); }

inline Expr ChannelRange(const Colour &a) {
    using Halide::max;
    using Halide::min;
    return max(a[0], max(a[1], a[2])) - min(a[0], min(a[1], a[2]));
}

// floor(n / q) for n >= 0 and q >= 1: 16-bit estimate for 8-bit planes,
// float division for Deep.  Both are exact over the ranges they get here:
// n below 2^16 and q below 2^10 for 8-bit, n below 2^31 and q below 2^17
// for Deep, quotients at most Max + 1.
inline Expr Quotient(Expr n, Expr q, int max) {
    if (max == 255) return Halide::cast<int32_t>(exact_quotient_small(n, q));
    return exact_quotient_signed(n, q);
}

// Integer division truncating toward zero, q >= 1.
inline Expr TruncatedQuotient(Expr n, Expr q, int max) {
    Expr magnitude = Quotient(Halide::abs(n), q, max);
    return Halide::select(n < 0, -magnitude, magnitude);
}

// The colour rescaled to range s: maximum channel s, middle channel in
// proportion (rounded half up), minimum 0; a grey becomes black.
inline Colour SetSat(const Colour &a, Expr s, int max) {
    using Halide::select;
    const Ordering o = Order(a);
    Expr lo = Pick(a, o.mn), span = Pick(a, o.mx) - lo;
    Expr middle = Quotient((Pick(a, o.mid) - lo) * s + span / 2, Halide::max(span, 1), max);
    Colour r;
    for (int i = 0; i < 3; ++i) r[i] = select(span > 0, select(o.mx == i, s, o.mid == i, middle, 0), 0);
    return r;
}

// The colour shifted to luminosity t, then pulled back toward t along the
// grey axis by the smaller of the two factors that bring it inside 0..max.
inline Colour SetLum(const Colour &p, Expr t, int max) {
    using Halide::select;
    Expr delta = t - Lum(p, max);
    Colour n = {p[0] + delta, p[1] + delta, p[2] + delta};
    Expr l = Halide::min(t, max);
    Expr lo = Halide::min(n[0], Halide::min(n[1], n[2])), hi = Halide::max(n[0], Halide::max(n[1], n[2]));
    Expr outside = lo < 0 || hi > max;
    Expr lowerWins = (l - lo) * (max - l) > (hi - l) * l;
    Expr num = select(outside, select(lowerWins, l, max - l), 1);
    Expr den = select(outside, select(lowerWins, l - lo, hi - l), 1);
    Colour r;
    for (int i = 0; i < 3; ++i)
        r[i] = l + TruncatedQuotient((n[i] - l) * num + den / 2, Halide::max(den, 1), max);
    return r;
}

// Float: the same ordering; the middle channel scaled exactly, no rounding.
inline Colour SetSatF(const Colour &a, Expr s) {
    using Halide::select;
    const Ordering o = Order(a);
    Expr lo = Pick(a, o.mn), hi = Pick(a, o.mx);
    Expr middle = (Pick(a, o.mid) - lo) * s / Halide::max(hi - lo, Expr(1e-7f));
    Colour r;
    for (int i = 0; i < 3; ++i)
        r[i] = select(hi != lo, select(o.mx == i, s, o.mid == i, middle, Expr(0.0f)), Expr(0.0f));
    return r;
}

// Integer result colour of `mode`; `keep` is true where the destination
// stays exactly as it is.
inline Colour Result(Mode mode, const Colour &s, const Colour &d, int max, Expr &keep) {
    keep = Halide::Internal::const_false();
    switch (mode) {
        case Mode::Hue: return SetLum(SetSat(s, ChannelRange(d), max), Lum(d, max), max);
        case Mode::Sat: return SetLum(SetSat(d, ChannelRange(s), max), Lum(d, max), max);
        case Mode::Color: return SetLum(s, Lum(d, max), max);
        case Mode::Luminosity: return SetLum(d, Lum(s, max), max);
        case Mode::Lighter: keep = !(Lum(s, max) > Lum(d, max)); return s;
        case Mode::Darker: keep = !(Lum(s, max) < Lum(d, max)); return s;
    }
    return d;
}

}  // namespace halideqk::colour
