// Two masks in place: dst and mask are both read and both rewritten, in one
// pass (a two-element Tuple output bound to the dst and mask memory).
//
//   cross:   mask <- u = d + m - d*m, the union; dst <- d's share of u
//   behind:  mask <- u; dst <- the share of u that shows from behind mask,
//            k = u - m
//   clear:   mask loses what dst covers; dst becomes a flag where that
//            cleared the mask completely
#include "kernels/common/schedule.h"
#include "kernels/mask/mask_depth.h"

namespace {

using namespace Halide;

enum class Pair { Cross, Behind, Clear };

// The share a / u of the union, saturated: 0 when a is 0, full when a >= u.
template <typename T>
Expr ShareOf(Expr a, Expr u) {
    using D = halideqk::MaskDepth<T>;
    return select(a == 0, 0, a >= u, D::kFull, D::share(a, u));
}

template <typename T>
Tuple PairOf(Pair op, Expr d, Expr m) {
    using D = halideqk::MaskDepth<T>;
    d = D::wide(d);
    m = D::wide(m);
    Expr full = D::wide(Expr(D::kFull));
    if (op == Pair::Clear) {
        Expr opaque = d == full;
        Expr cleared = select(d == 0, m, opaque, D::wide(Expr(0)), D::mul(full - d, m));
        Expr flag = select(d == 0 || opaque, d, m != 0 && cleared == 0, full, D::wide(Expr(0)));
        return {cast<T>(flag), cast<T>(cleared)};
    }
    Expr u = d + m - D::mul(d, m);
    Expr a = op == Pair::Cross ? d : u - m;
    return {cast<T>(ShareOf<T>(a, u)), cast<T>(u)};
}

template <typename Traits>
class MaskPair : public Generator<MaskPair<Traits>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(MaskPair);
    using T = typename Traits::T;

    Input<Buffer<T>> dst{"dst", 2};
    Input<Buffer<T>> mask{"mask", 2};
    Output<Func> output{Traits::kOutput, {type_of<T>(), type_of<T>()}, 2};

    void generate() {
        Var x("x"), y("y");
        output(x, y) = PairOf<T>(Traits::kPair, dst(x, y), mask(x, y));
        halideqk::schedule_rows(output, x, y, dst.dim(0).extent(), dst.dim(1).extent(),
                                halideqk::vector_lanes(this->get_target(), type_of<T>()));
    }
};

}  // namespace

#define QK_MASK_PAIR(Name, Type, PairName, OutputName)     \
    namespace {                                            \
    struct Name##Traits {                                  \
        using T = Type;                                    \
        static constexpr Pair kPair = Pair::PairName;      \
        static constexpr const char *kOutput = OutputName; \
    };                                                     \
    using Name = MaskPair<Name##Traits>;                   \
    }                                                      \
    HALIDE_REGISTER_GENERATOR(Name, Name)

// The Deep pipelines name their outputs as the 8-bit ones do.
QK_MASK_PAIR(CrossMasks, uint8_t, Cross, "CrossMasks_casted_output")
QK_MASK_PAIR(CrossMasksBehind, uint8_t, Behind, "CrossMasksBehind_casted_output")
QK_MASK_PAIR(ClearMasks, uint8_t, Clear, "ClearMasks_output")
QK_MASK_PAIR(CrossMasksDeep, uint16_t, Cross, "CrossMasks_casted_output")
QK_MASK_PAIR(CrossMasksBehindDeep, uint16_t, Behind, "CrossMasksBehind_casted_output")
QK_MASK_PAIR(ClearMasksDeep, uint16_t, Clear, "ClearMasks_output")
