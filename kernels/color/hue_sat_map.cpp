// Hue/saturation mapping of three 8-bit planes in place.
//
// Each pixel, after a per-value pre-map, is split into a hue index h on a
// hexagon of 1530 steps (six sextants of 255), its chroma mx - mn and its
// doubled lightness mx + mn.  The tables remap the hue, scale the chroma and
// shift the lightness per input hue; the colour is rebuilt from the new hue,
// chroma and lightness and mixed into the input under the mask.
//
// Inputs "dPtr1".."dPtr3", "mPtr" (two-dimensional, or zero-dimensional for
// the constant-mask form), "hueMap", "satMap", "lightMap1", "lightMap2"; the
// Tuple output "output" is bound to the three planes.
//
// Every table index is clamped into its table, whatever the tables hold:
// the hue index is 0..1529 by construction, and the lightness table may
// have only one entry.  Table values themselves only enter arithmetic; the
// rebuilt middle value keeps bits 8..15 of x * K, formed with wrap-around
// so that out-of-range hues and factors give a defined result.
#include "kernels/blend/blend8_modes.h"
#include "kernels/common/blend_math.h"
#include "kernels/common/schedule.h"

namespace {

using namespace Halide;
using halideqk::interp255;
namespace b8 = halideqk::blend8;

using Plane = GeneratorInput<Buffer<uint8_t>>;
using Table = GeneratorInput<Buffer<int16_t>>;

struct Analysis {
    Expr mx, mn, h;
};

// The extremes and hue index of (r, g, b).  Ties take the maximum from b,
// then g, and the minimum from r, then g, so the two are always different
// channels and the middle is the one left.
Analysis Analyse(Expr r, Expr g, Expr b) {
    const Expr bmax = b >= r && b >= g, gmax = !bmax && g >= r;
    const Expr rmin = r <= g && r <= b, gmin = !rmin && g <= b;
    Analysis a;
    a.mx = select(bmax, b, gmax, g, r);
    a.mn = select(rmin, r, gmin, g, b);
    const Expr md = r + g + b - a.mx - a.mn;
    const Expr chroma = a.mx - a.mn;
    // (chroma / 2 + 255 (md - mn)) / chroma, below 2^16 and exact in float.
    const Expr ratio = cast<int32_t>(b8::float_quotient(
        cast<uint16_t>(chroma / 2 + (md - a.mn) * 255), cast<uint16_t>(max(chroma, 1))));
    const Expr f = select(chroma == 0 || md == a.mn, 0, md == a.mx, 255, ratio);
    // (maximum, middle): (r, g) f; (g, r) 510 - f; (g, b) 510 + f;
    // (b, g) 1020 - f; (b, r) 1020 + f; (r, b) 1530 - f, or 0 when f = 0.
    a.h = select(bmax, select(rmin, 1020 - f, 1020 + f),
                 gmax, select(rmin, 510 + f, 510 - f),
                 select(gmin, select(f == 0, 0, 1530 - f), f));
    return a;
}

template <bool ConstMask>
class MapRGBHueSat2 : public Generator<MapRGBHueSat2<ConstMask>> {
public:
    HALIDEQK_TEMPLATE_GENERATOR(MapRGBHueSat2);

    Plane dst1{"dPtr1", 2};  // names fixed by the host's interface
    Plane dst2{"dPtr2", 2};
    Plane dst3{"dPtr3", 2};
    Plane mask{"mPtr", ConstMask ? 0 : 2};
    Table hueMap{"hueMap", 1};
    Table satMap{"satMap", 1};
    Plane lightMap1{"lightMap1", 1};
    Table lightMap2{"lightMap2", 1};
    Output<Buffer<>> output{"output", std::vector<Type>(3, UInt(8)), 2};

    void generate() {
        Var x("x"), y("y");
        const Expr o[3] = {dst1(x, y), dst2(x, y), dst3(x, y)};
        const Expr m = ConstMask ? mask() : mask(x, y);
        auto premap = [&](const Expr &v) { return cast<int32_t>(lightMap1(cast<int32_t>(v))); };
        const Analysis a = Analyse(premap(o[0]), premap(o[1]), premap(o[2]));

        const Expr h = clamp(a.h, 0, 1529);
        const Expr H = cast<int32_t>(hueMap(h));
        const Expr s = cast<int32_t>(satMap(h));
        const Expr k = cast<int32_t>(lightMap2(clamp(a.h, 0, lightMap2.dim(0).extent() - 1)));

        const Expr chroma = a.mx - a.mn;
        const Expr delta = (chroma * k + 4096) >> 13;
        const Expr S = cast<int32_t>(cast<int16_t>(a.mx + a.mn + delta));
        const Expr bound = select(S < 256, S, 510 - S);
        const Expr K0 = select(k != 0, chroma - abs(delta), chroma);
        const Expr K = min((K0 * s + 127) >> 8, bound);
        const Expr lo = (S - K) >> 1, hi = K + lo;

        // The sextant q = floor(H / 255), taken as 0 below 0 and as 5 from
        // 1275 up (x / 255 = (x + 1 + (x >> 8)) >> 8 for 0 <= x < 65535), and
        // the position in it: H - 255 q in even sextants, 255 (q + 1) - H in
        // odd ones.
        const Expr c = clamp(H, 0, 1275);
        const Expr q = (c + 1 + (c >> 8)) >> 8;
        const Expr xh = select((q & 1) == 1, 255 * (q + 1) - H, H - 255 * q);
        const Expr wrapped = cast<uint32_t>(xh) * cast<uint32_t>(K) + 127;
        const Expr mid = cast<int32_t>((wrapped >> 8) & 255) + lo;
        const Expr n1 = select(q == 0 || q == 5, hi, q == 1 || q == 4, mid, lo);
        const Expr n2 = select(q == 1 || q == 2, hi, q == 0 || q == 3, mid, lo);
        const Expr n3 = select(q == 3 || q == 4, hi, q == 2 || q == 5, mid, lo);
        const Expr n[3] = {n1, n2, n3};

        std::vector<Expr> out(3);
        for (int i = 0; i < 3; ++i) out[i] = interp255(o[i], cast<uint8_t>(n[i]), m);

        // The outputs are the input planes: every result of one vector is
        // computed before any plane of it is stored.
        Func result("result");
        result(x, y) = Tuple(out);
        output(x, y) = result(x, y);

        lightMap1.dim(0).set_min(0);
        hueMap.dim(0).set_min(0);
        satMap.dim(0).set_min(0);
        lightMap2.dim(0).set_min(0);
        const int lanes = this->get_target().natural_vector_size(Int(32)) * 2;
        halideqk::schedule_rows(output, x, y, dst1.dim(0).extent(), dst1.dim(1).extent(), lanes);
        halideqk::compute_per_vector(result, output, x, dst1.dim(0).extent(), lanes);
    }
};

using MapRGBHueSat2Masked = MapRGBHueSat2<false>;
using MapRGBHueSat2ConstMask = MapRGBHueSat2<true>;

}  // namespace

HALIDE_REGISTER_GENERATOR(MapRGBHueSat2Masked, MapRGBHueSat2)
HALIDE_REGISTER_GENERATOR(MapRGBHueSat2ConstMask, MapRGBHueSat2ConstMask)
