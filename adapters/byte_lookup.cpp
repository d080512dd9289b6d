// The pipelines' byte-table lookup stage: out(x, y) = table[index(x, y)] for
// a 256-entry table, over the region Halide asks for, row by row: a tile of
// a Strips pipeline (the blend-if ranges, DodgeMidtones, SoftLightConst,
// SoftLightSolid, Blend8DodgeMidtones and SobelRect's host table).
//
// Halide 14 looks a vector up in a table one lane at a time (an extract, a
// load and an insert per byte).  Here each sixteen-byte piece of the table
// is shuffled by the index instead: for indices below 128, piece j holds
// table[16j .. 16j + 15] xor the piece before it, and the index less 16j
// picks from it while it is below 128 (a shuffle gives 0 for an index with
// its top bit set), so the xor of pieces 0..j leaves table[index].  Indices
// of 128 and up take the same chain over the upper half, on the index with
// its top bit flipped, and the index's top bit chooses between the two.
// The pipeline passes the pieces, computed once per call
// (kernels/common/byte_lookup.h), so a tile starts at once.
//
// Called by Halide as an extern stage: a bounds query (a null index, pieces
// or output) is answered with the output's region and all 256 pieces.
#include <immintrin.h>

#include <cstdint>
#include <cstring>

#include "HalideRuntime.h"

namespace {

constexpr int kEntries = 256;
// The widest vector of a row function, in bytes.
constexpr int kWidest = 64;

// The xor-chained pieces of both halves, as 16 rows of 16 bytes.
struct Pieces {
    alignas(16) uint8_t bytes[kEntries];
};

// Answers a bounds query and reports whether it was one.  An index that is
// an input plane of the pipeline, not a stage, reaches the query with its
// memory; only the output's missing memory then marks the query.
bool AnswerQuery(halide_buffer_t *index, halide_buffer_t *pieces, const halide_buffer_t *out) {
    bool query = out->is_bounds_query();
    if (index->is_bounds_query()) {
        for (int d = 0; d < out->dimensions && d < index->dimensions; ++d) {
            index->dim[d].min = out->dim[d].min;
            index->dim[d].extent = out->dim[d].extent;
        }
        query = true;
    }
    if (pieces->is_bounds_query()) {
        pieces->dim[0].min = 0;
        pieces->dim[0].extent = kEntries;
        query = true;
    }
    return query;
}

void LoadPieces(const halide_buffer_t *given, Pieces &pieces) {
    const int32_t stride = given->dim[0].stride;
    const uint8_t *first = given->host - int64_t(given->dim[0].min) * stride;
    if (stride == 1) {
        std::memcpy(pieces.bytes, first, kEntries);
    } else {
        for (int i = 0; i < kEntries; ++i) pieces.bytes[i] = first[int64_t(i) * stride];
    }
}

// Looks up a row with the vector function: its whole vectors in place, the
// rest of it through a vector's worth of local bytes.
template <typename RowFn>
void LookUpRow(const uint8_t *in, uint8_t *out, int columns, const Pieces &pieces, RowFn row) {
    const int done = row(in, out, columns, pieces);
    if (done == columns) return;
    uint8_t restIn[kWidest] = {}, restOut[kWidest];
    std::memcpy(restIn, in + done, columns - done);
    row(restIn, restOut, kWidest, pieces);
    std::memcpy(out + done, restOut, columns - done);
}

template <typename RowFn>
int ForEachRow(halide_buffer_t *index, halide_buffer_t *given, halide_buffer_t *out, RowFn row) {
    if (AnswerQuery(index, given, out)) return 0;
    const int columns = out->dim[0].extent;
    const int rows = out->dimensions > 1 ? out->dim[1].extent : 1;
    if (columns <= 0 || rows <= 0) return 0;
    Pieces pieces;
    LoadPieces(given, pieces);
    const bool dense = index->dim[0].stride == 1 && out->dim[0].stride == 1;
    uint8_t in[kWidest], o[kWidest];
    for (int r = 0; r < rows; ++r) {
        const int y = out->dimensions > 1 ? out->dim[1].min + r : 0;
        const uint8_t *from = index->host + int64_t(out->dim[0].min - index->dim[0].min) * index->dim[0].stride +
                              (index->dimensions > 1 ? int64_t(y - index->dim[1].min) * index->dim[1].stride : 0);
        uint8_t *to = out->host + (out->dimensions > 1 ? int64_t(r) * out->dim[1].stride : 0);
        if (dense) {
            LookUpRow(from, to, columns, pieces, row);
            continue;
        }
        // Strided rows go a vector's worth at a time through local bytes.
        for (int x = 0; x < columns; x += kWidest) {
            const int n = columns - x < kWidest ? columns - x : kWidest;
            for (int k = 0; k < n; ++k) in[k] = from[int64_t(x + k) * index->dim[0].stride];
            LookUpRow(in, o, n, pieces, row);
            for (int k = 0; k < n; ++k) to[int64_t(x + k) * out->dim[0].stride] = o[k];
        }
    }
    return 0;
}

// Each returns how many leading bytes of the row it looked up.
__attribute__((target("sse4.1"))) int RowSse41(const uint8_t *in, uint8_t *out, int columns, const Pieces &p) {
    __m128i lo[8], hi[8];
    for (int j = 0; j < 8; ++j) {
        lo[j] = _mm_load_si128(reinterpret_cast<const __m128i *>(p.bytes + 16 * j));
        hi[j] = _mm_load_si128(reinterpret_cast<const __m128i *>(p.bytes + 16 * (8 + j)));
    }
    const __m128i sixteen = _mm_set1_epi8(16), top = _mm_set1_epi8(char(0x80));
    int x = 0;
    for (; x + 16 <= columns; x += 16) {
        const __m128i i = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + x));
        __m128i t = i, u = _mm_xor_si128(i, top);
        __m128i a = _mm_shuffle_epi8(lo[0], t), b = _mm_shuffle_epi8(hi[0], u);
        for (int j = 1; j < 8; ++j) {
            t = _mm_sub_epi8(t, sixteen);
            u = _mm_sub_epi8(u, sixteen);
            a = _mm_xor_si128(a, _mm_shuffle_epi8(lo[j], t));
            b = _mm_xor_si128(b, _mm_shuffle_epi8(hi[j], u));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_blendv_epi8(a, b, i));
    }
    return x;
}

