// Quotients by a constant divisor, exact, without a division instruction.
//
// A vector division takes several times as long as a multiplication and is
// not pipelined as well; a filter that divides every result by 9 or 14 was
// bound by it.
#pragma once

#include <cmath>
#include <stdexcept>
#include <vector>

#include "Halide.h"

namespace halideqk {

// floor(n / d) for a constant d >= 1 and an integer-valued n: a float
// (0 <= n < 2^22) or double (0 <= n < 2^51) expression, as the same type, or
// an integer one below 2^22, as float.  An integer n converts to float as a
// signed 32-bit value: one instruction on x86, where unsigned lanes take
// several before AVX-512.
//
// n is multiplied by 1/d rounded up.  Before the product is rounded it is at
// least n/d, and it exceeds n/d by less than (n/d) 2^-(p-1) (p = 24 or 53 bits
// of precision).  Rounding to nearest cannot take it below floor(n/d), an
// integer the type holds, and adds at most (n/d) 2^-p; so it stays below
// floor(n/d) + 1 while (n/d) 3 * 2^-p < 1/d, that is n < 2^p / 3, which the
// bounds above keep.  Its floor is the integer quotient.
inline Halide::Expr floor_quotient_by(Halide::Expr n, int d) {
    if (!n.type().is_float()) n = Halide::cast<float>(Halide::cast<int32_t>(n));
    // c * d - 1 by a fused multiply-add has the sign of the exact value, so
    // it says whether c is below 1/d.
    if (n.type() == Halide::Float(32)) {
        float c = 1.0f / static_cast<float>(d);
        if (std::fma(c, static_cast<float>(d), -1.0f) < 0) c = std::nextafter(c, 1.0f);
        return Halide::strict_float(Halide::floor(n * c));
    }
    double c = 1.0 / d;
    if (std::fma(c, static_cast<double>(d), -1.0) < 0) c = std::nextafter(c, 1.0);
    return Halide::strict_float(Halide::floor(n * Halide::Expr(c)));
}

// A weighted sample of weighted_quotient16.
struct Weighted {
    Halide::Expr sample;  // uint16
    int weight;
};

// floor((Σ w v + c) / d) of 16-bit samples v with small positive weights w,
// as uint16, without leaving 16-bit lanes.
//
// Each sample splits as 256 h + l (h, l below 256).  H = Σ w h and the
// low-byte sum L = Σ w l fit 16 bits while 255 Σw < 2^16; L is the wrapped
// 16-bit sum Σ w v less 256 H, which needs no byte masks.  With 256 = k d + r,
//   floor((256 H + L + c) / d) = k H + floor((r H + L + c) / d),
// and the last quotient is of a 16-bit number by a constant, which Halide
// takes as a high multiply.  The generator stops unless r H + L + c and the
// result stay inside 16 bits for the largest samples; they do for the 3x3
// means (nine samples by 9, and weights summing to 14 by 14).
inline Halide::Expr weighted_quotient16(const std::vector<Weighted> &terms, int c, int d) {
    using Halide::cast;
    int total = 0;
    for (const Weighted &t : terms) total += t.weight;
    const int k = 256 / d, r = 256 % d;
    const long maxH = 255L * total, maxRest = r * maxH + maxH + c;
    if (maxRest >= 65536 || k * maxH + maxRest / d >= 65536)
        throw std::logic_error("weighted_quotient16: the sums leave 16-bit lanes");
    Halide::Expr high, wrapped;
    for (const Weighted &t : terms) {
        const Halide::Expr v = cast<uint16_t>(t.sample);
        const Halide::Expr h = t.weight == 1 ? v >> 8 : (v >> 8) * cast<uint16_t>(t.weight);
        const Halide::Expr w = t.weight == 1 ? v : v * cast<uint16_t>(t.weight);
        high = high.defined() ? high + h : h;
        wrapped = wrapped.defined() ? wrapped + w : w;
    }
    const Halide::Expr low = wrapped - (high << 8);
    const Halide::Expr rest = (r == 0 ? low : high * cast<uint16_t>(r) + low) + cast<uint16_t>(c);
    return high * cast<uint16_t>(k) + rest / cast<uint16_t>(d);
}

}  // namespace halideqk
