// Schedules shared by every kernel family.
//
// Two-dimensional kernels cut the rows into strips of 64 when the rectangle
// has at least 65 rows and at least 65 columns, one worker-pool task per
// strip; smaller rectangles run on the calling thread.  Within a row the
// samples go one vector at a time.  The last, partial vector of a row is
// computed lane by lane behind a guard, which costs about as much as a whole
// row of a few dozen samples; so rows narrower than one vector use vectors of
// half its lanes (where that is more than 8: a row of 32 to 63 bytes in the
// AVX-512 set runs as the AVX2 set runs a row of 32), then vectors of 8
// lanes, and rows narrower than that a plain scalar loop, which is what a
// call of a few samples wants.
#pragma once

#include "Halide.h"

namespace halideqk {

inline constexpr int kStripRows = 64;
inline constexpr int kMinParallelExtent = 65;
inline constexpr int kNarrowLanes = 8;

// The vector widths a row narrower than one whole vector steps down through.
inline void vectorize_narrow(Halide::Stage f, const Halide::Var &x, const Halide::Expr &columns,
                             int vector_lanes) {
    using Halide::TailStrategy;
    if (vector_lanes / 2 > kNarrowLanes) {
        f.specialize(columns >= vector_lanes / 2).vectorize(x, vector_lanes / 2, TailStrategy::GuardWithIf);
    }
    if (vector_lanes > kNarrowLanes) {
        f.specialize(columns >= kNarrowLanes).vectorize(x, kNarrowLanes, TailStrategy::GuardWithIf);
    }
}

// The vector width of a row of `columns` samples on the calling thread:
// whole vectors of `vector_lanes`, narrower vectors for narrower rows
// (vectorize_narrow), scalar below 8.  A stage computed at an output's x
// loop is given the same, so that each of its chunks is one vector.
inline void vectorize_as_rows(Halide::Stage f, const Halide::Var &x, const Halide::Expr &columns,
                              int vector_lanes) {
    using Halide::TailStrategy;
    f.specialize(columns >= vector_lanes).vectorize(x, vector_lanes, TailStrategy::GuardWithIf);
    vectorize_narrow(f, x, columns, vector_lanes);
}

// Computes `f` one vector of `output`'s row at a time, vectorised as the
// output is (vectorize_as_rows).  Its storage is bounded to one vector:
// Halide cannot tell that the guarded last vector and the narrow rows need
// no more, and would otherwise take each vector's few bytes from the heap.
inline void compute_per_vector(Halide::Func f, Halide::Func output, const Halide::Var &x,
                               const Halide::Expr &columns, int vector_lanes) {
    f.compute_at(output, x).bound_storage(x, vector_lanes);
    vectorize_as_rows(f, x, columns, vector_lanes);
}

// The width of the tiles a row of `columns` goes in: as few equal tiles as
// keep within `max_tile`, each a whole number of vectors of `vector_lanes`
// (the last may be short), and never wider than the row.  `max_tile` is a
// whole number of vectors, so no tile is wider than it.
inline Halide::Expr even_tile_width(const Halide::Expr &columns, int max_tile, int vector_lanes) {
    const Halide::Expr tiles = (columns + max_tile - 1) / max_tile;
    const Halide::Expr vectors = ((columns + tiles - 1) / tiles + vector_lanes - 1) / vector_lanes;
    return Halide::min(columns, vectors * vector_lanes);
}

// Vectorises `f` along x at `vector_lanes`, and splits rows into parallel
// strips when the output (of extents `columns` x `rows`) is large enough.
// Takes a stage so that each specialisation of a kernel can be given it.
inline void schedule_rows(Halide::Stage f, const Halide::Var &x, const Halide::Var &y,
                          const Halide::Expr &columns, const Halide::Expr &rows, int vector_lanes) {
    using Halide::TailStrategy;
    Halide::Var yo("yo"), yi("yi");
    f.specialize(rows >= kMinParallelExtent && columns >= kMinParallelExtent)
        .split(y, yo, yi, kStripRows, TailStrategy::GuardWithIf)
        .parallel(yo)
        .vectorize(x, vector_lanes, TailStrategy::GuardWithIf);
    vectorize_as_rows(f, x, columns, vector_lanes);
}

// schedule_rows at one native vector of the sample type T.
template <typename T>
void schedule_rows_of(const Halide::Target &target, Halide::Stage f, const Halide::Var &x,
                      const Halide::Var &y, const Halide::Expr &columns, const Halide::Expr &rows) {
    schedule_rows(f, x, y, columns, rows, target.natural_vector_size(Halide::type_of<T>()));
}

// One-dimensional runs of at least two chunks go one chunk of kRunChunkBytes
// per worker-pool task; shorter runs stay on the calling thread, one vector
// at a time, and runs shorter than a vector as in schedule_rows.  A chunk is
// as many bytes as a strip of 64 rows of 4096 bytes: with chunks a quarter
// of that, taking a task from the pool cost about as much as filling the
// chunk, and a fill in cache ran slower on two workers than on one.
inline constexpr int kRunChunkBytes = 1 << 18;

inline void schedule_run(Halide::Func f, const Halide::Var &x, const Halide::Expr &count, int vector_lanes) {
    using Halide::TailStrategy;
    Halide::Var xo("xo"), xi("xi");
    const int chunk = kRunChunkBytes / f.output_types()[0].bytes();
    f.specialize(count >= 2 * chunk)
        .split(x, xo, xi, chunk, TailStrategy::GuardWithIf)
        .parallel(xo)
        .vectorize(xi, vector_lanes, TailStrategy::GuardWithIf);
    f.specialize(count >= vector_lanes).vectorize(x, vector_lanes, TailStrategy::GuardWithIf);
    vectorize_narrow(f, x, count, vector_lanes);
}

// Number of lanes of one native vector of `t` for the generator's target:
// 16 bytes for SSE4.1, 32 bytes for AVX2, 64 bytes for AVX-512.
inline int vector_lanes(const Halide::Target &target, const Halide::Type &t) {
    return target.natural_vector_size(t);
}

}  // namespace halideqk

// A generator templated on its element type needs the dependent Input and
// Output names of its base spelled out.
#define HALIDEQK_TEMPLATE_GENERATOR(Self)                                  \
    using Base = Halide::Generator<Self>;                                  \
    template <typename X>                                                  \
    using Input = typename Base::template Input<X>;                        \
    template <typename X>                                                  \
    using Output = typename Base::template Output<X>

namespace halideqk {

// Reads a buffer that is either a two-dimensional image or, for a constant
// source or an absent mask, a zero-dimensional value seen at every position.
template <typename B>
Halide::Expr at(const B &buffer, int dims, const Halide::Var &x, const Halide::Var &y) {
    return dims == 0 ? Halide::Expr(buffer()) : Halide::Expr(buffer(x, y));
}

}  // namespace halideqk
