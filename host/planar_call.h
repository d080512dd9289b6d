// One call of a planar RGBA blend function of any of its four forms from a
// list of plane pointers: source colour 0..2, source alpha, destination
// colour 0..2 and, when compositing over, the destination alpha.
#pragma once

#include <type_traits>

#include "adapters/signatures.h"

namespace host {

template <typename Sig>
constexpr bool kPlanarOver =
    std::is_same_v<Sig, halideqk::sig::PlanarOver> || std::is_same_v<Sig, halideqk::sig::PlanarOverStrength>;
template <typename Sig>
constexpr bool kPlanarStrength = std::is_same_v<Sig, halideqk::sig::PlanarOverStrength> ||
                                 std::is_same_v<Sig, halideqk::sig::PlanarAtopStrength>;

// `strength` is passed only to the forms that take one.
template <typename Sig>
void CallPlanar(Sig *fn, u8 *const (&q)[8], u8 strength, int rows, int columns, int srcRowBytes,
                int dstRowBytes) {
    using namespace halideqk::sig;
    if constexpr (std::is_same_v<Sig, PlanarOver>)
        fn(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], rows, columns, srcRowBytes, dstRowBytes);
    else if constexpr (std::is_same_v<Sig, PlanarOverStrength>)
        fn(q[0], q[1], q[2], q[3], q[4], q[5], q[6], q[7], strength, rows, columns, srcRowBytes, dstRowBytes);
    else if constexpr (std::is_same_v<Sig, PlanarAtop>)
        fn(q[0], q[1], q[2], q[3], q[4], q[5], q[6], rows, columns, srcRowBytes, dstRowBytes);
    else
        fn(q[0], q[1], q[2], q[3], q[4], q[5], q[6], strength, rows, columns, srcRowBytes, dstRowBytes);
}

}  // namespace host
