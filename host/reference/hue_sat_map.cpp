// Hue/saturation mapping of three 8-bit planes in place: each pixel is split
// into a hue index on a hexagon of 1530 steps, its chroma and its doubled
// lightness; the tables remap the hue, scale the chroma and shift the
// lightness per input hue, and the rebuilt colour is mixed in under the mask.
#include <cstdlib>

#include "host/reference/blend_math.h"
#include "host/reference/rows.h"
#include "host/reference_routines.h"

namespace host_ref {

namespace {

using Table = halideqk::sig::HueSatTable;

// Hue index of channels c (after the pre-map): the maximum is c[2], c[1],
// c[0] in that order of preference, the minimum c[0], c[1], c[2]; the hue
// runs 0..1529 around red (0), green (1) and blue (2).
struct Hue {
    int mx, mn, index;
};

Hue HueOf(const int c[3]) {
    int hiCh = 2;
    if (!(c[2] >= c[0] && c[2] >= c[1])) hiCh = c[1] >= c[0] ? 1 : 0;
    int loCh = 0;
    if (!(c[0] <= c[1] && c[0] <= c[2])) loCh = c[1] <= c[2] ? 1 : 2;
    const int midCh = 3 - hiCh - loCh;
    const int mx = c[hiCh], mn = c[loCh], md = c[midCh];
    int f;
    if (mx == mn || md == mn) {
        f = 0;
    } else if (md == mx) {
        f = 255;
    } else {
        const unsigned n = unsigned((mx - mn) / 2 + (md - mn) * 255);
        f = int(uint16_t(n) / uint16_t(mx - mn));
    }
    int h = 0;
    if (hiCh == 0 && midCh == 1) h = f;
    if (hiCh == 1 && midCh == 0) h = 510 - f;
    if (hiCh == 1 && midCh == 2) h = 510 + f;
    if (hiCh == 2 && midCh == 1) h = 1020 - f;
    if (hiCh == 2 && midCh == 0) h = 1020 + f;
    if (hiCh == 0 && midCh == 2) h = f == 0 ? 0 : 1530 - f;
    return {mx, mn, h};
}

// The colour of hue H with extremes lo, hi and chroma K.
void Rebuild(int H, int K, int lo, int hi, int out[3]) {
    const int sextant = H < 255 ? 0 : H < 510 ? 1 : H < 765 ? 2 : H < 1020 ? 3 : H < 1275 ? 4 : 5;
    static const int kRise[6] = {0, -510, 510, -1020, 1020, -1530};
    // x = H, 510 - H, H - 510, 1020 - H, H - 1020, 1530 - H.
    const long long x = sextant % 2 == 0 ? H - kRise[sextant] : -kRise[sextant] - H;
    // Only bits 8..15 of x * K + 127 are kept, whatever its size.
    const int mid = int(((x * K + 127) >> 8) & 255) + lo;
    static const int kRole[6][3] = {{2, 1, 0}, {1, 2, 0}, {0, 2, 1}, {0, 1, 2}, {1, 0, 2}, {2, 0, 1}};
    const int value[3] = {lo, mid, hi};
    for (int i = 0; i < 3; ++i) out[i] = value[kRole[sextant][i]];
}

}  // namespace

void MapRGBHueSat2(u8 *d1, u8 *d2, u8 *d3, const u8 *mask, Table hueMap, Table satMap,
                   const u8 *lightMap1, Table lightMap2, int rows, int columns, int drb, int mrb) {
    const int shiftEntries = lightMap2 ? 1536 : 1;
    static const i16 kNoShift = 0;
    const i16 *shift = lightMap2 ? *lightMap2 : &kNoShift;
    for (int y = 0; y < rows; ++y) {
        u8 *plane[3] = {Row(d1, y, drb), Row(d2, y, drb), Row(d3, y, drb)};
        const u8 *m = mask ? Row(mask, y, mrb) : nullptr;
        for (int x = 0; x < columns; ++x) {
            int c[3];
            for (int i = 0; i < 3; ++i) c[i] = lightMap1[plane[i][x]];
            const Hue hue = HueOf(c);
            const int H = (*hueMap)[hue.index], sat = (*satMap)[hue.index];
            int k = shift[hue.index < shiftEntries ? hue.index : shiftEntries - 1];
            const int chroma = hue.mx - hue.mn;
            // Floor division by 8192 of a signed value.
            const int delta = k == 0 ? 0 : (chroma * k + 4096 - (chroma * k + 4096 < 0 ? 8191 : 0)) / 8192;
            const int S = int16_t(hue.mx + hue.mn + delta);
            const int bound = S < 256 ? S : 510 - S;
            const int K0 = k != 0 ? chroma - std::abs(delta) : chroma;
            int K = (K0 * sat + 127) >> 8;
            if (!(K < bound)) K = bound;
            const int lo = (S - K) >> 1, hi = K + lo;
            int fresh[3];
            Rebuild(H, K, lo, hi, fresh);
            const int w = m ? m[x] : 255;
            for (int i = 0; i < 3; ++i) plane[i][x] = u8(Interp255(plane[i][x], u8(fresh[i]), w));
        }
    }
}

}  // namespace host_ref
