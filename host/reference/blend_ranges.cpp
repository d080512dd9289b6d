// Blend-if ranges: a destination mask scaled, pixel by pixel, by the table
// entry of a source value (one plane, the luminosity of three, or that
// luminosity scaled by an alpha plane); the A forms remove the table's part
// only as far as an extra mask allows.
#include "host/reference/blend_math.h"
#include "host/reference/rows.h"
#include "host/reference_routines.h"

namespace host_ref {

namespace {

using Table = halideqk::sig::RangeTable;

// One row of sources and the table index they give at column x.
struct Sources {
    const u8 *p[4];
    int count;
    int Index(int x) const {
        if (count == 1) return p[0][x];
        const int lum = Luminosity(p[0][x], p[1][x], p[2][x]);
        return count == 3 ? lum : Mul255(p[3][x], lum);
    }
};

void Apply(Sources src, int srb, u8 *dst, int drb, const u8 *mask, int mrb, int rows, int columns,
           Table table) {
    const u8 *base[4] = {src.p[0], src.p[1], src.p[2], src.p[3]};
    for (int y = 0; y < rows; ++y) {
        for (int i = 0; i < src.count; ++i) src.p[i] = Row(base[i], y, srb);
        u8 *d = Row(dst, y, drb);
        const u8 *m = mask ? Row(mask, y, mrb) : nullptr;
        for (int x = 0; x < columns; ++x) {
            const int keep = (*table)[src.Index(x)];
            d[x] = u8(m ? d[x] - Mul255(m[x], Mul255(255 - keep, d[x])) : Mul255(keep, d[x]));
        }
    }
}

}  // namespace

void BlendRange1(const u8 *src, u8 *dst, int rows, int columns, int srb, int drb, Table table, u32,
                 i16) {
    Apply({{src}, 1}, srb, dst, drb, nullptr, 0, rows, columns, table);
}
void BlendRange3(const u8 *s1, const u8 *s2, const u8 *s3, u8 *dst, int rows, int columns, int srb,
                 int drb, Table table, u32, i16) {
    Apply({{s1, s2, s3}, 3}, srb, dst, drb, nullptr, 0, rows, columns, table);
}
void BlendRange4(const u8 *s1, const u8 *s2, const u8 *s3, const u8 *s4, u8 *dst, int rows,
                 int columns, int srb, int drb, Table table, u32, i16) {
    Apply({{s1, s2, s3, s4}, 4}, srb, dst, drb, nullptr, 0, rows, columns, table);
}
void BlendRange1A(const u8 *src, u8 *dst, const u8 *mask, int rows, int columns, int srb, int drb,
                  int mrb, Table table, u32, i16) {
    Apply({{src}, 1}, srb, dst, drb, mask, mrb, rows, columns, table);
}
void BlendRange3A(const u8 *s1, const u8 *s2, const u8 *s3, u8 *dst, const u8 *mask, int rows,
                  int columns, int srb, int drb, int mrb, Table table, u32, i16) {
    Apply({{s1, s2, s3}, 3}, srb, dst, drb, mask, mrb, rows, columns, table);
}
void BlendRange4A(const u8 *s1, const u8 *s2, const u8 *s3, const u8 *s4, u8 *dst, const u8 *mask,
                  int rows, int columns, int srb, int drb, int mrb, Table table, u32, i16) {
    Apply({{s1, s2, s3, s4}, 4}, srb, dst, drb, mask, mrb, rows, columns, table);
}

}  // namespace host_ref