__attribute__((target("avx2"))) int RowAvx2(const uint8_t *in, uint8_t *out, int columns, const Pieces &p) {
    __m256i lo[8], hi[8];
    for (int j = 0; j < 8; ++j) {
        lo[j] = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(p.bytes + 16 * j)));
        hi[j] = _mm256_broadcastsi128_si256(
            _mm_load_si128(reinterpret_cast<const __m128i *>(p.bytes + 16 * (8 + j))));
    }
    const __m256i sixteen = _mm256_set1_epi8(16), top = _mm256_set1_epi8(char(0x80));
    int x = 0;
    for (; x + 32 <= columns; x += 32) {
        const __m256i i = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(in + x));
        __m256i t = i, u = _mm256_xor_si256(i, top);
        __m256i a = _mm256_shuffle_epi8(lo[0], t), b = _mm256_shuffle_epi8(hi[0], u);
        for (int j = 1; j < 8; ++j) {
            t = _mm256_sub_epi8(t, sixteen);
            u = _mm256_sub_epi8(u, sixteen);
            a = _mm256_xor_si256(a, _mm256_shuffle_epi8(lo[j], t));
            b = _mm256_xor_si256(b, _mm256_shuffle_epi8(hi[j], u));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(out + x), _mm256_blendv_epi8(a, b, i));
    }
    return x;
}

__attribute__((target("avx512f,avx512bw"))) int RowAvx512(const uint8_t *in, uint8_t *out, int columns,
                                                         const Pieces &p) {
    __m512i lo[8], hi[8];
    for (int j = 0; j < 8; ++j) {
        // The masked form: the plain one starts from an undefined register,
        // which GCC reports as used uninitialised.
        lo[j] = _mm512_maskz_broadcast_i32x4(
            0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i *>(p.bytes + 16 * j)));
        hi[j] = _mm512_maskz_broadcast_i32x4(
            0xFFFF, _mm_load_si128(reinterpret_cast<const __m128i *>(p.bytes + 16 * (8 + j))));
    }
    const __m512i sixteen = _mm512_set1_epi8(16), top = _mm512_set1_epi8(char(0x80));
    int x = 0;
    for (; x + 64 <= columns; x += 64) {
        const __m512i i = _mm512_loadu_si512(in + x);
        __m512i t = i, u = _mm512_xor_si512(i, top);
        __m512i a = _mm512_shuffle_epi8(lo[0], t), b = _mm512_shuffle_epi8(hi[0], u);
        for (int j = 1; j < 8; ++j) {
            t = _mm512_sub_epi8(t, sixteen);
            u = _mm512_sub_epi8(u, sixteen);
            a = _mm512_xor_si512(a, _mm512_shuffle_epi8(lo[j], t));
            b = _mm512_xor_si512(b, _mm512_shuffle_epi8(hi[j], u));
        }
        _mm512_storeu_si512(out + x, _mm512_mask_blend_epi8(_mm512_movepi8_mask(i), a, b));
    }
    return x;
}

}  // namespace

extern "C" {

int halideqk_lookup_bytes_sse41(halide_buffer_t *index, halide_buffer_t *pieces, halide_buffer_t *out) {
    return ForEachRow(index, pieces, out, RowSse41);
}

int halideqk_lookup_bytes_avx2(halide_buffer_t *index, halide_buffer_t *pieces, halide_buffer_t *out) {
    return ForEachRow(index, pieces, out, RowAvx2);
}

int halideqk_lookup_bytes_avx512(halide_buffer_t *index, halide_buffer_t *pieces, halide_buffer_t *out) {
    return ForEachRow(index, pieces, out, RowAvx512);
}

}  // extern "C"
