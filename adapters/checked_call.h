// Pipeline calls that first prove their buffers.
//
// Every buffer an adapter builds must satisfy its pipeline: Halide's own
// argument checks abort the host's process otherwise, and a pipeline built
// without them would read or write past the memory.  So the sanitizer tree,
// where the fuzzers run, calls every pipeline through CheckedCall, which
// checks what Halide checks, before the pipeline does and independently of
// how it was built, and aborts with the pipeline's name and the buffer's if
// anything is wrong:
//   - every buffer exists, with the type and dimensions the pipeline
//     declares, and a memory address;
//   - every input buffer covers the region the pipeline reads from it, as
//     the pipeline's own bounds query reports it;
//   - without 64-bit addressing, no buffer spans more than 2^31 - 1
//     elements (each dimension's extent times stride, and the element count).
#pragma once

#include <cstddef>
#include <cstring>
#include <utility>

#include "HalideRuntime.h"

namespace halideqk {

namespace checked_call {

// A bounds-query copy of one buffer argument: same type and dimensions, no
// memory, its own dimension array for the query to fill in.
struct Query {
    halide_buffer_t buffer{};
    halide_dimension_t dims[4]{};
};

[[noreturn]] void Fail(const halide_filter_metadata_t *meta, int argument, const char *what);

// Type, dimensions and memory of every buffer argument, before the query.
void CheckArguments(const halide_filter_metadata_t *meta, halide_buffer_t *const *buffers);
// Every input covers what the query asked of it, and no buffer passes the
// 32-bit limits unless the pipeline addresses in 64 bits.
void CheckRegions(const halide_filter_metadata_t *meta, halide_buffer_t *const *buffers, const Query *queries);

template <typename T>
T AsQuery(T value, Query &) {
    return value;
}

inline halide_buffer_t *AsQuery(halide_buffer_t *given, Query &q) {
    if (given == nullptr || given->dimensions > 4) return given;  // CheckArguments has failed already
    q.buffer = *given;
    std::memcpy(q.dims, given->dim, sizeof(halide_dimension_t) * given->dimensions);
    q.buffer.dim = q.dims;
    q.buffer.host = nullptr;
    q.buffer.device = 0;
    return &q.buffer;
}

template <typename T>
halide_buffer_t *BufferOf(T) {
    return nullptr;
}
inline halide_buffer_t *BufferOf(halide_buffer_t *b) { return b; }

}  // namespace checked_call

template <auto Pipeline, auto Metadata>
struct CheckedCall;

template <typename... A, int (*Pipeline)(A...), const halide_filter_metadata_t *(*Metadata)()>
struct CheckedCall<Pipeline, Metadata> {
    static int call(A... a) {
        using namespace checked_call;
        const halide_filter_metadata_t *meta = Metadata();
        halide_buffer_t *const buffers[] = {BufferOf(a)..., nullptr};
        CheckArguments(meta, buffers);
        Query queries[sizeof...(A)];
        query(queries, std::index_sequence_for<A...>(), a...);
        CheckRegions(meta, buffers, queries);
        return Pipeline(a...);
    }

private:
    template <std::size_t... I>
    static void query(checked_call::Query *queries, std::index_sequence<I...>, A... a) {
        if (Pipeline(checked_call::AsQuery(a, queries[I])...) != 0)
            checked_call::Fail(Metadata(), -1, "its bounds query failed");
    }
};

}  // namespace halideqk
