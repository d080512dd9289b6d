// Adapters of the neighbourhood filters.  The source is described with its
// border (one pixel, or r for the weighted filters) so the pipeline reads the
// window of every destination pixel inside it; the destination is the plain
// rectangle.  A routine that needs something from the record, or a table the
// record points to, writes nothing when it is missing.  The filters' pipelines
// address their buffers with 64-bit offsets, so only the extents of a call
// can make it run in pieces (adapters/pieces.h).
#pragma once

#include <array>
#include <climits>

#include "adapters/buffer_desc.h"
#include "adapters/pieces.h"
#include "kernels/filter/simple_filter_data.h"
#include "tables/hypot_table.h"

namespace halideqk::adapters {

using HypotTableData = std::array<uint16_t, kHypotEntries>;

// (src, dst, rows, columns, srcRowBytes, dstRowBytes, record): the pipeline
// takes the bordered source and the destination.
template <auto Pipeline>
struct Filter3x3 {
    template <typename T>
    static void run(const T *src, T *dst, int rows, int columns, int srcRowBytes, int dstRowBytes,
                    SimpleFilterData *) {
        if (Empty(rows, columns)) return;
        BufferDesc s = BufferDesc::Bordered(src, rows, columns, srcRowBytes, 1);
        BufferDesc out = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        InPieces<Offsets::Wide>([&](const Piece &) { Pipeline(s.raw(), out.raw()); }, s, out);
    }
};

// Filter3x3 with pipeline Narrow for rows of fewer than kWideFrom samples
// and Wide for the rest (the same results, each faster on its own rows).
template <auto Narrow, auto Wide, int kWideFrom>
struct Filter3x3ByWidth {
    template <typename T>
    static void run(const T *src, T *dst, int rows, int columns, int srcRowBytes, int dstRowBytes,
                    SimpleFilterData *record) {
        if (columns < kWideFrom)
            Filter3x3<Narrow>::run(src, dst, rows, columns, srcRowBytes, dstRowBytes, record);
        else
            Filter3x3<Wide>::run(src, dst, rows, columns, srcRowBytes, dstRowBytes, record);
    }
};

// The same, also reading the destination's current values (the previous
// content for the high-pass filter, the direction codes for the diffuse
// filters): (source, destination, destination as output).
template <auto Pipeline>
struct FilterInPlace {
    template <typename T>
    static void run(const T *src, T *dst, int rows, int columns, int srcRowBytes, int dstRowBytes,
                    SimpleFilterData *) {
        if (Empty(rows, columns)) return;
        BufferDesc s = BufferDesc::Bordered(src, rows, columns, srcRowBytes, 1);
        BufferDesc d = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        InPieces<Offsets::Wide>([&](const Piece &) {
            BufferDesc out = d;
            Pipeline(s.raw(), d.raw(), out.raw());
        }, s, d);
    }
};

// 8-bit Sobel: the host's 256-entry table is the pointer in `param`; the
// ratio table is the routine set's own.
template <auto Pipeline, const HypotTableData *Hypot>
struct Sobel8 {
    static void run(const u8 *src, u8 *dst, int rows, int columns, int srcRowBytes, int dstRowBytes,
                    SimpleFilterData *record) {
        if (Empty(rows, columns) || record == nullptr || record->param == 0) return;
        BufferDesc s = BufferDesc::Bordered(src, rows, columns, srcRowBytes, 1);
        BufferDesc table = BufferDesc::Run(reinterpret_cast<const u8 *>(record->param), 256);
        BufferDesc h = BufferDesc::Run(Hypot->data(), kHypotEntries);
        BufferDesc out = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        InPieces<Offsets::Wide>([&](const Piece &) { Pipeline(s.raw(), table.raw(), h.raw(), out.raw()); }, s, out);
    }
};

// Deep Sobel: the host's 4097-entry table is the pointer in `param2`.
template <auto Pipeline, const HypotTableData *Hypot>
struct Sobel16 {
    static void run(const u16 *src, u16 *dst, int rows, int columns, int srcRowBytes,
                    int dstRowBytes, SimpleFilterData *record) {
        if (Empty(rows, columns) || record == nullptr || record->param2 == 0) return;
        BufferDesc s = BufferDesc::Bordered(src, rows, columns, srcRowBytes, 1);
        BufferDesc table = BufferDesc::Run(reinterpret_cast<const u16 *>(record->param2), 4097);
        BufferDesc h = BufferDesc::Run(Hypot->data(), kHypotEntries);
        BufferDesc out = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        InPieces<Offsets::Wide>([&](const Piece &) { Pipeline(s.raw(), table.raw(), h.raw(), out.raw()); }, s, out);
    }
};

// Contour: the levels are the low bytes of `param` and `param2`, the output
// values entries 0 and 255 of the table in `table`.
template <auto Pipeline>
struct TraceContour {
    static void run(const u8 *src, u8 *dst, int rows, int columns, int srcRowBytes, int dstRowBytes,
                    SimpleFilterData *record) {
        if (Empty(rows, columns) || record == nullptr || record->table == nullptr) return;
        BufferDesc s = BufferDesc::Bordered(src, rows, columns, srcRowBytes, 1);
        BufferDesc table = BufferDesc::Run(record->table, 256);
        BufferDesc out = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        InPieces<Offsets::Wide>([&](const Piece &) {
            Pipeline(s.raw(), table.raw(), LowByte(record->param), LowByte(record->param2), out.raw());
        }, s, out);
    }
};

// Weighted row or column filter: border and kernel from `radius`.  A
// negative radius, or one whose window would not fit an int, describes no
// kernel and writes nothing.
template <auto Pipeline>
struct WeightedFilter {
    static void run(const u8 *src, u8 *dst, int rows, int columns, int srcRowBytes, int dstRowBytes,
                    SimpleFilterData *record) {
        if (Empty(rows, columns) || record == nullptr) return;
        const int r = record->radius;
        if (r < 0 || r > (INT_MAX - 1) / 2 || columns > INT_MAX - 2 * r || rows > INT_MAX - 2 * r) return;
        BufferDesc s = BufferDesc::Bordered(src, rows, columns, srcRowBytes, r);
        BufferDesc w = BufferDesc::Run(FilterWeights(record), 2 * r + 1);
        BufferDesc out = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        InPieces<Offsets::Wide>([&](const Piece &) { Pipeline(s.raw(), w.raw(), out.raw()); }, s, out);
    }
};

// Three planes to one: the maximum pipeline when `param` is non-zero, else
// the minimum.  A missing record selects the minimum.
template <auto MaxPipeline, auto MinPipeline>
struct MinOrMax3 {
    template <typename T>
    static void run(const T *src1, const T *src2, const T *src3, T *dst, int rows, int columns,
                    int src1RowBytes, int src2RowBytes, int src3RowBytes, int dstRowBytes,
                    SimpleFilterData *record) {
        if (Empty(rows, columns)) return;
        BufferDesc a = BufferDesc::Plane(src1, rows, columns, src1RowBytes);
        BufferDesc b = BufferDesc::Plane(src2, rows, columns, src2RowBytes);
        BufferDesc c = BufferDesc::Plane(src3, rows, columns, src3RowBytes);
        BufferDesc out = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        const bool maximum = record != nullptr && record->param != 0;
        const auto pipeline = maximum ? MaxPipeline : MinPipeline;
        InPieces<Offsets::Wide>([&](const Piece &) { pipeline(a.raw(), b.raw(), c.raw(), out.raw()); }, a, b, c, out);
    }
};

}  // namespace halideqk::adapters
