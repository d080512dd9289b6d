// Normal blending carried out in a linear domain through two host tables:
// gammaToBlend (256 entries) takes a sample to a linear value on the
// 0..32768 scale, blendToGamma (4097 entries) takes a linear value divided
// by 8 back, with 3-bit linear interpolation between neighbouring entries.
//   eff = 255: s;  eff = 0: d;  otherwise
//   L = g[d] + (g[s] - g[d]) * eff / 255 (magnitude rounded, sign put back)
//   i = L >> 3 clamped to 0..4096, f = L & 7
//   v = b[i] + ((b[min(i, 4095) + 1] - b[i]) * f + 4) >> 3  (when f != 0), to 16 bits
//   result = (v * 255 + 16384) >> 15, at most 255
// Arguments: "src", "dst", "mask", "gammaToBlend", "blendToGamma",
// "opacity", and the destination again as the output.  Entries of either
// table may be any 16-bit value; the clamp keeps the index in the table.
#include <functional>
#include <utility>

#include "kernels/blend/blend8_variants.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;
using halideqk::mul255;

// The two blendToGamma entries a linear level interpolates between.
using Neighbours = std::function<std::pair<Expr, Expr>(Expr)>;

// The gamma-domain Normal blend of one sample.
Expr GammaNormal(Expr s, Expr d, Expr eff, const Func &gammaToBlend, const Neighbours &neighbours) {
    const Expr gs = cast<int32_t>(gammaToBlend(cast<int32_t>(s)));
    const Expr gd = cast<int32_t>(gammaToBlend(cast<int32_t>(d)));
    const Expr e = cast<int32_t>(eff);
    const Expr magnitude = (abs(gs - gd) * e + 127) / 255;
    const Expr level = select(gs > gd, gd + magnitude, gd - magnitude);
    const Expr i = clamp(level >> 3, 0, 4096);
    const Expr f = level & 7;
    const auto [b0, b1] = neighbours(i);
    const Expr v = cast<uint32_t>(cast<uint16_t>(select(f != 0, b0 + (((b1 - b0) * f + 4) >> 3), b0)));
    const Expr gamma = cast<uint8_t>(min((v * 255 + 16384) >> 15, 255));
    return select(eff == 255, cast<uint8_t>(s), eff == 0, cast<uint8_t>(d), gamma);
}

// A sample computed directly costs four table loads, one lane at a time.
// Large calls prepare a table first and cost fewer:
// - With a mask or a source plane, the two neighbours of each level are
//   paired into one 32-bit entry, so the second lookup goes: three loads a
//   sample.  Levels 0..4095 have an entry each; level 4096 has both
//   neighbours equal to the last one, the high half of entry 4095.  So the
//   table is 16 KiB, which Halide keeps on the stack (a byte more and it
//   would take it from the heap).  Without a mask the result is a function
//   of (s, d) alone, but its table of 65536 results would come from the
//   heap on every call.
// - Without a mask and with a constant source, the result is a function of
//   d alone: a table of 256 entries, one load a sample.
// A call takes the table when it has at least twice as many samples as the
// table has entries, so a small call never pays for a table bigger than
// itself.

template <typename Traits>
class Blend8NormalGammaGen : public Generator<Blend8NormalGammaGen<Traits>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(Blend8NormalGammaGen<Traits>);

    Input<Buffer<uint8_t>> src{"src", Traits::kSrcDims};
    Input<Buffer<uint8_t>> dst{"dst", 2};
    Input<Buffer<uint8_t>> mask{"mask", Traits::kMaskDims};
    Input<Buffer<uint16_t>> gammaToBlend{"gammaToBlend", 1};
    Input<Buffer<uint16_t>> blendToGamma{"blendToGamma", 1};
    Input<uint8_t> opacity{"opacity"};
    Output<Buffer<uint8_t>> output{Traits::kOutput, 2};

    void generate() {
        Var x("x"), y("y"), i("i");
        gammaToBlend.dim(0).set_bounds(0, 256);
        blendToGamma.dim(0).set_bounds(0, 4097);
        const Expr s = halideqk::at(src, Traits::kSrcDims, x, y);
        const Expr d = dst(x, y);
        const Expr eff = mul255(halideqk::at(mask, Traits::kMaskDims, x, y), opacity);
        const Neighbours looked_up = [&](Expr level) {
            return std::make_pair(cast<int32_t>(blendToGamma(level)),
                                  cast<int32_t>(blendToGamma(min(level, 4095) + 1)));
        };
        const Expr direct = GammaNormal(s, d, eff, gammaToBlend, looked_up);

        // tabled(i): with a mask or a source plane, the paired neighbours of
        // level i; otherwise the result for d = i.
        Func tabled("tabled");
        Expr tabled_value;
        int entries;
        if (Traits::kMaskDims == 2 || Traits::kSrcDims == 2) {
            tabled(i) = cast<uint32_t>(blendToGamma(i)) | (cast<uint32_t>(blendToGamma(i + 1)) << 16);
            tabled.compute_root().bound(i, 0, 4096);
            const Neighbours paired = [&](Expr level) {
                const Expr p = tabled(min(level, 4095));
                const Expr high = cast<int32_t>(p >> 16);
                return std::make_pair(select(level > 4095, high, cast<int32_t>(p & 0xffff)), high);
            };
            tabled_value = GammaNormal(s, d, eff, gammaToBlend, paired);
            entries = 4096;
        } else {
            tabled(i) = GammaNormal(s, cast<uint8_t>(i), eff, gammaToBlend, looked_up);
            tabled.compute_root().bound(i, 0, 256);
            tabled_value = tabled(cast<int32_t>(d));
            entries = 256;
        }
        tabled.vectorize(i, halideqk::vector_lanes(this->get_target(), Int(32)) * 2);

        // The destination is the output buffer, so its extents are the output's.
        const Expr large = cast<int64_t>(dst.dim(0).extent()) * cast<int64_t>(dst.dim(1).extent()) >=
                           Expr(int64_t(2) * entries);
        output(x, y) = select(large, tabled_value, direct);

        // The table is realised only where it is read: in the large branch.
        const Expr columns = output.dim(0).extent(), rows = output.dim(1).extent();
        halideqk::schedule_rows_of<uint8_t>(this->get_target(), Func(output).specialize(large), x, y, columns,
                                            rows);
        halideqk::schedule_rows_of<uint8_t>(this->get_target(), output, x, y, columns, rows);
    }
};

}  // namespace

// The four variants of the QK_BLEND8_GAMMA row of blend8_routines.def.
#define QK_BLEND8_GAMMA(Name, Slots, NormalEntry) \
    QK_BLEND8_VARIANTS(Blend8NormalGammaGen, Name, halideqk::blend8::NoMode)
#include "kernels/blend/blend8_routines.def"
