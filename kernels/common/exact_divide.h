// Exact unsigned integer quotients in vector lanes.
//
// x86 has no vector integer division, and a plain `/` on vectors becomes one
// scalar division per lane.  These helpers divide in single-precision float
// and return exactly floor(n / q), the value of the integer division.
#pragma once

#include "Halide.h"

namespace halideqk {

// floor(n / q) for 0 <= n < 2^24 and 1 <= q < 2^24, as uint32.
//
// n and q convert to float exactly.  The division is correctly rounded, so
// its error is at most n/q * 2^-24.  When n/q is not an integer k, it lies at
// least 1/q below the next integer; n/q * 2^-24 < 1/q because n < 2^24, so
// rounding never reaches that integer and truncation gives floor(n / q).
inline Halide::Expr exact_quotient_small(Halide::Expr n, Halide::Expr q) {
    using Halide::cast;
    Halide::Expr f = Halide::strict_float(cast<float>(n) / cast<float>(q));
    return cast<uint32_t>(f);
}

// floor(n / q) for 0 <= n < 2^31 and 1 <= q < 2^16 whose quotient is below
// 2^17, as uint32.
//
// n rounds to float with a relative error of at most 2^-24, and the division
// adds as much again, so the float quotient is within (n/q) * 2^-23 < 1/64 of
// n/q and its truncation is floor(n / q) or one off.  The remainder
// n - t*q, formed with wrap-around and read as signed, lies in (-2q, 2q) and
// says which: below 0 means one less, q or more means one more.
inline Halide::Expr exact_quotient(Halide::Expr n, Halide::Expr q) {
    using Halide::cast;
    using Halide::select;
    n = cast<uint32_t>(n);
    q = cast<uint32_t>(q);
    Halide::Expr t = cast<uint32_t>(Halide::strict_float(cast<float>(n) / cast<float>(q)));
    Halide::Expr r = cast<int32_t>(n - t * q);
    return select(r < 0, t - 1, r >= cast<int32_t>(q), t + 1, t);
}

}  // namespace halideqk
