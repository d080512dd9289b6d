// Mattes: a colour plane s composited over a black or white matte with the
// mask a as alpha, the inverse of that composite, and the replacement of the
// colour where s is zero.  The result goes to dst, whose old value only the
// zap kernels read (they keep it where s is non-zero).
#include "kernels/common/blend_math.h"
#include "kernels/common/exact_divide.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;
using halideqk::exact_quotient_signed;
using halideqk::exact_quotient_small;
using halideqk::mul255;
using halideqk::mul32768;

enum class Op { ApplyBlack, ApplyWhite, DeWhite, DeBlack, ZapZero };

// 8-bit mattes, values 0..255.
Expr Matte8(Op op, Expr s, Expr a, Expr d, Expr matte) {
    switch (op) {
        case Op::ApplyBlack: return mul255(s, a);
        case Op::ApplyWhite: return cast<uint8_t>(255 - mul255(a, cast<uint8_t>(255 - s)));
        case Op::DeWhite: {
            // w / a of the way down from white, rounded half up; an alpha no
            // larger than w could not have produced s and saturates to 0.
            Expr w = cast<uint16_t>(255 - s);
            Expr a16 = cast<uint16_t>(a);
            Expr q = exact_quotient_small(w * 255 + a16 / 2, max(a16, 1));
            return select(s == 255, cast<uint8_t>(255), a16 > w, cast<uint8_t>(255 - q), cast<uint8_t>(0));
        }
        case Op::ZapZero: return select(s != 0, d, matte);
        case Op::DeBlack: break;
    }
    return Expr();
}

// Deep mattes, values 0..32768, in 32-bit lanes.  The dividends put a / 2
// below s * 32768 with a bitwise or, which equals the sum since a / 2 < 32768.
// A quotient is kept only where the value shifted up (w or s) is below
// a < 2^16, so its numerator is below 2^31 and divides as a signed value.
Expr Matte16(Op op, Expr s, Expr a, Expr d, Expr matte) {
    if (op == Op::ZapZero) return select(s != 0, d, matte);
    Expr a32 = cast<uint32_t>(a), half = a32 / 2;
    switch (op) {
        case Op::ApplyBlack: return cast<uint16_t>(mul32768(s, a));
        case Op::ApplyWhite:
            return cast<uint16_t>(32768 - mul32768(a, cast<uint16_t>(32768 - cast<uint32_t>(s))));
        case Op::DeWhite: {
            Expr w = cast<uint32_t>(cast<uint16_t>(32768 - cast<uint32_t>(s)));
            Expr q = exact_quotient_signed((w << 15) | half, max(a32, 1));
            return select(w == 0, cast<uint16_t>(32768), a32 > w, cast<uint16_t>(32768 - q),
                          cast<uint16_t>(0));
        }
        case Op::DeBlack: {
            Expr s32 = cast<uint32_t>(s);
            Expr q = exact_quotient_signed((s32 << 15) | half, max(a32, 1));
            return select(s32 == 0, cast<uint16_t>(0), a32 > s32, cast<uint16_t>(q), cast<uint16_t>(32768));
        }
        case Op::ZapZero: break;
    }
    return Expr();
}

// Pipeline arguments: "src", "dst", "mask", then (zap kernels only) the
// matte value, then the output.  The zap kernels are given a
// zero-dimensional mask that they never read.
template <typename T, Op kOp>
Expr MatteOf(Expr s, Expr a, Expr d, Expr matte) {
    if constexpr (sizeof(T) == 1) {
        return Matte8(kOp, s, a, d, matte);
    } else {
        return Matte16(kOp, s, a, d, matte);
    }
}

template <typename Traits>
class MaskedMatte : public Generator<MaskedMatte<Traits>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(MaskedMatte);
    using T = typename Traits::T;

    Input<Buffer<T>> src{"src", 2};
    Input<Buffer<T>> dst{"dst", 2};
    Input<Buffer<T>> mask{"mask", 2};
    Output<Buffer<T>> output{Traits::kOutput, 2};

    void generate() {
        Var x("x"), y("y");
        output(x, y) = MatteOf<T, Traits::kOp>(src(x, y), mask(x, y), dst(x, y), Expr());
        halideqk::schedule_rows_of<T>(this->get_target(), output, x, y, src.dim(0).extent(), src.dim(1).extent());
    }
};

template <typename Traits>
class ZapMatte : public Generator<ZapMatte<Traits>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(ZapMatte);
    using T = typename Traits::T;

    Input<Buffer<T>> src{"src", 2};
    Input<Buffer<T>> dst{"dst", 2};
    Input<Buffer<T>> mask{"mask", 0};
    Input<T> matte{"matte"};
    Output<Buffer<T>> output{Traits::kOutput, 2};

    void generate() {
        Var x("x"), y("y");
        output(x, y) = MatteOf<T, Op::ZapZero>(src(x, y), Expr(), dst(x, y), matte);
        halideqk::schedule_rows_of<T>(this->get_target(), output, x, y, src.dim(0).extent(), src.dim(1).extent());
    }
};

// The solid form writes white and takes no matte value.
class ZapZeroMatteSolid : public Generator<ZapZeroMatteSolid> {
public:
    Input<Buffer<uint8_t>> src{"src", 2};
    Input<Buffer<uint8_t>> dst{"dst", 2};
    Input<Buffer<uint8_t>> mask{"mask", 0};
    Output<Buffer<uint8_t>> output{"ZapZeroMatteSolid_output", 2};

    void generate() {
        Var x("x"), y("y");
        output(x, y) = Matte8(Op::ZapZero, src(x, y), Expr(), dst(x, y), cast<uint8_t>(255));
        halideqk::schedule_rows_of<uint8_t>(get_target(), output, x, y, src.dim(0).extent(), src.dim(1).extent());
    }
};

}  // namespace

#define QK_MATTE(Name, Generator, Type, OpName, OutputName)    \
    namespace {                                                \
    struct Name##Traits {                                      \
        using T = Type;                                        \
        static constexpr Op kOp = Op::OpName;                  \
        static constexpr const char *kOutput = OutputName;     \
    };                                                         \
    using Name = Generator<Name##Traits>;                      \
    }                                                          \
    HALIDE_REGISTER_GENERATOR(Name, Name)

// The Deep pipelines name their outputs as the 8-bit ones do.
QK_MATTE(ApplyBlackMat, MaskedMatte, uint8_t, ApplyBlack, "ApplyBlackMat_output")
QK_MATTE(ApplyWhiteMat, MaskedMatte, uint8_t, ApplyWhite, "ApplyWhiteMat_output")
QK_MATTE(DeWhiteMat, MaskedMatte, uint8_t, DeWhite, "DeWhiteMat_output")
QK_MATTE(ApplyBlackMatDeep, MaskedMatte, uint16_t, ApplyBlack, "ApplyBlackMat_output")
QK_MATTE(ApplyWhiteMatDeep, MaskedMatte, uint16_t, ApplyWhite, "ApplyWhiteMat_output")
QK_MATTE(DeWhiteMatDeep, MaskedMatte, uint16_t, DeWhite, "DeWhiteMat_output")
QK_MATTE(DeBlackMatDeep, MaskedMatte, uint16_t, DeBlack, "DeBlackMat_output")
QK_MATTE(ZapZeroConstMatte, ZapMatte, uint8_t, ZapZero, "ZapZeroConstMatte_output")
QK_MATTE(ZapZeroConstMatteDeep, ZapMatte, uint16_t, ZapZero, "ZapZeroConstMatte_output")
HALIDE_REGISTER_GENERATOR(ZapZeroMatteSolid, ZapZeroMatteSolid)
