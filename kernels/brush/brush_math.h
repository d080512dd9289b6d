// Arithmetic shared by the brush kernels.
//
// The 8-bit kernels resolve the fraction of a product a * b / 255 against a
// noise byte z instead of rounding it:
//
//   dp = (rint(product * K) + z) >> 8,   K = 1.0039216f (bits 0x3F808081),
//
// the single-precision value nearest 256/255.  Each kernel forms its float
// product in a fixed order, so every expression that holds one is built with
// strict_float: Halide may otherwise reassociate or fuse it.
//
// The noise bytes of a pixel come drawn by the adapter, a plane of them
// beside the tip: the bytes at the pixel's noise position (and the next,
// where it uses two), clamped into the host's buffer.
#pragma once

#include <initializer_list>

#include "Halide.h"
#include "kernels/common/exact_divide.h"
#include "kernels/common/schedule.h"

namespace halideqk {

inline constexpr float kDitherScale = 1.0039216f;

inline Halide::Expr f32(const Halide::Expr &e) { return Halide::cast<float>(e); }

// (rint(product) + z) >> 8 as uint8; `product` is the scaled float product.
inline Halide::Expr dithered(const Halide::Expr &product, const Halide::Expr &z) {
    using Halide::cast;
    return cast<uint8_t>((cast<int32_t>(Halide::round(product)) + cast<int32_t>(z)) >> 8);
}

// dithered((a * b) * K, z) for 8-bit a and b (any integer type), in 16-bit
// lanes instead of four times as many float ones.  The product a b is exact
// in float, so the result depends on p = a b alone.  With p = 255 q + r
// (0 <= r < 255), rint(p * K) is p + q, plus 1 where r >= 128, or where
// r = 127 and q >= 65: K exceeds 256/255 by about 6e-8, enough from there
// on to carry the product past the half.  (Worked out against the float
// product for every p from 0 to 65025; the tests compare every pair of
// operands with the host.)  The rounded product is at most 65280, so adding
// z stays inside 16 bits.  Products formed in another order, such as
// (s * K) * g, round differently and stay in float.
inline Halide::Expr dithered_product(const Halide::Expr &a, const Halide::Expr &b, const Halide::Expr &z) {
    using Halide::cast;
    const Halide::Expr p = cast<uint16_t>(a) * cast<uint16_t>(b);
    const Halide::Expr q = p / 255, r = p - q * 255;
    const Halide::Expr half = Halide::select(q >= 65, cast<uint16_t>(127), cast<uint16_t>(128));
    const Halide::Expr rounded = p + q + Halide::select(r >= half, cast<uint16_t>(1), cast<uint16_t>(0));
    return cast<uint8_t>((rounded + cast<uint16_t>(z)) >> 8);
}

// Byte `byte` of the `perPixel` noise bytes of pixel (x, y), from the plane
// the adapter draws them into: each tip row has `perPixel` rows there, the
// first bytes of its pixels, then the second, so every byte is a plain
// vector load.
template <typename B>
Halide::Expr noise_byte(const B &noise, const Halide::Var &x, const Halide::Var &y, int perPixel = 1,
                        int byte = 0) {
    return noise(x, y * perPixel + byte);
}

// The shared 256 x 256 division table's buffer, column b (the denominator)
// by row a.
template <typename B>
void constrain_div_table(B &divTable) {
    divTable.dim(0).set_bounds(0, 256).set_stride(1);
    divTable.dim(1).set_bounds(0, 256).set_stride(256);
}

// Entry (a, b) of the shared division table, computed in the lanes instead
// of gathered a byte at a time: for 8-bit a and b, 0 where a is 0, 255
// where b <= a, else the rounded quotient (255 a + floor(b / 2)) / b, below
// 255.  The table is built by this same rule at start-up, so the two agree
// everywhere; the pipelines still take the table ("divTable") and leave it
// unread.  255 a + b / 2 stays below 2^16 and the quotient where it is kept
// below 2^10, inside exact_quotient_small's bounds.
inline Halide::Expr divide255(const Halide::Expr &a, const Halide::Expr &b) {
    using Halide::cast;
    const Halide::Expr a16 = cast<uint16_t>(a), b16 = cast<uint16_t>(b);
    const Halide::Expr q = exact_quotient_small(a16 * 255 + b16 / 2, Halide::max(b16, 1));
    return cast<uint8_t>(Halide::select(b16 > a16, q, a16 == 0, cast<uint16_t>(0), cast<uint16_t>(255)));
}

// The 16-bit ratio a / u on the 0..32768 scale, rounded and saturated:
// 32768 where u <= a, else (32768 a + u / 2) / u.  a and u are uint32 below
// 2^17, so the quotient, where it is taken, is at most 32768 and its
// numerator stays below 2^32.
inline Halide::Expr ratio32768(const Halide::Expr &a, const Halide::Expr &u) {
    using Halide::cast;
    using Halide::select;
    const Halide::Expr divides = u > a;
    const Halide::Expr n = select(divides, a * cast<uint32_t>(32768) + u / 2, cast<uint32_t>(0));
    const Halide::Expr q = select(divides, u, cast<uint32_t>(1));
    return select(divides, exact_quotient(n, q), cast<uint32_t>(32768));
}

// The planes a cross routine reads, as it reads them: the destination,
// which is written back as the first output, and the tips, any of which may
// be the ratio plane written as the second.  Each vector's samples are
// loaded once into `planes(x, y)` before either output of it is stored.
// Halide takes inputs and outputs not to alias, so an expression reading an
// input directly may load it again after the store that overwrote it.
template <typename... B>
Halide::Func read_once(const Halide::Var &x, const Halide::Var &y, const B &...inputs) {
    Halide::Func planes("planes");
    planes(x, y) = Halide::Tuple(inputs(x, y)...);
    return planes;
}

// A value that both outputs of a cross routine use (the new coverage), held
// per vector by cross_outputs.  Each output is a separate store, and an
// expression written into both is computed once for each.
inline Halide::Func shared_value(const char *name, const Halide::Var &x, const Halide::Var &y,
                                 const Halide::Expr &value) {
    Halide::Func f(name);
    f(x, y) = value;
    return f;
}

// Defines a cross routine's outputs from `values` over the planes of
// read_once and the routine's shared values, and schedules them over rows
// of samples of type T; the planes and shared values are computed one
// vector at a time, in the order their uses need.
template <typename T>
void cross_outputs(const Halide::Target &target, Halide::Func output, Halide::Func planes, const Halide::Var &x,
                   const Halide::Var &y, const Halide::Tuple &values, const Halide::Expr &columns,
                   const Halide::Expr &rows, std::initializer_list<Halide::Func> shared = {}) {
    const int lanes = target.natural_vector_size(Halide::type_of<T>());
    output(x, y) = values;
    schedule_rows(output, x, y, columns, rows, lanes);
    compute_per_vector(planes, output, x, columns, lanes);
    for (Halide::Func f : shared) compute_per_vector(f, output, x, columns, lanes);
}

}  // namespace halideqk
