// The 3x3 window of a bordered source, and the schedule of the filters.
//
// A filter's source is a plane whose coordinates run one pixel (or, for the
// weighted filters, r pixels) beyond the destination on every side, so the
// window of every destination pixel lies inside it.
#pragma once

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
