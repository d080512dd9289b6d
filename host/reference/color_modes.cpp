// Colour-relation blends: the result for each channel depends on all three
// channels of the pixel.  Each mode forms a result colour R from source s and
// destination d, then mixes R into d under the mask.  Integer luminosity
// weights are 4915, 9667, 1802 (out of 16384) for channels 1, 2, 3.
#include <algorithm>

#include "host/reference/blend_math.h"
#include "host/reference/rows.h"
#include "host/reference_routines.h"

namespace host_ref {

namespace {

// Plain ints, so SetLum can hold intermediate channels below 0 or above Max before pulling them
// back.
struct Colour {
    int c[3];
};

// This is shared by 8-bit and Deep. 16384 * 32768 is 2^29, so the weighted sum fits in int.
int Lum(const Colour &a) { return Luminosity(a.c[0], a.c[1], a.c[2]); }

// Indices of the minimum (ties to channel 1) and maximum (ties to channel 3)
// channels; the middle one is what remains.
template <typename V>
void Order(const V *a, int &mn, int &mid, int &mx) {
    // mn and mx always differ, even when all three channels are equal (0 and 2), so 3 - mn - mx is
    // the remaining index.
    mn = (a[0] <= a[1] && a[0] <= a[2]) ? 0 : (a[1] <= a[0] && a[1] <= a[2]) ? 1 : 2;
    mx = (a[2] >= a[0] && a[2] >= a[1]) ? 2 : (a[1] >= a[0] && a[1] >= a[2]) ? 1 : 0;
    mid = 3 - mn - mx;
}

// Largest channel minus smallest.
template <typename V>
V Range(const V *a) {
    return std::max({a[0], a[1], a[2]}) - std::min({a[0], a[1], a[2]});
}

// The largest channel becomes s, the smallest 0, and the middle one is scaled proportionally and
// rounded. (10, 40, 70) with s = 120 gives (0, 60, 120). A grey input gives all zeros.
Colour SetSat(const Colour &a, int s) {
    int mn, mid, mx;
    Order(a.c, mn, mid, mx);
    Colour r{{0, 0, 0}};
    const int span = a.c[mx] - a.c[mn];
    if (span > 0) {
        r.c[mx] = s;
        r.c[mid] = ((a.c[mid] - a.c[mn]) * s + span / 2) / span;
    }
    return r;
}

// Shifts p by t - Lum(p), then, if any channel leaves 0..Max, pulls all channels toward l by num /
// den. For example, p = (0, 0, 255) with t = 200 has Lum 28, so n = (172, 172, 427). With num 55
// and den 227, the result is (194, 194, 255).
template <int Max>
Colour SetLum(const Colour &p, int t) {
    const int delta = t - Lum(p);
    Colour n;
    for (int i = 0; i < 3; ++i) n.c[i] = p.c[i] + delta;
    const int l = std::min(t, Max);
    const int mn = std::min({n.c[0], n.c[1], n.c[2]}), mx = std::max({n.c[0], n.c[1], n.c[2]});
    int num = 1, den = 1;
    if (mn < 0 || mx > Max) {
        // The cross-multiplied test picks the smaller of l / (l - mn) and (Max - l) / (mx - l),
        // when both denominators are positive, without dividing.
        if ((l - mn) * (Max - l) > (mx - l) * l) {
            num = l;
            den = l - mn;
        } else {
            num = Max - l;
            den = mx - l;
        }
    }
    Colour r;
    // The integer division truncates toward zero, so negative offsets round toward l.
    for (int i = 0; i < 3; ++i) r.c[i] = l + ((n.c[i] - l) * num + den / 2) / std::max(den, 1);
    return r;
}

enum class Mode { Hue, Sat, Color, Luminosity, Lighter, Darker };

// The result colour; `keep` says the destination stays exactly as it is.
template <int Max>
Colour Result(Mode mode, const Colour &s, const Colour &d, bool &keep) {
    keep = false;
    switch (mode) {
        case Mode::Hue: return SetLum<Max>(SetSat(s, Range(d.c)), Lum(d));
        case Mode::Sat: return SetLum<Max>(SetSat(d, Range(s.c)), Lum(d));
        case Mode::Color: return SetLum<Max>(s, Lum(d));
        case Mode::Luminosity: return SetLum<Max>(d, Lum(s));
        // With equal luminosity, Lighter and Darker both keep d.
        case Mode::Lighter: keep = !(Lum(s) > Lum(d)); return s;
        case Mode::Darker: keep = !(Lum(s) < Lum(d)); return s;
    }
    return d;
}

int Mix(int d, int r, int m, u8) { return Interp255(d, r, m); }
// Example: d = 1000, r = 2000, m = 16384 gives 1000 + 500 = 1500. m = 32768 gives r exactly.
int Mix(int d, int r, int m, u16) { return u16(d + (((r - d) * m + 16384) >> 15)); }

// Integer planes.  A null source plane means the constant colour `k`; a null
// mask means full effect.
template <typename T, int Max>
void EachInt(Mode mode, const T *const src[3], const int k[3], T *const dst[3], const T *mask, int rows,
             int columns, int srb, int drb, int mrb) {
    for (int y = 0; y < rows; ++y) {
        const T *s[3];
        T *d[3];
        for (int i = 0; i < 3; ++i) {
            s[i] = src[i] ? Row(src[i], y, srb) : nullptr;
            d[i] = Row(dst[i], y, drb);
        }
        const T *m = mask ? Row(mask, y, mrb) : nullptr;
        for (int x = 0; x < columns; ++x) {
            Colour sc, dc;
            for (int i = 0; i < 3; ++i) {
                sc.c[i] = s[i] ? s[i][x] : k[i];
                dc.c[i] = d[i][x];
            }
            bool keep;
            const Colour r = Result<Max>(mode, sc, dc, keep);
            if (keep) continue;
            // A null mask gives weight Max, which replaces d with the result colour.
            const int w = m ? m[x] : Max;
            for (int i = 0; i < 3; ++i) d[i][x] = T(Mix(dc.c[i], r.c[i], w, T()));
        }
    }
}

// The float weights are 0.3, 0.59 and 0.11, summed in the order written.
float LumF(const float *c) { return (0.59f * c[1] + 0.3f * c[0]) + 0.11f * c[2]; }

void SetSatF(const float *a, float s, float *r) {
    int mn, mid, mx;
    Order(a, mn, mid, mx);
    r[0] = r[1] = r[2] = 0.0f;
    if (a[mx] != a[mn]) {
        r[mid] = (a[mid] - a[mn]) * s / std::max(a[mx] - a[mn], 1e-7f);
        r[mx] = s;
    }
}

void EachFloat(Mode mode, const float *const src[3], float *const dst[3], const float *mask, int rows,
               int columns, int srb, int drb, int mrb) {
    for (int y = 0; y < rows; ++y) {
        // Unlike the integer path, a mask row is read on every row, so callers pass a mask plane.
        const float *m = Row(mask, y, mrb);
        for (int x = 0; x < columns; ++x) {
            float s[3], d[3], r[3];
            for (int i = 0; i < 3; ++i) {
                s[i] = Row(src[i], y, srb)[x];
                d[i] = Row(dst[i], y, drb)[x];
            }
            const float w = m[x];
            float out[3];
            switch (mode) {
                case Mode::Hue:
                case Mode::Sat: {
                    if (mode == Mode::Hue) SetSatF(s, Range(d), r);
                    else SetSatF(d, Range(s), r);
                    // The float path shifts r to d's luminosity without the clipping SetLum
                    // applies, then mixes by w.
                    const float shift = LumF(d) - LumF(r);
                    for (int i = 0; i < 3; ++i) out[i] = d[i] + ((r[i] + shift) - d[i]) * w;
                    break;
                }
                case Mode::Color: {
                    const float ld = LumF(d), ls = LumF(s);
                    // s is shifted by ld - ls so it carries d's luminosity, then mixed into d by
                    // w.
                    for (int i = 0; i < 3; ++i) out[i] = (((s[i] + ld) - ls) - d[i]) * w + d[i];
                    break;
                }
                case Mode::Luminosity: {
                    const float delta = LumF(s) - LumF(d);
                    for (int i = 0; i < 3; ++i) out[i] = d[i] + delta * w;
                    break;
                }
                case Mode::Lighter:
                case Mode::Darker: {
                    const float ls = LumF(s), ld = LumF(d);
                    // A skipped pixel writes nothing, so d stays as it was.
                    if (mode == Mode::Lighter ? !(ls > ld) : !(ls < ld)) continue;
                    for (int i = 0; i < 3; ++i) out[i] = d[i] + (s[i] - d[i]) * w;
                    break;
                }
            }
            for (int i = 0; i < 3; ++i) Row(dst[i], y, drb)[x] = out[i];
        }
    }
}

}  // namespace

// Generates five exports per mode: 8-bit, Deep, Float, Const (one colour taken from the low byte
// of each i16, with no source planes) and Solid (no mask, full effect).
#define HOST_COLOUR(Name, M)                                                                          \
    void Name(const u8 *s1, const u8 *s2, const u8 *s3, u8 *d1, u8 *d2, u8 *d3, const u8 *mask,        \
              int rows, int columns, int srb, int drb, int mrb) {                                     \
        const u8 *src[3] = {s1, s2, s3};                                                              \
        u8 *dst[3] = {d1, d2, d3};                                                                    \
        const int k[3] = {0, 0, 0};                                                                   \
        EachInt<u8, 255>(Mode::M, src, k, dst, mask, rows, columns, srb, drb, mrb);                   \
    }                                                                                                 \
    void Name##Deep(const u16 *s1, const u16 *s2, const u16 *s3, u16 *d1, u16 *d2, u16 *d3,            \
                    const u16 *mask, int rows, int columns, int srb, int drb, int mrb) {              \
        const u16 *src[3] = {s1, s2, s3};                                                             \
        u16 *dst[3] = {d1, d2, d3};                                                                   \
        const int k[3] = {0, 0, 0};                                                                   \
        EachInt<u16, 32768>(Mode::M, src, k, dst, mask, rows, columns, srb, drb, mrb);                \
    }                                                                                                 \
    void Name##Float(const float *s1, const float *s2, const float *s3, float *d1, float *d2,          \
                     float *d3, const float *mask, int rows, int columns, int srb, int drb,           \
                     int mrb) {                                                                       \
        const float *src[3] = {s1, s2, s3};                                                           \
        float *dst[3] = {d1, d2, d3};                                                                 \
        EachFloat(Mode::M, src, dst, mask, rows, columns, srb, drb, mrb);                             \
    }                                                                                                 \
    void Name##Const(i16 c1, i16 c2, i16 c3, u8 *d1, u8 *d2, u8 *d3, const u8 *mask, int rows,         \
                     int columns, int drb, int mrb) {                                                 \
        const u8 *src[3] = {nullptr, nullptr, nullptr};                                               \
        u8 *dst[3] = {d1, d2, d3};                                                                    \
        const int k[3] = {c1 & 0xFF, c2 & 0xFF, c3 & 0xFF};                                           \
        EachInt<u8, 255>(Mode::M, src, k, dst, mask, rows, columns, 0, drb, mrb);                     \
    }                                                                                                 \
    void Name##Solid(const u8 *s1, const u8 *s2, const u8 *s3, u8 *d1, u8 *d2, u8 *d3, int rows,       \
                     int columns, int srb, int drb) {                                                 \
        const u8 *src[3] = {s1, s2, s3};                                                              \
        u8 *dst[3] = {d1, d2, d3};                                                                    \
        const int k[3] = {0, 0, 0};                                                                   \
        EachInt<u8, 255>(Mode::M, src, k, dst, nullptr, rows, columns, srb, drb, 0);                  \
    }

HOST_COLOUR(HueOnly, Hue)
HOST_COLOUR(SatOnly, Sat)
HOST_COLOUR(ColorOnly, Color)
HOST_COLOUR(LuminosityOnly, Luminosity)
HOST_COLOUR(LighterColor, Lighter)
HOST_COLOUR(DarkerColor, Darker)

}  // namespace host_ref
