// A stage that looks a byte plane up in a 256-entry byte table, one call for
// each tile of the region, through the plug-in's shuffle-based lookup
// (adapters/byte_lookup.cpp) for the generator's target.  Halide's own
// lookup of a vector takes each lane apart.
#pragma once

#include <vector>

#include "Halide.h"
#include "kernels/common/schedule.h"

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

// A tile of a Strips pipeline: kLookupTileRows rows of at most
// kLookupTileColumns bytes, 16 KiB.  Halide keeps a tile's looked-up bytes
// (and any index stage computed with them) on the stack; a whole strip's
// were taken from the heap on every call.  Rows of up to 4 KiB keep the
// lookup and its callers reading long runs of each row (tiles of 8 rows of
// 2 KiB ran DodgeMidtones 4096x4096 in 2.4-2.5 ms against 2.1 for the
// strips, 4 of 4 KiB in 2.3-2.4).
inline constexpr int kLookupTileRows = 4;
inline constexpr int kLookupTileColumns = 4096;

// `index` is a stage or an input plane of bytes and `table` a Func or input
// buffer of 256 bytes from 0.  A pipeline that uses the stage is built
// twice: a Strips pipeline computes it once per tile (byte_lookup_tiles) and
// serves rectangles of at least 65 rows and columns; a plain one looks each
// lane up and serves the rest, whose few rows would not repay the call's
// setup.
//
// The lookup shuffles sixteen-byte pieces of the table, each xor-chained to
// the piece before it within its half: pieces(i) = table(i) ^ table(i - 16)
// for the entries of a half past its first sixteen.  They are computed once
// for the call, before its tiles.
template <typename Table>
Halide::Func byte_lookup_stage(const Halide::Target &target, const Halide::ExternFuncArgument &index,
                               const Table &table, const Halide::Var &x, const Halide::Var &y) {
    const char *name = target.has_feature(Halide::Target::AVX512_Skylake) ? "halideqk_lookup_bytes_avx512"
                       : target.has_feature(Halide::Target::AVX2)         ? "halideqk_lookup_bytes_avx2"
                                                                          : "halideqk_lookup_bytes_sse41";
    Halide::Var i("i");
    Halide::Func pieces("pieces");
    pieces(i) = Halide::select((i & 127) >= 16, table(i) ^ table(Halide::max(i - 16, 0)), table(i));
    pieces.compute_root().bound(i, 0, 256).vectorize(i, 16);
    Halide::Func f("looked_up");
    f.define_extern(name, {index, pieces}, Halide::UInt(8), {x, y}, Halide::NameMangling::C);
    return f;
}

// The rows of a Strips pipeline's output in strips of kStripRows on the
// worker pool, each strip in tiles of kLookupTileRows rows, without
// schedule_rows' smaller cases: the adapters call a Strips pipeline only for
// rectangles of at least kMinParallelExtent rows and columns
// (adapters/strips.h).  A row of `columns` bytes goes in as few tiles as
// keep within kLookupTileColumns, of equal width in whole vectors (the last
// may be short).  `per_tile` (the lookup stage, and its index where that is
// a stage) is computed for each tile, in stack storage of the tile's own
// size.  The first tile of a strip is its largest, so the storage taken for
// it serves the rest; Halide would move a Func whose stack storage kept
// growing past 16 KiB to the heap.  An index stage (any of them that is
// not the lookup itself) is vectorised as the output's rows are.
inline void byte_lookup_tiles(Halide::Func f, const Halide::Var &x, const Halide::Var &y,
                              const Halide::Expr &columns, int vector_lanes,
                              const std::vector<Halide::Func> &per_tile) {
    using Halide::TailStrategy;
    Halide::Var xo("xo"), xi("xi"), yo("yo"), yi("yi"), yt("yt"), yr("yr");
    const Halide::Expr width = even_tile_width(columns, kLookupTileColumns, vector_lanes);
    f.split(y, yo, yi, kStripRows, TailStrategy::GuardWithIf)
        .split(yi, yt, yr, kLookupTileRows, TailStrategy::GuardWithIf)
        .split(x, xo, xi, width, TailStrategy::GuardWithIf)
        .reorder(xi, yr, xo, yt, yo)
        .parallel(yo)
        .vectorize(xi, vector_lanes, TailStrategy::GuardWithIf);
    for (Halide::Func stage : per_tile) {
        stage.compute_at(f, xo).store_in(Halide::MemoryType::Stack);
        if (!stage.is_extern()) stage.vectorize(x, vector_lanes, TailStrategy::GuardWithIf);
    }
}

}  // namespace halideqk
