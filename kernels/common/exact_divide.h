// Exact unsigned integer quotients in vector lanes.
//
// x86 has no vector integer division, and a plain `/` on vectors becomes one
// scalar division per lane.  These helpers divide in single-precision float
// (or multiply by its reciprocal estimate), correct the estimate where it can
// be off, and return exactly floor(n / q), the value of the integer division.
#pragma once

#include "Halide.h"

namespace halideqk {

// The correction the helpers below share: t is floor(n / q) or one off
// either way, and the remainder n - t*q, formed with wrap-around in the
// lanes' width and read as signed (type S), says which: below 0 means one
// less, q or more means one more.
template <typename S>
Halide::Expr corrected_quotient(Halide::Expr n, Halide::Expr q, Halide::Expr t) {
    Halide::Expr r = Halide::cast<S>(n - t * q);
    return Halide::select(r < 0, t - 1, r >= Halide::cast<S>(q), t + 1, t);
}

// floor(n / q) for 0 <= n < 2^16 and 1 <= q < 2^14 whose quotient is at
// most 2^10, as uint16.
//
// The hardware reciprocal estimate has a relative error of at most
// 1.5 * 2^-12, so n times it lies within (n/q) * 2^-11 < 1/2 of n/q and its
// truncation is floor(n / q) or one off.  The remainder n - t*q, formed in
// wrapping 16-bit lanes and read as signed, lies in (-2q, 2q)
// (inside int16) and says which way: below 0 means one less, q or more
// means one more.  Lanes outside these bounds give some value and must be
// discarded by the caller.
inline Halide::Expr exact_quotient_small(Halide::Expr n, Halide::Expr q) {
    using Halide::cast;
    n = cast<uint16_t>(n);
    q = cast<uint16_t>(q);
    Halide::Expr t = cast<uint16_t>(cast<float>(n) * Halide::fast_inverse(cast<float>(q)));
    return corrected_quotient<int16_t>(n, q, t);
}

// floor(n / q) for 0 <= n < 2^32 and 1 <= q < 2^30 whose quotient is below
// 2^17, as uint32.
//
// x86 before AVX-512 converts only signed lanes to and from float in one
// instruction, so the estimate divides floor(n / 2), below 2^31, by q / 2.
// The exact quotient of those is (n - 1) / q to n / q; floor(n / 2), q and
// the division each round with a relative error of at most 2^-24, together
// within (n/q) * 3 * 2^-24 < 1/32.  So for q >= 2 the estimate's truncation
// is floor(n / q) or one off either way; for q = 1 the quotient is below
// 2^17, nothing rounds, and the estimate is n or n - 1.  The remainder
// n - t*q, formed with wrap-around and read as signed, lies in (-2q, 2q)
// (inside int32) and says which: below 0 means one less, q or more means one
// more.  The quotient is reinterpreted as unsigned, not cast: the simplifier
// folds a cast of a float-to-int32 conversion into the unsigned conversion
// this avoids.
inline Halide::Expr exact_quotient(Halide::Expr n, Halide::Expr q) {
    using Halide::cast;
    using Halide::reinterpret;
    n = cast<uint32_t>(n);
    q = cast<uint32_t>(q);
    Halide::Expr half = cast<float>(reinterpret<int32_t>(n >> 1));
    Halide::Expr halfQ = cast<float>(reinterpret<int32_t>(q)) * 0.5f;
    Halide::Expr t = reinterpret<uint32_t>(cast<int32_t>(Halide::strict_float(half / halfQ)));
    return corrected_quotient<int32_t>(n, q, t);
}

// exact_quotient for 0 <= n < 2^31, as int32.  The same bounds hold; the
// lanes convert to and from float as signed values, one instruction each,
// where the unsigned conversions take several on x86.  The remainder is
// still formed with unsigned wrap-around.  The quotient is reinterpreted as
// unsigned, not cast: the simplifier folds a cast of a float-to-int32
// conversion into one unsigned conversion, the slow kind.
inline Halide::Expr exact_quotient_signed(Halide::Expr n, Halide::Expr q) {
    using Halide::cast;
    using Halide::reinterpret;
    n = cast<int32_t>(n);
    q = cast<int32_t>(q);
    Halide::Expr t = cast<int32_t>(Halide::strict_float(cast<float>(n) / cast<float>(q)));
    Halide::Expr r = corrected_quotient<int32_t>(reinterpret<uint32_t>(n), reinterpret<uint32_t>(q),
                                                 reinterpret<uint32_t>(t));
    return reinterpret<int32_t>(r);
}

// floor(n / q) for 0 <= n < 2^24 and 1 <= q < 2^16 whose quotient is below
// 2^11, as uint32, without a division.
//
// n is exact in float; its product with the reciprocal estimate (relative
// error at most 1.5 * 2^-12, plus 2^-24 for the rounding of the product) is
// within (n/q) * 3.7e-4 < 0.76 of n/q, so its truncation is floor(n / q) or
// one off either way.  The remainder n - t*q, formed with wrap-around and
// read as signed, lies in (-q, 2q) and says which.
inline Halide::Expr exact_quotient_estimate(Halide::Expr n, Halide::Expr q) {
    using Halide::cast;
    n = cast<uint32_t>(n);
    q = cast<uint32_t>(q);
    Halide::Expr t = cast<uint32_t>(cast<float>(n) * Halide::fast_inverse(cast<float>(q)));
    return corrected_quotient<int32_t>(n, q, t);
}

}  // namespace halideqk
