// Registration of a general 8-bit blend row's four pipelines, one per
// variant: the plain variant reads a source and a mask image, Const a
// zero-dimensional source, Solid a zero-dimensional mask, ConstSolid both.
// Gen<Traits> is the generator; its Traits hold kSrcDims, kMaskDims, the
// output's name kOutput, and what Formula adds.
#pragma once

#include "kernels/blend/blend8_modes.h"

namespace halideqk::blend8 {

// Formulas: the mode a generator computes, or none beyond its own.
template <Mode M>
struct ModeIs {
    static constexpr Mode kMode = M;
};
struct NoMode {};

}  // namespace halideqk::blend8

#define QK_BLEND8_VARIANT(Gen, Name, Formula, Variant, SrcDims, MaskDims) \
    namespace {                                                          \
    struct Name##Variant##Traits : Formula {                             \
        static constexpr int kSrcDims = SrcDims, kMaskDims = MaskDims;   \
        static constexpr const char *kOutput = #Name "_output";          \
    };                                                                   \
    using Name##Variant = Gen<Name##Variant##Traits>;                    \
    }                                                                    \
    HALIDE_REGISTER_GENERATOR(Name##Variant, Name##Variant)

#define QK_BLEND8_VARIANTS(Gen, Name, Formula)         \
    QK_BLEND8_VARIANT(Gen, Name, Formula, , 2, 2)      \
    QK_BLEND8_VARIANT(Gen, Name, Formula, Const, 0, 2) \
    QK_BLEND8_VARIANT(Gen, Name, Formula, Solid, 2, 0) \
    QK_BLEND8_VARIANT(Gen, Name, Formula, ConstSolid, 0, 0)
