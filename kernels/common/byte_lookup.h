// A stage that looks a byte plane up in a 256-entry byte table, one call for
// the whole region it is computed over, through the plug-in's shuffle-based
// lookup (adapters/byte_lookup.cpp) for the generator's target.  Halide's
// own lookup of a vector takes each lane apart.
#pragma once

#include "Halide.h"

namespace halideqk {

inline Halide::Func byte_lookup_stage(const Halide::Target &target, const Halide::Func &index,
                                     const Halide::ExternFuncArgument &table, const Halide::Var &x,
                                     const Halide::Var &y) {
    const char *name = target.has_feature(Halide::Target::AVX512_Skylake) ? "halideqk_lookup_bytes_avx512"
                       : target.has_feature(Halide::Target::AVX2)         ? "halideqk_lookup_bytes_avx2"
                                                                          : "halideqk_lookup_bytes_sse41";
    Halide::Func f("looked_up");
    f.define_extern(name, {index, table}, Halide::UInt(8), {x, y}, Halide::NameMangling::C);
    return f;
}

}  // namespace halideqk
