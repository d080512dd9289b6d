// The source window of the host's neighbourhood filters: the source pointer
// is the rectangle's first pixel inside a larger plane, and pixels around the
// rectangle are read through negative and past-the-end offsets.
#pragma once

#include "host/reference/rows.h"

namespace host_ref {

template <typename T>
struct SourceWindow {
    const T *src;
    int rowBytes;
    int x = 0, y = 0;

    // The source at (x + dx, y + dy).
    T operator()(int dx, int dy) const { return Row(src, y + dy, rowBytes)[x + dx]; }
    // Window position k = 3 * (dy + 1) + (dx + 1).
    T at(int k) const { return (*this)(k % 3 - 1, k / 3 - 1); }
};

// Calls `f(window, out)` for every destination pixel, with `out` the
// destination sample there.
template <typename T, typename F>
void ForEachPixel(const T *src, T *dst, int rows, int columns, int srcRowBytes, int dstRowBytes, F f) {
    SourceWindow<T> a{src, srcRowBytes};
    for (a.y = 0; a.y < rows; ++a.y) {
        T *out = Row(dst, a.y, dstRowBytes);
        for (a.x = 0; a.x < columns; ++a.x) f(a, out[a.x]);
    }
}

}  // namespace host_ref
