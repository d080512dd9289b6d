// The ordered-dither noise of the depth conversions, as a Halide expression.
//
// With the table T (8192 entries), the phase p and (x, y) counted from the
// rectangle's first column and row:
//   dithering on:  n = (T[(p + x + 193 y) mod 8192] ^ T[(p + x + 521 y + 3647) mod 8192]) & 0x7FFF
//   dithering off: n = 16384
//
// Along a row both indices advance by one per column, so each row reads two
// contiguous windows of the table that may wrap once.  The kernels also take
// the table twice over, as a ring of 16384 entries built once per process:
// for rows of up to 8192 columns both windows are then plain dense loads
// from ring[(start mod 8192) + x].  Wider rows look each lane up.
#pragma once

#include "Halide.h"
#include "kernels/common/schedule.h"

namespace halideqk {

inline constexpr int kNoiseSize = 8192;

class DitherNoise {
public:
    // `table`: the 8192 entries ("noisePtr"); `ring`: the same twice over
    // ("noiseRing").
    template <typename TableInput>
    DitherNoise(TableInput &table, TableInput &ring, const Halide::Expr &dither, const Halide::Expr &phase,
                const Halide::Expr &columns)
        : table_(table), ring_(ring), dither_(dither), phase_(phase), ringFits_(columns <= kNoiseSize) {
        table.dim(0).set_bounds(0, kNoiseSize);
        ring.dim(0).set_bounds(0, 2 * kNoiseSize);
    }

    // n(x, y) as a 16-bit unsigned value, 0..32767 with dithering on.
    Halide::Expr at(const Halide::Var &x, const Halide::Var &y) const {
        using namespace Halide;
        Expr start1 = phase_ + 193 * y, start2 = phase_ + 521 * y + 3647;
        // Where the ring is used the indices stay below 2 * kNoiseSize - 1
        // anyway; the clamp keeps the ring's region fixed in every branch.
        auto ringAt = [&](const Expr &start) { return ring_(min((start & (kNoiseSize - 1)) + x, 2 * kNoiseSize - 1)); };
        auto tableAt = [&](const Expr &start) { return table_((start + x) & (kNoiseSize - 1)); };
        Expr dense = ringAt(start1) ^ ringAt(start2);
        Expr gathered = tableAt(start1) ^ tableAt(start2);
        Expr n = select(ringFits_, dense, gathered) & 0x7FFF;
        return select(dither_, n, Halide::cast<uint16_t>(16384));
    }

    // Schedules `out` for the three cases (no dithering; dithering on rows
    // that fit the ring; wider rows), each split into row strips.
    void schedule(Halide::Func out, const Halide::Var &x, const Halide::Var &y, const Halide::Expr &columns,
                  const Halide::Expr &rows, int vector_lanes) {
        using namespace Halide;
        Stage dithered = out.specialize(dither_);
        schedule_rows(dithered.specialize(ringFits_), x, y, columns, rows, vector_lanes);
        schedule_rows(dithered, x, y, columns, rows, vector_lanes);
        schedule_rows(out, x, y, columns, rows, vector_lanes);
    }

private:
    Halide::Func table_, ring_;
    Halide::Expr dither_, phase_, ringFits_;
};

}  // namespace halideqk
