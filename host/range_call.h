// One call of a blend-if range routine, whatever its form: `Sources` source
// planes (one, three or four) sharing one row-bytes value, the destination,
// and for the A forms the extra mask with its own row bytes.  `planes` holds
// the sources, the destination and (A forms) the mask in argument order.
#pragma once

#include "adapters/signatures.h"

namespace host {

template <int Sources, bool Masked, typename Sig, typename Planes>
void CallRange(Sig *fn, const Planes &planes, int rows, int columns, int srcRowBytes, int dstRowBytes,
               int maskRowBytes, halideqk::sig::RangeTable table, u32 flags,
               i16 level) {
    const auto &p = planes;
    const int r = rows, c = columns, s = srcRowBytes, d = dstRowBytes, m = maskRowBytes;
    if constexpr (Sources == 1 && !Masked) fn(p[0], p[1], r, c, s, d, table, flags, level);
    if constexpr (Sources == 3 && !Masked) fn(p[0], p[1], p[2], p[3], r, c, s, d, table, flags, level);
    if constexpr (Sources == 4 && !Masked) fn(p[0], p[1], p[2], p[3], p[4], r, c, s, d, table, flags, level);
    if constexpr (Sources == 1 && Masked) fn(p[0], p[1], p[2], r, c, s, d, m, table, flags, level);
    if constexpr (Sources == 3 && Masked) fn(p[0], p[1], p[2], p[3], p[4], r, c, s, d, m, table, flags, level);
    if constexpr (Sources == 4 && Masked)
        fn(p[0], p[1], p[2], p[3], p[4], p[5], r, c, s, d, m, table, flags, level);
}

// The six forms, each a routine of the signature of the same name:
// X(name, source count, extra mask).
#define HOST_RANGE_FORMS(X)     \
    X(BlendRange1, 1, false)    \
    X(BlendRange3, 3, false)    \
    X(BlendRange4, 4, false)    \
    X(BlendRange1A, 1, true)    \
    X(BlendRange3A, 3, true)    \
    X(BlendRange4A, 4, true)

}  // namespace host
