// The fixed 3x3 filters: blur, blur more and sharpen, and the high-pass
// difference of the source and the destination's previous content.
//
// 8-bit and Deep results are exact integer formulas.  Blur runs in lanes of
// the sample type through halved sums, and Deep blur more through split
// high- and low-byte sums; the others sum in wider lanes (16-bit for 8-bit
// data, 32-bit for Deep).  Float sums are formed in the order
// written, without reassociation or fused multiply-adds.
#include "kernels/common/constant_quotient.h"
#include "kernels/filter/filter_window.h"

namespace {

using namespace Halide;

enum class Box { Blur, BlurMore, Sharpen };

template <typename T>
constexpr int kMax = sizeof(T) == 1 ? 255 : 32768;

// floor((4 s + up + down + left + right + 4) / 8) in lanes of the sample
// type, without widening.  With up + down = 2A + α, left + right = 2B + β and
// A + B = 2C + γ (A, B, C the floored halves, α, β, γ the bits they drop),
// the sum is 4 (s + C + 1) + e with e = 2γ + α + β in 0..4, so the result is
// floor((s + C + 1) / 2), or floor((s + C + 2) / 2) when e is 4: the rounded
// average of s and C, C taking one more when γ, α and β are all set (then
// up and down differ, so C is below the type's maximum).
template <typename T, typename W>
Expr BlurInLanes(const W &a) {
    using Internal::halving_add;
    auto dropped = [](Expr p, Expr q) { return (p ^ q) & 1; };
    Expr vA = halving_add(a.up(), a.down()), vB = halving_add(a.left(), a.right());
    Expr carry = dropped(a.up(), a.down()) & dropped(a.left(), a.right()) & dropped(vA, vB);
    return Internal::rounding_halving_add(a.s(), halving_add(vA, vB) + carry);
}

template <typename T, typename W>
Expr BoxFilter(Box op, const W &a) {
    if constexpr (std::is_same_v<T, float>) {
        Expr n4 = ((a.up() + a.down()) + a.left()) + a.right();
        switch (op) {
            case Box::Blur:
                return strict_float(((((a.up() + a.left()) + a.s() * 4.0f) + a.right()) + a.down()) * 0.125f);
            case Box::BlurMore: {
                Expr corners = ((a(-1, -1) + a(1, -1)) + a(-1, 1)) + a(1, 1);
                return strict_float((corners + (a.s() + n4) * 2.0f) * 0.071428575f);
            }
            case Box::Sharpen: return strict_float((a.s() * 8.0f - n4) * 0.25f);
        }
    } else {
        // Unsigned sums in 16-bit lanes for 8-bit data, 32-bit for Deep.
        using Wide = std::conditional_t<sizeof(T) == 1, uint16_t, uint32_t>;
        using Signed = std::conditional_t<sizeof(T) == 1, int16_t, int32_t>;
        auto w = [](Expr e) { return cast<Wide>(e); };
        Expr n4 = w(a.up()) + w(a.down()) + w(a.left()) + w(a.right());
        switch (op) {
            case Box::Blur: return BlurInLanes<T>(a);
            case Box::BlurMore: {
                if constexpr (sizeof(T) == 2) {
                    return cast<T>(halideqk::weighted_quotient16(
                        {{a.s(), 2}, {a.up(), 2}, {a.down(), 2}, {a.left(), 2}, {a.right(), 2},
                         {a(-1, -1), 1}, {a(1, -1), 1}, {a(-1, 1), 1}, {a(1, 1), 1}},
                        7, 14));
                }
                Expr corners = w(a(-1, -1)) + w(a(1, -1)) + w(a(-1, 1)) + w(a(1, 1));
                Expr v = (w(a.s()) + n4) * 2 + corners + 7;
                return cast<T>(v / 14);  // a 16-bit high multiply
            }
            case Box::Sharpen: {
                // Arithmetic shift: the division rounds towards minus infinity.
                Expr v = (cast<Signed>(a.s()) * 8 - cast<Signed>(n4) + 2) >> 2;
                return cast<T>(clamp(v, 0, kMax<T>));
            }
        }
    }
    return Expr();
}

// Pipeline arguments: the bordered source, the destination as input, then
// the destination again as the output.
template <typename T>
class HighPassGenerator : public Generator<HighPassGenerator<T>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(HighPassGenerator);

    Input<Buffer<T>> src{"src", 2};
    Input<Buffer<T>> dst{"dst", 2};
    Output<Buffer<T>> output{"output", 2};

    void generate() {
        Var x("x"), y("y");
        Expr s = src(x, y), o = dst(x, y);
        if constexpr (std::is_same_v<T, float>) {
            output(x, y) = strict_float((s - o) + 0.5f);
        } else if constexpr (sizeof(T) == 1) {
            output(x, y) = cast<T>(clamp(cast<int16_t>(s) - cast<int16_t>(o), -128, 127) + 128);
        } else {
            output(x, y) = cast<T>(clamp(cast<int32_t>(s) - cast<int32_t>(o), -16384, 16384) + 16384);
        }
        halideqk::schedule_filter<T>(this->get_target(), output, x, y, src);
    }
};

}  // namespace

HALIDEQK_WINDOW_FILTER(BlurRect, uint8_t, BoxFilter, Box::Blur)
HALIDEQK_WINDOW_FILTER(BlurRectDeep, uint16_t, BoxFilter, Box::Blur)
HALIDEQK_WINDOW_FILTER(BlurRectFloat, float, BoxFilter, Box::Blur)
HALIDEQK_WINDOW_FILTER(BlurMoreRect, uint8_t, BoxFilter, Box::BlurMore)
HALIDEQK_WINDOW_FILTER(BlurMoreRectDeep, uint16_t, BoxFilter, Box::BlurMore)
HALIDEQK_WINDOW_FILTER(BlurMoreRectFloat, float, BoxFilter, Box::BlurMore)
HALIDEQK_WINDOW_FILTER(SharpenRect, uint8_t, BoxFilter, Box::Sharpen)
HALIDEQK_WINDOW_FILTER(SharpenRectDeep, uint16_t, BoxFilter, Box::Sharpen)
HALIDEQK_WINDOW_FILTER(SharpenRectFloat, float, BoxFilter, Box::Sharpen)

namespace {
using HighPassRect = HighPassGenerator<uint8_t>;
using HighPassRectDeep = HighPassGenerator<uint16_t>;
using HighPassRectFloat = HighPassGenerator<float>;
}  // namespace
HALIDE_REGISTER_GENERATOR(HighPassRect, HighPassRect)
HALIDE_REGISTER_GENERATOR(HighPassRectDeep, HighPassRectDeep)
HALIDE_REGISTER_GENERATOR(HighPassRectFloat, HighPassRectFloat)
