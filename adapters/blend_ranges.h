// Adapter of the blend-if range kernels: one source plane, three colour
// planes or three plus an alpha plane index a 256-entry table that scales
// the destination mask in place, optionally limited by an extra mask.
// Each form's pipeline is a pair (adapters/strips.h): large rectangles look
// the table up a strip at a time, small ones each lane.
#pragma once

#include "adapters/buffer_desc.h"
#include "adapters/pieces.h"
#include "adapters/signatures.h"

namespace halideqk::adapters {

template <auto Pipeline>
struct BlendRanges {
    static void run(const u8 *src, u8 *dst, int rows, int columns, int srcRowBytes, int dstRowBytes,
                    sig::RangeTable table, u32, i16) {
        Plain(dst, rows, columns, srcRowBytes, dstRowBytes, table, src);
    }
    static void run(const u8 *s1, const u8 *s2, const u8 *s3, u8 *dst, int rows, int columns,
                    int srcRowBytes, int dstRowBytes, sig::RangeTable table, u32, i16) {
        Plain(dst, rows, columns, srcRowBytes, dstRowBytes, table, s1, s2, s3);
    }
    static void run(const u8 *s1, const u8 *s2, const u8 *s3, const u8 *s4, u8 *dst, int rows,
                    int columns, int srcRowBytes, int dstRowBytes, sig::RangeTable table, u32, i16) {
        Plain(dst, rows, columns, srcRowBytes, dstRowBytes, table, s1, s2, s3, s4);
    }
    static void run(const u8 *src, u8 *dst, const u8 *mask, int rows, int columns, int srcRowBytes,
                    int dstRowBytes, int maskRowBytes, sig::RangeTable table, u32, i16) {
        Masked(dst, mask, rows, columns, srcRowBytes, dstRowBytes, maskRowBytes, table, src);
    }
    static void run(const u8 *s1, const u8 *s2, const u8 *s3, u8 *dst, const u8 *mask, int rows,
                    int columns, int srcRowBytes, int dstRowBytes, int maskRowBytes,
                    sig::RangeTable table, u32, i16) {
        Masked(dst, mask, rows, columns, srcRowBytes, dstRowBytes, maskRowBytes, table, s1, s2, s3);
    }
    static void run(const u8 *s1, const u8 *s2, const u8 *s3, const u8 *s4, u8 *dst, const u8 *mask,
                    int rows, int columns, int srcRowBytes, int dstRowBytes, int maskRowBytes,
                    sig::RangeTable table, u32, i16) {
        Masked(dst, mask, rows, columns, srcRowBytes, dstRowBytes, maskRowBytes, table, s1, s2, s3,
               s4);
    }

private:
    // Pipeline arguments: the sources, ("mask"), "lookupTable", "dst", then
    // the output bound to dst.  The trailing host arguments are not used.
    template <typename... Src>
    static void Plain(u8 *dst, int rows, int columns, int srcRowBytes, int dstRowBytes,
                      sig::RangeTable table, const Src *...src) {
        if (Empty(rows, columns) || AnyNull(dst, table, src...)) return;
        BufferDesc t = BufferDesc::Run(*table, 256);
        BufferDesc d = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        auto withSources = [&](auto... planes) {
            InPieces([&](const Piece &) {
                BufferDesc out = d;
                Pipeline(planes.raw()..., t.raw(), d.raw(), out.raw());
            }, planes..., d);
        };
        withSources(BufferDesc::Plane(src, rows, columns, srcRowBytes)...);
    }
    template <typename... Src>
    static void Masked(u8 *dst, const u8 *mask, int rows, int columns, int srcRowBytes,
                       int dstRowBytes, int maskRowBytes, sig::RangeTable table, const Src *...src) {
        if (Empty(rows, columns) || AnyNull(dst, mask, table, src...)) return;
        BufferDesc m = BufferDesc::Plane(mask, rows, columns, maskRowBytes);
        BufferDesc t = BufferDesc::Run(*table, 256);
        BufferDesc d = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        auto withSources = [&](auto... planes) {
            InPieces([&](const Piece &) {
                BufferDesc out = d;
                Pipeline(planes.raw()..., m.raw(), t.raw(), d.raw(), out.raw());
            }, planes..., m, d);
        };
        withSources(BufferDesc::Plane(src, rows, columns, srcRowBytes)...);
    }
};

}  // namespace halideqk::adapters
