// 8-bit soft light through the dodge and burn delta tables: the Blend8
// soft light (blend8::soft_light) with m in place of eff,
//   s >= 128: d + mul255(mul255(dodgeDelta[d], 2s - 256), m)
//   s <  128: d - mul255(mul255(burnDelta[d], 255 - 2s), m)
// The result stays in 0..255 because d + dodgeDelta[d] <= 255 and
// burnDelta[d] <= d.  SoftLightConstStrips and SoftLightSolidStrips are
// SoftLightConst and SoftLightSolid for rectangles of at least 65 rows and
// columns.
#include "kernels/blend/blend8_modes.h"
#include "kernels/common/byte_lookup.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;
namespace b8 = halideqk::blend8;

template <typename Traits>
class SoftLight8 : public Generator<SoftLight8<Traits>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(SoftLight8<Traits>);

    Input<Buffer<uint8_t>> src{"src", Traits::kSrcDims};
    Input<Buffer<uint8_t>> dst{"dst", 2};
    Input<Buffer<uint8_t>> mask{"mask", Traits::kMaskDims};
    Input<Buffer<uint8_t>> dodgeDelta{"dodgeDelta", 1};
    Input<Buffer<uint8_t>> burnDelta{"burnDelta", 1};
    Output<Buffer<uint8_t>> output{Traits::kOutput, 2};

    void generate() {
        Var x("x"), y("y");
        Expr s = halideqk::at(src, Traits::kSrcDims, x, y);
        Expr m = halideqk::at(mask, Traits::kMaskDims, x, y);
        Expr d = dst(x, y);
        const Target target = this->get_target();
        const int lanes = halideqk::vector_lanes(target, UInt(8));
        if (Traits::kSrcDims == 0) {
            // One source value for the whole call: the change at full
            // strength for each of the 256 values of d is built once, and
            // each sample does a single lookup; the Strips form looks each
            // tile of d up in one call (kernels/common/byte_lookup.h).
            Var i("i");
            Func delta("delta");
            delta(i) = select(s >= 128, b8::soft_light_dodge(s, dodgeDelta(i)),
                              b8::soft_light_burn(s, burnDelta(i)));
            delta.compute_root().bound(i, 0, 256);
            if (Traits::kStrips && halideqk::byte_lookup_pays(target)) {
                Func change = halideqk::byte_lookup_stage(target, dst, delta, x, y);
                output(x, y) = b8::soft_light_mix(s, d, change(x, y), change(x, y), m);
                halideqk::byte_lookup_tiles(output, x, y, output.dim(0).extent(), lanes, {change});
                return;
            }
            const Expr dd = delta(cast<int32_t>(d));
            output(x, y) = b8::soft_light_mix(s, d, dd, dd, m);
        } else if (Traits::kStrips && halideqk::byte_lookup_pays(target)) {
            // Both deltas are looked up at d, each tile of d in one call per
            // table, in place of two single-lane lookups a sample.
            Func dodge = halideqk::byte_lookup_stage(target, dst, dodgeDelta, x, y);
            Func burn = halideqk::byte_lookup_stage(target, dst, burnDelta, x, y);
            output(x, y) = b8::soft_light(s, d, m, dodge(x, y), burn(x, y));
            halideqk::byte_lookup_tiles(output, x, y, output.dim(0).extent(), lanes, {dodge, burn});
            return;
        } else {
            const Expr index = cast<int32_t>(d);
            output(x, y) = b8::soft_light(s, d, m, dodgeDelta(index), burnDelta(index));
        }
        halideqk::schedule_rows(output, x, y, output.dim(0).extent(), output.dim(1).extent(), lanes);
    }
};

}  // namespace

#define QK_SOFT_LIGHT(Name, Output, SrcDims, MaskDims, Strips)          \
    namespace {                                                        \
    struct Name##Traits {                                              \
        static constexpr int kSrcDims = SrcDims, kMaskDims = MaskDims; \
        static constexpr bool kStrips = Strips;                        \
        static constexpr const char *kOutput = #Output "_casted_output"; \
    };                                                                 \
    using Name = SoftLight8<Name##Traits>;                             \
    }                                                                  \
    HALIDE_REGISTER_GENERATOR(Name, Name)

QK_SOFT_LIGHT(SoftLight, SoftLight, 2, 2, false)
QK_SOFT_LIGHT(SoftLightConst, SoftLightConst, 0, 2, false)
QK_SOFT_LIGHT(SoftLightConstStrips, SoftLightConst, 0, 2, true)
QK_SOFT_LIGHT(SoftLightSolid, SoftLightSolid, 2, 0, false)
QK_SOFT_LIGHT(SoftLightSolidStrips, SoftLightSolid, 2, 0, true)
