// The 3x3 window of a bordered source, and the schedule of the filters.
//
// A filter's source is a plane whose coordinates run one pixel (or, for the
// weighted filters, r pixels) beyond the destination on every side, so the
// window of every destination pixel lies inside it.
#pragma once

#include <initializer_list>
#include <utility>

#include "Halide.h"
#include "kernels/common/schedule.h"

namespace halideqk {

// The samples of a 3x3 window at (x, y); a(dx, dy) is the source at
// (x + dx, y + dy), read as `Halide::Expr`s of the source type.
template <typename B>
struct Window3 {
    const B &src;
    Halide::Var x, y;

    Halide::Expr operator()(int dx, int dy) const { return src(x + dx, y + dy); }
    Halide::Expr s() const { return (*this)(0, 0); }
    Halide::Expr up() const { return (*this)(0, -1); }
    Halide::Expr down() const { return (*this)(0, 1); }
    Halide::Expr left() const { return (*this)(-1, 0); }
    Halide::Expr right() const { return (*this)(1, 0); }
    // Window position k = 3 * (dy + 1) + (dx + 1): 0 upper-left, 4 centre,
    // 8 lower-right.
    Halide::Expr at(int k) const { return (*this)(k % 3 - 1, k / 3 - 1); }
};

// Strips of 64 rows on the worker pool for rectangles of at least 65 rows
// and columns, one native vector of T per step.  The extents come from the
// source, whose border is `border` pixels wide.
template <typename T, typename B>
void schedule_filter(const Halide::Target &target, Halide::Func f, const Halide::Var &x,
                     const Halide::Var &y, const B &src, Halide::Expr border = 1) {
    schedule_rows_of<T>(target, f, x, y, src.dim(0).extent() - 2 * border,
                        src.dim(1).extent() - 2 * border);
}

// Schedules a filter whose rows read a scratch row of per-column values
// (`scratch`, each with the vector lanes of its type): strips of 64 rows on
// the worker pool, each strip in tiles across of at most `max_tile` samples
// (a whole number of vectors of T), and each scratch row computed for every
// output row into storage kept for its tile.  A scratch row as wide as the
// rectangle would be taken from the heap on every call; one tile wide, with
// a fixed bound (the tile, a vector for rounding up to whole vectors, the
// column either side and a vector of scratch either side), Halide keeps it
// on the stack while the bound times the element size stays within 16 KiB.
//
// Rows wider than the widest tile go in tiles of equal width (whole vectors),
// the last one moved left to end at the last column (like the last strip);
// narrower rows are one tile of their own width.  A guarded last tile would
// step through a whole tile's vectors, most of them empty, and tiles much
// narrower than the row read the source in short runs.  With 64 rows or more
// the last strip is moved up to end at the last row (rows it shares with the
// strip before are computed twice, with the same result); with fewer there
// is one strip of just the rectangle's rows.
template <typename T, typename B>
void schedule_scratch_rows(const Halide::Target &target, Halide::Func output, const Halide::Var &x,
                           const Halide::Var &y, const B &src, int max_tile,
                           std::initializer_list<std::pair<Halide::Func, int>> scratch) {
    using Halide::TailStrategy;
    const int lanes = target.natural_vector_size(Halide::type_of<T>());
    const Halide::Expr rows = src.dim(1).extent() - 2;
    const Halide::Expr width = src.dim(0).extent() - 2;
    Halide::Var yo("yo"), yi("yi"), xo("xo"), xi("xi");
    const Halide::Expr tile = even_tile_width(width, max_tile, lanes);
    output.specialize(rows >= kStripRows)
        .split(y, yo, yi, kStripRows, TailStrategy::ShiftInwards)
        .split(x, xo, xi, tile, TailStrategy::ShiftInwards)
        .reorder(xi, yi, xo, yo)
        .parallel(yo)
        .vectorize(xi, lanes, TailStrategy::GuardWithIf);
    output.split(y, yo, yi, kStripRows, TailStrategy::GuardWithIf)
        .split(x, xo, xi, tile, TailStrategy::ShiftInwards)
        .reorder(xi, yi, xo, yo);
    vectorize_as_rows(output, xi, width, lanes);
    for (auto [f, scratchLanes] : scratch) {
        f.compute_at(output, yi).store_at(output, xo).bound_storage(x, max_tile + lanes + 2 * scratchLanes);
        vectorize_as_rows(f, x, width, scratchLanes);
    }
}

// A filter each of whose results is a function of the 3x3 window of its
// source.  Traits gives the sample type T and
// `static Halide::Expr Of(const Window3<...> &)`.  Pipeline arguments: the
// bordered source, then the destination.
template <typename Traits>
class WindowFilter : public Halide::Generator<WindowFilter<Traits>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(WindowFilter);
    using T = typename Traits::T;

    Input<Halide::Buffer<T>> src{"src", 2};
    Output<Halide::Buffer<T>> output{"output", 2};

    void generate() {
        Halide::Var x("x"), y("y");
        Window3<Input<Halide::Buffer<T>>> a{src, x, y};
        output(x, y) = Traits::Of(a);
        schedule_filter<T>(this->get_target(), output, x, y, src);
    }
};

}  // namespace halideqk

// Registers pipeline `Name`: the window filter computing Function<Type>(Op, window).
#define HALIDEQK_WINDOW_FILTER(Name, Type, Function, Op)                 \
    namespace {                                                          \
    struct Name##Traits {                                                \
        using T = Type;                                                  \
        template <typename W>                                            \
        static Halide::Expr Of(const W &a) {                             \
            return Function<Type>(Op, a);                                \
        }                                                                \
    };                                                                   \
    using Name = halideqk::WindowFilter<Name##Traits>;                   \
    }                                                                    \
    HALIDE_REGISTER_GENERATOR(Name, Name)
