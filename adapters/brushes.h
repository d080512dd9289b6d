// Adapters of the brush routines.  The tip planes are rectangles of the
// host's brush record (rows x columns from row `top`, column `left`, rows
// `rowBytes` apart); the destination mask is the host's own buffer, already
// at the rectangle.  A routine writes nothing for an empty rectangle, a
// missing record or a row stride no buffer can describe, and the 8-bit
// routines that dither write nothing when their noise is not available
// (see PixelNoise).
#pragma once

#include <climits>

#include "adapters/buffer_desc.h"
#include "adapters/pixel_noise.h"
#include "adapters/pieces.h"
#include "frame/noise.h"
#include "kernels/brush/brush_data.h"

namespace halideqk::adapters {

// The rectangle (top, left, rows, columns) of a record's planes, of element
// type T.
template <typename T>
class BrushRect {
public:
    BrushRect(const BrushData *record, int top, int left, int rows, int columns)
        : record_(record), top_(top), left_(left), rows_(rows), columns_(columns) {}

    bool usable() const {
        return !Empty(rows_, columns_) && record_ != nullptr && record_->rowBytes <= uint32_t(INT32_MAX);
    }
    T *first(int plane) const {
        const uint64_t offset = uint64_t(int64_t(plane)) * record_->planeBytes +
                                uint64_t(int64_t(top_)) * record_->rowBytes +
                                uint64_t(int64_t(left_)) * sizeof(T);
        return reinterpret_cast<T *>(reinterpret_cast<uintptr_t>(record_->data) + offset);
    }
    BufferDesc plane(int p) const { return BufferDesc::Plane(first(p), rows_, columns_, rowBytes()); }
    // Rows y to y + rows - 1 of the rectangle.
    BrushRect band(int y, int rows) const { return BrushRect(record_, top_ + y, left_, rows, columns_); }
    int32_t rowBytes() const { return int32_t(record_->rowBytes); }

