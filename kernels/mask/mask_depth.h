// What the mask kernels need to know of a sample depth: the opaque value and
// the rounded product at that scale.  8-bit arithmetic runs in 16-bit lanes,
// Deep (0..32768) arithmetic in 32-bit lanes; results are cast back to the
// sample type when stored.
#pragma once

#include <cstdint>

#include "kernels/common/blend_math.h"
#include "kernels/common/exact_divide.h"

namespace halideqk {

template <typename T>
struct MaskDepth;

template <>
struct MaskDepth<uint8_t> {
    static constexpr int kFull = 255;
    static Halide::Expr wide(Halide::Expr v) { return Halide::cast<uint16_t>(v); }
    static Halide::Expr mul(Halide::Expr a, Halide::Expr b) { return wide(mul255(a, b)); }
    // (a * 255 + u / 2) / u for 0 <= a < u <= 255.
    static Halide::Expr share(Halide::Expr a, Halide::Expr u) {
        return exact_quotient_small(wide(a) * 255 + wide(u) / 2, Halide::max(wide(u), 1));
    }
};

template <>
struct MaskDepth<uint16_t> {
    static constexpr int kFull = 32768;
    static Halide::Expr wide(Halide::Expr v) { return Halide::cast<uint32_t>(v); }
    static Halide::Expr mul(Halide::Expr a, Halide::Expr b) { return mul32768(a, b); }
    // (a * 32768 + u / 2) / u for 0 <= a < u < 2^16, as int32.  The dividend
    // is then below 2^31, so the lanes convert to and from float as signed
    // values, one instruction each.  Lanes outside these bounds give some
    // value, which the caller discards.
    static Halide::Expr share(Halide::Expr a, Halide::Expr u) {
        return exact_quotient_signed((wide(a) << 15) + wide(u) / 2, Halide::max(wide(u), 1));
    }
};

}  // namespace halideqk
