// Adapters of the depth and layout conversions.
#pragma once

#include <climits>

#include "adapters/buffer_desc.h"
#include "adapters/pieces.h"
#include "adapters/signatures.h"
#include "tables/dither_noise.h"

namespace halideqk::adapters {

// The dither noise table as the pipelines' "noisePtr": 8192 entries, min 0,
// stride 1; and the same table twice over as their "noiseRing" (16384
// entries), from which a row's noise is two contiguous reads.  The table is
// built on the first call from any thread.
struct DitheredNoiseHelper {
    static BufferDesc setup() {
        static const uint16_t *const table = DitheredNoiseTable::GetNoiseTable();
        return BufferDesc::Run(table, DitheredNoiseTable::kSize);
    }
    static BufferDesc ring() {
        static const uint16_t *const ring = DitheredNoiseTable::GetNoiseRing();
        return BufferDesc::Run(ring, DitheredNoiseTable::kRingSize);
    }
};

// The noise of a piece of a call.  Sample (x, y) of the call reads the table
// from p + x + 193 y and from p + x + 521 y + 3647, p the phase.  A piece at
// (x0, y0) keeps both with one phase only where 328 y0 is a multiple of 8192,
// that is where y0 is a multiple of 1024.  So the piece's rows are numbered
// from y0 mod 1024 (its images' row min), and the phase takes the columns
// and the whole blocks of 1024 rows before it.  A whole call has phase p and
// rows from 0.
template <typename... Images>
int DitherPhase(const Piece &piece, Images &...images) {
    constexpr int kBlock = 1024;
    const int row = piece.y % kBlock;
    (images.numberRowsFrom(row), ...);
    const int64_t phase = kDitherPhase + int64_t(piece.x) + 193 * int64_t(piece.y - row);
    return int(phase % DitheredNoiseTable::kSize);
}

// (src, dst, rows, columns, srcRowBytes, dstRowBytes, dither): one plane to
// 8 bits, dithered when `dither` is non-zero.
template <auto Pipeline>
struct DitherTo8 {
    template <typename S>
    static void run(const S *src, u8 *dst, int rows, int columns, int srcRowBytes, int dstRowBytes,
                    u8 dither) {
        if (Empty(rows, columns)) return;
        BufferDesc in = BufferDesc::Plane(src, rows, columns, srcRowBytes);
        BufferDesc noise = DitheredNoiseHelper::setup(), ring = DitheredNoiseHelper::ring();
        BufferDesc out = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        InPieces([&](const Piece &p) {
            const int phase = DitherPhase(p, in, out);
            Pipeline(in.raw(), noise.raw(), ring.raw(), dither != 0, phase, out.raw());
        }, in, out);
    }
};

// (r, g, b, rOut, gOut, bOut, rows, columns, srcRowBytes, dstRowBytes,
// dither): three 16-bit planes to three 8-bit planes, one noise value per
// pixel.  The sources share one row stride, the outputs another.
template <auto Pipeline>
struct ThreePlanesTo8 {
    static void run(const u16 *r, const u16 *g, const u16 *b, u8 *rOut, u8 *gOut, u8 *bOut, int rows,
                    int columns, int srcRowBytes, int dstRowBytes, u8 dither) {
        if (Empty(rows, columns)) return;
        BufferDesc rs = BufferDesc::Plane(r, rows, columns, srcRowBytes);
        BufferDesc gs = BufferDesc::Plane(g, rows, columns, srcRowBytes);
        BufferDesc bs = BufferDesc::Plane(b, rows, columns, srcRowBytes);
        BufferDesc noise = DitheredNoiseHelper::setup(), ring = DitheredNoiseHelper::ring();
        BufferDesc ro = BufferDesc::Plane(rOut, rows, columns, dstRowBytes);
        BufferDesc go = BufferDesc::Plane(gOut, rows, columns, dstRowBytes);
        BufferDesc bo = BufferDesc::Plane(bOut, rows, columns, dstRowBytes);
        InPieces([&](const Piece &p) {
            const int phase = DitherPhase(p, rs, gs, bs, ro, go, bo);
            Pipeline(rs.raw(), gs.raw(), bs.raw(), noise.raw(), ring.raw(), dither != 0, phase, ro.raw(), go.raw(),
                     bo.raw());
        }, rs, gs, bs, ro, go, bo);
    }
};

// (data, sourceMax, targetMax, rows, columns, rowBytes), in place.  A scale
// maximum below 1 describes no scale: the data is left as it is rather than
// divided by zero.
template <auto Pipeline>
struct RescaleInPlace {
    static void run(u16 *data, int sourceMax, int targetMax, int rows, int columns, int rowBytes) {
        if (Empty(rows, columns) || sourceMax < 1) return;
        BufferDesc in = BufferDesc::Plane(data, rows, columns, rowBytes);
        InPieces([&](const Piece &) {
            BufferDesc out = in;
            Pipeline(in.raw(), sourceMax, targetMax, out.raw());
        }, in);
    }
};

// (s1, s2, s3, s4, dst, rows, columns, srcRowBytes, dstRowBytes), all
// unsigned: four 8-bit planes into 32-bit pixels.  Sizes above INT_MAX are
// negative ints passed through an unsigned parameter and write nothing; row
// bytes are reinterpreted as signed, so upward rows work as elsewhere.
template <auto Pipeline>
struct Interleave4 {
    static void run(const u8 *s1, const u8 *s2, const u8 *s3, const u8 *s4, u32 *dst, u32 rows,
                    u32 columns, u32 srcRowBytes, u32 dstRowBytes) {
        if (rows > u32(INT_MAX) || columns > u32(INT_MAX)) return;
        const int r = int(rows), c = int(columns);
        if (Empty(r, c)) return;
        const int32_t srb = int32_t(srcRowBytes), drb = int32_t(dstRowBytes);
        BufferDesc p1 = BufferDesc::Plane(s1, r, c, srb), p2 = BufferDesc::Plane(s2, r, c, srb);
        BufferDesc p3 = BufferDesc::Plane(s3, r, c, srb), p4 = BufferDesc::Plane(s4, r, c, srb);
        BufferDesc out = BufferDesc::Plane(dst, r, c, drb);
        InPieces([&](const Piece &) { Pipeline(p1.raw(), p2.raw(), p3.raw(), p4.raw(), out.raw()); }, p1, p2, p3,
                 p4, out);
    }
};

}  // namespace halideqk::adapters
