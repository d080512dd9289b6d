// Pipelines built twice, looking a byte table up per lane and per tile
// (kernels/common/byte_lookup.h).  ByStrips<Plain, Strips>::call takes the
// arguments both share and sends an output of at least kStripsFrom rows and
// columns, where its 64-row strips run on the worker pool (the kernels'
// kMinParallelExtent), to the Strips pipeline; smaller outputs go to the
// plain pipeline, for which the per-tile lookup's setup would cost more than
// it saves.  Both give the same bytes.  The output is the last argument, as
// in every pipeline; a call in pieces chooses for each piece.
#pragma once

#include <tuple>

#include "HalideRuntime.h"

namespace halideqk::adapters {

inline constexpr int kStripsFrom = 65;

template <auto Plain, auto Strips>
struct ByStrips;

template <typename... A, int (*Plain)(A...), int (*Strips)(A...)>
struct ByStrips<Plain, Strips> {
    static int call(A... a) {
        const halide_buffer_t *out = std::get<sizeof...(A) - 1>(std::forward_as_tuple(a...));
        const bool large =
            out->dimensions > 1 && out->dim[0].extent >= kStripsFrom && out->dim[1].extent >= kStripsFrom;
        return (large ? Strips : Plain)(a...);
    }
};

}  // namespace halideqk::adapters
