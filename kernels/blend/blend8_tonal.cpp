// Toning tools of the 8-bit blend entries: the destination changes by
// itself under the effective mask eff = mul255(mask, opacity), through one
// constant table.
//   DodgeMidtones:   d + mul255(dodgeDelta[d], eff)
//   BurnInMidtones:  d - mul255(burnDelta[d], eff)
//   DodgeHighlights: min(255, (d * DBSlope[eff]) >> 15)
//   BurnInShadows:   p = (255 - d) * DBSlope[eff]; 255 - (p >> 15) if p < 255 * 32768, else 0
// Arguments: "dst", "mask", "opacity", the table, and the destination again
// as the output.  The Solid variants have one eff for the whole call, so
// the result is a function of d alone: DodgeMidtones tables it once per
// call and each sample does one lookup; the other tools compute it.
// burnDelta[d] is (d * (255 - d) + 127) / 255, so BurnInMidtones computes it
// in the lanes rather than loading it one lane at a time; the delta tables'
// test checks it against the table at every value.  dodgeDelta has a square
// root in it, and its lanes are no faster than the lookups; so the plain
// DodgeMidtones has a Strips twin for rectangles of at least 65 rows and
// columns, which looks d up a tile at a time (kernels/common/byte_lookup.h).
#include "kernels/common/blend_math.h"
#include "kernels/common/byte_lookup.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;
using halideqk::mul255;

// One tool for each QK_BLEND8_TONE row of blend8_routines.def; Toned()
// below gives its formula.
enum class Tool {
#define QK_BLEND8_TONE(Name, ToolName, Slots, Table) ToolName,
#define QK_BLEND8_TONE_LOOKUP(Name, ToolName, Slots, Table) ToolName,
#include "kernels/blend/blend8_routines.def"
};

// The tables the rows name, which the adapters' structs of the same names
// hand over: each one's entry type and the pipeline's name for it.
struct DodgeDeltaTable {
    using Entry = uint8_t;
    static constexpr const char *kName = "dodgeDelta";
};
struct BurnDeltaTable {
    using Entry = uint8_t;
    static constexpr const char *kName = "burnDelta";
};
struct DBSlopeTable {
    using Entry = uint16_t;
    static constexpr const char *kName = "DBSlope";
};

Expr BurnDelta(Expr d) {
    const Expr w = cast<uint16_t>(d);
    return cast<uint8_t>((w * (cast<uint16_t>(255) - w) + cast<uint16_t>(127)) / cast<uint16_t>(255));
}

Expr Toned(Tool tool, Expr d, Expr eff, const std::function<Expr(Expr)> &table) {
    switch (tool) {
        case Tool::DodgeMidtones: return cast<uint8_t>(d + mul255(table(cast<int32_t>(d)), eff));
        case Tool::BurnInMidtones: return cast<uint8_t>(d - mul255(BurnDelta(d), eff));
        case Tool::DodgeHighlights: {
            const Expr slope = cast<uint32_t>(table(cast<int32_t>(eff)));
            return cast<uint8_t>(min((cast<uint32_t>(d) * slope) >> 15, 255));
        }
        case Tool::BurnInShadows: {
            const Expr p = cast<uint32_t>(255 - d) * cast<uint32_t>(table(cast<int32_t>(eff)));
            // p >= 255 * 32768 exactly when p >> 15 reaches 255, which gives 0.
            return cast<uint8_t>(255 - min(p >> 15, 255));
        }
    }
    return Expr();
}

template <typename Traits>
class Blend8Tonal : public Generator<Blend8Tonal<Traits>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(Blend8Tonal<Traits>);
    using Table = typename Traits::Table;

    Input<Buffer<uint8_t>> dst{"dst", 2};
    Input<Buffer<uint8_t>> mask{"mask", Traits::kMaskDims};
    Input<uint8_t> opacity{"opacity"};
    Input<Buffer<typename Table::Entry>> table{Table::kName, 1};
    Output<Buffer<uint8_t>> output{Traits::kOutput, 2};

    void generate() {
        Var x("x"), y("y"), i("i");
        const auto lookup = [&](Expr index) { return table(index); };
        table.dim(0).set_bounds(0, 256);
        const Expr d = dst(x, y);
        if (Traits::kMaskDims == 0) {
            const Expr eff = mul255(mask(), opacity);
            // Only DodgeMidtones pays for a per-call table: the slope tools
            // do one multiply per sample, and BurnInMidtones' lanes are
            // faster than a lookup one lane at a time.
            if (Traits::kTool != Tool::DodgeMidtones) {
                output(x, y) = Toned(Traits::kTool, d, eff, lookup);
            } else {
                Func toned("toned");
                toned(i) = Toned(Traits::kTool, cast<uint8_t>(i), eff, lookup);
                toned.compute_root().bound(i, 0, 256);
                output(x, y) = toned(cast<int32_t>(d));
            }
        } else if (Traits::kStrips && halideqk::byte_lookup_pays(this->get_target())) {
            // Each tile of d is looked up in one call.
            Func looked = halideqk::byte_lookup_stage(this->get_target(), dst, table, x, y);
            output(x, y) = Toned(Traits::kTool, d, mul255(mask(x, y), opacity), [&](Expr) { return looked(x, y); });
            const int lanes = this->get_target().natural_vector_size(UInt(8));
            halideqk::byte_lookup_tiles(output, x, y, output.dim(0).extent(), lanes, {looked});
            return;
        } else {
            output(x, y) = Toned(Traits::kTool, d, mul255(mask(x, y), opacity), lookup);
        }
        halideqk::schedule_rows_of<uint8_t>(this->get_target(), output, x, y, output.dim(0).extent(),
                                            output.dim(1).extent());
    }
};

}  // namespace

#define QK_TONAL_VARIANT(Name, ToolName, TableType, Variant, MaskDims, Strips) \
    namespace {                                                        \
    struct Name##Variant##Traits {                                     \
        static constexpr Tool kTool = Tool::ToolName;                  \
        static constexpr int kMaskDims = MaskDims;                     \
        static constexpr bool kStrips = Strips;                        \
        using Table = TableType;                                       \
        static constexpr const char *kOutput = #Name "_output";        \
    };                                                                 \
    using Name##Variant = Blend8Tonal<Name##Variant##Traits>;          \
    }                                                                  \
    HALIDE_REGISTER_GENERATOR(Name##Variant, Name##Variant)

// The two variants of each QK_BLEND8_TONE row of blend8_routines.def, and
// the Strips twin of a QK_BLEND8_TONE_LOOKUP row's plain variant.
#define QK_BLEND8_TONE(Name, ToolName, Slots, Table)          \
    QK_TONAL_VARIANT(Name, ToolName, Table, , 2, false)       \
    QK_TONAL_VARIANT(Name, ToolName, Table, Solid, 0, false)
#define QK_BLEND8_TONE_LOOKUP(Name, ToolName, Slots, Table) \
    QK_BLEND8_TONE(Name, ToolName, Slots, Table)            \
    QK_TONAL_VARIANT(Name, ToolName, Table, Strips, 2, true)
#include "kernels/blend/blend8_routines.def"
