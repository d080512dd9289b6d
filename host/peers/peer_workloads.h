// Our side of the blend peers.  The host's workloads fill every plane from
// the same seed, so source and destination hold the same bytes; against a
// library working on distinct images, ours gets planes of their own too.
//   Blend8SolidWorkload   the general 8-bit entry without a mask at the
//                         workload's opacity (200): a blend at a constant
//                         opacity, as the libraries' calls are
//   PlanarPeerWorkload    the planar RGBA blend's own workload
#pragma once

#include <random>

#include "host/routine_list.h"

namespace host {

namespace detail {

// Gives the first `planes` buffers of `w` bytes of their own.
inline void Reseed(Workload &w, size_t planes) {
    for (size_t i = 0; i < planes && i < w.storage.size(); ++i) {
        std::mt19937 rng(uint32_t(101 + i));
        for (uint8_t &b : *w.storage[i]) b = uint8_t(rng());
    }
}

}  // namespace detail

inline Workload Blend8SolidWorkload(const RoutineInfo &, void *routine, int rows, int columns) {
    Workload w = Blend8Workload(reinterpret_cast<halideqk::sig::Blend8 *>(routine), rows, columns,
                                Blend8Variant::Solid);
    detail::Reseed(w, 1);  // the source; the mask plane is not read
    return w;
}

inline Workload PlanarPeerWorkload(const RoutineInfo &r, void *routine, int rows, int columns) {
    Workload w = r.workload(routine, rows, columns);  // 8-bit planes only
    detail::Reseed(w, w.storage.size());
    return w;
}

}  // namespace host
