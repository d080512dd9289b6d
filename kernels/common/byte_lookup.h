// A stage that looks a byte plane up in a 256-entry byte table, one call for
// the whole region it is computed over, through the plug-in's shuffle-based
// lookup (adapters/byte_lookup.cpp) for the generator's target.  Halide's
// own lookup of a vector takes each lane apart.
#pragma once

#include "Halide.h"

namespace halideqk {

// Whether the stage is faster than Halide's own lookup for the target, where
// the lookup is all a sample does.  With 16-byte vectors its shuffle chain
// (eight shuffles, subtractions and xors per half) costs about what sixteen
// single-lane lookups do, and the strip adds a trip through memory, so there
// a Strips pipeline may as well look each lane up (DodgeMidtones at
// 4096x4096 in the SSE4.1 set: 3,601 us with the stage, 2,642 without).
inline bool byte_lookup_pays(const Halide::Target &target) {
    return target.has_feature(Halide::Target::AVX2);
}

// `index` is a stage or an input plane of bytes.  A pipeline that uses the
// stage is built twice: a Strips pipeline computes it once per 64-row strip
// (schedule_strips) and serves rectangles of at least 65 rows and columns; a
// plain one looks each lane up and serves the rest, whose few rows would not
// repay the call's setup.
inline Halide::Func byte_lookup_stage(const Halide::Target &target, const Halide::ExternFuncArgument &index,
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
