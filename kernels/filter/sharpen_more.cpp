// Sharpen more: centre 3, all eight neighbours -1/4, as 13 s minus three
// adjacent vertical three-row column sums (12 s minus the eight neighbours).
//
// Integer samples: each row first forms its column sums in a scratch row
// (one per tile, reused for its rows; schedule_scratch_rows).
//
// Float samples are computed in place from the window, in the same order of
// additions, with the filters' usual schedule.  The scratch row would save
// four additions a pixel, but from memory (4096x4096) writing and re-reading
// it took a third longer than the additions; only in cache is it faster.
#include "kernels/filter/filter_window.h"

namespace {

using namespace Halide;

template <typename T>
class SharpenMore : public Generator<SharpenMore<T>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(SharpenMore);

    Input<Buffer<T>> src{"src", 2};
    Output<Buffer<T>> output{"output", 2};

    void generate() {
        constexpr bool kFloat = std::is_same_v<T, float>;
        using Sum = std::conditional_t<kFloat, float, std::conditional_t<sizeof(T) == 1, uint16_t, uint32_t>>;
        using Signed = std::conditional_t<kFloat, float, std::conditional_t<sizeof(T) == 1, int16_t, int32_t>>;
        Var x("x"), y("y");
        Func columns("columns");
        auto s = [&](Expr cx, Expr cy) { return cast<Sum>(src(cx, cy)); };
        if constexpr (kFloat) {
            columns(x, y) = strict_float((s(x, y - 1) + s(x, y)) + s(x, y + 1));
            Expr box9 = (columns(x - 1, y) + columns(x, y)) + columns(x + 1, y);
            output(x, y) = strict_float((src(x, y) * 13.0f - box9) * 0.25f);
        } else {
            constexpr int kMax = sizeof(T) == 1 ? 255 : 32768;
            columns(x, y) = s(x, y - 1) + s(x, y) + s(x, y + 1);
            Expr box9 = cast<Signed>(columns(x - 1, y) + columns(x, y) + columns(x + 1, y));
            Expr v = (cast<Signed>(src(x, y)) * 13 - box9 + 2) >> 2;
            output(x, y) = cast<T>(clamp(v, 0, kMax));
        }

        if constexpr (kFloat) {
            halideqk::schedule_filter<T>(this->get_target(), output, x, y, src);
            return;
        }
        const int sumLanes = this->get_target().natural_vector_size(type_of<Sum>());
        // The widest tile: its scratch row of sums stays within 16,000 bytes
        // with the bound's spare.
        constexpr int kMaxTile = sizeof(T) == 1 ? 7936 : 3968;
        halideqk::schedule_scratch_rows<T>(this->get_target(), output, x, y, src, kMaxTile, {{columns, sumLanes}});
    }
};

}  // namespace

namespace {
using SharpenMoreRect = SharpenMore<uint8_t>;
using SharpenMoreRectDeep = SharpenMore<uint16_t>;
using SharpenMoreRectFloat = SharpenMore<float>;
}  // namespace
HALIDE_REGISTER_GENERATOR(SharpenMoreRect, SharpenMoreRect)
HALIDE_REGISTER_GENERATOR(SharpenMoreRectDeep, SharpenMoreRectDeep)
HALIDE_REGISTER_GENERATOR(SharpenMoreRectFloat, SharpenMoreRectFloat)
