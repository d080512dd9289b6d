// Quotients by a constant divisor, exact, without a division instruction.
//
// A vector division takes several times as long as a multiplication and is
// not pipelined as well; a filter that divides every result by 9 or 14 was
// bound by it.
#pragma once

#include <cmath>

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

}  // namespace halideqk
