// Adapters of the matte and mask kernels whose arguments the blend adapters
// do not already cover.  In-place planes are passed twice: as the pipeline's
// input of that name and as its output (or Tuple output element).
#pragma once

#include "adapters/buffer_desc.h"
#include "adapters/pieces.h"
#include "adapters/opaque_mask.h"
#include "adapters/signatures.h"
#include "frame/noise.h"
#include "tables/soft_light.h"

namespace halideqk::adapters {

// (src, dst, rows, columns, srcRowBytes, dstRowBytes, matte): the pipeline
// takes a zero-dimensional mask it never reads, then the matte value.
template <auto Pipeline>
struct ZapMatte {
    template <typename T>
    static void run(const T *src, T *dst, int rows, int columns, int srcRowBytes, int dstRowBytes,
                    T matte) {
        if (Empty(rows, columns)) return;
        const T opaque = kOpaqueMask<T>;
        BufferDesc s = BufferDesc::Plane(src, rows, columns, srcRowBytes);
        BufferDesc d = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        BufferDesc m = BufferDesc::Scalar(&opaque);
        InPieces([&](const Piece &) {
            BufferDesc out = d;
            Pipeline(s.raw(), d.raw(), m.raw(), matte, out.raw());
        }, s, d, m);
    }
};

// (src, dst, rows, columns, srcRowBytes, dstRowBytes, value), in place:
// the pipeline reads "src", "dst" and the value.
template <auto Pipeline>
struct SrcDstValueInPlace {
    static void run(const u8 *src, u8 *dst, int rows, int columns, int srcRowBytes, int dstRowBytes,
                    u8 value) {
        if (Empty(rows, columns)) return;
        BufferDesc s = BufferDesc::Plane(src, rows, columns, srcRowBytes);
        BufferDesc d = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        InPieces([&](const Piece &) {
            BufferDesc out = d;
            Pipeline(s.raw(), d.raw(), value, out.raw());
        }, s, d);
    }
};

// (dst, mask, rows, columns, dstRowBytes, maskRowBytes): both planes read and
// both rewritten, dst as the first output and mask as the second.
template <auto Pipeline>
struct MaskPairInPlace {
    template <typename T>
    static void run(T *dst, T *mask, int rows, int columns, int dstRowBytes, int maskRowBytes) {
        if (Empty(rows, columns)) return;
        BufferDesc d = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        BufferDesc m = BufferDesc::Plane(mask, rows, columns, maskRowBytes);
        InPieces([&](const Piece &) {
            BufferDesc dOut = d, mOut = m;
            Pipeline(d.raw(), m.raw(), dOut.raw(), mOut.raw());
        }, d, m);
    }
};

// (src, dst, mask, rows, columns, srcRowBytes, dstRowBytes, maskRowBytes):
// dst and mask rewritten together.
template <auto Pipeline>
struct RevertInPlace {
    static void run(const u8 *src, u8 *dst, u8 *mask, int rows, int columns, int srcRowBytes,
                    int dstRowBytes, int maskRowBytes) {
        if (Empty(rows, columns)) return;
        BufferDesc s = BufferDesc::Plane(src, rows, columns, srcRowBytes);
        BufferDesc d = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        BufferDesc m = BufferDesc::Plane(mask, rows, columns, maskRowBytes);
        InPieces([&](const Piece &) {
            BufferDesc dOut = d, mOut = m;
            Pipeline(s.raw(), d.raw(), m.raw(), dOut.raw(), mOut.raw());
        }, s, d, m);
    }
};

// (mask, rows, columns, rowBytes, opacity): the opacity's low byte scales the
// mask in place.
template <auto Pipeline>
struct ScaleMask {
    static void run(u8 *mask, int rows, int columns, int rowBytes, i16 opacity) {
        if (Empty(rows, columns)) return;
        BufferDesc m = BufferDesc::Plane(mask, rows, columns, rowBytes);
        InPieces([&](const Piece &) {
            BufferDesc out = m;
            Pipeline(m.raw(), static_cast<u8>(opacity & 0xFF), out.raw());
        }, m);
    }
};

// (dst, mask, rows, columns, dstRowBytes, maskRowBytes): dst dodged in place
// through the "dodgeDelta" table.
template <auto Pipeline>
struct DodgeInPlace {
    static void run(u8 *dst, const u8 *mask, int rows, int columns, int dstRowBytes, int maskRowBytes) {
        if (Empty(rows, columns)) return;
        BufferDesc d = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        BufferDesc m = BufferDesc::Plane(mask, rows, columns, maskRowBytes);
        BufferDesc table = BufferDesc::Run(DodgeDelta(), 256);
        InPieces([&](const Piece &) {
            BufferDesc out = d;
            Pipeline(d.raw(), m.raw(), table.raw(), out.raw());
        }, d, m);
    }
};

// Bytes of the host's noise buffer that the dissolve hash reaches.
inline constexpr uint32_t kDissolveNoiseBytes = 16384;

// (mask, rowOrigin, colOrigin, rows, columns, rowBytes), in place.  The noise
// is the buffer the host announced; until it has announced one of at least
// the bytes the hash reaches, there is nothing to dissolve against and the
// mask is left as it is.
template <auto Pipeline>
struct Dissolve {
    static void run(u8 *mask, int rowOrigin, int colOrigin, int rows, int columns, int rowBytes) {
        if (Empty(rows, columns)) return;
        const uint8_t *noise = HalideQKGetNoiseTable();
        if (noise == nullptr || gNoiseLength < kDissolveNoiseBytes) return;
        BufferDesc m = BufferDesc::Plane(mask, rows, columns, rowBytes);
        BufferDesc table = BufferDesc::Run(noise, int(kDissolveNoiseBytes));
        // The hash takes each piece's origin in the document, in the same
        // wrapping arithmetic.
        InPieces([&](const Piece &p) {
            BufferDesc out = m;
            Pipeline(m.raw(), table.raw(), int32_t(uint32_t(rowOrigin) + uint32_t(p.y)),
                     int32_t(uint32_t(colOrigin) + uint32_t(p.x)), out.raw());
        }, m);
    }
};

// (src, mask, dst, rows, columns, srcRowBytes, maskRowBytes, dstRowBytes,
// flags...): dst written from "src" and "mask" (and any flags), never read.
template <auto Pipeline>
struct TwoToOne {
    template <typename T, typename... Flags>
    static void run(const T *src, const T *mask, T *dst, int rows, int columns, int srcRowBytes,
                    int maskRowBytes, int dstRowBytes, Flags... flags) {
        if (Empty(rows, columns)) return;
        BufferDesc s = BufferDesc::Plane(src, rows, columns, srcRowBytes);
        BufferDesc m = BufferDesc::Plane(mask, rows, columns, maskRowBytes);
        BufferDesc out = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        InPieces([&](const Piece &) { Pipeline(s.raw(), m.raw(), flags..., out.raw()); }, s, m, out);
    }
};

// (src, dst, mask, rows, columns, srcRowBytes, dstRowBytes, maskRowBytes,
// opacity), in place.
template <auto Pipeline>
struct MaskedMerge {
    static void run(const u8 *src, u8 *dst, const u8 *mask, int rows, int columns, int srcRowBytes,
                    int dstRowBytes, int maskRowBytes, u8 opacity) {
        if (Empty(rows, columns)) return;
        BufferDesc s = BufferDesc::Plane(src, rows, columns, srcRowBytes);
        BufferDesc d = BufferDesc::Plane(dst, rows, columns, dstRowBytes);
        BufferDesc m = BufferDesc::Plane(mask, rows, columns, maskRowBytes);
        InPieces([&](const Piece &) {
            BufferDesc out = d;
            Pipeline(s.raw(), d.raw(), m.raw(), opacity, out.raw());
        }, s, d, m);
    }
};

}  // namespace halideqk::adapters
