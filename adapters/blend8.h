// Adapters of the general 8-bit blend entries.  Each takes the host's
// record, describes its rectangles as buffers and runs one of its mode's
// pipelines, chosen by which of the source and mask pointers are null: a
// null source becomes a zero-dimensional buffer holding the constant
// source byte, a null mask one holding 255.  The record is only read;
// routines that need other fields change a copy.
#pragma once

#include "adapters/adapters.h"
#include "adapters/pieces.h"
#include "kernels/blend/blend8_parameters.h"
#include "tables/db_slope.h"

namespace halideqk::adapters {

// The slope table of the highlight and shadow tools, indexed by eff.
struct DBSlopeTable {
    static BufferDesc describe() { return BufferDesc::Run(kDBSlope.data(), int(kDBSlope.size())); }
};

// A record the adapters can run: non-null, with a destination and at least
// one row and one column.  Anything else writes nothing.
inline bool Runnable(const Blend8Parameters *p) {
    return p && p->destination && !Empty(p->rows, p->columns);
}

// The record's rectangles as pipeline arguments.
class Blend8Buffers {
public:
    explicit Blend8Buffers(const Blend8Parameters &p)
        : constant_(FirstByte(p.constantSource)),
          opacity_(FirstByte(p.opacity)),
          src_(p.source ? BufferDesc::Plane(p.source, p.rows, p.columns, RowBytes(p.sourceRowBytes))
                        : BufferDesc::Scalar(&constant_)),
          dst_(BufferDesc::Plane(p.destination, p.rows, p.columns, RowBytes(p.destinationRowBytes))),
          mask_(p.mask ? BufferDesc::Plane(p.mask, p.rows, p.columns, RowBytes(p.maskRowBytes))
                       : BufferDesc::Scalar(&kOpaqueMask<u8>)),
          out_(dst_) {}
    Blend8Buffers(const Blend8Buffers &) = delete;

    halide_buffer_t *src() { return src_.raw(); }
    halide_buffer_t *dst() { return dst_.raw(); }
    halide_buffer_t *mask() { return mask_.raw(); }
    halide_buffer_t *out() { return out_.raw(); }
    u8 opacity() const { return opacity_; }

    // Runs `call()` once per piece of the record's rectangle (see InPieces),
    // the buffers above describing that piece.
    template <typename Call>
    void inPieces(Call &&call) {
        InPieces([&](const Piece &) {
            out_ = dst_;
            call();
        }, dst_, src_, mask_);
    }

private:
    const u8 constant_, opacity_;
    BufferDesc src_, dst_, mask_, out_;
};

// The pipeline of four that the record's null pointers select.
template <typename P>
P Variant(const Blend8Parameters &p, P plain, P constant, P solid, P constSolid) {
    if (p.source) return p.mask ? plain : solid;
    return p.mask ? constant : constSolid;
}

// The modes that blend a source into the destination: "src", "dst",
// "mask", any constant tables, "opacity", and the destination as output.
template <auto Plain, auto Const, auto Solid, auto ConstSolid, typename... Tables>
struct Blend8Modes {
    static void run(const Blend8Parameters *p) {
        if (!Runnable(p)) return;
        Blend8Buffers b(*p);
        const auto pipeline = Variant(*p, Plain, Const, Solid, ConstSolid);
        b.inPieces([&] { pipeline(b.src(), b.dst(), b.mask(), Tables::describe().raw()..., b.opacity(), b.out()); });
    }
};

// Normal blending through the record's gamma tables; without both tables
// the record goes unchanged to the plain Normal entry of the same set.
template <auto Plain, auto Const, auto Solid, auto ConstSolid, auto NormalEntry>
struct Blend8Gamma {
    static void run(const Blend8Parameters *p) {
        if (!Runnable(p)) return;
        if (!p->gammaToBlend || !p->blendToGamma) return (*NormalEntry)(p);
        Blend8Buffers b(*p);
        BufferDesc toBlend = BufferDesc::Run(p->gammaToBlend, 256);
        BufferDesc toGamma = BufferDesc::Run(p->blendToGamma, 4097);
        const auto pipeline = Variant(*p, Plain, Const, Solid, ConstSolid);
        b.inPieces([&] { pipeline(b.src(), b.dst(), b.mask(), toBlend.raw(), toGamma.raw(), b.opacity(), b.out()); });
    }
};

// The toning tools, which read no source: "dst", "mask", "opacity", the
// table, and the destination as output.
template <auto Plain, auto Solid, typename Table>
struct Blend8Tone {
    static void run(const Blend8Parameters *p) {
        if (!Runnable(p)) return;
        Blend8Buffers b(*p);
        b.inPieces([&] {
            if (p->mask)
                Plain(b.dst(), b.mask(), b.opacity(), Table::describe().raw(), b.out());
            else
                Solid(b.dst(), b.mask(), b.opacity(), Table::describe().raw(), b.out());
        });
    }
};

// Record changes of the delegating tools.
template <u8 Value>
struct ConstantSource {
    static void apply(Blend8Parameters &p) {
        p.source = nullptr;
        SetFirstByte(p.constantSource, Value);
    }
};
struct DestinationAsSource {
    static void apply(Blend8Parameters &p) {
        p.source = p.destination;
        p.sourceRowBytes = p.destinationRowBytes;
    }
};

// Tools that are another mode of the same set on a changed copy of the
// record; Entry is the address of that mode's routine-set entry.
template <auto Entry, typename Change>
struct Blend8Delegate {
    static void run(const Blend8Parameters *p) {
        if (!Runnable(p)) return;
        Blend8Parameters copy = *p;
        Change::apply(copy);
        (*Entry)(&copy);
    }
};

}  // namespace halideqk::adapters
