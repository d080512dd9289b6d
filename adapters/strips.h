// Pipelines built twice, looking a byte table up per lane and per strip
// (kernels/common/byte_lookup.h): the Strips pipeline serves rectangles of
// at least kStripsFrom rows and columns, where its 64-row strips run on the
// worker pool (the kernels' kMinParallelExtent); smaller rectangles go to
// the plain pipeline, for which the per-strip call's setup would cost more
// than it saves.  Both give the same bytes.
#pragma once

namespace halideqk::adapters {

inline constexpr int kStripsFrom = 65;

template <auto Plain, auto Strips>
constexpr auto ChooseStrips(int rows, int columns) {
    return rows >= kStripsFrom && columns >= kStripsFrom ? Strips : Plain;
}

}  // namespace halideqk::adapters