    // The noise bytes over plane p's rectangle, in bands that a pipeline
    // call can take together with a destination whose rows are
    // `dstRowBytes` apart (or none).
    PixelNoise noise(int p, uint32_t step, const void *address, bool extraByte, int dstRowBytes = 0) const {
        const int bandLimit = RowsPerCall(rows_, columns_, {rowBytes() / int64_t(sizeof(T)), dstRowBytes / int64_t(sizeof(T))});
        return PixelNoise(reinterpret_cast<const uint8_t *>(first(p)), rowBytes(), rows_, columns_, step,
                              left_, top_, address, extraByte, bandLimit);
    }

private:
    const BrushData *record_;
    int top_, left_, rows_, columns_;
};

inline BufferDesc DivisionTable() { return BufferDesc::Plane(pDivTable, 256, 256, 256); }

// Rows y to y + rows - 1 of a host image whose rows are `rowBytes` apart.
template <typename T>
BufferDesc ImageBand(T *image, int y, int rows, int columns, int rowBytes) {
    return BufferDesc::Plane(image + std::ptrdiff_t(y) * (rowBytes >> ElementShift<T>()), rows, columns, rowBytes);
}

// (plane, threshold, top, left, rows, columns, dst, dstRowBytes, value, record)
template <auto Pipeline>
struct PencilTip {
    template <typename A, typename T>
    static void run(int plane, A threshold, int top, int left, int rows, int columns, T *dst, int dstRowBytes,
                    A value, BrushData *record) {
        const BrushRect<T> rect(record, top, left, rows, columns);
        if (!rect.usable()) return;
        BufferDesc d = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        BufferDesc tip = rect.plane(plane);
        InPieces([&](const Piece &) {
            BufferDesc out = d;
            Pipeline(d.raw(), tip.raw(), threshold, value, out.raw());
        }, d, tip);
    }
};

// (plane, top, left, rows, columns, dst, dstRowBytes, target, strength,
// record); the 8-bit form draws two noise bytes per covered pixel.
template <auto Pipeline>
struct AirbrushTip {
    template <typename T, typename A>
    static void run(int plane, int top, int left, int rows, int columns, T *dst, int dstRowBytes, A target,
                    A strength, BrushData *record) {
        const BrushRect<T> rect(record, top, left, rows, columns);
        if (!rect.usable()) return;
        if constexpr (sizeof(T) == 1) {
            PixelNoise noise = rect.noise(plane, 2, dst, false, dstRowBytes);
            if (!noise.ready()) return;
            ForEachBand(noise, rows, [&](int y, int bandRows, BufferDesc &bytes) {
                BufferDesc band = ImageBand(dst, y, bandRows, columns, dstRowBytes), bandOut = band;
                BufferDesc tip = rect.band(y, bandRows).plane(plane);
                Pipeline(band.raw(), tip.raw(), bytes.raw(), target, strength, bandOut.raw());
            });
        } else {
            BufferDesc d = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
            BufferDesc tip = rect.plane(plane);
            InPieces([&](const Piece &) {
                BufferDesc out = d;
                Pipeline(d.raw(), tip.raw(), target, strength, out.raw());
            }, d, tip);
        }
    }
};

// (source plane, destination plane, amount, record): the whole planes,
// width x height of the record.
template <auto Pipeline>
struct SubtractTip {
    static void run(int srcPlane, int dstPlane, int amount, BrushData *record) {
        if (record == nullptr) return;
        const BrushRect<u8> planes(record, 0, 0, record->height, record->width);
        if (!planes.usable()) return;
        BufferDesc src = planes.plane(srcPlane), out = planes.plane(dstPlane);
        InPieces([&](const Piece &) { Pipeline(src.raw(), amount, out.raw()); }, src, out);
    }
};

// The cross brushes and stamps: the destination is read as "dPtr" and
// written as the first output, the ratio goes to plane `outPlane`.  The
// pipeline takes (dPtr, srcTip, [colorTip], [noise, divTable],
// scalars..., destination, ratio plane); the 8-bit forms dither with one
// noise byte per covered source pixel, counted from the destination's
// address, and read the shared division table.
template <auto Pipeline, bool Color, typename T, typename... Scalars>
void RunCross(const BrushRect<T> &rect, int srcPlane, int colorPlane, int outPlane, T *dst, int dstRowBytes,
              int rows, int columns, bool extraByte, Scalars... scalars) {
    auto run = [&](BufferDesc &d, BufferDesc &src, BufferDesc &color, BufferDesc &ratio, auto &...noise) {
        BufferDesc out = d;
        if constexpr (Color) {
            Pipeline(d.raw(), src.raw(), color.raw(), noise.raw()..., scalars..., out.raw(), ratio.raw());
        } else {
            Pipeline(d.raw(), src.raw(), noise.raw()..., scalars..., out.raw(), ratio.raw());
        }
    };
    if constexpr (sizeof(T) == 1) {
        // Each band's noise bytes are drawn for whole rows, so the
        // bands are not cut further.
        PixelNoise noise = rect.noise(srcPlane, 1, dst, extraByte, dstRowBytes);
        if (!noise.ready()) return;
        BufferDesc div = DivisionTable();
        ForEachBand(noise, rows, [&](int y, int bandRows, BufferDesc &bytes) {
            const BrushRect<T> part = rect.band(y, bandRows);
            BufferDesc band = ImageBand(dst, y, bandRows, columns, dstRowBytes);
            BufferDesc src = part.plane(srcPlane), ratio = part.plane(outPlane);
            BufferDesc color = Color ? part.plane(colorPlane) : src;
            run(band, src, color, ratio, bytes, div);
        });
    } else {
        BufferDesc d = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        BufferDesc src = rect.plane(srcPlane), ratio = rect.plane(outPlane);
        BufferDesc color = Color ? rect.plane(colorPlane) : src;
        InPieces([&](const Piece &) { run(d, src, color, ratio); }, d, src, color, ratio);
    }
}

// (srcPlane, outPlane, top, left, rows, columns, dst, dstRowBytes, record);
// the 8-bit noise buffer reaches one byte past the announced length.
template <auto Pipeline>
struct CrossBrush {
    template <typename T>
    static void run(int srcPlane, int outPlane, int top, int left, int rows, int columns, T *dst,
                    int dstRowBytes, BrushData *record) {
        const BrushRect<T> rect(record, top, left, rows, columns);
        if (!rect.usable()) return;
        RunCross<Pipeline, false>(rect, srcPlane, 0, outPlane, dst, dstRowBytes, rows, columns, true);
    }
};

// (srcPlane, outPlane, top, left, rows, columns, dst, dstRowBytes, level, record)
template <auto Pipeline>
struct MaxCrossBrush {
    template <typename T>
    static void run(int srcPlane, int outPlane, int top, int left, int rows, int columns, T *dst,
                    int dstRowBytes, int level, BrushData *record) {
        const BrushRect<T> rect(record, top, left, rows, columns);
        if (!rect.usable()) return;
        RunCross<Pipeline, false>(rect, srcPlane, 0, outPlane, dst, dstRowBytes, rows, columns, false, level);
    }
};

// (srcPlane, outPlane, colorPlane, top, left, rows, columns, dst, dstRowBytes, record)
template <auto Pipeline>
struct CrossStamp {
    template <typename T>
    static void run(int srcPlane, int outPlane, int colorPlane, int top, int left, int rows, int columns,
                    T *dst, int dstRowBytes, BrushData *record) {
        const BrushRect<T> rect(record, top, left, rows, columns);
        if (!rect.usable()) return;
        RunCross<Pipeline, true>(rect, srcPlane, colorPlane, outPlane, dst, dstRowBytes, rows, columns, false);
    }
};

// (srcPlane, outPlane, top, left, rows, columns, scale, record); the 8-bit
// form counts its noise from the source rectangle's address.  T is the
// element type (the signature carries no pixel pointer).
template <typename T, auto Pipeline>
struct ScaleBrush {
    static void run(int srcPlane, int outPlane, int top, int left, int rows, int columns, int scale,
                    BrushData *record) {
        const BrushRect<T> rect(record, top, left, rows, columns);
        if (!rect.usable()) return;
        if constexpr (sizeof(T) == 1) {
            PixelNoise noise = rect.noise(srcPlane, 1, rect.first(srcPlane), false);
            if (!noise.ready()) return;
            ForEachBand(noise, rows, [&](int y, int bandRows, BufferDesc &bytes) {
                const BrushRect<T> band = rect.band(y, bandRows);
                BufferDesc src = band.plane(srcPlane), out = band.plane(outPlane);
                Pipeline(src.raw(), bytes.raw(), scale, out.raw());
            });
        } else {
            BufferDesc src = rect.plane(srcPlane), out = rect.plane(outPlane);
            InPieces([&](const Piece &) { Pipeline(src.raw(), scale, out.raw()); }, src, out);
        }
    }
};

}  // namespace halideqk::adapters
